#include "components/hardware/phidgets/CInstPhidgetsSensors.h"

#include "catalogue/StringResources.h"
#include "components/hardware/DriverProbes.h"
#include "components/hardware/InputValues.h"
#include "engine/events/SyncEvent.h"
#include "engine/protocol/CConnectorOut.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kFirstSetting = 2;

// A change trigger is sent when it is 0 or more and either not 0 or linked: an unlinked
// input at 0 leaves the device's own trigger.
bool SendsChangeTrigger(CInst& component, int input, float x)
{
    return x >= 0 && (x != 0 || IsInputLinked(component, input));
}

bool TagIn(const SyncEvent* event, int first, int last)
{
    return event && event->GetCode() >= first && event->GetCode() <= last;
}

CString Name(int id) { return LoadStringResource(unsigned(id)); }

} // namespace

// ---- Accelerometer -----------------------------------------------------------------------

CInstPhidgetsAccel::CInstPhidgetsAccel(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInstPhidgets(typeId, synth, parent, x, y)
{
}

CString CInstPhidgetsAccel::GetTypeName() { return Name(24129); }
CString CInstPhidgetsAccel::GetTypeDescription() { return Name(24128); }
void CInstPhidgetsAccel::CreateHandle() { Api().CPhidgetAccelerometer_create(HandleCell()); }

void CInstPhidgetsAccel::SetHandlers()
{
    Api().CPhidgetAccelerometer_set_OnAccelerationChange_Handler(Handle(), &ChangeCallback, Context());
    CInstPhidgets::SetHandlers();
}

int CInstPhidgetsAccel::ChangeCallback(PhidgetHandle, void* context, int index, double value)
{
    return WithOwner<CInstPhidgetsAccel>(context, [&](CInstPhidgetsAccel& accel) {
        accel.OnAccelerationChange(index, float(value));
    });
}

void CInstPhidgetsAccel::OnAccelerationChange(int index, float value)
{
    if (index >= 0 && index < 3)
        PostSyncEvent(new SyncEventFloat(value, index + 1));
}

void CInstPhidgetsAccel::OnSyncEvent(SyncEvent* event)
{
    if (TagIn(event, 1, 3) && event->GetFloat()) {
        m_acceleration[size_t(event->GetCode() - 1)] = *event->GetFloat();
        Fire(event->GetCode());
    }
    CInstPhidgets::OnSyncEvent(event);
}

float CInstPhidgetsAccel::R2L_GetFloat(CallId, int16_t output)
{
    return output >= 1 && output <= 3 ? m_acceleration[size_t(output - 1)] : 0;
}

void CInstPhidgetsAccel::L2R_TriggerId(CallId id, int16_t input)
{
    if (input < kFirstSetting || input > 4) {
        CInstPhidgets::L2R_TriggerId(id, input);
        return;
    }
    if (!GetSynth() || !IsAttached() || !Handle() || !CheckPhidgetsDll(true, true))
        return;
    const float x = InputFloat(*this, input);
    if (SendsChangeTrigger(*this, input, x))
        Api().CPhidgetAccelerometer_setAccelerationChangeTrigger(Handle(), input - kFirstSetting, x);
}

// ---- Bridge ------------------------------------------------------------------------------

CInstPhidgetsBridge::CInstPhidgetsBridge(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInstPhidgets(typeId, synth, parent, x, y)
{
}

CString CInstPhidgetsBridge::GetTypeName() { return Name(24135); }
CString CInstPhidgetsBridge::GetTypeDescription() { return Name(24134); }
void CInstPhidgetsBridge::CreateHandle() { Api().CPhidgetBridge_create(HandleCell()); }

void CInstPhidgetsBridge::SetHandlers()
{
    Api().CPhidgetBridge_set_OnBridgeData_Handler(Handle(), &DataCallback, Context());
    CInstPhidgets::SetHandlers();
}

int CInstPhidgetsBridge::DataCallback(PhidgetHandle, void* context, int index, double value)
{
    return WithOwner<CInstPhidgetsBridge>(context, [&](CInstPhidgetsBridge& bridge) {
        bridge.OnBridgeData(index, float(value));
    });
}

void CInstPhidgetsBridge::OnBridgeData(int index, float value)
{
    if (index >= 0 && index < 4)
        PostSyncEvent(new SyncEventFloat(value, index + 1));
}

void CInstPhidgetsBridge::OnSyncEvent(SyncEvent* event)
{
    if (TagIn(event, 1, 4) && event->GetFloat()) {
        m_values[size_t(event->GetCode() - 1)] = *event->GetFloat();
        Fire(event->GetCode());
        return;
    }
    CInstPhidgets::OnSyncEvent(event);
}

float CInstPhidgetsBridge::R2L_GetFloat(CallId, int16_t output)
{
    return output >= 1 && output <= 4 ? m_values[size_t(output - 1)] : 0;
}

int CInstPhidgetsBridge::GainCode(int g)
{
    // The gains 1, 8, 16, 32, 64 and 128 and where each one's range begins.
    constexpr int kFrom[] = {5, 12, 24, 48, 96};
    int code = 1;
    for (int from : kFrom)
        code += g >= from ? 1 : 0;
    return code;
}

int CInstPhidgetsBridge::DataRate(int milliseconds)
{
    const int d = int(float(milliseconds) * 0.125f + 0.5f) * 8;
    return std::clamp(d, 8, 1000);
}

void CInstPhidgetsBridge::L2R_TriggerId(CallId id, int16_t input)
{
    if (input < kFirstSetting || input > 10) {
        CInstPhidgets::L2R_TriggerId(id, input);
        return;
    }
    if (!GetSynth() || !IsAttached() || !Handle())
        return;
    if (input == 2)
        Api().CPhidgetBridge_setDataRate(Handle(), DataRate(InputInt(*this, input)));
    else if (input % 2 == 1)
        Api().CPhidgetBridge_setEnabled(Handle(), (input - 3) / 2, InputBoolean(*this, input));
    else
        Api().CPhidgetBridge_setGain(Handle(), (input - 4) / 2, GainCode(InputInt(*this, input)));
}

// ---- Frequency counter -------------------------------------------------------------------

CInstPhidgetsFreqCtr::CInstPhidgetsFreqCtr(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInstPhidgets(typeId, synth, parent, x, y)
{
}

CString CInstPhidgetsFreqCtr::GetTypeName() { return Name(24139); }
CString CInstPhidgetsFreqCtr::GetTypeDescription() { return Name(24138); }
void CInstPhidgetsFreqCtr::CreateHandle() { Api().CPhidgetFrequencyCounter_create(HandleCell()); }

void CInstPhidgetsFreqCtr::SetHandlers()
{
    Api().CPhidgetFrequencyCounter_set_OnCount_Handler(Handle(), &CountCallback, Context());
    CInstPhidgets::SetHandlers();
}

int CInstPhidgetsFreqCtr::CountCallback(PhidgetHandle, void* context, int index, int, int)
{
    return WithOwner<CInstPhidgetsFreqCtr>(context, [&](CInstPhidgetsFreqCtr& counter) {
        double f = 0;
        counter.Api().CPhidgetFrequencyCounter_getFrequency(counter.Handle(), index, &f);
        counter.OnCount(index, float(f));
    });
}

void CInstPhidgetsFreqCtr::OnCount(int index, float frequency)
{
    if (index < 0 || index > 1 || !Handle())
        return;
    int64_t count = 0, time = 0;
    Api().CPhidgetFrequencyCounter_getTotalCount(Handle(), index, &count);
    Api().CPhidgetFrequencyCounter_getTotalTime(Handle(), index, &time);
    PostSyncEvent(new SyncEventFloat(frequency, 3 * index + 1));
    PostSyncEvent(new SyncEventInt(int32_t(uint32_t(uint64_t(time))), 3 * index + 2));
    PostSyncEvent(new SyncEventInt(int32_t(uint32_t(uint64_t(count))), 3 * index + 3));
}

void CInstPhidgetsFreqCtr::OnSyncEvent(SyncEvent* event)
{
    if (!TagIn(event, 1, 6)) {
        CInstPhidgets::OnSyncEvent(event);
        return;
    }
    const int tag = event->GetCode();
    const size_t channel = size_t((tag - 1) / 3);
    switch ((tag - 1) % 3) {
    case 0:
        if (event->GetFloat())
            m_frequency[channel] = *event->GetFloat();
        break;
    case 1:
        if (event->GetInt())
            m_totalTime[channel] = *event->GetInt();
        break;
    default:
        if (event->GetInt())
            m_totalCount[channel] = *event->GetInt();
        break;
    }
    Fire(tag);
}

float CInstPhidgetsFreqCtr::R2L_GetFloat(CallId, int16_t output)
{
    if ((output != 1 && output != 4) || !Handle())
        return 0;
    double f = 0; // read from the device when pulled
    Api().CPhidgetFrequencyCounter_getFrequency(Handle(), output == 1 ? 0 : 1, &f);
    return float(f);
}

int CInstPhidgetsFreqCtr::R2L_GetInt(CallId, int16_t output)
{
    switch (output) {
    case 2: return m_totalTime[0];
    case 3: return m_totalCount[0];
    case 5: return m_totalTime[1];
    case 6: return m_totalCount[1];
    default: return 0;
    }
}

int CInstPhidgetsFreqCtr::FilterCode(int f)
{
    if (f == 1)
        return 2;
    return f <= 0 ? 1 : 3;
}

void CInstPhidgetsFreqCtr::L2R_TriggerId(CallId id, int16_t input)
{
    if (input < kFirstSetting || input > 9) {
        CInstPhidgets::L2R_TriggerId(id, input);
        return;
    }
    if (!GetSynth() || !IsAttached() || !Handle())
        return;
    const int channel = input < 6 ? 0 : 1;
    const Phidget21Api& api = Api();
    switch ((input - kFirstSetting) % 4) {
    case 0: api.CPhidgetFrequencyCounter_setEnabled(Handle(), channel, InputBoolean(*this, input)); break;
    case 1: api.CPhidgetFrequencyCounter_setFilter(Handle(), channel, FilterCode(InputInt(*this, input))); break;
    case 2:
        api.CPhidgetFrequencyCounter_setTimeout(Handle(), channel,
                                                IsInputLinked(*this, input) ? InputInt(*this, input) : 1000);
        break;
    default:
        api.CPhidgetFrequencyCounter_reset(Handle(), channel);
        OnCount(channel, 0);
        break;
    }
}

// ---- GPS ---------------------------------------------------------------------------------

namespace {
constexpr int kFixTag = 1;
constexpr int kPositionTag = 2;
static_assert(sizeof(CInstPhidgetsGPS::Position) <= sizeof(SyncSpatialRecord));
} // namespace

CInstPhidgetsGPS::CInstPhidgetsGPS(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInstPhidgets(typeId, synth, parent, x, y)
{
}

CString CInstPhidgetsGPS::GetTypeName() { return Name(24141); }
CString CInstPhidgetsGPS::GetTypeDescription() { return Name(24140); }
void CInstPhidgetsGPS::CreateHandle() { Api().CPhidgetGPS_create(HandleCell()); }

void CInstPhidgetsGPS::SetHandlers()
{
    Api().CPhidgetGPS_set_OnPositionChange_Handler(Handle(), &PositionCallback, Context());
    Api().CPhidgetGPS_set_OnPositionFixStatusChange_Handler(Handle(), &FixCallback, Context());
    CInstPhidgets::SetHandlers();
}

int CInstPhidgetsGPS::PositionCallback(PhidgetHandle, void* context, double latitude, double longitude,
                                       double altitude)
{
    return WithOwner<CInstPhidgetsGPS>(context, [&](CInstPhidgetsGPS& gps) {
        Position position{latitude, longitude, altitude, 0, 0};
        gps.Api().CPhidgetGPS_getHeading(gps.Handle(), &position.heading);
        gps.Api().CPhidgetGPS_getVelocity(gps.Handle(), &position.velocity);
        gps.OnPositionChange(position);
    });
}

int CInstPhidgetsGPS::FixCallback(PhidgetHandle, void* context, int status)
{
    return WithOwner<CInstPhidgetsGPS>(context, [&](CInstPhidgetsGPS& gps) { gps.OnFixStatusChange(status); });
}

void CInstPhidgetsGPS::OnPositionChange(Position position)
{
    // By value in the event's record: nothing for the UI side to free.
    SyncSpatialRecord carried{};
    std::memcpy(&carried, &position, sizeof position);
    PostSyncEvent(new SyncEventSpatial(&carried, kPositionTag));
}

void CInstPhidgetsGPS::OnFixStatusChange(int status)
{
    PostSyncEvent(new SyncEventBool(status == 1, kFixTag));
}

void CInstPhidgetsGPS::OnSyncEvent(SyncEvent* event)
{
    if (event && event->GetCode() == kFixTag && event->GetBool()) {
        m_fix = *event->GetBool();
        Fire(kFixTag);
    } else if (event && event->GetCode() == kPositionTag && event->GetSpatial()) {
        Position p;
        std::memcpy(&p, event->GetSpatial(), sizeof p);
        m_position = {float(p.latitude), float(p.longitude), float(p.altitude), float(p.velocity), float(p.heading)};
        const CallId id = NextTriggerId();
        for (int16_t output = 2; output <= 6; ++output)
            if (CConnectorOut* connector = GetOutputConnector(output))
                connector->L2R_TriggerId(id);
    } else {
        CInstPhidgets::OnSyncEvent(event);
    }
}

bool CInstPhidgetsGPS::R2L_GetBoolean(CallId id, int16_t output)
{
    return output == kFixTag ? m_fix : CInstPhidgets::R2L_GetBoolean(id, output);
}

float CInstPhidgetsGPS::R2L_GetFloat(CallId, int16_t output)
{
    return output >= 2 && output <= 6 ? m_position[size_t(output - 2)] : 0;
}

// ---- Temperature -------------------------------------------------------------------------

CInstPhidgetsTemp::CInstPhidgetsTemp(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInstPhidgets(typeId, synth, parent, x, y)
{
}

CString CInstPhidgetsTemp::GetTypeName() { return Name(24155); }
CString CInstPhidgetsTemp::GetTypeDescription() { return Name(24154); }
void CInstPhidgetsTemp::CreateHandle() { Api().CPhidgetTemperatureSensor_create(HandleCell()); }

void CInstPhidgetsTemp::SetHandlers()
{
    Api().CPhidgetTemperatureSensor_set_OnTemperatureChange_Handler(Handle(), &ChangeCallback, Context());
    CInstPhidgets::SetHandlers();
}

int CInstPhidgetsTemp::ChangeCallback(PhidgetHandle, void* context, int index, double value)
{
    return WithOwner<CInstPhidgetsTemp>(context, [&](CInstPhidgetsTemp& temp) {
        temp.OnTemperatureChange(index, float(value));
    });
}

void CInstPhidgetsTemp::OnTemperatureChange(int index, float value)
{
    if (index >= 0 && index < 4)
        PostSyncEvent(new SyncEventFloat(value, index + 2));
}

void CInstPhidgetsTemp::OnSyncEvent(SyncEvent* event)
{
    if (TagIn(event, 2, 5) && event->GetFloat()) {
        m_temperature[size_t(event->GetCode() - 2)] = *event->GetFloat();
        Fire(event->GetCode());
    }
    CInstPhidgets::OnSyncEvent(event);
}

float CInstPhidgetsTemp::R2L_GetFloat(CallId, int16_t output)
{
    if (output == 1) {
        double t = 0; // read from the device when pulled, only while it is there
        if (IsAttached() && Handle() && CheckPhidgetsDll(true, true))
            Api().CPhidgetTemperatureSensor_getAmbientTemperature(Handle(), &t);
        return float(t);
    }
    return output >= 2 && output <= 5 ? m_temperature[size_t(output - 2)] : 0;
}

int CInstPhidgetsTemp::ThermocoupleCode(const CString& type)
{
    if (type == "J")
        return 2;
    if (type == "E")
        return 3;
    return type == "T" ? 4 : 1;
}

void CInstPhidgetsTemp::L2R_TriggerId(CallId id, int16_t input)
{
    if (input < kFirstSetting || input > 9) {
        CInstPhidgets::L2R_TriggerId(id, input);
        return;
    }
    if (!GetSynth() || !IsAttached() || !Handle() || !CheckPhidgetsDll(true, true))
        return;
    if (input <= 5) {
        Api().CPhidgetTemperatureSensor_setThermocoupleType(Handle(), input - 2,
                                                            ThermocoupleCode(InputString(*this, input)));
        return;
    }
    const float x = InputFloat(*this, input);
    if (SendsChangeTrigger(*this, input, x))
        Api().CPhidgetTemperatureSensor_setTemperatureChangeTrigger(Handle(), input - 6, x);
}
