/*
 * Drives the Windows time calls from a settable clock, so the 32-bit wrap of timeGetTime and the
 * effect of Sleep can be checked without waiting.
 */
#include "platform/win/Clock.h"

#include <gtest/gtest.h>

namespace {

struct FixedClock : IClock {
    uint64_t now = 0;
    uint64_t NowMicroseconds() override { return now; }
    void SleepMilliseconds(uint32_t ms) override { now += uint64_t(ms) * 1000u; }
};

TEST(Clock, ReplaceableAndWrapsAt32Bits)
{
    FixedClock fake;
    SetClock(&fake);
    // In milliseconds this is 2^32 + 5, so a 32-bit counter reads 5.
    fake.now = (uint64_t(1) << 32) * 1000u + 5000u; // just past one wrap
    EXPECT_EQ(timeGetTime(), 5u);
    EXPECT_EQ(GetTickCount64(), (uint64_t(1) << 32) + 5u);
    Sleep(10);
    EXPECT_EQ(timeGetTime(), 15u);
    int64_t f = 0, c = 0;
    EXPECT_TRUE(QueryPerformanceFrequency(&f));
    EXPECT_TRUE(QueryPerformanceCounter(&c));
    EXPECT_EQ(f, 1000000);
    EXPECT_EQ(uint64_t(c), fake.now);
    // fake is a local, so it must be uninstalled before the test returns.
    SetClock(nullptr);
    EXPECT_NE(GetClock().NowMicroseconds(), fake.now);
}

} // namespace
