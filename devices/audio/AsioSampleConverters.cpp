/*
 * Each conversion looks the type code up in one table, which gives the sample's width and the kind
 * of arithmetic, then walks both buffers sample by sample. The public functions do the lookup and
 * settle what an unknown code does; ToFloat and FromFloat handle the known ones. No state is kept
 * between calls. The caller must supply room for the given number of frames: floats on one side,
 * samples of the type's width on the other.
 */
#include "devices/audio/AsioSampleConverters.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// Silent marks a type whose width is known but whose values are not converted.
enum class SampleKind { Int16, Int24, Int32, Float32, Silent };

struct SampleType {
    int code;
    size_t bytes;
    SampleKind kind;
};

// Big-endian kinds, 64-bit floats and the 32-bit containers of fewer significant bits
// are known by width only.
constexpr SampleType kSampleTypes[] = {
    {0, 2, SampleKind::Silent},  {1, 3, SampleKind::Silent},  {2, 4, SampleKind::Silent},
    {3, 4, SampleKind::Silent},  {4, 8, SampleKind::Silent},  {8, 4, SampleKind::Silent},
    {9, 4, SampleKind::Silent},  {10, 4, SampleKind::Silent}, {11, 4, SampleKind::Silent},
    {kAsioInt16LSB, 2, SampleKind::Int16},  {kAsioInt24LSB, 3, SampleKind::Int24},
    {kAsioInt32LSB, 4, SampleKind::Int32},  {kAsioFloat32LSB, 4, SampleKind::Float32},
    {20, 8, SampleKind::Silent}, {24, 4, SampleKind::Silent}, {25, 4, SampleKind::Silent},
    {26, 4, SampleKind::Silent}, {27, 4, SampleKind::Silent},
};

const SampleType* FindType(int code)
{
    for (const SampleType& type : kSampleTypes)
        if (type.code == code)
            return &type;
    return nullptr;
}

// NaN needs its own test because it fails both comparisons and would pass through, and casting it
// to an integer is undefined. The result is a double so that the 32-bit scaling keeps its
// precision.
double Clamped(float value)
{
    if (std::isnan(value))
        return 0.0;
    return value > 1.0f ? 1.0 : value < -1.0f ? -1.0 : double(value);
}

void ToFloat(const SampleType& type, const uint8_t* source, float* target, int frames)
{
    for (int i = 0; i < frames; ++i, source += type.bytes) {
        switch (type.kind) {
        case SampleKind::Int16: {
            int16_t value;
            std::memcpy(&value, source, 2);
            target[i] = float(value) * (1.0f / 32768.0f);
            break;
        }
        // The three bytes fill the top of the word, so the sign bit lands in place without a
        // separate sign extension. Bytes 00 00 40 give 0x40000000, which the two factors bring to
        // 4194304 and then 0.5.
        case SampleKind::Int24: {
            const int32_t value = int32_t(uint32_t(source[0]) << 8 | uint32_t(source[1]) << 16 |
                                          uint32_t(source[2]) << 24);
            target[i] = float(value) * (1.0f / 256.0f) * (1.0f / 8388608.0f);
            break;
        }
        case SampleKind::Int32: {
            int32_t value;
            std::memcpy(&value, source, 4);
            target[i] = float(double(value) * (1.0 / 2147483648.0));
            break;
        }
        case SampleKind::Float32:
            std::memcpy(&target[i], source, 4);
            break;
        case SampleKind::Silent:
            target[i] = 0.0f;
            break;
        }
    }
}

void FromFloat(const SampleType& type, const float* source, uint8_t* target, int frames)
{
    if (type.kind == SampleKind::Silent) {
        std::memset(target, 0, type.bytes * size_t(frames));
        return;
    }
    for (int i = 0; i < frames; ++i, target += type.bytes) {
        switch (type.kind) {
        case SampleKind::Int16: {
            // The cast drops the fraction, so +1 gives 32767 and -1 gives -32767; the scale stays
            // below 32768, which would not fit.
            const auto value = int16_t(Clamped(source[i]) * 32767.49999);
            std::memcpy(target, &value, 2);
            break;
        }
        case SampleKind::Int24: {
            const auto value = int32_t(float(Clamped(source[i])) * 8388607.0f);
            target[0] = uint8_t(value);
            target[1] = uint8_t(value >> 8);
            target[2] = uint8_t(value >> 16);
            break;
        }
        case SampleKind::Int32: {
            // This must be computed in double: as a float the scale would round up to 2147483648,
            // and full level would overflow the integer.
            const auto value = int32_t(Clamped(source[i]) * 2147483647.49999);
            std::memcpy(target, &value, 4);
            break;
        }
        case SampleKind::Float32:
            std::memcpy(target, &source[i], 4);
            break;
        case SampleKind::Silent:
            break;
        }
    }
}

} // namespace

size_t AsioSampleBytes(int type)
{
    const SampleType* found = FindType(type);
    return found ? found->bytes : 0;
}

void AsioConvertToFloat(int type, const void* source, float* target, int frames)
{
    if (const SampleType* found = FindType(type))
        ToFloat(*found, static_cast<const uint8_t*>(source), target, frames);
    else
        std::memset(target, 0, sizeof(float) * size_t(frames));
}

void AsioConvertFromFloat(int type, const float* source, void* target, int frames)
{
    if (const SampleType* found = FindType(type))
        FromFloat(*found, source, static_cast<uint8_t*>(target), frames);
}
