#include "components/system/info/CInstRacing.h"

#include "components/system/info/TelemetryText.h"
#include "engine/events/SyncEvent.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"

#include <string>
#include <vector>

namespace {

constexpr int32_t kTagText = 2;
constexpr int32_t kTagGone = 3;
constexpr int kWaitMs = 16;

// An event's code: its tag, and the reading it belongs to above.
int32_t CodeOf(int32_t tag, uint32_t generation)
{
    return int32_t((generation & 0x07FFFFFF) << 4) | tag;
}

CString ToCString(const std::string& text)
{
    return CString(text.data(), int(text.size()));
}

void Fire(CInst& component, int16_t output)
{
    if (CConnectorOut* connector = component.GetOutputConnector(output))
        connector->L2R_TriggerId(component.NextTriggerId());
}

} // namespace

CInstRacing::CInstRacing(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CSyncInst(typeId, synth, parent, x, y)
{
    TrackNewInstance();
}

CInstRacing::~CInstRacing()
{
    Stop(false);
}

CString CInstRacing::GetTypeName() { return "iRacing"; }
CString CInstRacing::GetTypeDescription() { return "Allows you to collect live data from an iRacing Simulator"; }

void CInstRacing::Unregister()
{
    CSyncInst::Unregister();
    Stop(true);
}

bool CInstRacing::WantsValueOnLink(int16_t)
{
    return false; // a new link neither starts nor stops the reading
}

bool CInstRacing::R2L_GetBoolean(CallId, int16_t output)
{
    return output == 0 && m_receiving;
}

CString CInstRacing::R2L_GetString(CallId, int16_t output)
{
    return output == 1 ? m_uiText : CString();
}

void CInstRacing::L2R_TriggerId(CallId id, int16_t input)
{
    if (input != 0)
        return;
    CConnectorIn* connector = GetInputConnector(0);
    const bool read = connector && connector->R2L_GetBoolean(id);
    if (!m_receiving && read)
        Start();
    else if (m_receiving && !read)
        Stop(true);
}

void CInstRacing::Start()
{
    std::lock_guard lock(m_startStop);
    if (m_worker.joinable())
        return;
    m_stopRequested = false;
    CSharedTelemetry& telemetry = Telemetry();
    telemetry.Join();
    m_worker = std::thread(&CInstRacing::Work, this, std::ref(telemetry), ++m_generation);
}

void CInstRacing::Stop(bool fire)
{
    {
        std::lock_guard lock(m_startStop);
        if (m_worker.joinable()) {
            m_stopRequested = true;
            m_worker.join(); // also a worker that ended on its own
        }
        ++m_generation; // what the stopped reading posted is dropped
    }
    if (m_receiving) {
        m_receiving = false;
        if (fire)
            Fire(*this, 0);
    }
}

void CInstRacing::Work(CSharedTelemetry& telemetry, uint32_t generation)
{
    ITelemetrySdk& sdk = telemetry.Sdk();
    std::vector<uint8_t> record;
    CString text; // the last record's text, as the worker's own
    while (!m_stopRequested) {
        if (sdk.WaitForDataReady(kWaitMs, record)) {
            // The first record after a start or a change of size only sizes the buffer;
            // its event carries the text before it.
            if (const std::optional<TelemetryHeader> header = sdk.GetHeader()) {
                if (!record.empty() && record.size() == size_t(header->recordSize))
                    text = ToCString(TelemetryRecordText(sdk, record));
                else if (header->recordSize > 0 && header->recordSize <= kMaxTelemetryRecord)
                    record.assign(size_t(header->recordSize), 0);
                else
                    text = ToCString(std::string(kNoTelemetry));
            }
            PostSyncEvent(new SyncEventString(text, CodeOf(kTagText, generation)));
        } else if (!sdk.IsConnected()) {
            telemetry.Leave();
            PostSyncEvent(new SyncEventBool(false, CodeOf(kTagGone, generation)));
            return;
        }
    }
    telemetry.Leave();
}

void CInstRacing::OnSyncEvent(SyncEvent* event)
{
    {
        std::lock_guard lock(m_startStop);
        if (event->GetCode() >> 4 != int32_t(m_generation & 0x07FFFFFF))
            return;
    }
    switch (event->GetCode() & 0xF) {
    case kTagText:
        if (!m_receiving) {
            m_receiving = true;
            Fire(*this, 0);
        }
        if (const CString* text = event->GetString())
            m_uiText = *text;
        Fire(*this, 1);
        break;
    case kTagGone: Stop(true); break;
    default: break;
    }
}
