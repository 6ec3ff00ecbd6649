/*
 * Hands out 16-byte aligned float buffers through the nothrow aligned operator new and frees them
 * with the matching aligned delete.
 */
#include "components/shared/samples/SampleBuffer.h"

#include <cstring>
#include <new>

namespace {
constexpr std::align_val_t kSampleAlignment{16};


size_t PaddedBytes(uint64_t count)
{
    // Rounds up to a multiple of 16 bytes: 5 floats take 20, and (20 + 15) & ~15 = 32.
    return (size_t(count) * sizeof(float) + 15) & ~size_t(15);
}

} // namespace

float* AllocateSamplesUnzeroed(uint64_t count)
{
    if (count == 0 || count > kMaxSampleBufferFloats)
        return nullptr;
    return static_cast<float*>(::operator new(PaddedBytes(count), kSampleAlignment, std::nothrow));
}

float* AllocateSamples(uint64_t count)
{
    float* samples = AllocateSamplesUnzeroed(count);
    if (samples)
        std::memset(samples, 0, PaddedBytes(count));
    return samples;
}

void FreeSamples(float* samples)
{
    if (samples)
        ::operator delete(samples, kSampleAlignment);
}
