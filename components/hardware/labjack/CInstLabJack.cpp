#include "components/hardware/labjack/CInstLabJack.h"

#include "catalogue/StringResources.h"
#include "catalogue/types/ConnectorType.h"
#include "components/hardware/DriverProbes.h"
#include "components/hardware/labjack/LabJackConfig.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/services/EngineServices.h"
#include "engine/protocol/ITypeRecord.h"
#include "platform/gdiplus/Gdiplus.h"
#include "platform/win/Crt.h"

namespace {

enum Input {
    inConnect = 0,
    inAddress = 1,
    inLineText = 2,
    inApplyLines = 3,
    inPinOffset = 4,
    inTimerText = 5,
    inCounters = 6,
    inApplyTimers = 7,
    inReset = 8,
    inDac0 = 9,
    inDac1 = 10,
    inFirstLine = 11,
};
enum Output { outConnected = 0, outTemperature = 1, outFirstLine = 2 };

constexpr int kHvFixedLines = 4;
constexpr int kLabJackDriverMask = 0x10;

constexpr Gdiplus::ARGB kBlockColour = 0xA0606060;
constexpr Gdiplus::ARGB kTabColour = 0xFF808080;
constexpr Gdiplus::ARGB kTabTextColour = 0xFFFFFFFF;
constexpr Gdiplus::ARGB kLineNumberColour = 0xFF8C8C8C;
constexpr float kBlockWidth = 5.0f;
constexpr float kBlockHeight = 1.9f;
constexpr float kOutputBlockFromRight = 7.0f;
constexpr float kTabHeight = 1.6f;
constexpr float kFontSize = 1.1f;

struct ConnectorTypes {
    int input;
    int output;
};

// By line use: digital output, analog input, digital input, timer or counter pin.
constexpr ConnectorTypes kTypesByUse[] = {
    {ctBoolean, ctGreyBoolean}, {ctGreyFloat, ctFloat}, {ctGreyBoolean, ctBoolean}, {ctGreyBoolean, ctInt}};

} // namespace

CInstLabJack::CInstLabJack(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInstLabJack(typeId, synth, parent, x, y, true)
{
}

CInstLabJack::CInstLabJack(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y, bool hvVariant)
    : CInstIOComponentTickerBase(typeId, synth, parent, x, y), m_device(hvVariant)
{
    TrackNewInstance();
}

CInstLabJack::~CInstLabJack() = default; // the device closes itself

CString CInstLabJack::GetTypeName() { return LoadStringResource(22646); }
CString CInstLabJack::GetTypeDescription() { return LoadStringResource(22645); }

void CInstLabJack::Unregister()
{
    CInstIOComponentTickerBase::Unregister();
    m_device.Close();
    m_connected = false;
}

void CInstLabJack::OnAttach()
{
    const CallId id = NextTriggerId();
    for (int16_t output = 0; output < GetOutputCount(); ++output)
        Fire(output, id);
}

bool CInstLabJack::WantsValueOnLink(int16_t input)
{
    return input != inConnect;
}

int CInstLabJack::GetRequiredLibraryMask()
{
    return kLabJackDriverMask;
}

// ---- Lines and connectors ---------------------------------------------------------------

int CInstLabJack::FirstConfigurableLine() const
{
    return m_device.IsHvVariant() ? kHvFixedLines : 0;
}

int CInstLabJack::InputOfLine(int line) const
{
    if (line < FirstConfigurableLine() || line >= CLabJackDevice::kLines)
        return -1;
    return inFirstLine + line - FirstConfigurableLine();
}

int CInstLabJack::LineOfInput(int input) const
{
    const int line = input - inFirstLine + FirstConfigurableLine();
    return input >= inFirstLine && line < CLabJackDevice::kLines ? line : -1;
}

CInstLabJack::LineUse CInstLabJack::UseOf(int line) const
{
    if (m_device.IsTimerLine(line))
        return LineUse::timer;
    if (line < CLabJackDevice::kAnalogLines && (m_device.AnalogMask() & (1 << line)) != 0)
        return LineUse::analogInput;
    return (m_device.InputMask() & (1 << line)) != 0 ? LineUse::digitalInput : LineUse::digitalOutput;
}

void CInstLabJack::Retype(int line)
{
    const ConnectorTypes types = kTypesByUse[size_t(UseOf(line))];
    if (CConnectorIn* input = GetInputConnector(int16_t(InputOfLine(line))))
        input->SetType(types.input);
    if (CConnectorOut* output = GetOutputConnector(int16_t(outFirstLine + line)))
        output->SetType(types.output);
}

void CInstLabJack::RepaintIfViewed()
{
    if (!IsInViewedModule())
        return;
    if (IEngineServices* engine = Engine())
        engine->InvalidateView(this, false, Gdiplus::Rect(), false, false);
}

int CInstLabJack::SlotOf(int line) const
{
    const LabJackTimerSetup setup = m_device.TimerSetup();
    int slot = line - setup.pinOffset;
    if (slot < 0 || slot >= setup.timers + setup.counters)
        return -1;
    if (slot >= setup.timers)
        slot = slot - setup.timers + 2 + (setup.counter1Only ? 1 : 0);
    return slot;
}

CString CInstLabJack::TabLabelOf(int line) const
{
    const int slot = SlotOf(line);
    if (slot < 0)
        return CString();
    return CString(crt::Format(slot < 2 ? "TIM%d" : "CTR%d", slot < 2 ? slot : slot - 2).c_str());
}

// ---- Values -----------------------------------------------------------------------------

bool CInstLabJack::R2L_GetBoolean(CallId, int16_t output)
{
    if (output == outConnected)
        return m_connected;
    const int line = output - outFirstLine;
    bool value = false;
    if (line >= FirstConfigurableLine() && line < CLabJackDevice::kLines)
        m_device.GetDigital(line, value);
    return value;
}

int CInstLabJack::R2L_GetInt(CallId, int16_t output)
{
    int value = 0;
    const int slot = SlotOf(output - outFirstLine);
    if (slot >= 0)
        m_device.GetTimerCounter(slot, value);
    return value;
}

float CInstLabJack::R2L_GetFloat(CallId, int16_t output)
{
    if (output == outTemperature)
        return m_device.GetTemperature();
    float value = 0;
    if (output >= outFirstLine)
        m_device.GetAnalog(output - outFirstLine, value);
    return value;
}

std::string CInstLabJack::InputText(CallId id, int input)
{
    CConnectorIn* connector = GetInputConnector(int16_t(input));
    return connector ? std::string(connector->R2L_GetString(id).GetString()) : std::string();
}

int CInstLabJack::InputInt(CallId id, int input)
{
    CConnectorIn* connector = GetInputConnector(int16_t(input));
    return connector ? connector->R2L_GetInt(id) : 0;
}

void CInstLabJack::L2R_TriggerId(CallId id, int16_t input)
{
    if (input == inConnect) {
        Connect();
        return;
    }
    if (!m_connected)
        return;
    switch (input) {
    case inApplyLines: ApplyLineConfig(InputText(id, inLineText)); return;
    case inApplyTimers:
        ApplyTimerConfig(InputText(id, inTimerText), InputInt(id, inCounters), InputInt(id, inPinOffset));
        return;
    case inReset: {
        const int v = InputInt(id, inReset);
        m_device.RequestReset(v == 1, v == 2, v == 3, v == 4);
        return;
    }
    case inDac0:
    case inDac1:
        if (CConnectorIn* connector = GetInputConnector(input))
            m_device.SetDac(input - inDac0, connector->R2L_GetFloat(id));
        return;
    default: break;
    }
    const int line = LineOfInput(input);
    CConnectorIn* connector = GetInputConnector(input);
    if (line >= 0 && connector && connector->GetType() == ctBoolean)
        m_device.SetDigitalOut(line, connector->R2L_GetBoolean(id));
}

// ---- Connecting and polling -------------------------------------------------------------

void CInstLabJack::Connect()
{
    if (m_device.IsOpen() || !CheckLabJackDlls(true, true))
        return;
    const CallId id = NextTriggerId();
    m_device.Close();
    if (!m_device.Open(InputText(id, inAddress)))
        return;
    m_connected = true;
    for (int input = inDac0; input < GetInputCount(); ++input)
        L2R_TriggerId(id, int16_t(input));
    Fire(outConnected, id);
}

void CInstLabJack::Fire(int output, CallId id)
{
    if (CConnectorOut* connector = GetOutputConnector(int16_t(output)))
        connector->L2R_TriggerId(id);
}

bool CInstLabJack::PollLine(int line, CallId id)
{
    bool digital = false;
    if (m_device.GetDigital(line, digital) && uint8_t(digital) != m_lastDigital[size_t(line)]) {
        m_lastDigital[size_t(line)] = uint8_t(digital);
        return true;
    }
    float analog = 0;
    if (m_device.GetAnalog(line, analog) && analog != m_lastAnalog[size_t(line)]) {
        m_lastAnalog[size_t(line)] = analog;
        return true;
    }
    int value = 0;
    const int slot = SlotOf(line);
    if (slot >= 0 && m_device.GetTimerCounter(slot, value) && value != m_lastTimerCounter[size_t(slot)]) {
        m_lastTimerCounter[size_t(slot)] = value;
        return true;
    }
    (void)id;
    return false;
}

void CInstLabJack::Tick()
{
    if (m_device.IsOpen() != m_connected) {
        m_connected = m_device.IsOpen();
        Fire(outConnected, NextTriggerId());
    }
    if (!m_device.IsOpen())
        return;
    m_device.Poll();
    const CallId id = NextTriggerId();
    if (m_device.GetTemperature() != m_lastTemperature) {
        m_lastTemperature = m_device.GetTemperature();
        Fire(outTemperature, id);
    }
    for (int line = 0; line < CLabJackDevice::kLines; ++line)
        if (PollLine(line, id))
            Fire(outFirstLine + line, id);
}

// ---- Configuration ----------------------------------------------------------------------

void CInstLabJack::ApplyLineConfig(const std::string& text)
{
    LabJackLineConfig current{m_device.AnalogMask(), m_device.InputMask(), {}};
    for (int line = 0; line < CLabJackDevice::kAnalogLines; ++line)
        current.negative[size_t(line)] = m_device.NegativeChannel(line);
    const LabJackLineConfig config = ParseLabJackLineConfig(text, current, m_device.IsHvVariant());
    if (config.analogMask == current.analogMask && config.inputMask == current.inputMask) {
        // Nothing for the device to change, but every poll reads with the channels.
        m_device.SetNegativeChannels(config.negative);
        return;
    }
    m_device.SetAnalogConfig(config.analogMask, config.inputMask, config.negative);
    for (int line = FirstConfigurableLine(); line < CLabJackDevice::kLines; ++line)
        if (!m_device.IsTimerLine(line))
            Retype(line);
    RepaintIfViewed();
}

void CInstLabJack::ApplyTimerConfig(const std::string& text, int counters, int pinOffset)
{
    m_device.ConfigureTimers(ParseLabJackTimerConfig(text, counters, pinOffset));
    // The HV model's timers can only reach lines 4 to 11.
    const int last = m_device.IsHvVariant() ? 11 : CLabJackDevice::kLines - 1;
    for (int line = FirstConfigurableLine(); line <= last; ++line)
        Retype(line);
    RepaintIfViewed();
}

// ---- Drawing ----------------------------------------------------------------------------

void CInstLabJack::Draw(Gdiplus::Graphics* graphics, float x, float y, float zoom, int drawFlags)
{
    const ITypeRecord* record = GetTypeRecord();
    if (!record || zoom == 0 || !graphics)
        return;
    CInstIOComponentTickerBase::Draw(graphics, x, y, zoom, drawFlags);
    DrawLines(graphics, x, y, zoom);
}

void CInstLabJack::DrawLines(Gdiplus::Graphics* graphics, float x, float y, float zoom)
{
    const Gdiplus::RectF body = GetTypeRecord()->GetBounds();
    const float left = x + body.X;
    const float right = left + body.Width;
    Gdiplus::FontFamily family(CString("Arial"));
    Gdiplus::Font font(&family, kFontSize * zoom, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
    Gdiplus::StringFormat centred;
    centred.SetAlignment(Gdiplus::StringAlignmentCenter);
    centred.SetLineAlignment(Gdiplus::StringAlignmentCenter);
    Gdiplus::SolidBrush block{Gdiplus::Color(kBlockColour)};
    Gdiplus::SolidBrush tab{Gdiplus::Color(kTabColour)};
    Gdiplus::SolidBrush tabText{Gdiplus::Color(kTabTextColour)};
    Gdiplus::SolidBrush number{Gdiplus::Color(kLineNumberColour)};
    for (int line = 0; line < CLabJackDevice::kLines; ++line) {
        // Each line's output stands on its row, the configurable ones level with their inputs.
        CConnectorOut* output = GetOutputConnector(int16_t(outFirstLine + line));
        if (!output)
            continue;
        const float row = y + float(output->GetYOffset());
        const Gdiplus::RectF label((left + right) * 0.5f * zoom - zoom, (row - 1.0f) * zoom, 2.0f * zoom, 2.0f * zoom);
        graphics->DrawString(CString(crt::Format("%d", line).c_str()), &font, label, &centred, &number);
        if (InputOfLine(line) < 0)
            continue;
        const LineUse use = UseOf(line);
        const bool inputSide = use != LineUse::digitalOutput;
        const float blockX = inputSide ? left : right - kOutputBlockFromRight;
        graphics->FillRectangle(&block, blockX * zoom, (row - kBlockHeight * 0.5f) * zoom, kBlockWidth * zoom,
                                kBlockHeight * zoom);
        if (use != LineUse::timer)
            continue;
        const float top = (row - kTabHeight * 0.5f) * zoom;
        const float tabLeft = (right - kBlockWidth) * zoom;
        const float height = kTabHeight * zoom;
        Gdiplus::GraphicsPath path;
        path.AddArc(tabLeft, top, height, height, 90.0f, 180.0f);
        path.AddLine(tabLeft + height * 0.5f, top, right * zoom, top);
        path.AddLine(right * zoom, top + height, tabLeft + height * 0.5f, top + height);
        path.CloseFigure();
        graphics->FillPath(&tab, &path);
        const Gdiplus::RectF text(tabLeft, top, right * zoom - tabLeft, height);
        graphics->DrawString(TabLabelOf(line), &font, text, &centred, &tabText);
    }
}

// ---- The LV model -----------------------------------------------------------------------

CInstLabJackLV::CInstLabJackLV(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInstLabJack(typeId, synth, parent, x, y, false)
{
}

CString CInstLabJackLV::GetTypeName() { return LoadStringResource(22648); }
CString CInstLabJackLV::GetTypeDescription() { return LoadStringResource(22647); }
