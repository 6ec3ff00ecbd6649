/*
 * Finds a ZigBee device by its IEEE address, follows its connection status and passes its power
 * level on to the outputs. Triggers, timer events and library reports are turned into posted
 * requests, which OnSyncEvent carries out on the UI thread. FindDevice looks the device up and
 * sets status and end point; while it is searching, PostRetry, T_Event and Retry form a loop of
 * timed attempts. Library reports carry a number instead of a pointer, which ReportTargets
 * resolves under its lock, so a late report cannot reach a component that is gone.
 */
#include "components/x86/zigbee/CInstNetvox.h"

#include "components/x86/zigbee/CTimedEventString.h"
#include "components/x86/zigbee/ZigBeeNetworkState.h"
#include "engine/events/SyncEventQueue.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/services/EngineServices.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace {

constexpr const char* kSearching = "Searching";
constexpr const char* kConnected = "Connected";
constexpr const char* kNotFound = "Not Found";
constexpr const char* kLostConnection = "Lost Connection";
constexpr const char* kReconnecting = "Reconnecting";
constexpr const char* kNoNetwork = "No Network Found";
constexpr double kRetrySeconds = 1.0;
constexpr int32_t kAliveTries = 3;
// Requests with tags from here upwards that OnSyncEvent does not handle itself go to OnRequest.
constexpr int32_t kKindTag = 3;

// The components the library's reports may name, by number: a report for a number no
// longer listed (its component has gone) is dropped without touching anything.
class ReportTargets {
public:
    static ReportTargets& Get()
    {
        // Never destroyed: a library thread may report while the process unloads.
        static auto* const targets = new ReportTargets;
        return *targets;
    }
    // The table holds its own reference to the proxy until Remove. Numbers count up and are not
    // handed out again, so a late report cannot hit a newer component.
    uintptr_t Add(SyncOwnerProxy* proxy)
    {
        std::lock_guard lock(m_lock);
        const uintptr_t number = m_next++;
        m_proxies.emplace(number, proxy->AddRef());
        return number;
    }
    void Remove(uintptr_t number)
    {
        std::lock_guard lock(m_lock);
        const auto found = m_proxies.find(number);
        if (found == m_proxies.end())
            return;
        found->second->Release();
        m_proxies.erase(found);
    }
    // The lock is held from the lookup until the event has its own reference, so a Remove on
    // another thread cannot release the proxy in between.
    void Report(uintptr_t number)
    {
        std::lock_guard lock(m_lock);
        const auto found = m_proxies.find(number);
        if (found == m_proxies.end())
            return;
        auto* event = new ZigBeeRequest(CInstNetvox::kTagReport, 0);
        event->SetProxy(found->second->AddRef());
        SyncEventQueue::Get().Post(event);
    }

private:
    std::mutex m_lock;
    std::unordered_map<uintptr_t, SyncOwnerProxy*> m_proxies;
    // Starts at 1 because number 0 would become a null context, which DeviceCallback ignores.
    uintptr_t m_next = 1;
};

// The number travels in the library's context pointer and is never dereferenced.
void* ContextOf(uintptr_t number)
{
    return reinterpret_cast<void*>(number);
}

// The IEEE text in the library's buffer: cut to what the buffer holds, terminated.
void CopyIeee(char (&buffer)[CInstNetvox::kIeeeCapacity + 1], const char* text, size_t length)
{
    const size_t kept = std::min<size_t>(length, CInstNetvox::kIeeeCapacity);
    std::memcpy(buffer, text, kept);
    buffer[kept] = '\0';
}

} // namespace

// ---- The device base ------------------------------------------------------------------------

CInstNetvox::CInstNetvox(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInstIOComponentBase(typeId, synth, parent, x, y),
      m_callbackNumber(ReportTargets::Get().Add(GetSyncProxy()))
{
}

// The callback is withdrawn before the number is removed; a report arriving after that finds no
// entry and is dropped.
CInstNetvox::~CInstNetvox()
{
    DropCallback();
    ReportTargets::Get().Remove(m_callbackNumber);
}

// Passes the same context as FindDevice did when adding the callback. Without an end point or the
// library there is nothing to withdraw.
void CInstNetvox::DropCallback()
{
    if (!m_endPoint)
        return;
    if (const ZBDeviceApi* api = GetZBDeviceApi())
        api->endPointDelCallback(m_endPoint, ContextOf(m_callbackNumber));
}

void CInstNetvox::Unregister()
{
    CInstIOComponentBase::Unregister();
    DropCallback(); // the end point stays held
}

void CInstNetvox::OnAttach()
{
    FireOutputs(0, NextTriggerId());
}

int CInstNetvox::R2L_GetInt(CallId, int16_t output)
{
    return output == 1 ? GetPowerLevel() : 0;
}

CString CInstNetvox::R2L_GetString(CallId, int16_t output)
{
    return output == 0 ? GetStatus() : CString();
}

// The input's number doubles as the request's tag; inputs beyond kTagFindAndCheck are ignored
// here.
void CInstNetvox::L2R_TriggerId(CallId id, int16_t input)
{
    if (input >= 0 && input <= kTagFindAndCheck)
        Post(input, id);
}

void CInstNetvox::T_Event(CTimedEventBase*, int16_t port)
{
    // Due on the scheduler's or audio thread: the retry runs on the UI thread, after any
    // search already asked for there.
    if (port == 0)
        Post(kTagRetry, 0);
}

// Does no work on the library's thread beyond posting a report; the values are read later in
// UpdateValues.
uint32_t CInstNetvox::DeviceCallback(void* context, uint32_t, uint32_t, uint32_t, uint32_t)
{
    if (context)
        ReportTargets::Get().Report(reinterpret_cast<uintptr_t>(context));
    return 0;
}

void CInstNetvox::Post(int32_t tag, CallId id, std::array<int32_t, 3> values)
{
    PostSyncEvent(new ZigBeeRequest(tag, id, values));
}

void CInstNetvox::OnSyncEvent(SyncEvent* event)
{
    // The cast is unchecked, so events posted to this component must be of type ZigBeeRequest.
    const auto& request = static_cast<const ZigBeeRequest&>(*event);
    switch (request.GetCode()) {
    case kTagReport: UpdateValues(); return;
    case kTagRetry: Retry(); return;
    case kTagFind: FindDevice(); return;
    case kTagFindAndCheck:
        // The search goes first, since the check works on the end point it leaves behind.
        FindDevice();
        CheckDeviceAlive();
        return;
    default:
        if (request.GetCode() >= kKindTag)
            OnRequest(request);
        return;
    }
}

void CInstNetvox::FireOutputs(int first, CallId id)
{
    for (int output = first; output < GetOutputCount(); ++output)
        if (CConnectorOut* connector = GetOutputConnector(int16_t(output)))
            connector->L2R_TriggerId(id);
}

int CInstNetvox::InputInt(CallId id, int input)
{
    CConnectorIn* connector = GetInputConnector(int16_t(input));
    return connector ? connector->R2L_GetInt(id) : 0;
}

bool CInstNetvox::InputBool(CallId id, int input)
{
    CConnectorIn* connector = GetInputConnector(int16_t(input));
    return connector && connector->R2L_GetBoolean(id);
}

// Triggers output 0 just when m_status.Set answers true.
void CInstNetvox::SetStatus(const char* text)
{
    if (m_status.Set(CString(text)))
        if (CConnectorOut* connector = GetOutputConnector(0))
            connector->L2R_TriggerId(NextTriggerId());
}

// ---- Searching ---------------------------------------------------------------------------

void CInstNetvox::FindDevice()
{
    // Starting from the present status means that without the library the text stays as it was,
    // while the end point is still cleared.
    CString outcome = m_status.Get();
    ZBEndPoint* found = nullptr;
    IEngineServices* engine = Engine();
    if (engine && !ZigBeeNetworkState::Get().IsReady()) {
        m_status.Set(CString(kNoNetwork));
        ResetValues();
        if (CConnectorOut* connector = GetOutputConnector(0))
            connector->L2R_TriggerId(NextTriggerId());
        m_endPoint = nullptr;
        return;
    }
    const ZBDeviceApi* api = engine ? GetZBDeviceApi() : nullptr;
    if (api) {
        char ieee[kIeeeCapacity + 1];
        CConnectorIn* address = GetInputConnector(0);
        const CString text = address ? address->R2L_GetString(NextTriggerId()) : CString();
        CopyIeee(ieee, text.GetString(), size_t(text.GetLength()));
        ZBNode* node = nullptr;
        api->getNodeByIeee(ieee, &node);
        // The device is added once, when a search begins. During the following retries the status
        // is already Searching, so they just look it up again.
        if (!node && outcome != kSearching) {
            api->addDeviceByIeee(ieee);
            // Posted before the second lookup. If that finds the device at once, the status leaves
            // Searching and the retry ends without doing anything.
            PostRetry();
            outcome = kSearching;
            m_searchCount = 0;
            // The library may have written into the buffer: it ends at its terminator.
            ieee[kIeeeCapacity] = '\0';
            node = nullptr;
            api->getNodeByIeee(ieee, &node);
        }
        if (node) {
            // A node without end points ends as Not Found, although the address is known.
            ZBEndPoint* endPoint = api->nodeGetCount(node) > 0 ? api->nodeGetEndPointByIndex(node, 0) : nullptr;
            if (!endPoint) {
                outcome = kNotFound;
            } else {
                api->endPointAddCallback(endPoint, ContextOf(m_callbackNumber), &CInstNetvox::DeviceCallback);
                // After a lost connection being listed is not enough: the node must answer before
                // it counts as connected. Reconnecting is set first so that it shows during the
                // check.
                if (m_status.Get() == kLostConnection) {
                    SetStatus(kReconnecting);
                    const bool answers = api->checkDeviceAlive(node, kAliveTries) == 0;
                    outcome = answers ? kConnected : kLostConnection;
                    found = answers ? endPoint : nullptr;
                } else {
                    outcome = kConnected;
                    found = endPoint;
                }
            }
        }
    }
    SetStatus(outcome.GetString());
    m_endPoint = found;
}

// The event comes back through T_Event a second later, which posts kTagRetry and so leads to
// Retry.
void CInstNetvox::PostRetry()
{
    IEngineServices* engine = Engine();
    if (!engine)
        return;
    auto* event = new CTimedEventString(this);
    event->SetTime(engine->GetEventTime() + kRetrySeconds);
    engine->PostTimedEvent(event);
}

// Any other status ends the loop, so a retry left over from a finished search has no effect.
void CInstNetvox::Retry()
{
    if (m_status.Get() != kSearching)
        return;
    FindDevice();
    if (m_endPoint) {
        m_searchCount = 0;
        return;
    }
    // With a limit of 3, three fruitless retries each post another and the fourth sets Not Found.
    if (++m_searchCount > kRetryLimit)
        SetStatus(kNotFound);
    else
        PostRetry();
}

// Looks the node up afresh by the end point's address instead of keeping a pointer to it. The
// answer is null when there is no end point or the lookup yields no node.
ZBNode* CInstNetvox::NodeOfEndPoint(const ZBDeviceApi& api)
{
    if (!m_endPoint)
        return nullptr;
    char ieee[kIeeeCapacity + 1];
    const char* text = api.endPointGetIeee(m_endPoint);
    // strnlen stops at the buffer's capacity, so the text is not read further even if no
    // terminator comes before that.
    CopyIeee(ieee, text ? text : "", text ? strnlen(text, kIeeeCapacity) : 0);
    ZBNode* node = nullptr;
    api.getNodeByIeee(ieee, &node);
    return node;
}

// A lost connection changes the status but keeps m_endPoint; the next FindDevice sees that status
// and takes the reconnecting path.
void CInstNetvox::CheckDeviceAlive()
{
    const ZBDeviceApi* api = m_endPoint ? GetZBDeviceApi() : nullptr;
    if (!api)
        return;
    ZBNode* node = NodeOfEndPoint(*api);
    if (node && api->checkDeviceAlive(node, kAliveTries) == 0)
        api->endPointSecondOperation(m_endPoint, 0);
    else
        SetStatus(kLostConnection);
}

// ---- Values ------------------------------------------------------------------------------

void CInstNetvox::ResetValues()
{
    SetPowerLevel(0);
}

void CInstNetvox::UpdateValues()
{
    const ZBDeviceApi* api = GetZBDeviceApi();
    if (m_endPoint && api) {
        // If the node cannot be found the last power level stays; it is reset when the end point
        // or the library is missing.
        if (ZBNode* node = NodeOfEndPoint(*api))
            SetPowerLevel(api->nodeGetPowerSourceLevel(node));
    } else {
        ResetValues();
    }
    // One id for both outputs marks status and power level as parts of the same update.
    const CallId id = NextTriggerId();
    for (int16_t output = 0; output < std::min(2, GetOutputCount()); ++output)
        GetOutputConnector(output)->L2R_TriggerId(id);
}
