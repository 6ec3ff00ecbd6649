// Redraw limiter triggers from rendered blocks on an audio thread while the UI side ticks:
// every trigger that leaves does so on the UI side.
#include "components/logic/CInstRedrawLimiter.h"
#include "engine/events/CTimedEventScheduler.h"
#include "engine/events/IWindowsTicker.h"
#include "platform/win/UiLock.h"
#include "tests/devices/host/RenderBench.h"
#include "tests/support/ScopedRunMode.h"
#include "tests/support/TriggerEvent.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace {

TEST(RedrawLimiterAcrossThreads, TriggersFromRenderedBlocksLeaveOnTheUiSide)
{
    ScopedRunMode mode(kRunModeVst3);
    RenderBench b;
    b.bench.Catalogue().Define(478, {ctTrigger}, {ctTrigger});
    b.bench.Catalogue().Define(9310, {ctTrigger}, {});
    auto* limiter = b.bench.Make<CInstRedrawLimiter>(478);
    auto* probe = b.bench.Make<CProbeInst>(9310);
    Link(limiter, 0, probe, 0);
    b.MakeEndPoints(2, 2);
    Link(b.hostIn, 0, b.hostOut, 0);
    b.Synth().Recompile(true);
    b.Synth().SetEditorOpenFlag(true);
    const auto tick = [] { IWindowsTicker<10>::CentralTicker::Get().OnTimer(nullptr); };

    std::lock_guard<UiLockMutex> ui{UiLock()};
    std::atomic<bool> done{false};
    std::thread audio([&] {
        CTimedEventScheduler* scheduler = b.Synth().GetScheduler();
        for (int block = 0; block < 200; ++block) {
            scheduler->Post(new CTriggerEvent(limiter, scheduler->GetNow(), 0));
            b.Render(0, RenderBench::kBlock);
        }
        done = true;
    });
    while (!done)
        tick();
    audio.join();
    tick();
    EXPECT_FALSE(probe->triggers.empty());
    for (const auto& trigger : probe->triggers)
        EXPECT_EQ(trigger.thread, std::this_thread::get_id());
}

} // namespace
