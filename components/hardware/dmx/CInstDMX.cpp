#include "components/hardware/dmx/CInstDMX.h"

#include "catalogue/StringResources.h"
#include "components/hardware/DriverProbes.h"
#include "components/hardware/HexText.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"

#include <algorithm>

namespace {

enum Input { inNumber = 0, inConnect = 1, inDisconnect = 2, inFrame = 3, inSend = 4 };
constexpr int kFtdiDriverMask = 0x100;

constexpr const char* kNotConnected = "Not Connected";
constexpr const char* kConnected = "Connected";
constexpr const char* kNotFound = "Not found or In Use";

} // namespace

CInstDMX::CInstDMX(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInst(typeId, synth, parent, x, y), m_status(kNotConnected)
{
    TrackNewInstance();
}

CInstDMX::~CInstDMX() = default; // the sender stops and closes itself

CString CInstDMX::GetTypeName() { return LoadStringResource(21320); }
CString CInstDMX::GetTypeDescription() { return LoadStringResource(21319); }

void CInstDMX::Unregister()
{
    CInst::Unregister();
    m_sender.Close();
}

void CInstDMX::OnAttach()
{
    const CallId id = NextTriggerId();
    for (int16_t output = 0; output < GetOutputCount(); ++output)
        if (CConnectorOut* connector = GetOutputConnector(output))
            connector->L2R_TriggerId(id);
}

bool CInstDMX::WantsValueOnLink(int16_t)
{
    return false;
}

int CInstDMX::GetRequiredLibraryMask()
{
    return kFtdiDriverMask;
}

CString CInstDMX::R2L_GetString(CallId, int16_t output)
{
    return output == 0 ? m_status : CString();
}

CDmxSender::Frame CInstDMX::FrameOfText(const CString& text)
{
    const std::string_view digits(text.GetString(), std::min(size_t(text.GetLength()), 2 * CDmxSender::kSlots));
    const std::vector<uint8_t> bytes = HexTextToBytes(digits);
    CDmxSender::Frame frame{};
    std::copy(bytes.begin(), bytes.end(), frame.begin());
    return frame;
}

void CInstDMX::SetStatus(const char* status)
{
    m_status = status;
    if (CConnectorOut* connector = GetOutputConnector(0))
        connector->L2R_TriggerId(NextTriggerId());
}

void CInstDMX::L2R_TriggerId(CallId id, int16_t input)
{
    if (!CheckFtdiDll(true, true))
        return;
    switch (input) {
    case inConnect: {
        CConnectorIn* number = GetInputConnector(inNumber);
        const int n = number ? number->R2L_GetInt(id) : 0;
        m_sender.Close();
        SetStatus(m_sender.Open(n) > 0 ? kConnected : kNotFound);
        break;
    }
    case inDisconnect:
        m_sender.Close();
        SetStatus(kNotConnected);
        break;
    case inSend: {
        CConnectorIn* text = GetInputConnector(inFrame);
        m_sender.SetFrame(FrameOfText(text ? text->R2L_GetString(id) : CString()));
        break;
    }
    default: break;
    }
}
