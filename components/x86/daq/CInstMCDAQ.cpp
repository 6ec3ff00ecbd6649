/*
 * Connects three measurement boards to a schematic through one shared base class. A trigger reads
 * its input on the calling thread and queues a command; RunUiRequest drains the queue and Carry
 * hands each command to the board. Tick goes the other way: it polls the board, compares the
 * readings with the remembered ones and fires the outputs that differ, whose values are then
 * fetched through the R2L getters. A configuration can also retype the connectors, so that they
 * follow the board's directions. Each derived class owns its board and has to call Retire in its
 * destructor.
 */
#include "components/x86/daq/CInstMCDAQ.h"

#include "base/StringUtils.h"
#include "catalogue/StringResources.h"
#include "catalogue/types/ConnectorType.h"
#include "components/gui/draw/ComponentLabel.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/services/EngineServices.h"
#include "engine/protocol/ITypeRecord.h"
#include "platform/gdiplus/Gdiplus.h"

#include <cmath>

namespace {

constexpr int16_t kInBoardNumber = 0;
constexpr int16_t kInConfigText = 1;
constexpr int16_t kInApplyConfig = 2;
constexpr int16_t kIn1208FSAnalogOut = 3;
constexpr int k1208FSAnalogOutputs = 2;
constexpr int16_t kOutStatus = 0;
constexpr int32_t kStatusNoBoard = 1;

// The boards' screw terminals: analog channels, digital lines, then the counter.
constexpr int k1208FSTerminals[] = {1,  2,  4,  5,  7,  8,  10, 11, 21, 22, 23, 24, 25,
                                    26, 27, 28, 32, 33, 34, 35, 36, 37, 38, 39, 20};
constexpr int k1608FSTerminals[] = {1, 3, 5, 7, 9, 11, 13, 15, 21, 23, 25, 27, 29, 31, 33, 35, 38};
constexpr int kUsbTempTerminals[] = {23, 24, 25, 26, 52, 51, 50, 49};

// CInstMCDAQ keeps a reference to its layout, so these need static storage. The indices depend on
// each other: on the 1208FS inputs 5 to 20 write the 16 lines and 21 resets the counter, while
// output 25 comes after the status, 8 channels and 16 lines.
constexpr CInstMCDAQ::Layout k1208FSLayout{DaqBoardKind::usb1208FS, 16, 5, 25, 21, 23287, 23286,
                                           0, k1208FSTerminals};
constexpr CInstMCDAQ::Layout k1608FSLayout{DaqBoardKind::usb1608FS, 8, 3, 17, 11, 23289, 23288,
                                           0, k1608FSTerminals};
constexpr CInstMCDAQ::Layout kUsbTempLayout{DaqBoardKind::usbTemp, 8, 3, -1, -1, 23291, 23290,
                                            8, kUsbTempTerminals};

constexpr Gdiplus::ARGB kUnusedBarColour = 0xA0606060;
constexpr Gdiplus::ARGB kTerminalColour = 0xFF8C8C8C;
// Sizes are in grid units, scaled by zoom when drawn. A right-hand bar starts 7 from the edge and
// is 5 wide, so it ends 2 short of it; a height of 1.9 leaves a gap of 0.1 between rows that are 2
// apart.
constexpr float kBarWidth = 5.0f;
constexpr float kBarHeight = 1.9f;
constexpr float kBarFromRight = 7.0f;
constexpr float kFontSize = 1.1f;

// A value that stays NaN counts as changed on every comparison.
bool Differs(float a, float b)
{
    return !(a == b);
}

} // namespace

// ---- Common to the three boards ------------------------------------------------------------

CInstMCDAQ::CInstMCDAQ(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y, const Layout& layout)
    : CInstIOComponentTickerBase(typeId, synth, parent, x, y), m_layout(layout), m_request(this)
{
}

// The derived class's board is already destroyed when this runs, so stopping the requests here
// would be too late; that is why each derived destructor calls Retire.
CInstMCDAQ::~CInstMCDAQ() = default;

void CInstMCDAQ::Retire()
{
    // Before the board goes: waits for a run of the queue in progress on the UI thread.
    m_request.SetActive(false);
}

CString CInstMCDAQ::GetTypeName() { return LoadStringResource(m_layout.nameId); }
CString CInstMCDAQ::GetTypeDescription() { return LoadStringResource(m_layout.descriptionId); }

void CInstMCDAQ::OnRemove()
{
    CInstIOComponentTickerBase::OnRemove();
    m_request.SetActive(false);
}

void CInstMCDAQ::OnReinsert()
{
    m_request.SetActive(true);
    CInstIOComponentTickerBase::OnReinsert();
}

void CInstMCDAQ::OnAttach()
{
    // Acts as if the apply input had been triggered, so the text present at attach goes through
    // the queue like any other. Every output then fires under the same id, changed or not.
    const CallId id = NextTriggerId();
    L2R_TriggerId(id, kInApplyConfig);
    for (int16_t output = 0; output < GetOutputCount(); ++output)
        Fire(output, id);
}

void CInstMCDAQ::Fire(int output, CallId id)
{
    if (CConnectorOut* connector = GetOutputConnector(int16_t(output)))
        connector->L2R_TriggerId(id);
}

void CInstMCDAQ::SetOutputType(int output, int type)
{
    if (CConnectorOut* connector = GetOutputConnector(int16_t(output)))
        connector->SetType(type);
}

// ---- Values --------------------------------------------------------------------------------

CString CInstMCDAQ::R2L_GetString(CallId, int16_t output)
{
    if (output != kOutStatus)
        return CString();
    const int32_t status = Status();
    if (status == 0)
        return CString("OK");
    if (status == kStatusNoBoard)
        return CString("NOBOARD");
    return FormatString("ERROR (%d)", status);
}

int CInstMCDAQ::R2L_GetInt(CallId, int16_t output)
{
    if (output == kOutStatus)
        return Status();
    // The -1 of a board without a counter equals no output index, so such a board answers 0.
    if (output == m_layout.counterOut)
        return GetBoard().Counter();
    return 0;
}

float CInstMCDAQ::R2L_GetFloat(CallId, int16_t output)
{
    float value = 0;
    // Output 1 is channel 0. The status output gives -1 and ends as 0, as does a channel for which
    // the board returns no value.
    const int channel = output - kFirstAnalogOut;
    if (channel >= 0 && channel < CMCDAQBoard::kChannels && GetBoard().GetAnalogValue(channel, value))
        return value;
    return 0;
}

bool CInstMCDAQ::R2L_GetBoolean(CallId, int16_t output)
{
    uint8_t value = 0;
    const int line = output - kFirstAnalogOut - CMCDAQBoard::kChannels;
    return line >= 0 && line < m_layout.lines && GetBoard().GetDigitalValue(line, value) && value != 0;
}

// ---- Triggers: queued for the UI thread ----------------------------------------------------

void CInstMCDAQ::L2R_TriggerId(CallId id, int16_t input)
{
    // Values are fetched here under the trigger's own id, not when the command is carried out, so
    // a waiting command keeps the value of its moment. A trigger on the text input itself matches
    // no branch: the text is read when the apply input fires.
    CConnectorIn* connector = GetInputConnector(input);
    if (!connector)
        return;
    using Kind = DaqCommand::Kind;
    if (input == kInBoardNumber) {
        Post({Kind::boardNumber, 0, connector->R2L_GetInt(id)});
    } else if (input == kInApplyConfig) {
        // The command itself carries no text, so the text travels in m_texts. It is stored before
        // the command is pushed because the UI thread may pop the command at once and looks for
        // its text then.
        CConnectorIn* text = GetInputConnector(kInConfigText);
        const CString value = text ? text->R2L_GetString(id) : CString();
        {
            std::lock_guard lock(m_textLock);
            m_texts.emplace_back(value.GetString(), size_t(value.GetLength()));
        }
        if (!m_commands.Push({Kind::configure, 0, 0})) {
            std::lock_guard lock(m_textLock);
            m_texts.pop_back();
            return;
        }
        m_request.Ask();
    } else if (m_layout.kind == DaqBoardKind::usb1208FS && input >= kIn1208FSAnalogOut &&
               input < kIn1208FSAnalogOut + k1208FSAnalogOutputs) {
        Post({Kind::analogOutput, input - kIn1208FSAnalogOut, connector->R2L_GetInt(id)});
    } else if (input >= m_layout.firstBitIn && input < m_layout.firstBitIn + m_layout.lines) {
        Post({Kind::digitalBit, input - m_layout.firstBitIn, connector->R2L_GetBoolean(id) ? 1 : 0});
    } else if (input == m_layout.counterReset) {
        Post({Kind::counterReset, 0, 0});
    }
}

void CInstMCDAQ::Post(const DaqCommand& command)
{
    // A command the queue refuses is dropped, and no run is asked for.
    if (m_commands.Push(command))
        m_request.Ask();
}

void CInstMCDAQ::RunUiRequest()
{
    DaqCommand command;
    // Runs until the queue is empty, so one run can serve several requests and a later one may
    // find nothing to do.
    while (m_commands.Pop(command))
        Carry(command);
}

void CInstMCDAQ::Carry(const DaqCommand& command)
{
    using Kind = DaqCommand::Kind;
    switch (command.kind) {
    case Kind::boardNumber: BoardObject().SetBoardNum(command.value); return;
    case Kind::configure: {
        std::string text;
        {
            // The lock covers only the taking of the text. Parsing and the board call run after
            // its release, so triggering threads do not wait for them.
            std::lock_guard lock(m_textLock);
            if (m_texts.empty())
                return;
            text = std::move(m_texts.front());
            m_texts.pop_front();
        }
        ApplyConfig(text);
        return;
    }
    case Kind::analogOutput: WriteAnalogOutput(command.index, command.value); return;
    case Kind::digitalBit: {
        // Only a line whose write input is live, as the configuration before this write left it.
        CConnectorIn* connector = GetInputConnector(int16_t(m_layout.firstBitIn + command.index));
        if (connector && connector->GetType() == ctBoolean)
            BoardObject().WriteDigitalBit(command.index, command.value != 0);
        return;
    }
    case Kind::counterReset: BoardObject().RequestCounterReset(); return;
    }
}

// ---- Configuration -------------------------------------------------------------------------

void CInstMCDAQ::ApplyConfig(const std::string& text)
{
    // Configure hands the parsed settings to the board in either case; its result only tells
    // whether connector types must be redone. On the 1208FS a text that changes nothing but ranges
    // takes effect and ends here.
    if (!Configure(ParseDaqConfig(m_layout.kind, text, CurrentConfig())))
        return;
    RetypeLines();
    RetypeAnalogOutputs();
    if (!IsInViewedModule())
        return;
    if (IEngineServices* engine = Engine())
        engine->InvalidateView(nullptr, false, Gdiplus::Rect(), false, false);
}

void CInstMCDAQ::RetypeLines()
{
    for (int line = 0; line < m_layout.lines; ++line) {
        const bool input = IsLineInput(line);
        // Each line has one live side: an input line is read through its Boolean output while its
        // write input turns grey, and an output line is the reverse. Carry checks this type before
        // it writes a line.
        if (CConnectorIn* write = GetInputConnector(int16_t(m_layout.firstBitIn + line)))
            write->SetType(input ? ctGreyBoolean : ctBoolean);
        SetOutputType(kFirstAnalogOut + CMCDAQBoard::kChannels + line, input ? ctBoolean : ctGreyBoolean);
    }
}

// ---- The poll ------------------------------------------------------------------------------

void CInstMCDAQ::Tick()
{
    CMCDAQBoard& board = BoardObject();
    // The status of the previous poll: it trails the board by one tick.
    if (board.LastError() != Status()) {
        // Stored before firing, so a receiver that asks for the status gets the new one.
        m_status.store(board.LastError(), std::memory_order_relaxed);
        Fire(kOutStatus, NextTriggerId());
    }
    board.Poll();
    const CallId id = NextTriggerId();
    // The counter, channels and lines of one tick share an id; the status above fires under its
    // own.
    if (m_layout.counterOut >= 0 && board.Counter() != m_prevCounter) {
        m_prevCounter = board.Counter();
        Fire(m_layout.counterOut, id);
    }
    // Channel i goes before line i, up to the larger of the two counts: on the 1208FS passes 0 to
    // 7 handle both and passes 8 to 15 lines only.
    for (int i = 0; i < std::max(m_layout.lines, CMCDAQBoard::kChannels); ++i) {
        if (i < CMCDAQBoard::kChannels)
            PublishChannel(i, id);
        if (i < m_layout.lines && PublishesLine(i))
            PublishLine(i, id);
    }
}

void CInstMCDAQ::PublishChannel(int channel, CallId id)
{
    const float value = GetBoard().AnalogIn(channel);
    if (!Differs(value, m_prevAnalog[size_t(channel)]))
        return;
    // The remembered values start at 0, so a first reading of 0 fires nothing from here; OnAttach
    // fires every output regardless.
    m_prevAnalog[size_t(channel)] = value;
    Fire(kFirstAnalogOut + channel, id);
}

void CInstMCDAQ::PublishLine(int line, CallId id)
{
    const uint8_t value = GetBoard().DigitalIn(line);
    if (value == m_prevDigital[size_t(line)])
        return;
    m_prevDigital[size_t(line)] = value;
    Fire(kFirstAnalogOut + CMCDAQBoard::kChannels + line, id);
}

// ---- The face -------------------------------------------------------------------------------

void CInstMCDAQ::Draw(Gdiplus::Graphics* graphics, float x, float y, float zoom, int)
{
    const ITypeRecord* record = GetTypeRecord();
    if (!record || zoom == 0 || !graphics)
        return;
    // The body and its shadowed connectors, the numbers and bars, the connectors on top,
    // then the caption box with a given name above the face.
    record->DrawGlyphs(graphics, zoom, x, y, true);
    DrawConnectors(graphics, x, y, zoom, 1);
    record->DrawGlyphs(graphics, zoom, x, y, false);
    DrawFaceMarks(*graphics, x, y, zoom);
    DrawConnectors(graphics, x, y, zoom, 0);
    if (!GetName().IsEmpty())
        DrawComponentLabel(graphics, GetName(), Gdiplus::PointF(x, y - 1.5f), record->GetBounds().Width, zoom);
}

void CInstMCDAQ::DrawFaceMarks(Gdiplus::Graphics& graphics, float x, float y, float zoom)
{
    const CConnectorOut* first = GetOutputConnector(kFirstAnalogOut);
    // Every row is placed relative to the first analog output, so without that connector there is
    // nothing to align to.
    if (!first)
        return;
    const float width = GetTypeRecord()->GetBounds().Width;
    // Row k is the band of two grid units about output 1 + k.
    const float firstTop = (y + float(first->GetYOffset()) - 1.0f) * zoom;
    // With y 10, a connector offset of 3 and zoom 4, row 0 starts at (10 + 3 - 1) * 4 = 48 and row
    // 2 at 48 + 2 * 2 * 4 = 64.
    const auto rowTop = [&](int row) { return firstTop + 2.0f * float(row) * zoom; };
    Gdiplus::SolidBrush bar{Gdiplus::Color(kUnusedBarColour)};
    for (int row = 0; row < CMCDAQBoard::kChannels + m_layout.lines; ++row) {
        bool right = false;
        // The base class reports no row as unused, so bars appear on the 1208FS alone.
        if (!UnusedSide(row, right))
            continue;
        const float left = right ? x + width - kBarFromRight : x;
        graphics.FillRectangle(&bar, left * zoom, rowTop(row), kBarWidth * zoom, kBarHeight * zoom);
    }
    Gdiplus::FontFamily family(CString("Arial"));
    Gdiplus::Font font(&family, kFontSize * zoom, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
    Gdiplus::StringFormat centred;
    centred.SetAlignment(Gdiplus::StringAlignmentCenter);
    centred.SetLineAlignment(Gdiplus::StringAlignmentCenter);
    Gdiplus::SolidBrush number{Gdiplus::Color(kTerminalColour)};
    for (size_t k = 0; k < m_layout.terminals.size(); ++k) {
        const Gdiplus::RectF box(x * zoom, rowTop(m_layout.firstNumberedRow + int(k)), (width - 2.0f) * zoom,
                                 2.0f * zoom);
        graphics.DrawString(FormatString("%d", m_layout.terminals[k]), &font, box, &centred, &number);
    }
}

// ---- USB-1208FS ----------------------------------------------------------------------------

CInstMCDAQ1208FS::CInstMCDAQ1208FS(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInstMCDAQ(typeId, synth, parent, x, y, k1208FSLayout)
{
    TrackNewInstance();
}

CInstMCDAQ1208FS::~CInstMCDAQ1208FS() { Retire(); }

DaqConfig CInstMCDAQ1208FS::CurrentConfig() const
{
    DaqConfig config;
    config.portAIn = m_board.IsPortAIn();
    config.portBIn = m_board.IsPortBIn();
    config.singleEnded = m_board.IsSingleEnded();
    config.ranges = m_board.GetRanges();
    return config;
}

bool CInstMCDAQ1208FS::Configure(const DaqConfig& config)
{
    // Compared before the board takes the new values, since afterwards old and new could not be
    // told apart. Ranges are left out because no connector type depends on them.
    const bool changed = config.portAIn != m_board.IsPortAIn() || config.portBIn != m_board.IsPortBIn() ||
                         config.singleEnded != m_board.IsSingleEnded();
    m_board.Configure(config.portAIn, config.portBIn, config.singleEnded, config.ranges);
    return changed;
}

bool CInstMCDAQ1208FS::IsLineInput(int line) const
{
    return line < 8 ? m_board.IsPortAIn() : m_board.IsPortBIn();
}

void CInstMCDAQ1208FS::RetypeAnalogOutputs()
{
    // In differential mode channel k is read at index 2k: the odd outputs stand unused.
    const bool singleEnded = m_board.IsSingleEnded();
    for (int channel = 0; channel < CMCDAQBoard::kChannels; ++channel)
        SetOutputType(kFirstAnalogOut + channel, singleEnded || channel % 2 == 0 ? ctFloat : ctGreyFloat);
}

bool CInstMCDAQ1208FS::UnusedSide(int row, bool& right) const
{
    if (row < CMCDAQBoard::kChannels) {
        right = true;
        // In differential mode rows 1, 3, 5 and 7 get a bar over their outputs; in single-ended
        // mode no channel row does.
        return !m_board.IsSingleEnded() && row % 2 != 0;
    }
    // An input line's write input stands unused, an output line's read output.
    right = !IsLineInput(row - CMCDAQBoard::kChannels);
    return true;
}

// ---- USB-1608FS ----------------------------------------------------------------------------

CInstMCDAQ1608FS::CInstMCDAQ1608FS(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInstMCDAQ(typeId, synth, parent, x, y, k1608FSLayout)
{
    TrackNewInstance();
}

CInstMCDAQ1608FS::~CInstMCDAQ1608FS() { Retire(); }

// Directions are kept for each line here, not for a port of 8 as on the 1208FS.
DaqConfig CInstMCDAQ1608FS::CurrentConfig() const
{
    DaqConfig config;
    config.bitIn = m_board.BitIn();
    config.ranges = m_board.GetRanges();
    return config;
}

bool CInstMCDAQ1608FS::Configure(const DaqConfig& config)
{
    // When anyPieces is false the connectors are redone even if no direction differs. The
    // comparison has to stay ahead of the Configure call, which is given the new directions.
    const bool changed = !config.anyPieces || config.bitIn != m_board.BitIn();
    m_board.Configure(config.bitIn, config.ranges);
    return changed;
}

// ---- USB-TEMP ------------------------------------------------------------------------------

CInstMCDAQUSBTEMP::CInstMCDAQUSBTEMP(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInstMCDAQ(typeId, synth, parent, x, y, kUsbTempLayout)
{
    TrackNewInstance();
}

CInstMCDAQUSBTEMP::~CInstMCDAQUSBTEMP() { Retire(); }

DaqConfig CInstMCDAQUSBTEMP::CurrentConfig() const
{
    DaqConfig config;
    config.bitIn = m_board.BitIn();
    // Included so that parsing starts from the scales in force, as it does for directions and
    // ranges.
    config.scales = m_board.GetScales();
    config.ranges = m_board.GetRanges();
    return config;
}

bool CInstMCDAQUSBTEMP::Configure(const DaqConfig& config)
{
    // Scales, ranges and voltsOnHighChannels are passed on below but do not by themselves cause a
    // retyping, because connector types follow the line directions alone.
    const bool changed = !config.anyPieces || config.bitIn != m_board.BitIn();
    m_board.Configure(config.bitIn, config.scales, config.ranges, config.voltsOnHighChannels);
    return changed;
}
