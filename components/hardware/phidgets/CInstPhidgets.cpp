#include "components/hardware/phidgets/CInstPhidgets.h"

#include "catalogue/types/ConnectorType.h"
#include "components/hardware/DriverProbes.h"
#include "components/hardware/InputValues.h"
#include "components/hardware/phidgets/PhidgetAddress.h"
#include "engine/events/SyncEvent.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"

namespace {

enum Input { inOpen = 0, inAddress = 1, inFirstSetting = 2 };
constexpr int kPhidgetsLibraryMask = 0x02;

} // namespace

CInstPhidgets::CInstPhidgets(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInstIOComponentBase(typeId, synth, parent, x, y), m_gate(new PhidgetGate{{}, this})
{
    TrackNewInstance();
}

CInstPhidgets::~CInstPhidgets()
{
    CloseGate();
    m_attached = false;
    if (m_handle) {
        m_api.CPhidget_close(m_handle);
        m_api.CPhidget_delete(m_handle);
        m_handle = nullptr;
    }
    m_gate.reset();
}

void CInstPhidgets::CloseGate()
{
    std::lock_guard lock(m_gate->mutex);
    m_gate->owner = nullptr;
}

void CInstPhidgets::Unregister()
{
    CInstIOComponentBase::Unregister();
    if (m_handle && m_attached && CheckPhidgetsDll(true, true)) {
        m_attached = false;
        m_api.CPhidget_close(m_handle);
    }
}

void CInstPhidgets::OnAttach()
{
    for (int16_t output = 0; output < GetOutputCount(); ++output)
        if (CConnectorOut* connector = GetOutputConnector(output))
            connector->L2R_TriggerId(NextTriggerId());
}

bool CInstPhidgets::WantsValueOnLink(int16_t input)
{
    return input != inOpen;
}

int CInstPhidgets::GetRequiredLibraryMask()
{
    return kPhidgetsLibraryMask;
}

bool CInstPhidgets::R2L_GetBoolean(CallId, int16_t output)
{
    return output == 0 && m_attached;
}

void CInstPhidgets::L2R_TriggerId(CallId, int16_t input)
{
    if (input == inOpen && GetSynth())
        OpenDevice();
}

void CInstPhidgets::OnSyncEvent(SyncEvent* event)
{
    if (!event)
        return;
    if (event->GetCode() == kAttachTag) {
        OnAttachEvent();
    } else if (event->GetCode() == kDetachTag) {
        m_attached = false;
        Fire(0);
    }
}

void CInstPhidgets::PrepareHandle()
{
    CreateHandle();
    if (m_handle)
        SetHandlers();
}

void CInstPhidgets::SetHandlers()
{
    m_api.CPhidget_set_OnAttach_Handler(m_handle, &AttachCallback, Context());
    m_api.CPhidget_set_OnDetach_Handler(m_handle, &DetachCallback, Context());
}

void CInstPhidgets::OnDeviceDetach()
{
    PostSyncEvent(new SyncEventBool(true, kDetachTag));
}

void CInstPhidgets::OnDeviceAttach()
{
    PostSyncEvent(new SyncEventBool(true, kAttachTag));
}

int CInstPhidgets::AttachCallback(PhidgetHandle, void* context)
{
    return WithOwner<CInstPhidgets>(context, [](CInstPhidgets& owner) { owner.OnDeviceAttach(); });
}

int CInstPhidgets::DetachCallback(PhidgetHandle, void* context)
{
    return WithOwner<CInstPhidgets>(context, [](CInstPhidgets& owner) { owner.OnDeviceDetach(); });
}

void CInstPhidgets::OpenDevice()
{
    if (!CheckPhidgetsDll(true, true))
        return;
    if (!m_handle && BindPhidget21(m_api))
        PrepareHandle();
    if (!m_handle)
        return;
    m_attached = false;
    m_api.CPhidget_close(m_handle);
    Fire(0);
    const PhidgetAddress address = ParsePhidgetAddress(InputString(*this, inAddress));
    switch (address.kind) {
    case PhidgetAddress::local: m_api.CPhidget_open(m_handle, address.serial); break;
    case PhidgetAddress::remoteServer:
        m_api.CPhidget_openRemote(m_handle, address.serial, address.server.GetString(), address.password.GetString());
        break;
    case PhidgetAddress::remoteAddress:
        m_api.CPhidget_openRemoteIP(m_handle, address.serial, address.server.GetString(), address.port,
                                    address.password.GetString());
        break;
    }
}

void CInstPhidgets::OnAttachEvent()
{
    bool supported = false;
    if (m_handle && CheckPhidgetsDll(true, true)) {
        int id = 0;
        if (m_api.CPhidget_getDeviceID(m_handle, &id) != 0)
            id = 0;
        supported = IsSupportedDevice(id);
        if (!supported)
            m_api.CPhidget_close(m_handle);
    }
    m_attached = supported;
    Fire(0);
    if (supported)
        SendLinkedSettings();
}

void CInstPhidgets::SendLinkedSettings()
{
    for (int16_t input = inFirstSetting; input < GetInputCount(); ++input) {
        CConnectorIn* connector = GetInputConnector(input);
        if (connector && connector->GetType() != ctTrigger && !connector->GetLinks().empty())
            TriggerSelf(input);
    }
}

void CInstPhidgets::TriggerSelf(int input)
{
    L2R_TriggerId(NextTriggerId(), int16_t(input));
}

void CInstPhidgets::Fire(int output)
{
    if (CConnectorOut* connector = GetOutputConnector(int16_t(output)))
        connector->L2R_TriggerId(NextTriggerId());
}
