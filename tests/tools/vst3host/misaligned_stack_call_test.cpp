// The 32-bit host's trampoline into process: the callee starts 4 bytes off the ABI's
// alignment whatever the caller's, gets both arguments and its result comes back.
#include "tools/vst3host/MisalignedStackCall.h"

#include <gtest/gtest.h>

#include <alloca.h>
#include <cstdint>

namespace {

#if defined(__i386__)

// A frame pointer is pushed first, so the frame lies 4 bytes below the entry's esp.
__attribute__((noinline)) int32_t RecordFrame(void* frame, void* second)
{
    *static_cast<uintptr_t*>(frame) = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
    return *static_cast<int32_t*>(second) + 1;
}

__attribute__((noinline)) uintptr_t FrameRemainderBelow(size_t depth)
{
    volatile char* pad = static_cast<char*>(alloca(depth + 1));
    pad[0] = 0;
    uintptr_t frame = 0;
    int32_t value = 41;
    EXPECT_EQ(CorvaneCallOffBy4(reinterpret_cast<void*>(&RecordFrame), &frame, &value), 42);
    return frame % 16;
}

TEST(MisalignedStackCall, TheCalleeStartsFourBytesOffTheAbisAlignment)
{
    // The ABI's entry has esp at 16n + 12 (frame 16n + 8); 4 bytes off: esp 16n, frame 16n + 12.
    for (size_t depth : {0u, 3u, 4u, 8u, 12u, 17u})
        EXPECT_EQ(FrameRemainderBelow(depth), 12u) << "depth " << depth;
}

#else

TEST(MisalignedStackCall, OnlyThe32BitHostHasIt)
{
    EXPECT_FALSE(kHostCanMisalignTheStack);
}

#endif

} // namespace
