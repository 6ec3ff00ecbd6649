// A delay line inside a poly section: every voice block has its own ring, a voice that
// takes a lane hears nothing of the one before, and a length that needs larger rings
// waits for a recompile on the window path.
#include "engine/events/ThreadActivity.h"
#include "tests/stream/primitives/DelayVoiceBench.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int kLength = 10;

float Velocity(int velocity)
{
    return float(velocity) / 127.0f;
}

class StreamDelayVoices : public ::testing::Test, protected DelayVoiceBench {
protected:
    StreamDelayVoices() : DelayVoiceBench(kLength) {}
};

// Six held notes started three samples apart: four in the first block, two in the second.
// Each lane is silent for L + 1 samples of its voice and then carries only its own input.
TEST_F(StreamDelayVoices, EveryVoiceHearsOnlyItsOwnDelayedInput)
{
    ASSERT_EQ(voices->GetEndPoints().size(), 1u);
    const int velocities[] = {127, 100, 64, 30, 90, 12};
    struct Voice {
        int block;
        int lane;
        int start;
    };
    std::vector<Voice> started;
    for (int n = 0; n < 60; ++n) {
        if (n % 3 == 0 && started.size() < std::size(velocities)) {
            const int i = int(started.size());
            Send(0x90, 60 + i, velocities[i]);
            started.push_back({i / 4, i % 4, n});
        }
        RenderSample();
        ASSERT_EQ(voices->GetBlockCount(), int(started.size() + 3) / 4);
        for (size_t i = 0; i < started.size(); ++i) {
            const Voice& v = started[i];
            const float expected = n - v.start > kLength ? Velocity(velocities[i]) : 0.0f;
            ASSERT_EQ(LaneOutput(v.block, v.lane), expected) << "voice " << i << " sample " << n;
        }
    }
    EXPECT_EQ(line->GetBlockRingSlots(), 16);
}

// A voice ends in lane 0 while lane 1 keeps sounding; the next note takes lane 0 and
// starts silent, with no tail of the voice before.
TEST_F(StreamDelayVoices, AVoiceTakingAFreedLaneStartsSilent)
{
    Send(0x90, 60, 127);
    Send(0x90, 62, 50);
    for (int n = 0; n < 30; ++n)
        RenderSample();
    ASSERT_EQ(LaneOutput(0, 0), Velocity(127));
    Send(0x80, 60, 0);
    for (int n = 0; n < 3; ++n)
        RenderSample();
    ASSERT_TRUE(voices->GetBlock(0)->IsLaneFree(0));
    Send(0x90, 64, 20);
    for (int n = 0; n < 30; ++n) {
        RenderSample();
        ASSERT_EQ(voices->GetBlockCount(), 1);
        EXPECT_EQ(LaneOutput(0, 0), n > kLength ? Velocity(20) : 0.0f) << n;
        EXPECT_EQ(LaneOutput(0, 1), Velocity(50)) << n;
    }
}

// A length within the rings applies at once; a longer one keeps the old length until the
// window path recompiles with rings of its size.
TEST_F(StreamDelayVoices, ALengthNeedingLargerRingsWaitsForTheWindowPath)
{
    SetLength(15);
    EXPECT_EQ(line->GetLength(), 15);
    EXPECT_EQ(line->GetWaitingLength(), 0);
    SetLength(100);
    EXPECT_EQ(line->GetLength(), 15);
    EXPECT_EQ(line->GetWaitingLength(), 100);
    Send(0x90, 60, 127);
    for (int n = 0; n < 20; ++n) {
        RenderSample();
        EXPECT_EQ(LaneOutput(0, 0), n > 15 ? Velocity(127) : 0.0f) << n;
    }
    Synth().GetScheduler()->RunWindowTick();
    EXPECT_EQ(line->GetLength(), 100);
    EXPECT_EQ(line->GetWaitingLength(), 0);
    EXPECT_EQ(line->GetBlockRingSlots(), 128);
    Send(0x90, 60, 127);
    for (int n = 0; n < 110; ++n) {
        RenderSample();
        ASSERT_EQ(voices->GetBlockCount(), 1);
        ASSERT_EQ(LaneOutput(0, 0), n > 100 ? Velocity(127) : 0.0f) << n;
    }
}

// On the audio thread nothing is posted (the event would be allocated there): the length
// waits, and the next change off the audio thread carries it out.
TEST_F(StreamDelayVoices, ALongerLengthOnTheAudioThreadWaitsForTheNextChange)
{
    {
        ThreadActivityScope audio(ThreadActivity::audioBlock);
        SetLength(40);
    }
    RenderSample(); // the window path takes what was posted before now
    Synth().GetScheduler()->RunWindowTick();
    EXPECT_EQ(line->GetLength(), kLength);
    EXPECT_EQ(line->GetWaitingLength(), 40);
    SetLength(50);
    RenderSample(); // the window path takes what was posted before now
    Synth().GetScheduler()->RunWindowTick();
    EXPECT_EQ(line->GetLength(), 50);
    EXPECT_EQ(line->GetBlockRingSlots(), 64);
}

} // namespace
