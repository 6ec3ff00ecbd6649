#include "components/hardware/phidgets/CInstPhidgetsIfKit.h"

#include "catalogue/StringResources.h"
#include "components/hardware/DriverProbes.h"
#include "components/hardware/InputValues.h"
#include "engine/events/SyncEvent.h"

#include <algorithm>

namespace {

constexpr int kFirstDigitalOutputInput = 2;

// In the order of PhidgetKit.
const PhidgetKitShape kKits[] = {
    {{64}, 4, 0, 0, 0, 0, 24117},
    {{129}, 8, 0, 0, 0, 0, 24119},
    {{68}, 16, 16, 1, 0, 0, 24121},
    {{54}, 2, 2, 3, 2, 1, 24123},
    {{69, 125}, 8, 8, 9, 8, 1, 24125},
    {{118, 119}, 0, 2, 1, 1, 3, 24157},
};

} // namespace

const PhidgetKitShape& GetPhidgetKitShape(PhidgetKit kit)
{
    return kKits[size_t(kit)];
}

CInstPhidgetsIfKit::CInstPhidgetsIfKit(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y,
                                       const PhidgetKitShape& shape)
    : CInstPhidgets(typeId, synth, parent, x, y), m_shape(shape)
{
}

CString CInstPhidgetsIfKit::GetTypeName() { return LoadStringResource(unsigned(m_shape.nameId)); }
CString CInstPhidgetsIfKit::GetTypeDescription() { return LoadStringResource(unsigned(m_shape.nameId - 1)); }

bool CInstPhidgetsIfKit::IsInputOutput(int output) const
{
    return m_shape.digitalInputs > 0 && output >= m_shape.firstInputOutput &&
           output < m_shape.firstInputOutput + m_shape.digitalInputs;
}

bool CInstPhidgetsIfKit::IsSensorOutput(int output) const
{
    return m_shape.sensors > 0 && output >= m_shape.firstSensorOutput &&
           output < m_shape.firstSensorOutput + m_shape.sensors;
}

bool CInstPhidgetsIfKit::R2L_GetBoolean(CallId id, int16_t output)
{
    if (IsInputOutput(output))
        return m_inputs[size_t(output - m_shape.firstInputOutput)];
    return CInstPhidgets::R2L_GetBoolean(id, output);
}

int CInstPhidgetsIfKit::R2L_GetInt(CallId, int16_t output)
{
    return IsSensorOutput(output) ? m_sensors[size_t(output - m_shape.firstSensorOutput)] : 0;
}

void CInstPhidgetsIfKit::L2R_TriggerId(CallId id, int16_t input)
{
    const int output = input - kFirstDigitalOutputInput;
    if (output < 0 || output >= m_shape.digitalOutputs) {
        CInstPhidgets::L2R_TriggerId(id, input);
        return;
    }
    if (!GetSynth() || !IsAttached() || !Handle() || !CheckPhidgetsDll(true, true))
        return;
    Api().CPhidgetInterfaceKit_setOutputState(Handle(), output, InputBoolean(*this, input) ? 1 : 0);
}

void CInstPhidgetsIfKit::OnSyncEvent(SyncEvent* event)
{
    const int tag = event ? event->GetCode() : 0;
    if (IsInputOutput(tag) && event->GetBool()) {
        m_inputs[size_t(tag - m_shape.firstInputOutput)] = *event->GetBool();
        Fire(tag);
    } else if (IsSensorOutput(tag) && event->GetInt()) {
        m_sensors[size_t(tag - m_shape.firstSensorOutput)] = *event->GetInt();
        Fire(tag);
    } else {
        CInstPhidgets::OnSyncEvent(event);
    }
}

void CInstPhidgetsIfKit::CreateHandle()
{
    Api().CPhidgetInterfaceKit_create(HandleCell());
}

void CInstPhidgetsIfKit::SetHandlers()
{
    Api().CPhidgetInterfaceKit_set_OnSensorChange_Handler(Handle(), &SensorCallback, Context());
    Api().CPhidgetInterfaceKit_set_OnInputChange_Handler(Handle(), &InputCallback, Context());
    CInstPhidgets::SetHandlers();
}

void CInstPhidgetsIfKit::OnDeviceAttach()
{
    for (int sensor = 0; sensor < m_shape.sensors; ++sensor)
        Api().CPhidgetInterfaceKit_setSensorChangeTrigger(Handle(), sensor, 1);
    CInstPhidgets::OnDeviceAttach();
}

bool CInstPhidgetsIfKit::IsSupportedDevice(int deviceId)
{
    return std::find(m_shape.deviceIds.begin(), m_shape.deviceIds.end(), deviceId) != m_shape.deviceIds.end();
}

void CInstPhidgetsIfKit::OnSensorChange(int index, int value)
{
    if (index >= 0 && index < m_shape.sensors)
        PostSyncEvent(new SyncEventInt(value, m_shape.firstSensorOutput + index));
}

void CInstPhidgetsIfKit::OnInputChange(int index, int state)
{
    if (index >= 0 && index < m_shape.digitalInputs)
        PostSyncEvent(new SyncEventBool(state == 1, m_shape.firstInputOutput + index));
}

int CInstPhidgetsIfKit::SensorCallback(PhidgetHandle, void* context, int index, int value)
{
    return WithOwner<CInstPhidgetsIfKit>(context, [&](CInstPhidgetsIfKit& kit) { kit.OnSensorChange(index, value); });
}

int CInstPhidgetsIfKit::InputCallback(PhidgetHandle, void* context, int index, int state)
{
    return WithOwner<CInstPhidgetsIfKit>(context, [&](CInstPhidgetsIfKit& kit) { kit.OnInputChange(index, state); });
}
