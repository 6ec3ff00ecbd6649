// Notes played through a poly section with a delay line allocate nothing on the audio
// thread: each voice block's ring comes from the room made when the pool was prepared.
#include "tests/shell/plugin/AllocationCount.h"
#include "tests/stream/primitives/DelayVoiceBench.h"

#include <gtest/gtest.h>

namespace {

TEST(PluginDelayVoices, PlayingNotesThroughADelayLineAllocatesNothing)
{
#ifdef CORVANE_SANITIZED
    GTEST_SKIP() << "allocations are counted in the plain build";
#endif
    DelayVoiceBench bench(300);
    ASSERT_EQ(bench.line->GetBlockRingSlots(), 512);
    // Counted from the first message: the host MIDI input made its event slots when it
    // was created.
    using namespace allocation_count;
    t_allocations = 0;
    t_counting = true;
    // Nine voices over three blocks, some released and their lanes taken again.
    for (int note = 0; note < 9; ++note) {
        bench.Send(0x90, 60 + note, 20 + note);
        for (int n = 0; n < 40; ++n)
            bench.RenderSample();
    }
    const int blocks = bench.voices->GetBlockCount();
    for (int note = 0; note < 9; note += 2)
        bench.Send(0x80, 60 + note, 0);
    for (int n = 0; n < 40; ++n)
        bench.RenderSample();
    for (int note = 0; note < 4; ++note)
        bench.Send(0x90, 80 + note, 90);
    for (int n = 0; n < 400; ++n)
        bench.RenderSample();
    t_counting = false;
    EXPECT_EQ(t_allocations, 0);
    EXPECT_EQ(blocks, 3);
    EXPECT_EQ(bench.LaneOutput(0, 0), 90.0f / 127.0f);
}

} // namespace
