// Rendering against recompiles on another thread, and the pool of host MIDI events taken
// on one thread and returned on another.
#include "devices/host/HostMidiEventPool.h"
#include "tests/devices/host/RenderBench.h"
#include "tests/support/ScopedRunMode.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Both tests race a second thread against the test thread. In one, the graph is recompiled while
// blocks render through a direct link; in the other, events allocated here are deleted partly here
// and partly on the other thread.
class RenderConcurrencyTest : public ::testing::Test, protected RenderBench {
protected:
    ScopedRunMode mode{kRunModeVst3};
};

TEST_F(RenderConcurrencyTest, ARecompileNeverLandsInsideARenderedBlock)
{
    MakeEndPoints(1, 1);
    Link(hostIn, 0, hostOut, 0);
    Synth().Recompile(true);
    std::atomic<bool> done{false};
    std::thread editor([&] {
        for (int i = 0; i < 20; ++i)
            Synth().Recompile(true);
        done = true;
    });
    int blocks = 0;
    // Testing blocks == 0 renders at least one block even if the editor finishes first.
    while (!done || blocks == 0) {
        Render(0, kBlock, 1);
        ASSERT_EQ(out[0], in[0]) << "block " << blocks;
        ++blocks;
    }
    editor.join();
}

TEST_F(RenderConcurrencyTest, PooledEventsGoBackFromAnyThread)
{
    constexpr int kRounds = 2000;
    std::atomic<CHostMidiEvent*> handOver{nullptr};
    std::thread disposer([&] {
        for (int n = 0; n < kRounds;) {
            // The exchange takes the event and empties the slot in one step; null means nothing is
            // waiting and isn't counted.
            if (CHostMidiEvent* event = handOver.exchange(nullptr)) {
                delete event;
                ++n;
            }
        }
    });
    std::vector<CHostMidiEvent*> mine;
    for (int n = 0; n < kRounds; ++n) {
        auto* event = new CHostMidiEvent(nullptr);
        auto* kept = new CHostMidiEvent(nullptr); // never the slot of one still in use
        ASSERT_NE(event, kept);
        mine.push_back(kept);
        // Storing over an untaken event would leak it, and the disposer would never count to
        // kRounds.
        while (handOver.load() != nullptr) {
        }
        handOver.store(event);
        // With 2000 rounds the batch empties 250 times, leaving nothing for the last loop.
        if (mine.size() == 8) {
            for (CHostMidiEvent* e : mine)
                delete e;
            mine.clear();
        }
    }
    disposer.join();
    for (CHostMidiEvent* e : mine)
        delete e;
    EXPECT_EQ(CHostMidiEvent::CountSlotsInUse(), 0);
}

} // namespace
