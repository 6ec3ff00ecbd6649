#include "components/system/SampleBuffer.h"

#include <cstring>
#include <new>

namespace {
constexpr std::align_val_t kSampleAlignment{16};
}

float* AllocateSamples(uint64_t count)
{
    if (count == 0 || count > kMaxSampleBufferFloats)
        return nullptr;
    const size_t bytes = (size_t(count) * sizeof(float) + 15) & ~size_t(15);
    void* memory = ::operator new(bytes, kSampleAlignment, std::nothrow);
    if (memory)
        std::memset(memory, 0, bytes);
    return static_cast<float*>(memory);
}

void FreeSamples(float* samples)
{
    if (samples)
        ::operator delete(samples, kSampleAlignment);
}
