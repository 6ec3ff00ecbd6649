// The redraw limiter through the engine, its ticks driven by hand: which triggers leave at
// once, which at the next tick, which never; and that one from inside an audio block only
// waits for the tick, never for the GUI mutex.
#include "components/logic/CInstRedrawLimiter.h"
#include "engine/events/CTimedEventScheduler.h"
#include "engine/events/IWindowsTicker.h"
#include "platform/mfc/CMutex.h"
#include "platform/win/UiLock.h"
#include "tests/devices/host/RenderBench.h"
#include "tests/support/ScopedRunMode.h"
#include "tests/support/TriggerEvent.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

namespace {

constexpr int kLimiter = 478;
constexpr int kProbe = 9310;

class LimiterBench : public RenderBench {
public:
    LimiterBench()
    {
        bench.Catalogue().Define(kLimiter, {ctTrigger}, {ctTrigger});
        bench.Catalogue().Define(kProbe, {ctTrigger}, {});
        limiter = bench.Make<CInstRedrawLimiter>(kLimiter);
        probe = bench.Make<CProbeInst>(kProbe);
        Link(limiter, 0, probe, 0);
    }
    void Trigger(int count)
    {
        for (int i = 0; i < count; ++i)
            limiter->L2R_TriggerId(limiter->NextTriggerId(), 0);
    }
    static void Tick() { IWindowsTicker<10>::CentralTicker::Get().OnTimer(nullptr); }
    size_t Sent() const { return probe->triggers.size(); }

    // The test thread holds the UI lock as a host's UI call does: it is the window thread.
    std::lock_guard<UiLockMutex> ui{UiLock()};
    CInstRedrawLimiter* limiter = nullptr;
    CProbeInst* probe = nullptr;
};

TEST(RedrawLimiter, OneLeavesAtOnceAndTheRestAsOneAtTheNextTick)
{
    const struct {
        const char* what;
        int runMode;
        bool editorOpen;
        bool programLoad;
        int triggers;
        size_t atOnce;
        size_t afterTick;
    } cases[] = {
        {"two in one period", kRunModeEditor, false, false, 2, 1, 2},
        {"three in one period", kRunModeEditor, false, false, 3, 1, 2},
        {"a plug-in with its editor open", kRunModeVst3, true, false, 3, 1, 2},
        {"a plug-in with its editor closed", kRunModeVst3, false, false, 3, 0, 0},
        {"a program being applied", kRunModeVst3, false, true, 3, 3, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedRunMode mode(c.runMode);
        LimiterBench b;
        b.Synth().SetEditorOpenFlag(c.editorOpen);
        b.Synth().SetProgramLoad(c.programLoad);
        b.Trigger(c.triggers);
        EXPECT_EQ(b.Sent(), c.atOnce);
        b.Tick();
        EXPECT_EQ(b.Sent(), c.afterTick);
        b.Tick(); // nothing is left
        EXPECT_EQ(b.Sent(), c.afterTick);
        b.Synth().SetProgramLoad(false);
    }
}

TEST(RedrawLimiter, ATriggerInsideARenderedBlockLeavesAtTheNextTick)
{
    ScopedRunMode mode(kRunModeVst3);
    LimiterBench b;
    b.MakeEndPoints(2, 2);
    Link(b.hostIn, 0, b.hostOut, 0);
    b.Synth().Recompile(true);
    CTimedEventScheduler* scheduler = b.Synth().GetScheduler();
    scheduler->Post(new CTriggerEvent(b.limiter, scheduler->GetNow(), 0));
    {
        // The block must not wait for a GUI mutex held elsewhere.
        CMutex& gui = b.Synth().GetGuiMutex();
        gui.Lock();
        std::thread audio([&] { b.Render(0, RenderBench::kBlock); });
        audio.join();
        gui.Unlock();
    }
    EXPECT_EQ(b.Sent(), 0u);
    b.Tick();
    ASSERT_EQ(b.Sent(), 1u);
    EXPECT_EQ(b.probe->triggers[0].thread, std::this_thread::get_id());
}

} // namespace
