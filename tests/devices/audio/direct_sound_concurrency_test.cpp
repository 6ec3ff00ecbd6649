// The DirectSound layer's block callback against opens, pauses and closes on another
// thread: every period comes out as silence or as the engine's block, never torn.
#include "tests/devices/audio/AudioDeviceBench.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

TEST(DirectSoundConcurrency, OpensPausesAndClosesWhilePeriodsRun)
{
    AudioDeviceBench bench;
    EchoClient client;
    ASSERT_TRUE(bench.OpenDuplexDirectSound(&client, 2, 64));
    DSoundClose();
    std::atomic<bool> stop{false};
    std::atomic<int> wrong{0};
    std::thread audio([&] {
        std::vector<int16_t> input(128, 1000), output(128);
        while (!stop.load()) {
            if (!bench.dsoundControl.RunPeriod(output.data(), input.data(), 64))
                continue;
            for (int16_t value : output)
                if (value != 0 && value != 1050)
                    ++wrong;
        }
    });
    for (int i = 0; i < 300; ++i) {
        ASSERT_TRUE(DSoundOpen(-1, -1, 48000));
        if (i % 2 == 0)
            DSoundPause();
        DSoundResume();
        DSoundClose();
    }
    stop = true;
    audio.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(bench.dsoundControl.LiveStreams(), 0);
    EXPECT_TRUE(bench.boxes.texts.empty());
}

} // namespace
