// A voice pool grown on the window path while bursts of notes start and end on the audio
// thread: the voices that find a block sound, the pool only grows, and nothing races (run
// under TSan).
#include "engine/events/CTimedEventScheduler.h"
#include "engine/protocol/services/EngineLock.h"
#include "tests/stream/primitives/DelayVoiceBench.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

class VoicePoolConcurrency : public ::testing::Test, protected DelayVoiceBench {
protected:
    VoicePoolConcurrency() : DelayVoiceBench(10) {}
};

TEST_F(VoicePoolConcurrency, BurstsOnTheAudioThreadWhileTheWindowPathGrowsThePool)
{
    std::atomic<bool> done{false};
    CTimedEventScheduler* scheduler = Synth().GetScheduler();
    std::thread window([&] {
        while (!done.load())
            scheduler->RunWindowTick();
    });
    for (int burst = 0; burst < 40; ++burst) {
        for (int n = 0; n < 60; ++n)
            Send(0x90, 20 + n, 127);
        RenderSample();
        {
            // The window path grows the pool under the engine lock: read it as a block would.
            EngineLockScope lock;
            ASSERT_LE(voices->GetBlockCount(), voices->GetPool().GetBlockCount());
        }
        for (int n = 0; n < 60; ++n)
            Send(0x80, 20 + n, 0);
        for (int s = 0; s < 4; ++s)
            RenderSample();
        ASSERT_EQ(voices->GetBlockCount(), 0) << "burst " << burst;
    }
    done = true;
    window.join();
    scheduler->RunWindowTick();
    // Sixty voices need fifteen blocks: the pool has grown past its start.
    EXPECT_GE(voices->GetPreparedBlocks(), 15);
    EXPECT_EQ(voices->GetPool().GetBlockCount(), voices->GetPreparedBlocks());
}

} // namespace
