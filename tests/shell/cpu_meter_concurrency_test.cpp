#include "base/CCpuMeter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// The device thread adds while the UI thread resets: every reading is either "nothing
// measured" or a load the blocks really had, never a mix of two windows.
TEST(CpuMeterConcurrency, AddAndResetOnTwoThreads)
{
    CCpuMeter meter(2);
    std::atomic<bool> stop{false};
    std::thread device([&] {
        while (!stop.load())
            meter.Add(0.01f, 0.02f);
    });
    for (int i = 0; i < 20000; ++i) {
        if (i % 7 == 0)
            meter.Reset();
        const float load = meter.Load();
        EXPECT_TRUE(load == -1.0f || (load > 0.24f && load < 0.26f)) << load;
    }
    stop = true;
    device.join();
}

} // namespace
