#pragma once
// The calls of the LabJack UD driver library that the U3 components use, declared here
// from what the driver documents. The driver's handles and error codes are 32-bit on
// every platform it ships for, so they are int32_t here; values are doubles. Every call
// answers the driver's error code, 0 for success.
#include <cstdint>
#include <optional>

namespace labjack {

// The driver's published constants.
constexpr int32_t kDeviceU3 = 3;
constexpr int32_t kConnectionUsb = 1;
constexpr int32_t kGetAnalogInput = 10;
constexpr int32_t kGetDifferentialAnalogInput = 15;
constexpr int32_t kGetDigitalBit = 30;
constexpr int32_t kPutAnalogEnablePort = 2015;
constexpr int32_t kPinConfigurationReset = 2017;
// The internal temperature sensor, read as an analog channel.
constexpr int32_t kTemperatureChannel = 30;

} // namespace labjack

struct LabJackUdApi {
    int32_t (*openLabJack)(int32_t deviceType, int32_t connectionType, const char* address,
                           int32_t firstFound, int32_t* handle);
    int32_t (*ePut)(int32_t handle, int32_t ioType, int32_t channel, double value, int32_t x1);
    // binary 0: the value is in volts, not raw counts.
    int32_t (*eDAC)(int32_t handle, int32_t channel, double volts, int32_t binary, int32_t reserved1,
                    int32_t reserved2);
    int32_t (*eDO)(int32_t handle, int32_t channel, int32_t state);
    int32_t (*addRequest)(int32_t handle, int32_t ioType, int32_t channel, double value, int32_t x1,
                          double userData);
    int32_t (*goOne)(int32_t handle);
    int32_t (*getResult)(int32_t handle, int32_t ioType, int32_t channel, double* value);
    // The arrays hold two entries each: timers 0 and 1, counters 0 and 1.
    int32_t (*eTCConfig)(int32_t handle, const int32_t* enableTimers, const int32_t* enableCounters,
                         int32_t pinOffset, int32_t clockBaseIndex, int32_t clockDivisor,
                         const int32_t* timerModes, const double* timerValues, int32_t reserved1,
                         int32_t reserved2);
    int32_t (*eTCValues)(int32_t handle, const int32_t* readTimers, const int32_t* updateResetTimers,
                         const int32_t* readCounters, const int32_t* resetCounters, double* timerValues,
                         double* counterValues, int32_t reserved1, int32_t reserved2);
};

// The bound calls, or nothing when the driver or one of its calls is missing.
std::optional<LabJackUdApi> BindLabJackUdApi();
