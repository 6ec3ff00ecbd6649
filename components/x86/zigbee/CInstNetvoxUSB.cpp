/*
 * Turns a connect trigger into a start of the ZigBee network and shows the outcome on the outputs.
 * The trigger pulls both settings on its own thread and posts them; OnSyncEvent then checks the
 * library, lets Connect start the network and fires the outputs. The result goes into the shared
 * ZigBeeNetworkState, which the getters read, so the component holds no connection state itself.
 */
#include "components/x86/zigbee/CInstNetvoxUSB.h"

#include "catalogue/StringResources.h"
#include "components/hardware/DriverProbes.h"
#include "components/x86/zigbee/ZigBeeNetworkState.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "platform/win/UiThread.h"

namespace {

constexpr int32_t kConnectTag = 0;
constexpr int32_t kStarted = 0;
constexpr int32_t kLibrariesMissing = -1;
constexpr int32_t kDeviceMissing = -2;

// An input without a connector counts as 0. For the second setting that means Connect refuses to
// start.
int InputInt(CInst& component, int input)
{
    CConnectorIn* connector = component.GetInputConnector(int16_t(input));
    return connector ? connector->R2L_GetInt(component.NextTriggerId()) : 0;
}

} // namespace

CInstNetvoxUSB::CInstNetvoxUSB(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInstIOComponentBase(typeId, synth, parent, x, y)
{
    TrackNewInstance();
}

CString CInstNetvoxUSB::GetTypeName() { return LoadStringResource(23777); }
CString CInstNetvoxUSB::GetTypeDescription() { return LoadStringResource(23776); }

// The network may already be up through another coordinator, so linked components are prompted to
// read its state at once.
void CInstNetvoxUSB::OnAttach()
{
    FireOutputs(NextTriggerId());
}

bool CInstNetvoxUSB::R2L_GetBoolean(CallId, int16_t)
{
    return ZigBeeNetworkState::Get().IsReady();
}

CString CInstNetvoxUSB::R2L_GetString(CallId, int16_t output)
{
    return output == 1 ? ZigBeeNetworkState::Get().GetStatusText() : CString();
}

void CInstNetvoxUSB::L2R_TriggerId(CallId id, int16_t input)
{
    if (input != 0 || !Engine())
        return;
    const int32_t first = InputInt(*this, 1);
    const int32_t second = InputInt(*this, 2);
    PostSyncEvent(new ZigBeeRequest(kConnectTag, id, {first, second, 0}));
}

void CInstNetvoxUSB::OnSyncEvent(SyncEvent* event)
{
    // The cast is unchecked and precedes the tag test, so every event posted to this component
    // must be a ZigBeeRequest.
    const auto& request = static_cast<const ZigBeeRequest&>(*event);
    if (request.GetCode() != kConnectTag || !CheckZBDeviceDll(true, true))
        return;
    Connect(request.values[0], request.values[1]);
    FireOutputs(request.callId);
}

void CInstNetvoxUSB::Connect(int32_t first, int32_t second)
{
    ZigBeeNetworkState& network = ZigBeeNetworkState::Get();
    // Cleared before any check, so a refused or failed start reads as not ready. Settings 0 and 1
    // pass the test below; 0 and 0 do not.
    network.SetReady(false);
    const ZBDeviceApi* api = GetZBDeviceApi();
    if (second <= 0 || first < 0 || !api)
        return;
    // A reference to the shared settings: three words are written and the other 48 go along as
    // they stand. The library receives a copy.
    ZBSettings& settings = network.Settings();
    settings.words[0] = 0;
    settings.words[1] = uint32_t(first);
    settings.words[2] = uint32_t(second);
    // A network that is up is started again without being shut down first.
    switch (api->devInitialize(settings, nullptr)) {
    case kStarted:
        network.SetStatusText(CString("Connected"));
        network.SetReady(true);
        api->clearNode();
        return;
    case kLibrariesMissing: network.SetStatusText(CString("Netvox DLLs Missing")); return;
    case kDeviceMissing: network.SetStatusText(CString("Device Not Found")); return;
    default: return;
    }
}

void CInstNetvoxUSB::StopNetwork()
{
    ZigBeeNetworkState& network = ZigBeeNetworkState::Get();
    // With two coordinators the first withdrawal shuts the network down and the second ends here.
    if (!network.IsReady())
        return;
    if (const ZBDeviceApi* api = GetZBDeviceApi())
        api->devInvalidate();
    network.SetReady(false);
    network.SetStatusText(CString("Not Connected"));
}

void CInstNetvoxUSB::Unregister()
{
    CInstIOComponentBase::Unregister();
    // The network is the process's, not this component's: it stops even when the
    // component is gone by the time the UI thread gets to it.
    if (UiThread::IsUiThread())
        StopNetwork();
    else
        PostToUiThread([] { StopNetwork(); });
}

void CInstNetvoxUSB::FireOutputs(CallId id)
{
    for (int16_t output = 0; output < GetOutputCount(); ++output)
        if (CConnectorOut* connector = GetOutputConnector(output))
            connector->L2R_TriggerId(id);
}
