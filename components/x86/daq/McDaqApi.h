#pragma once
// The calls of the measurement boards' library that the DAQ components use. They are
// plain C calls with 32-bit arguments and an int32 result code, 0 for success; bound by
// name at run time, all or none.
#include <cstdint>
#include <optional>

namespace mcdaq {

// The library's published constants.
constexpr int32_t kAuxPort = 1;
constexpr int32_t kFirstPortA = 10;
constexpr int32_t kFirstPortB = 11;
constexpr int32_t kDigitalOut = 1;
constexpr int32_t kDigitalIn = 2;
constexpr int32_t kBoardInfo = 2;
constexpr int32_t kNumAdChannels = 7;
constexpr int32_t kLoadReg1 = 1;
constexpr int32_t kUni4Volts = 114;
constexpr int32_t kBip10Volts = 1;
constexpr int32_t kCelsius = 0;

// The result a recorded call stores when the library is missing.
constexpr int32_t kNoLibrary = -1;

} // namespace mcdaq

struct McDaqApi {
    int32_t (*aIn)(int32_t board, int32_t channel, int32_t range, uint16_t* raw);
    int32_t (*toEngUnits)(int32_t board, int32_t range, uint16_t raw, float* value);
    int32_t (*vIn)(int32_t board, int32_t channel, int32_t range, float* value, int32_t options);
    int32_t (*tIn)(int32_t board, int32_t channel, int32_t scale, float* value, int32_t options);
    int32_t (*dIn)(int32_t board, int32_t portType, uint16_t* value);
    int32_t (*dBitOut)(int32_t board, int32_t portType, int32_t bit, uint16_t value);
    int32_t (*dConfigPort)(int32_t board, int32_t portType, int32_t direction);
    int32_t (*dConfigBit)(int32_t board, int32_t portType, int32_t bit, int32_t direction);
    int32_t (*aOut)(int32_t board, int32_t channel, int32_t range, uint16_t value);
    int32_t (*cIn)(int32_t board, int32_t counter, uint16_t* count);
    int32_t (*cLoad)(int32_t board, int32_t reg, int32_t value);
    int32_t (*setConfig)(int32_t infoType, int32_t board, int32_t device, int32_t item, int32_t value);
};

// The bound calls, or nothing when the library or one of its calls is missing.
std::optional<McDaqApi> BindMcDaqApi();
