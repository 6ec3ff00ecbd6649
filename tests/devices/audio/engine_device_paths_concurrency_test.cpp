// A close of the engine's device paths while a block runs and another thread holds the
// engine lock: the blocks go on in silence, and the close returns once the lock is free.
#include "engine/protocol/services/EngineLock.h"
#include "tests/devices/audio/DevicePathsBench.h"

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace {

using EngineDevicePathsConcurrencyTest = DevicePathsBench;

TEST_F(EngineDevicePathsConcurrencyTest, ACloseWhileAnotherThreadHoldsTheEngineLockReturnsWithSilenceMeanwhile)
{
    AsioThrough();
    ASSERT_EQ(State(), CAudioDevicePaths::kAsioRunning);
    std::promise<void> held;
    std::promise<void> release;
    std::thread holder([&] {
        EngineLockScope lock;
        held.set_value();
        release.get_future().wait();
    });
    held.get_future().wait();
    std::atomic<bool> stop{false};
    std::atomic<int> loudPeriods{0};
    std::atomic<int> periods{0};
    std::thread audio([&] {
        std::vector<float> output(2 * kBlock);
        const std::vector<float> input(2 * kBlock, 0.75f);
        while (!stop.load()) {
            if (!devices.control.RunPeriod(output.data(), input.data(), kBlock)) {
                std::this_thread::yield();
                continue;
            }
            ++periods;
            for (float sample : output)
                if (sample != 0.0f) {
                    ++loudPeriods;
                    break;
                }
        }
    });
    while (periods.load() < 8)
        std::this_thread::yield();
    auto closed = std::async(std::launch::async, [&] { Paths().CloseAsio(true); });
    // The close waits for the lock, never for a callback: the blocks go on in silence.
    EXPECT_EQ(closed.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    const int before = periods.load();
    while (periods.load() < before + 8)
        std::this_thread::yield();
    // Every period counted so far ran while the lock was held.
    const int loudWhileHeld = loudPeriods.load();
    release.set_value();
    EXPECT_EQ(closed.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    stop = true;
    audio.join();
    holder.join();
    EXPECT_EQ(loudWhileHeld, 0);
    EXPECT_EQ(State(), CAudioDevicePaths::kNoDevice);
    EXPECT_EQ(devices.control.LiveStreams(), 0);
}

} // namespace
