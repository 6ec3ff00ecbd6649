// The driver sample types to and from floats, with saturation instead of wrapping.
#include "devices/audio/AsioSampleConverters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// One row of the float-to-driver direction: value goes in as a single sample of the given type,
// and bytes is the memory expected afterwards, lowest byte first for the types that are really
// converted.
struct FromFloatCase {
    const char* what;
    int type;
    float value;
    Bytes bytes; // what one sample becomes
};

const float kNaN = std::numeric_limits<float>::quiet_NaN();

const FromFloatCase kFromFloat[] = {
    {"16-bit full scale", kAsioInt16LSB, 1.0f, {0xFF, 0x7F}},
    {"16-bit negative full scale", kAsioInt16LSB, -1.0f, {0x01, 0x80}},
    {"16-bit half", kAsioInt16LSB, 0.5f, {0xFF, 0x3F}},
    {"16-bit above full scale saturates", kAsioInt16LSB, 1.5f, {0xFF, 0x7F}},
    {"16-bit below full scale saturates", kAsioInt16LSB, -3.0f, {0x01, 0x80}},
    {"16-bit NaN is silence", kAsioInt16LSB, kNaN, {0x00, 0x00}},
    {"24-bit full scale", kAsioInt24LSB, 1.0f, {0xFF, 0xFF, 0x7F}},
    {"24-bit saturates", kAsioInt24LSB, 2.0f, {0xFF, 0xFF, 0x7F}},
    {"24-bit negative", kAsioInt24LSB, -1.0f, {0x01, 0x00, 0x80}},
    {"32-bit full scale", kAsioInt32LSB, 1.0f, {0xFF, 0xFF, 0xFF, 0x7F}},
    {"32-bit saturates", kAsioInt32LSB, -7.0f, {0x01, 0x00, 0x00, 0x80}},
    {"32-bit NaN", kAsioInt32LSB, kNaN, {0, 0, 0, 0}},
    {"float copied", kAsioFloat32LSB, 0.25f, {0x00, 0x00, 0x80, 0x3E}},
    {"16-bit big-endian zeros", 0, 0.5f, {0, 0}},
    {"24-bit big-endian zeros", 1, 0.5f, {0, 0, 0}},
    {"32-bit big-endian zeros", 9, 0.5f, {0, 0, 0, 0}},
    {"64-bit float zeros", 20, 0.5f, {0, 0, 0, 0, 0, 0, 0, 0}},
    {"32-bit container of 20 bits zeros", 26, 0.5f, {0, 0, 0, 0}},
    {"unknown type leaves the buffer", 99, 0.5f, {0xAA, 0xAA}},
};

TEST(AsioSampleConverters, FloatToDriverSamples)
{
    for (const FromFloatCase& c : kFromFloat) {
        // The 0xAA fill tells written zeros from an untouched buffer. The buffer is exactly as
        // long as the expected bytes, so a row must list a whole sample of its type.
        Bytes out(c.bytes.size(), 0xAA);
        AsioConvertFromFloat(c.type, &c.value, out.data(), 1);
        EXPECT_EQ(out, c.bytes) << c.what;
    }
}

struct ToFloatCase {
    const char* what;
    int type;
    Bytes bytes;
    float value;
};

// This direction divides by 32768, so 0x4000 gives exactly 0.5 and 0x8000 exactly -1.0.
const ToFloatCase kToFloat[] = {
    {"16-bit half", kAsioInt16LSB, {0x00, 0x40}, 0.5f},
    {"16-bit most negative", kAsioInt16LSB, {0x00, 0x80}, -1.0f},
    {"24-bit half", kAsioInt24LSB, {0x00, 0x00, 0x40}, 0.5f},
    {"24-bit most negative", kAsioInt24LSB, {0x00, 0x00, 0x80}, -1.0f},
    {"32-bit quarter", kAsioInt32LSB, {0x00, 0x00, 0x00, 0x20}, 0.25f},
    {"float copied", kAsioFloat32LSB, {0x00, 0x00, 0x80, 0x3E}, 0.25f},
    {"64-bit float reads silence", 4, {0, 0, 0, 0, 0, 0, 0xF0, 0x3F}, 0.0f},
    {"big-endian reads silence", 0, {0x40, 0x00}, 0.0f},
    {"unknown type reads silence", 99, {0x40, 0x00}, 0.0f},
};

TEST(AsioSampleConverters, DriverSamplesToFloat)
{
    for (const ToFloatCase& c : kToFloat) {
        // 9.0 is no row's result, so a converter that wrote nothing would fail: here an unknown
        // type has to write 0, while the other direction leaves its buffer alone.
        float out = 9.0f;
        AsioConvertToFloat(c.type, c.bytes.data(), &out, 1);
        EXPECT_EQ(out, c.value) << c.what;
    }
}

TEST(AsioSampleConverters, EveryFrameOfABlockIsConverted)
{
    const float in[3] = {0.5f, -0.5f, 0.0f};
    int16_t out[3] = {1, 1, 1};
    AsioConvertFromFloat(kAsioInt16LSB, in, out, 3);
    EXPECT_EQ(out[0], 16383);
    EXPECT_EQ(out[1], -16383);
    EXPECT_EQ(out[2], 0);
    float back[3];
    AsioConvertToFloat(kAsioInt16LSB, out, back, 3);
    // -16383 / 32768 misses -0.5 by exactly 1/32768, the whole tolerance, because the two
    // directions scale differently.
    EXPECT_NEAR(back[1], -0.5f, 1.0f / 32768);
    EXPECT_EQ(AsioSampleBytes(kAsioInt24LSB), 3u);
    EXPECT_EQ(AsioSampleBytes(99), 0u);
}

} // namespace
