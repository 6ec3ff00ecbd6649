#include "components/hardware/phidgets/CInstPhidgetsMotion.h"

#include "base/StringUtils.h"
#include "catalogue/StringResources.h"
#include "components/hardware/InputValues.h"
#include "engine/events/SyncEvent.h"
#include "engine/protocol/CConnectorOut.h"
#include "platform/win/Crt.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace {

constexpr int kFirstSetting = 2;
// The library's answer while an encoder has seen no index pulse yet.
constexpr int kNoIndexYet = 9;

CString Name(int id) { return LoadStringResource(unsigned(id)); }

bool Is(const SyncEvent* event, int tag) { return event && event->GetCode() == tag; }

bool IsDeviceEvent(const SyncEvent* event)
{
    return Is(event, CInstPhidgets::kAttachTag) || Is(event, CInstPhidgets::kDetachTag);
}

void FireWith(CInst& component, CallId id, int output)
{
    if (CConnectorOut* connector = component.GetOutputConnector(int16_t(output)))
        connector->L2R_TriggerId(id);
}

// In a callback: posts what make builds when the value is for the selected motor.
template <class Member, class Make>
int ForSelected(void* context, int index, Make make)
{
    return CInstPhidgets::WithOwner<Member>(context, [&](Member& member) {
        if (index == member.SelectedMotor())
            member.PostSyncEvent(make());
    });
}

// Stores the stopped state the device answered after a velocity; true when it changed.
bool TakeStopped(bool& stored, int answer)
{
    const bool stopped = answer == 1;
    if (stopped == stored)
        return false;
    stored = stopped;
    return true;
}

int Low32(int64_t value)
{
    return int(int32_t(uint32_t(uint64_t(value))));
}

} // namespace

// ---- Servo controller --------------------------------------------------------------------

CInstPhidgetsAdvServo::CInstPhidgetsAdvServo(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInstPhidgets(typeId, synth, parent, x, y)
{
}

CString CInstPhidgetsAdvServo::GetTypeName() { return Name(24131); }
CString CInstPhidgetsAdvServo::GetTypeDescription() { return Name(24130); }
void CInstPhidgetsAdvServo::CreateHandle() { Api().CPhidgetAdvancedServo_create(HandleCell()); }

void CInstPhidgetsAdvServo::SetHandlers()
{
    Api().CPhidgetAdvancedServo_set_OnPositionChange_Handler(Handle(), &PositionCallback, Context());
    Api().CPhidgetAdvancedServo_set_OnVelocityChange_Handler(Handle(), &VelocityCallback, Context());
    CInstPhidgets::SetHandlers();
}

int CInstPhidgetsAdvServo::PositionCallback(PhidgetHandle, void* context, int index, double value)
{
    return ForSelected<CInstPhidgetsAdvServo>(context, index, [&] { return new SyncEventFloat(float(value), 3); });
}

int CInstPhidgetsAdvServo::VelocityCallback(PhidgetHandle, void* context, int index, double value)
{
    return ForSelected<CInstPhidgetsAdvServo>(context, index, [&] { return new SyncEventFloat(float(value), 4); });
}

void CInstPhidgetsAdvServo::OnSyncEvent(SyncEvent* event)
{
    if (Is(event, 3) && event->GetFloat()) {
        m_position = *event->GetFloat();
        Fire(3);
    } else if (Is(event, 4) && event->GetFloat()) {
        m_velocity = *event->GetFloat();
        Fire(4);
        int stopped = 0;
        if (Handle())
            Api().CPhidgetAdvancedServo_getStopped(Handle(), m_selected, &stopped);
        if (TakeStopped(m_stopped, stopped))
            Fire(2);
    } else {
        CInstPhidgets::OnSyncEvent(event);
        if (!IsDeviceEvent(event))
            return;
        int count = 0;
        if (Handle())
            Api().CPhidgetAdvancedServo_getMotorCount(Handle(), &count);
        m_motorCount = count;
        Fire(1);
    }
}

void CInstPhidgetsAdvServo::ReadRanges()
{
    using Getter = int (*)(PhidgetHandle, int, double*);
    const Phidget21Api& api = Api();
    const Getter getters[] = {api.CPhidgetAdvancedServo_getVelocityMin, api.CPhidgetAdvancedServo_getVelocityMax,
                              api.CPhidgetAdvancedServo_getAccelerationMin, api.CPhidgetAdvancedServo_getAccelerationMax,
                              api.CPhidgetAdvancedServo_getPositionMin, api.CPhidgetAdvancedServo_getPositionMax};
    double value = 0; // shared: a failing call repeats the value before it
    for (size_t k = 0; k < std::size(getters); ++k) {
        getters[k](Handle(), m_selected, &value);
        m_ranges[k] = float(value);
    }
    for (int output = 5; output <= 10; ++output)
        Fire(output);
}

void CInstPhidgetsAdvServo::L2R_TriggerId(CallId id, int16_t input)
{
    if (input < kFirstSetting || input > 10) {
        CInstPhidgets::L2R_TriggerId(id, input);
        return;
    }
    if (!GetSynth())
        return;
    if (input == 2) {
        m_selected = InputInt(*this, input);
        return;
    }
    PhidgetHandle h = Handle();
    if (!h)
        return;
    const Phidget21Api& api = Api();
    const int motor = m_selected;
    using Setter = int (*)(PhidgetHandle, int, double);
    const Setter setters[] = {api.CPhidgetAdvancedServo_setPosition, api.CPhidgetAdvancedServo_setVelocityLimit,
                              api.CPhidgetAdvancedServo_setAcceleration, api.CPhidgetAdvancedServo_setPositionMin,
                              api.CPhidgetAdvancedServo_setPositionMax};
    switch (input) {
    case 3:
        api.CPhidgetAdvancedServo_setServoType(h, motor, IsInputLinked(*this, input) ? InputInt(*this, input) : 1);
        ReadRanges();
        break;
    case 4: api.CPhidgetAdvancedServo_setEngaged(h, motor, InputBoolean(*this, input)); break;
    case 5: api.CPhidgetAdvancedServo_setSpeedRampingOn(h, motor, InputBoolean(*this, input)); break;
    default: setters[input - 6](h, motor, InputFloat(*this, input)); break;
    }
}

bool CInstPhidgetsAdvServo::R2L_GetBoolean(CallId id, int16_t output)
{
    return output == 2 ? m_stopped : CInstPhidgets::R2L_GetBoolean(id, output);
}

int CInstPhidgetsAdvServo::R2L_GetInt(CallId, int16_t output)
{
    return output == 1 ? m_motorCount : 0;
}

float CInstPhidgetsAdvServo::R2L_GetFloat(CallId, int16_t output)
{
    if (output == 3)
        return m_position;
    if (output == 4)
        return m_velocity;
    return output >= 5 && output <= 10 ? m_ranges[size_t(output - 5)] : 0;
}

// ---- Stepper controller ------------------------------------------------------------------

CInstPhidgetsStepper::CInstPhidgetsStepper(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInstPhidgets(typeId, synth, parent, x, y)
{
}

CString CInstPhidgetsStepper::GetTypeName() { return Name(24153); }
CString CInstPhidgetsStepper::GetTypeDescription() { return Name(24152); }
void CInstPhidgetsStepper::CreateHandle() { Api().CPhidgetStepper_create(HandleCell()); }

void CInstPhidgetsStepper::SetHandlers()
{
    Api().CPhidgetStepper_set_OnPositionChange_Handler(Handle(), &PositionCallback, Context());
    Api().CPhidgetStepper_set_OnVelocityChange_Handler(Handle(), &VelocityCallback, Context());
    Api().CPhidgetStepper_set_OnInputChange_Handler(Handle(), &InputCallback, Context());
    CInstPhidgets::SetHandlers();
}

int CInstPhidgetsStepper::PositionCallback(PhidgetHandle, void* context, int index, int64_t value)
{
    return ForSelected<CInstPhidgetsStepper>(context, index, [&] { return new SyncEventInt(Low32(value), 3); });
}

int CInstPhidgetsStepper::VelocityCallback(PhidgetHandle, void* context, int index, double value)
{
    return ForSelected<CInstPhidgetsStepper>(context, index, [&] { return new SyncEventFloat(float(value), 4); });
}

int CInstPhidgetsStepper::InputCallback(PhidgetHandle, void* context, int index, int state)
{
    return WithOwner<CInstPhidgetsStepper>(context, [&](CInstPhidgetsStepper& stepper) {
        if (index >= 0 && index < 4)
            stepper.PostSyncEvent(new SyncEventBool(state == 1, index + 13));
    });
}

void CInstPhidgetsStepper::OnSyncEvent(SyncEvent* event)
{
    const int tag = event ? event->GetCode() : 0;
    if (tag == 3 && event->GetInt()) {
        m_position = *event->GetInt();
        Fire(3);
    } else if (tag == 4 && event->GetFloat()) {
        m_velocity = *event->GetFloat();
        Fire(4);
        int stopped = 0;
        if (Handle())
            Api().CPhidgetStepper_getStopped(Handle(), m_selected, &stopped);
        if (TakeStopped(m_stopped, stopped))
            Fire(2);
    } else if (tag >= 13 && tag <= 16 && event->GetBool()) {
        m_inputs[size_t(tag - 13)] = *event->GetBool();
        Fire(tag);
    } else {
        CInstPhidgets::OnSyncEvent(event);
        if (!IsDeviceEvent(event))
            return;
        if (Handle())
            Api().CPhidgetStepper_getMotorCount(Handle(), &m_motorCount);
        Fire(1);
    }
}

void CInstPhidgetsStepper::Refresh()
{
    const Phidget21Api& api = Api();
    PhidgetHandle h = Handle();
    const int motor = m_selected;
    int stopped = 0;
    api.CPhidgetStepper_getStopped(h, motor, &stopped);
    m_stopped = stopped == 1;
    int64_t position = 0;
    api.CPhidgetStepper_getCurrentPosition(h, motor, &position);
    m_position = Low32(position);
    using Getter = int (*)(PhidgetHandle, int, double*);
    double value = 0; // shared: a failing call repeats the value before it
    api.CPhidgetStepper_getVelocity(h, motor, &value);
    m_velocity = float(value);
    const Getter ranges[] = {api.CPhidgetStepper_getVelocityMin,     api.CPhidgetStepper_getVelocityMax,
                             api.CPhidgetStepper_getAccelerationMin, api.CPhidgetStepper_getAccelerationMax,
                             api.CPhidgetStepper_getCurrentMin,      api.CPhidgetStepper_getCurrentMax};
    for (size_t k = 0; k < std::size(ranges); ++k) {
        ranges[k](h, motor, &value);
        m_ranges[k] = float(value);
    }
    int64_t minimum = 0, maximum = 0;
    api.CPhidgetStepper_getPositionMin(h, motor, &minimum);
    api.CPhidgetStepper_getPositionMax(h, motor, &maximum);
    m_positionMin = int(std::clamp<int64_t>(minimum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    m_positionMax = int(std::clamp<int64_t>(maximum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    for (int output = 2; output <= 12; ++output)
        Fire(output);
}

void CInstPhidgetsStepper::L2R_TriggerId(CallId id, int16_t input)
{
    if (input < kFirstSetting || input > 8) {
        CInstPhidgets::L2R_TriggerId(id, input);
        return;
    }
    PhidgetHandle h = Handle();
    if (!GetSynth() || !IsAttached() || !h)
        return;
    const Phidget21Api& api = Api();
    const int motor = m_selected;
    switch (input) {
    case 2:
        m_selected = InputInt(*this, input);
        Refresh();
        break;
    case 3: api.CPhidgetStepper_setEngaged(h, motor, InputBoolean(*this, input)); break;
    case 4: api.CPhidgetStepper_setTargetPosition(h, motor, int64_t(InputInt(*this, input))); break;
    case 5: api.CPhidgetStepper_setVelocityLimit(h, motor, InputFloat(*this, input)); break;
    case 6: api.CPhidgetStepper_setAcceleration(h, motor, InputFloat(*this, input)); break;
    case 7: api.CPhidgetStepper_setCurrentLimit(h, motor, InputFloat(*this, input)); break;
    default:
        m_position = 0;
        api.CPhidgetStepper_setCurrentPosition(h, motor, 0);
        FireWith(*this, id, 3);
        break;
    }
}

bool CInstPhidgetsStepper::R2L_GetBoolean(CallId id, int16_t output)
{
    if (output == 2)
        return m_stopped;
    if (output >= 13 && output <= 16)
        return m_inputs[size_t(output - 13)];
    return CInstPhidgets::R2L_GetBoolean(id, output);
}

int CInstPhidgetsStepper::R2L_GetInt(CallId, int16_t output)
{
    switch (output) {
    case 1: return m_motorCount;
    case 3: return m_position;
    case 11: return m_positionMin;
    case 12: return m_positionMax;
    default: return 0;
    }
}

float CInstPhidgetsStepper::R2L_GetFloat(CallId, int16_t output)
{
    if (output == 4)
        return m_velocity;
    return output >= 5 && output <= 10 ? m_ranges[size_t(output - 5)] : 0;
}

// ---- DC motor controller -----------------------------------------------------------------

CInstPhidgetsMotorControl::CInstPhidgetsMotorControl(int typeId, CSynth* synth, CInstCustom* parent, int16_t x,
                                                     int16_t y)
    : CInstPhidgets(typeId, synth, parent, x, y)
{
}

CString CInstPhidgetsMotorControl::GetTypeName() { return Name(24147); }
CString CInstPhidgetsMotorControl::GetTypeDescription() { return Name(24146); }
void CInstPhidgetsMotorControl::CreateHandle() { Api().CPhidgetMotorControl_create(HandleCell()); }

void CInstPhidgetsMotorControl::SetHandlers()
{
    const Phidget21Api& api = Api();
    api.CPhidgetMotorControl_set_OnVelocityChange_Handler(Handle(), &VelocityCallback, Context());
    api.CPhidgetMotorControl_set_OnInputChange_Handler(Handle(), &InputCallback, Context());
    api.CPhidgetMotorControl_set_OnSensorUpdate_Handler(Handle(), &SensorCallback, Context());
    api.CPhidgetMotorControl_set_OnEncoderPositionChange_Handler(Handle(), &EncoderCallback, Context());
    api.CPhidgetMotorControl_set_OnBackEMFUpdate_Handler(Handle(), &BackEmfCallback, Context());
    CInstPhidgets::SetHandlers();
}

int CInstPhidgetsMotorControl::VelocityCallback(PhidgetHandle, void* context, int index, double value)
{
    return ForSelected<CInstPhidgetsMotorControl>(context, index, [&] { return new SyncEventFloat(float(value), 2); });
}

int CInstPhidgetsMotorControl::InputCallback(PhidgetHandle, void* context, int index, int state)
{
    return WithOwner<CInstPhidgetsMotorControl>(context, [&](CInstPhidgetsMotorControl& motor) {
        if (index >= 0 && index < 4)
            motor.PostSyncEvent(new SyncEventBool(state == 1, index + 5));
    });
}

int CInstPhidgetsMotorControl::SensorCallback(PhidgetHandle, void* context, int index, int value)
{
    return WithOwner<CInstPhidgetsMotorControl>(context, [&](CInstPhidgetsMotorControl& motor) {
        if (index >= 0 && index < 2)
            motor.PostSyncEvent(new SyncEventInt(value, index + 9));
    });
}

int CInstPhidgetsMotorControl::EncoderCallback(PhidgetHandle, void* context, int index, int, int)
{
    return WithOwner<CInstPhidgetsMotorControl>(context, [&](CInstPhidgetsMotorControl& motor) {
        if (index != 0)
            return;
        int position = 0;
        motor.Api().CPhidgetMotorControl_getEncoderPosition(motor.Handle(), 0, &position);
        motor.PostSyncEvent(new SyncEventInt(position, 11));
    });
}

int CInstPhidgetsMotorControl::BackEmfCallback(PhidgetHandle, void* context, int, double value)
{
    return WithOwner<CInstPhidgetsMotorControl>(context, [&](CInstPhidgetsMotorControl& motor) {
        motor.PostSyncEvent(new SyncEventFloat(float(value), 12));
    });
}

void CInstPhidgetsMotorControl::OnSyncEvent(SyncEvent* event)
{
    const int tag = event ? event->GetCode() : 0;
    if (tag == 2 && event->GetFloat()) {
        m_velocity = *event->GetFloat();
    } else if (tag >= 5 && tag <= 8 && event->GetBool()) {
        m_inputs[size_t(tag - 5)] = *event->GetBool();
    } else if ((tag == 9 || tag == 10) && event->GetInt()) {
        m_sensors[size_t(tag - 9)] = *event->GetInt();
    } else if (tag == 11 && event->GetInt()) {
        m_encoderPosition = *event->GetInt();
    } else if (tag == 12 && event->GetFloat()) {
        m_backEmf = *event->GetFloat();
    } else {
        CInstPhidgets::OnSyncEvent(event);
        if (!IsDeviceEvent(event))
            return;
        if (Handle())
            Api().CPhidgetMotorControl_getMotorCount(Handle(), &m_motorCount);
        Fire(1);
        return;
    }
    Fire(tag);
}

void CInstPhidgetsMotorControl::L2R_TriggerId(CallId id, int16_t input)
{
    if (input < kFirstSetting || input > 7) {
        CInstPhidgets::L2R_TriggerId(id, input);
        return;
    }
    PhidgetHandle h = Handle();
    if (!GetSynth() || !IsAttached() || !h)
        return;
    const Phidget21Api& api = Api();
    const int motor = m_selected;
    switch (input) {
    case 2: {
        m_selected = InputInt(*this, input);
        double value = 0; // shared: a failing call repeats the value before it
        api.CPhidgetMotorControl_getVelocity(h, m_selected, &value);
        m_velocity = float(value);
        api.CPhidgetMotorControl_getAccelerationMin(h, m_selected, &value);
        m_accelerationMin = float(value);
        api.CPhidgetMotorControl_getAccelerationMax(h, m_selected, &value);
        m_accelerationMax = float(value);
        for (int output = 2; output <= 4; ++output)
            Fire(output);
        break;
    }
    case 3:
        m_velocity = InputFloat(*this, input);
        api.CPhidgetMotorControl_setVelocity(h, motor, m_velocity);
        FireWith(*this, id, 2);
        break;
    case 4: api.CPhidgetMotorControl_setAcceleration(h, motor, InputFloat(*this, input)); break;
    case 5: api.CPhidgetMotorControl_setBraking(h, motor, std::clamp(InputFloat(*this, input), 0.0f, 100.0f)); break;
    case 6:
        m_encoderPosition = InputInt(*this, input);
        api.CPhidgetMotorControl_setEncoderPosition(h, 0, m_encoderPosition);
        FireWith(*this, id, 11);
        break;
    default: api.CPhidgetMotorControl_setBackEMFSensingState(h, motor, InputBoolean(*this, input)); break;
    }
}

bool CInstPhidgetsMotorControl::R2L_GetBoolean(CallId id, int16_t output)
{
    return output >= 5 && output <= 8 ? m_inputs[size_t(output - 5)] : CInstPhidgets::R2L_GetBoolean(id, output);
}

int CInstPhidgetsMotorControl::R2L_GetInt(CallId, int16_t output)
{
    switch (output) {
    case 1: return m_motorCount;
    case 9: return m_sensors[0];
    case 10: return m_sensors[1];
    case 11: return m_encoderPosition;
    default: return 0;
    }
}

float CInstPhidgetsMotorControl::R2L_GetFloat(CallId, int16_t output)
{
    switch (output) {
    case 2: return m_velocity;
    case 3: return m_accelerationMin;
    case 4: return m_accelerationMax;
    case 12: return m_backEmf;
    default: return 0;
    }
}

// ---- Encoder -----------------------------------------------------------------------------

CInstPhidgetsEncoder::CInstPhidgetsEncoder(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInstPhidgets(typeId, synth, parent, x, y)
{
}

CString CInstPhidgetsEncoder::GetTypeName() { return Name(24137); }
CString CInstPhidgetsEncoder::GetTypeDescription() { return Name(24136); }
void CInstPhidgetsEncoder::CreateHandle() { Api().CPhidgetEncoder_create(HandleCell()); }

void CInstPhidgetsEncoder::SetHandlers()
{
    Api().CPhidgetEncoder_set_OnPositionChange_Handler(Handle(), &PositionCallback, Context());
    Api().CPhidgetEncoder_set_OnInputChange_Handler(Handle(), &InputCallback, Context());
    CInstPhidgets::SetHandlers();
}

int CInstPhidgetsEncoder::PositionCallback(PhidgetHandle, void* context, int index, int time, int change)
{
    return WithOwner<CInstPhidgetsEncoder>(context, [&](CInstPhidgetsEncoder& encoder) {
        CString text;
        text.Format("%d,%d,%d", index, time <= kMaxChangeTime ? time : 0, change);
        encoder.PostSyncEvent(new SyncEventString(text, 3));
    });
}

int CInstPhidgetsEncoder::InputCallback(PhidgetHandle, void* context, int index, int state)
{
    return WithOwner<CInstPhidgetsEncoder>(context, [&](CInstPhidgetsEncoder& encoder) {
        if (index >= 0 && index < 4)
            encoder.PostSyncEvent(new SyncEventBool(state == 1, index + 7));
    });
}

void CInstPhidgetsEncoder::ReadPositions()
{
    if (PhidgetHandle h = Handle()) {
        Api().CPhidgetEncoder_getPosition(h, m_selected, &m_position);
        if (Api().CPhidgetEncoder_getIndexPosition(h, m_selected, &m_indexPosition) == kNoIndexYet)
            m_indexPosition = 0;
    }
    for (int output = 2; output <= 6; ++output)
        Fire(output);
}

void CInstPhidgetsEncoder::Refresh()
{
    m_change = 0;
    ReadPositions();
}

void CInstPhidgetsEncoder::OnSyncEvent(SyncEvent* event)
{
    const int tag = event ? event->GetCode() : 0;
    if (tag == 3 && event->GetString()) {
        std::vector<CString> parts;
        SplitString(*event->GetString(), parts, ",", true, false);
        if (parts.size() >= 3) {
            m_selected = crt::atol(parts[0].GetString());
            m_time = crt::atol(parts[1].GetString());
            m_change = crt::atol(parts[2].GetString());
        }
        ReadPositions();
    } else if (tag >= 7 && tag <= 10 && event->GetBool()) {
        m_inputs[size_t(tag - 7)] = *event->GetBool();
        Fire(tag);
    } else {
        CInstPhidgets::OnSyncEvent(event);
        if (!IsDeviceEvent(event))
            return;
        if (Handle())
            Api().CPhidgetEncoder_getEncoderCount(Handle(), &m_encoderCount);
        Fire(1);
        if (Handle())
            Api().CPhidgetEncoder_getInputCount(Handle(), &m_inputCount);
        Fire(2);
    }
}

void CInstPhidgetsEncoder::L2R_TriggerId(CallId id, int16_t input)
{
    if (input < kFirstSetting || input > 4) {
        CInstPhidgets::L2R_TriggerId(id, input);
        return;
    }
    PhidgetHandle h = Handle();
    if (!GetSynth() || !IsAttached() || !h)
        return;
    m_selected = InputInt(*this, kFirstSetting);
    if (input == 3) {
        Api().CPhidgetEncoder_setEnabled(h, m_selected, InputBoolean(*this, input));
        return;
    }
    if (input == 4)
        Api().CPhidgetEncoder_setPosition(h, m_selected, InputInt(*this, input));
    Refresh();
}

bool CInstPhidgetsEncoder::R2L_GetBoolean(CallId id, int16_t output)
{
    return output >= 7 && output <= 10 ? m_inputs[size_t(output - 7)] : CInstPhidgets::R2L_GetBoolean(id, output);
}

int CInstPhidgetsEncoder::R2L_GetInt(CallId, int16_t output)
{
    switch (output) {
    case 1: return m_encoderCount;
    case 2: return m_selected;
    case 3: return m_position;
    case 4: return m_change;
    case 5: return m_time;
    case 6: return m_indexPosition;
    default: return 0;
    }
}
