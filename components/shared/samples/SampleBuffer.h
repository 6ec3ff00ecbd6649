#pragma once
// The sample buffers that file code hands to wave memory: zeroed 32-bit floats, 16-byte
// aligned, owned by whoever holds the pointer. Allocation never throws: a failure is a
// null buffer. Allocated and freed through the aligned global operators, so a test can
// watch every buffer.
#include <cstddef>
#include <cstdint>
#include <memory>

// The largest buffer a memory block can describe: its size is an int32 of bytes.
inline constexpr uint64_t kMaxSampleBufferFloats = 0x7FFFFFFFu / sizeof(float);

// A zeroed buffer of count floats, or null (also for 0 or more than the limit).
float* AllocateSamples(uint64_t count);
// The same without zeroing, for a buffer the caller fills before anyone reads it.
float* AllocateSamplesUnzeroed(uint64_t count);
void FreeSamples(float* samples);

struct SampleBufferFree {
    void operator()(float* samples) const { FreeSamples(samples); }
};
using SampleBuffer = std::unique_ptr<float[], SampleBufferFree>;
