// A start of the custom timer from a timed event inside an audio block: the block
// allocates nothing for it, and the timer ticks on the UI side once that drains.
#include "tests/components/data/primitives/UiTimerBench.h"
#include "tests/devices/host/RenderBench.h"
#include "tests/shell/plugin/AllocationCount.h"
#include "tests/support/ScopedRunMode.h"
#include "tests/support/TriggerEvent.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

constexpr int kIntSource = 9001;
constexpr int kProbe = 9002;

class TimerRenderBench : public RenderBench, public UiSide {
public:
    TimerRenderBench()
    {
        TestCatalogue& c = bench.Catalogue();
        c.Define(kCustomTimer, {ctInt, ctTrigger, ctTrigger}, {ctTrigger});
        c.Define(kIntSource, {}, {ctInt});
        c.Define(kProbe, {ctTrigger}, {});
        MakeEndPoints(2, 2);
        Link(hostIn, 0, hostOut, 0);
        Synth().Recompile(true);
        timer = bench.Make<CInstCustomTimer>(kCustomTimer);
        auto* interval = bench.Make<CValueInst>(kIntSource);
        interval->intValue = 10;
        Link(interval, 0, timer, 0);
        probe = bench.Make<CProbeInst>(kProbe);
        Link(timer, 0, probe, 0);
    }

    // One block on a thread of its own with an event at its start that triggers the
    // timer's input; answers the allocations made on that thread meanwhile.
    int RenderTriggering(int16_t input)
    {
        CTimedEventScheduler* scheduler = Synth().GetScheduler();
        scheduler->Post(new CTriggerEvent(timer, scheduler->GetNow(), input));
        int allocations = -1;
        std::thread audio([&] {
            using namespace allocation_count;
            t_allocations = 0;
            t_counting = true;
            Render(0, kBlock);
            t_counting = false;
            allocations = t_allocations;
        });
        audio.join();
        return allocations;
    }

    ScopedRunMode mode{kRunModeVst3};
    CInstCustomTimer* timer = nullptr;
    CProbeInst* probe = nullptr;
};

TEST(UiTimerRender, AStartFromAnAudioBlockAllocatesNothingAndTicksOnTheUiSide)
{
    TimerRenderBench b;
    // The first block makes what lives for good.
    b.RenderTriggering(1);
    b.Drain();
    b.Advance(10);
    ASSERT_EQ(b.probe->triggers.size(), 1u);
    b.timer->L2R_TriggerId(b.timer->NextTriggerId(), 2);

    const int allocations = b.RenderTriggering(1);
#ifndef CORVANE_SANITIZED
    EXPECT_EQ(allocations, 0);
#else
    (void)allocations; // the sanitizers keep their own allocator
#endif
    b.Advance(10); // nothing starts before the drain
    EXPECT_EQ(b.probe->triggers.size(), 1u);
    b.Drain();
    b.Advance(10);
    ASSERT_EQ(b.probe->triggers.size(), 2u);
    EXPECT_EQ(b.probe->triggers[1].thread, std::this_thread::get_id());
}

} // namespace
