#pragma once
// The calls of the Phidgets library that the Phidgets components make, declared here in
// our own terms: an opaque handle per device, int results (0 for success), doubles, the
// 64-bit stepper and counter values, and callbacks that get the handle, their context
// and the event's values. The one list below is expanded into the function table that
// binds the library's exports at run time, and into the fake library of the tests.
#include <cstdint>

struct PhidgetDevice; // the library's device, never looked into
using PhidgetHandle = PhidgetDevice*;

// One reading of the spatial sensor, as the library lays it out.
struct PhidgetSpatialRecord {
    double acceleration[3];
    double angularRate[3];
    double magneticField[3];
    int32_t seconds;
    int32_t microseconds;
};
static_assert(sizeof(PhidgetSpatialRecord) == 80);

// The timing of an infrared code, handed to and from the library by address.
struct PhidgetIRCodeInfo {
    int32_t bitCount;
    int32_t encoding;
    int32_t length;
    int32_t gap;
    int32_t trail;
    int32_t header[2];
    int32_t one[2];
    int32_t zero[2];
    int32_t repeat[26]; // a zero ends the sequence
    int32_t minimumRepeat;
    uint8_t toggleMask[16];
    int32_t carrierFrequency;
    int32_t dutyCycle;
};
static_assert(sizeof(PhidgetIRCodeInfo) == 176);

// Every callback answers 0 to the library.
using PhidgetEventHandler = int (*)(PhidgetHandle, void* context);
using PhidgetIntHandler = int (*)(PhidgetHandle, void* context, int value);
using PhidgetIntIntHandler = int (*)(PhidgetHandle, void* context, int index, int value);
using PhidgetIntDoubleHandler = int (*)(PhidgetHandle, void* context, int index, double value);
using PhidgetIntIntIntHandler = int (*)(PhidgetHandle, void* context, int index, int time, int value);
using PhidgetIntInt64Handler = int (*)(PhidgetHandle, void* context, int index, int64_t value);
using PhidgetPositionHandler = int (*)(PhidgetHandle, void* context, double latitude, double longitude,
                                       double altitude);
using PhidgetTextHandler = int (*)(PhidgetHandle, void* context, char* text, int protocol);
using PhidgetSpatialHandler = int (*)(PhidgetHandle, void* context, PhidgetSpatialRecord** records, int count);
using PhidgetIRCodeHandler = int (*)(PhidgetHandle, void* context, unsigned char* data, int length, int bitCount,
                                     int repeat);
using PhidgetIRLearnHandler = int (*)(PhidgetHandle, void* context, unsigned char* data, int length,
                                      PhidgetIRCodeInfo* info);

// X(name, (parameters), (arguments)) for every call.
#define PHIDGET21_CALLS(X) \
    X(CPhidget_close, (PhidgetHandle h), (h)) \
    X(CPhidget_delete, (PhidgetHandle h), (h)) \
    X(CPhidget_getDeviceID, (PhidgetHandle h, int* id), (h, id)) \
    X(CPhidget_open, (PhidgetHandle h, int serial), (h, serial)) \
    X(CPhidget_openRemote, (PhidgetHandle h, int serial, const char* server, const char* password), (h, serial, server, password)) \
    X(CPhidget_openRemoteIP, (PhidgetHandle h, int serial, const char* address, int port, const char* password), (h, serial, address, port, password)) \
    X(CPhidget_set_OnAttach_Handler, (PhidgetHandle h, PhidgetEventHandler handler, void* context), (h, handler, context)) \
    X(CPhidget_set_OnDetach_Handler, (PhidgetHandle h, PhidgetEventHandler handler, void* context), (h, handler, context)) \
    X(CPhidgetAccelerometer_create, (PhidgetHandle* h), (h)) \
    X(CPhidgetAccelerometer_setAccelerationChangeTrigger, (PhidgetHandle h, int index, double trigger), (h, index, trigger)) \
    X(CPhidgetAccelerometer_set_OnAccelerationChange_Handler, (PhidgetHandle h, PhidgetIntDoubleHandler handler, void* context), (h, handler, context)) \
    X(CPhidgetAdvancedServo_create, (PhidgetHandle* h), (h)) \
    X(CPhidgetAdvancedServo_getAccelerationMax, (PhidgetHandle h, int index, double* value), (h, index, value)) \
    X(CPhidgetAdvancedServo_getAccelerationMin, (PhidgetHandle h, int index, double* value), (h, index, value)) \
    X(CPhidgetAdvancedServo_getMotorCount, (PhidgetHandle h, int* count), (h, count)) \
    X(CPhidgetAdvancedServo_getPositionMax, (PhidgetHandle h, int index, double* value), (h, index, value)) \
    X(CPhidgetAdvancedServo_getPositionMin, (PhidgetHandle h, int index, double* value), (h, index, value)) \
    X(CPhidgetAdvancedServo_getStopped, (PhidgetHandle h, int index, int* stopped), (h, index, stopped)) \
    X(CPhidgetAdvancedServo_getVelocityMax, (PhidgetHandle h, int index, double* value), (h, index, value)) \
    X(CPhidgetAdvancedServo_getVelocityMin, (PhidgetHandle h, int index, double* value), (h, index, value)) \
    X(CPhidgetAdvancedServo_setAcceleration, (PhidgetHandle h, int index, double value), (h, index, value)) \
    X(CPhidgetAdvancedServo_setEngaged, (PhidgetHandle h, int index, int value), (h, index, value)) \
    X(CPhidgetAdvancedServo_setPosition, (PhidgetHandle h, int index, double value), (h, index, value)) \
    X(CPhidgetAdvancedServo_setPositionMax, (PhidgetHandle h, int index, double value), (h, index, value)) \
    X(CPhidgetAdvancedServo_setPositionMin, (PhidgetHandle h, int index, double value), (h, index, value)) \
    X(CPhidgetAdvancedServo_setServoType, (PhidgetHandle h, int index, int value), (h, index, value)) \
    X(CPhidgetAdvancedServo_setSpeedRampingOn, (PhidgetHandle h, int index, int value), (h, index, value)) \
    X(CPhidgetAdvancedServo_setVelocityLimit, (PhidgetHandle h, int index, double value), (h, index, value)) \
    X(CPhidgetAdvancedServo_set_OnPositionChange_Handler, (PhidgetHandle h, PhidgetIntDoubleHandler handler, void* context), (h, handler, context)) \
    X(CPhidgetAdvancedServo_set_OnVelocityChange_Handler, (PhidgetHandle h, PhidgetIntDoubleHandler handler, void* context), (h, handler, context)) \
    X(CPhidgetAnalog_create, (PhidgetHandle* h), (h)) \
    X(CPhidgetAnalog_setEnabled, (PhidgetHandle h, int index, int enabled), (h, index, enabled)) \
    X(CPhidgetAnalog_setVoltage, (PhidgetHandle h, int index, double voltage), (h, index, voltage)) \
    X(CPhidgetBridge_create, (PhidgetHandle* h), (h)) \
    X(CPhidgetBridge_setDataRate, (PhidgetHandle h, int milliseconds), (h, milliseconds)) \
    X(CPhidgetBridge_setEnabled, (PhidgetHandle h, int index, int enabled), (h, index, enabled)) \
    X(CPhidgetBridge_setGain, (PhidgetHandle h, int index, int gain), (h, index, gain)) \
    X(CPhidgetBridge_set_OnBridgeData_Handler, (PhidgetHandle h, PhidgetIntDoubleHandler handler, void* context), (h, handler, context)) \
    X(CPhidgetEncoder_create, (PhidgetHandle* h), (h)) \
    X(CPhidgetEncoder_getEncoderCount, (PhidgetHandle h, int* count), (h, count)) \
    X(CPhidgetEncoder_getIndexPosition, (PhidgetHandle h, int index, int* position), (h, index, position)) \
    X(CPhidgetEncoder_getInputCount, (PhidgetHandle h, int* count), (h, count)) \
    X(CPhidgetEncoder_getPosition, (PhidgetHandle h, int index, int* position), (h, index, position)) \
    X(CPhidgetEncoder_setEnabled, (PhidgetHandle h, int index, int enabled), (h, index, enabled)) \
    X(CPhidgetEncoder_setPosition, (PhidgetHandle h, int index, int position), (h, index, position)) \
    X(CPhidgetEncoder_set_OnInputChange_Handler, (PhidgetHandle h, PhidgetIntIntHandler handler, void* context), (h, handler, context)) \
    X(CPhidgetEncoder_set_OnPositionChange_Handler, (PhidgetHandle h, PhidgetIntIntIntHandler handler, void* context), (h, handler, context)) \
    X(CPhidgetFrequencyCounter_create, (PhidgetHandle* h), (h)) \
    X(CPhidgetFrequencyCounter_getFrequency, (PhidgetHandle h, int index, double* frequency), (h, index, frequency)) \
    X(CPhidgetFrequencyCounter_getTotalCount, (PhidgetHandle h, int index, int64_t* count), (h, index, count)) \
    X(CPhidgetFrequencyCounter_getTotalTime, (PhidgetHandle h, int index, int64_t* microseconds), (h, index, microseconds)) \
    X(CPhidgetFrequencyCounter_reset, (PhidgetHandle h, int index), (h, index)) \
    X(CPhidgetFrequencyCounter_setEnabled, (PhidgetHandle h, int index, int enabled), (h, index, enabled)) \
    X(CPhidgetFrequencyCounter_setFilter, (PhidgetHandle h, int index, int filter), (h, index, filter)) \
    X(CPhidgetFrequencyCounter_setTimeout, (PhidgetHandle h, int index, int microseconds), (h, index, microseconds)) \
    X(CPhidgetFrequencyCounter_set_OnCount_Handler, (PhidgetHandle h, PhidgetIntIntIntHandler handler, void* context), (h, handler, context)) \
    X(CPhidgetGPS_create, (PhidgetHandle* h), (h)) \
    X(CPhidgetGPS_getHeading, (PhidgetHandle h, double* heading), (h, heading)) \
    X(CPhidgetGPS_getVelocity, (PhidgetHandle h, double* velocity), (h, velocity)) \
    X(CPhidgetGPS_set_OnPositionChange_Handler, (PhidgetHandle h, PhidgetPositionHandler handler, void* context), (h, handler, context)) \
    X(CPhidgetGPS_set_OnPositionFixStatusChange_Handler, (PhidgetHandle h, PhidgetIntHandler handler, void* context), (h, handler, context)) \
    X(CPhidgetIR_Transmit, (PhidgetHandle h, unsigned char* data, PhidgetIRCodeInfo* info), (h, data, info)) \
    X(CPhidgetIR_create, (PhidgetHandle* h), (h)) \
    X(CPhidgetIR_set_OnCode_Handler, (PhidgetHandle h, PhidgetIRCodeHandler handler, void* context), (h, handler, context)) \
    X(CPhidgetIR_set_OnLearn_Handler, (PhidgetHandle h, PhidgetIRLearnHandler handler, void* context), (h, handler, context)) \
    X(CPhidgetInterfaceKit_create, (PhidgetHandle* h), (h)) \
    X(CPhidgetInterfaceKit_setOutputState, (PhidgetHandle h, int index, int state), (h, index, state)) \
    X(CPhidgetInterfaceKit_setSensorChangeTrigger, (PhidgetHandle h, int index, int trigger), (h, index, trigger)) \
    X(CPhidgetInterfaceKit_set_OnInputChange_Handler, (PhidgetHandle h, PhidgetIntIntHandler handler, void* context), (h, handler, context)) \
    X(CPhidgetInterfaceKit_set_OnSensorChange_Handler, (PhidgetHandle h, PhidgetIntIntHandler handler, void* context), (h, handler, context)) \
    X(CPhidgetLED_create, (PhidgetHandle* h), (h)) \
    X(CPhidgetLED_getBrightness, (PhidgetHandle h, int index, double* brightness), (h, index, brightness)) \
    X(CPhidgetLED_getLEDCount, (PhidgetHandle h, int* count), (h, count)) \
    X(CPhidgetLED_setBrightness, (PhidgetHandle h, int index, double brightness), (h, index, brightness)) \
    X(CPhidgetLED_setCurrentLimit, (PhidgetHandle h, int limit), (h, limit)) \
    X(CPhidgetLED_setVoltage, (PhidgetHandle h, int voltage), (h, voltage)) \
    X(CPhidgetMotorControl_create, (PhidgetHandle* h), (h)) \
    X(CPhidgetMotorControl_getAccelerationMax, (PhidgetHandle h, int index, double* value), (h, index, value)) \
    X(CPhidgetMotorControl_getAccelerationMin, (PhidgetHandle h, int index, double* value), (h, index, value)) \
    X(CPhidgetMotorControl_getEncoderPosition, (PhidgetHandle h, int index, int* position), (h, index, position)) \
    X(CPhidgetMotorControl_getMotorCount, (PhidgetHandle h, int* count), (h, count)) \
    X(CPhidgetMotorControl_getVelocity, (PhidgetHandle h, int index, double* velocity), (h, index, velocity)) \
    X(CPhidgetMotorControl_setAcceleration, (PhidgetHandle h, int index, double value), (h, index, value)) \
    X(CPhidgetMotorControl_setBackEMFSensingState, (PhidgetHandle h, int index, int state), (h, index, state)) \
    X(CPhidgetMotorControl_setBraking, (PhidgetHandle h, int index, double braking), (h, index, braking)) \
    X(CPhidgetMotorControl_setEncoderPosition, (PhidgetHandle h, int index, int position), (h, index, position)) \
    X(CPhidgetMotorControl_setVelocity, (PhidgetHandle h, int index, double velocity), (h, index, velocity)) \
    X(CPhidgetMotorControl_set_OnBackEMFUpdate_Handler, (PhidgetHandle h, PhidgetIntDoubleHandler handler, void* context), (h, handler, context)) \
    X(CPhidgetMotorControl_set_OnEncoderPositionChange_Handler, (PhidgetHandle h, PhidgetIntIntIntHandler handler, void* context), (h, handler, context)) \
    X(CPhidgetMotorControl_set_OnInputChange_Handler, (PhidgetHandle h, PhidgetIntIntHandler handler, void* context), (h, handler, context)) \
    X(CPhidgetMotorControl_set_OnSensorUpdate_Handler, (PhidgetHandle h, PhidgetIntIntHandler handler, void* context), (h, handler, context)) \
    X(CPhidgetMotorControl_set_OnVelocityChange_Handler, (PhidgetHandle h, PhidgetIntDoubleHandler handler, void* context), (h, handler, context)) \
    X(CPhidgetRFID_create, (PhidgetHandle* h), (h)) \
    X(CPhidgetRFID_getAntennaOn, (PhidgetHandle h, int* on), (h, on)) \
    X(CPhidgetRFID_setAntennaOn, (PhidgetHandle h, int on), (h, on)) \
    X(CPhidgetRFID_setLEDOn, (PhidgetHandle h, int on), (h, on)) \
    X(CPhidgetRFID_setOutputState, (PhidgetHandle h, int index, int state), (h, index, state)) \
    X(CPhidgetRFID_set_OnTag2_Handler, (PhidgetHandle h, PhidgetTextHandler handler, void* context), (h, handler, context)) \
    X(CPhidgetRFID_set_OnTagLost2_Handler, (PhidgetHandle h, PhidgetTextHandler handler, void* context), (h, handler, context)) \
    X(CPhidgetSpatial_create, (PhidgetHandle* h), (h)) \
    X(CPhidgetSpatial_getAccelerationAxisCount, (PhidgetHandle h, int* count), (h, count)) \
    X(CPhidgetSpatial_getCompassAxisCount, (PhidgetHandle h, int* count), (h, count)) \
    X(CPhidgetSpatial_getGyroAxisCount, (PhidgetHandle h, int* count), (h, count)) \
    X(CPhidgetSpatial_setDataRate, (PhidgetHandle h, int milliseconds), (h, milliseconds)) \
    X(CPhidgetSpatial_set_OnSpatialData_Handler, (PhidgetHandle h, PhidgetSpatialHandler handler, void* context), (h, handler, context)) \
    X(CPhidgetSpatial_zeroGyro, (PhidgetHandle h), (h)) \
    X(CPhidgetStepper_create, (PhidgetHandle* h), (h)) \
    X(CPhidgetStepper_getAccelerationMax, (PhidgetHandle h, int index, double* value), (h, index, value)) \
    X(CPhidgetStepper_getAccelerationMin, (PhidgetHandle h, int index, double* value), (h, index, value)) \
    X(CPhidgetStepper_getCurrentMax, (PhidgetHandle h, int index, double* value), (h, index, value)) \
    X(CPhidgetStepper_getCurrentMin, (PhidgetHandle h, int index, double* value), (h, index, value)) \
    X(CPhidgetStepper_getCurrentPosition, (PhidgetHandle h, int index, int64_t* position), (h, index, position)) \
    X(CPhidgetStepper_getMotorCount, (PhidgetHandle h, int* count), (h, count)) \
    X(CPhidgetStepper_getPositionMax, (PhidgetHandle h, int index, int64_t* position), (h, index, position)) \
    X(CPhidgetStepper_getPositionMin, (PhidgetHandle h, int index, int64_t* position), (h, index, position)) \
    X(CPhidgetStepper_getStopped, (PhidgetHandle h, int index, int* stopped), (h, index, stopped)) \
    X(CPhidgetStepper_getVelocity, (PhidgetHandle h, int index, double* value), (h, index, value)) \
    X(CPhidgetStepper_getVelocityMax, (PhidgetHandle h, int index, double* value), (h, index, value)) \
    X(CPhidgetStepper_getVelocityMin, (PhidgetHandle h, int index, double* value), (h, index, value)) \
    X(CPhidgetStepper_setAcceleration, (PhidgetHandle h, int index, double value), (h, index, value)) \
    X(CPhidgetStepper_setCurrentLimit, (PhidgetHandle h, int index, double value), (h, index, value)) \
    X(CPhidgetStepper_setCurrentPosition, (PhidgetHandle h, int index, int64_t position), (h, index, position)) \
    X(CPhidgetStepper_setEngaged, (PhidgetHandle h, int index, int engaged), (h, index, engaged)) \
    X(CPhidgetStepper_setTargetPosition, (PhidgetHandle h, int index, int64_t position), (h, index, position)) \
    X(CPhidgetStepper_setVelocityLimit, (PhidgetHandle h, int index, double value), (h, index, value)) \
    X(CPhidgetStepper_set_OnInputChange_Handler, (PhidgetHandle h, PhidgetIntIntHandler handler, void* context), (h, handler, context)) \
    X(CPhidgetStepper_set_OnPositionChange_Handler, (PhidgetHandle h, PhidgetIntInt64Handler handler, void* context), (h, handler, context)) \
    X(CPhidgetStepper_set_OnVelocityChange_Handler, (PhidgetHandle h, PhidgetIntDoubleHandler handler, void* context), (h, handler, context)) \
    X(CPhidgetTemperatureSensor_create, (PhidgetHandle* h), (h)) \
    X(CPhidgetTemperatureSensor_getAmbientTemperature, (PhidgetHandle h, double* temperature), (h, temperature)) \
    X(CPhidgetTemperatureSensor_setTemperatureChangeTrigger, (PhidgetHandle h, int index, double trigger), (h, index, trigger)) \
    X(CPhidgetTemperatureSensor_setThermocoupleType, (PhidgetHandle h, int index, int type), (h, index, type)) \
    X(CPhidgetTemperatureSensor_set_OnTemperatureChange_Handler, (PhidgetHandle h, PhidgetIntDoubleHandler handler, void* context), (h, handler, context)) \
    X(CPhidgetTextLCD_create, (PhidgetHandle* h), (h)) \
    X(CPhidgetTextLCD_setBacklight, (PhidgetHandle h, int value), (h, value)) \
    X(CPhidgetTextLCD_setBrightness, (PhidgetHandle h, int value), (h, value)) \
    X(CPhidgetTextLCD_setContrast, (PhidgetHandle h, int value), (h, value)) \
    X(CPhidgetTextLCD_setCursorBlink, (PhidgetHandle h, int value), (h, value)) \
    X(CPhidgetTextLCD_setCursorOn, (PhidgetHandle h, int value), (h, value)) \
    X(CPhidgetTextLCD_setDisplayCharacter, (PhidgetHandle h, int row, int column, unsigned char character), (h, row, column, character)) \
    X(CPhidgetTextLCD_setDisplayString, (PhidgetHandle h, int row, const char* text), (h, row, text)) \
    X(CPhidgetTextLCD_setScreen, (PhidgetHandle h, int value), (h, value)) \
    X(CPhidgetTextLCD_setScreenSize, (PhidgetHandle h, int value), (h, value))

// The library's calls, bound all or none.
struct Phidget21Api {
#define PHIDGET21_POINTER(name, parameters, arguments) int(*name) parameters = nullptr;
    PHIDGET21_CALLS(PHIDGET21_POINTER)
#undef PHIDGET21_POINTER
};

// Binds every call from the loaded library; false (and a table of nulls) when the
// library is not loaded or lacks one of them.
bool BindPhidget21(Phidget21Api& api);
