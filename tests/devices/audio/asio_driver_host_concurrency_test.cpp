// The ASIO layer's period callback against opens and closes on another thread: a close
// returns while periods keep coming, and no period touches buffers of a closed driver.
#include "tests/devices/audio/AudioDeviceBench.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

TEST(AsioDriverHostConcurrency, OpensAndClosesWhilePeriodsRun)
{
    AudioDeviceBench bench;
    bench.control.AddDevice("duplex", 2, 2);
    EchoClient client;
    AsioSetBlockClient(&client);
    std::atomic<bool> stop{false};
    std::atomic<int> silentOrEcho{0};
    std::atomic<int> wrong{0};
    std::thread audio([&] {
        std::vector<float> input(512, 0.25f), output(512);
        while (!stop.load()) {
            if (!bench.control.RunPeriod(output.data(), input.data(), 256))
                continue;
            for (float value : output)
                if (value != 0.0f && value != 0.25f + client.gain)
                    ++wrong;
            ++silentOrEcho;
        }
    });
    for (int i = 0; i < 300; ++i) {
        ASSERT_TRUE(AsioOpenDriver(0, nullptr));
        ASSERT_TRUE(AsioStart());
        if (i % 3 == 0)
            AsioStop();
        if (i % 3 == 0)
            AsioRestart();
        AsioCloseDriver();
    }
    stop = true;
    audio.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(bench.control.LiveStreams(), 0);
    EXPECT_TRUE(bench.boxes.texts.empty());
}

} // namespace
