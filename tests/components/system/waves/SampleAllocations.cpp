// The global aligned allocation operators, replaced in the test executables of this
// folder: sample buffers go through them (see SampleAllocations.h).
#include "tests/components/system/waves/SampleAllocations.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// Holds the size as requested, without header or rounding.
std::atomic<size_t> g_largest{0};
std::atomic<bool> g_fillFreed{false};

// Each aligned block carries its size in front, so a freed block can be filled.
constexpr size_t kHeader = 64;

// The returned pointer lies one full alignment step past the real block, which keeps it aligned
// and leaves room for size and alignment just before it. A request for 100 bytes at alignment 16
// uses 64 for both: 64 + 128 = 192 bytes are allocated and base + 64 is returned.
void* AllocateAligned(size_t size, std::align_val_t alignment) noexcept
{
    size_t seen = g_largest.load();
    // A failed exchange reloads seen, so the loop ends once this size is stored or another thread
    // has stored one at least as large.
    while (size > seen && !g_largest.compare_exchange_weak(seen, size)) {
    }
    const size_t align = std::max<size_t>(size_t(alignment), kHeader);
    auto* base = static_cast<uint8_t*>(std::aligned_alloc(align, align + ((size + align - 1) / align) * align));
    if (!base)
        return nullptr;
    std::memcpy(base + align - sizeof(size_t) * 2, &size, sizeof size);
    std::memcpy(base + align - sizeof(size_t), &align, sizeof align);
    return base + align;
}

// Accepts only pointers from AllocateAligned, since it finds the start of the block through the
// header in front.
void FreeAligned(void* memory) noexcept
{
    if (!memory)
        return;
    auto* user = static_cast<uint8_t*>(memory);
    size_t size = 0, align = 0;
    std::memcpy(&size, user - sizeof(size_t) * 2, sizeof size);
    std::memcpy(&align, user - sizeof(size_t), sizeof align);
    // Fills whole floats only: of 10 bytes the first 8 are written, never past the end.
    if (g_fillFreed.load())
        for (size_t i = 0; i + sizeof(float) <= size; i += sizeof(float))
            std::memcpy(user + i, &SampleAllocations::kFreedPattern, sizeof(float));
    std::free(user - align);
}

} // namespace

void* operator new(size_t size, std::align_val_t alignment)
{
    if (void* p = AllocateAligned(size, alignment))
        return p;
    throw std::bad_alloc();
}
void* operator new(size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return AllocateAligned(size, alignment);
}
void* operator new[](size_t size, std::align_val_t alignment)
{
    return operator new(size, alignment);
}
void* operator new[](size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return AllocateAligned(size, alignment);
}
// Each aligned form of delete has to be replaced along with new: the pointer handed out is not the
// start of the block, so a plain free of it would be invalid.
void operator delete(void* p, std::align_val_t) noexcept { FreeAligned(p); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { FreeAligned(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { FreeAligned(p); }
void operator delete[](void* p, std::align_val_t) noexcept { FreeAligned(p); }
void operator delete[](void* p, size_t, std::align_val_t) noexcept { FreeAligned(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { FreeAligned(p); }

namespace SampleAllocations {
// Blocks still alive from before no longer count; only later requests raise the value.
void Reset() { g_largest = 0; }
size_t Largest() { return g_largest.load(); }
void FillFreedBuffers(bool on) { g_fillFreed = on; }
} // namespace SampleAllocations

