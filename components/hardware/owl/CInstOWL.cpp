/*
 * Reads an energy monitor through a bridge object and offers its ids, values and one selected
 * value as outputs. A start trigger sends "init"; read and channel triggers then run Poll, which
 * asks "available", sends "query" and parses the answer. The bridge host is created when first
 * needed and dropped when a call fails, so code here asks Host() again instead of keeping the
 * pointer across calls. Results live in members that connected components pull once the outputs
 * fire.
 */
#include "components/hardware/owl/CInstOWL.h"

#include "catalogue/StringResources.h"
#include "components/hardware/DriverProbes.h"
#include "components/hardware/owl/OwlAnswer.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "platform/win/MessageBox.h"
#include "platform/win/UiThread.h"

namespace {

enum Input { inStart = 0, inRead = 1, inChannel = 2 };
enum Output { outStarted = 0, outStatus = 1, outIds = 2, outValues = 3, outValue = 4 };

constexpr int kOwlDriverMask = 0x80;
constexpr unsigned kBridgeMissingId = 19235;
constexpr const char* kBridgeMissingText =
    "The energy monitor's bridge object could not be created. Install the OWL software to use it.";

CString BridgeMissingText()
{
    // The built-in text stands in when the string resource is missing or empty, so the message is
    // never blank.
    CString text = LoadStringResource(kBridgeMissingId);
    return text.IsEmpty() ? CString(kBridgeMissingText) : text;
}

} // namespace

CInstOWL::CInstOWL(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInstIOComponentBase(typeId, synth, parent, x, y), m_factory(MakeDefaultOwlBridgeHost),
      m_status("Not Started")
{
    TrackNewInstance();
}

CInstOWL::~CInstOWL()
{
    DropHost();
}

CString CInstOWL::GetTypeName() { return LoadStringResource(23838); }
CString CInstOWL::GetTypeDescription() { return LoadStringResource(23837); }

void CInstOWL::SetBridgeHostFactory(OwlBridgeHostFactory factory)
{
    // A host that already exists stays in use; the new factory counts from the next time one has
    // to be created.
    m_factory = std::move(factory);
}

void CInstOWL::OnAttach()
{
    // Firing on attach lets linked components pull the initial values before any trigger arrives.
    for (int16_t output = 0; output < GetOutputCount(); ++output)
        Fire(output, NextTriggerId());
}

int CInstOWL::GetRequiredLibraryMask()
{
    return kOwlDriverMask;
}

bool CInstOWL::R2L_GetBoolean(CallId, int16_t)
{
    return m_started;
}

float CInstOWL::R2L_GetFloat(CallId, int16_t output)
{
    return output == outValue ? m_value : 0.0f;
}

CString CInstOWL::R2L_GetString(CallId, int16_t output)
{
    return output == outStatus ? m_status : CString();
}

std::vector<int>* CInstOWL::R2L_GetIntArray(CallId, int16_t output)
{
    // The caller gets a pointer to the member itself, not a copy: the component owns it, and the
    // next start or poll rewrites its contents.
    return output == outIds ? &m_ids : nullptr;
}

std::vector<float>* CInstOWL::R2L_GetFloatArray(CallId, int16_t output)
{
    return output == outValues ? &m_values : nullptr;
}

void CInstOWL::L2R_TriggerId(CallId id, int16_t input)
{
    if (!Engine())
        return;
    if (input == inStart) {
        // When this check fails nothing is reset and no output fires.
        if (!CheckOwlDlls(true, true))
            return;
        Start();
        for (int output = outStarted; output <= outValue; ++output)
            Fire(output, id);
        return;
    }
    // A channel change polls the bridge again, as a read does, because the raw answer is not kept
    // for choosing another value from it.
    if (input != inRead && input != inChannel)
        return;
    const bool wasConnected = m_connected;
    Poll();
    if (m_connected != wasConnected)
        Fire(outStarted, id);
    for (int output = outStatus; output <= outValue; ++output)
        Fire(output, id);
}

// ---- The bridge -------------------------------------------------------------------------

OwlBridgeHost* CInstOWL::Host()
{
    if (m_host)
        return m_host.get();
    std::unique_ptr<OwlBridgeHost> host = m_factory ? m_factory() : nullptr;
    // A missing factory, host or binding ends here without a message; only a failed CreateBridge
    // is reported to the user.
    if (!host || !host->Bind())
        return nullptr;
    if (!host->CreateBridge()) {
        m_status = BridgeMissingText();
        // The lambda owns a copy of the text because it may run after this call has returned or
        // the status has changed.
        PostToUiThread([text = std::string(m_status.GetString())] { AfxMessageBox(text.c_str(), MB_OK); });
        host->Stop();
        return nullptr;
    }
    // Stored only once the bridge exists, so m_host never holds a half-prepared host.
    m_host = std::move(host);
    return m_host.get();
}

void CInstOWL::CallFailed()
{
    // The text depends on m_started, so callers must settle that flag first; Start clears it
    // before its call.
    m_status = m_started ? "Not Connected" : "Not Started";
    DropHost();
}

void CInstOWL::DropHost()
{
    if (m_host)
        m_host->Stop();
    m_host.reset();
}

void CInstOWL::Start()
{
    m_values.clear();
    m_ids.clear();
    m_value = 0;
    // Cleared before the bridge is called, so a failed restart does not leave the earlier started
    // state behind.
    m_connected = m_started = false;
    OwlBridgeHost* host = Host();
    const std::optional<int> answer = host ? host->CallInt("init") : std::nullopt;
    if (host && !answer)
        CallFailed();
    // An empty optional compares unequal to 1, so no host, a failed call and any other answer all
    // count as not started.
    m_started = answer == 1;
    m_status = m_started ? "Started" : "Not Started";
}

bool CInstOWL::CheckAvailable()
{
    // A read before a successful start ends here, without creating a host.
    if (!m_started) {
        m_connected = false;
        return false;
    }
    OwlBridgeHost* host = Host();
    const std::optional<int> answer = host ? host->CallInt("available") : std::nullopt;
    if (answer)
        m_connected = answer == 1;
    else if (host)
        CallFailed();
    m_status = m_connected ? "Connected" : "Not Connected";
    return m_connected;
}

void CInstOWL::Poll()
{
    // Emptied first, so each early return below leaves no readings from the previous poll.
    m_values.clear();
    m_ids.clear();
    m_value = 0;
    if (!CheckAvailable())
        return;
    OwlBridgeHost* host = Host();
    std::optional<std::string> answer = host ? host->CallText("query") : std::nullopt;
    if (!answer) {
        if (host)
            CallFailed();
        // An empty string replaces the missing answer, so the test below can dereference it and
        // return.
        answer.emplace();
    } else {
        // An empty answer or "0" means the bridge responded but has no readings yet.
        const bool data = !answer->empty() && *answer != "0";
        m_status = data ? "Connected - Data read successfully" : "Connected - Waiting for OWL data";
    }
    if (answer->empty())
        return;
    CConnectorIn* channel = GetInputConnector(inChannel);
    // The channel is pulled at the time of the poll; without a connector, 0 is passed to the
    // parser.
    const int selected = channel ? channel->R2L_GetInt(NextTriggerId()) : 0;
    OwlReadings readings = ParseOwlAnswer(*answer, selected);
    m_ids = std::move(readings.ids);
    m_values = std::move(readings.values);
    m_value = readings.value;
}

void CInstOWL::Fire(int output, CallId id)
{
    if (CConnectorOut* connector = GetOutputConnector(int16_t(output)))
        connector->L2R_TriggerId(id);
}
