// Edits while a clock component fires on the scheduler's timer path (no audio running): a
// thread drives the timer path tick by tick on its own wall clock while the UI thread
// performs and takes back a thousand link and connector edits on the components the clock
// feeds. Every edit comes back whole, and the clock kept firing throughout.
#include "editor/actions/CActionCreateNewLink.h"
#include "editor/actions/CActionDeleteTopLink.h"
#include "editor/actions/CActionMoveLinkPos.h"
#include "engine/events/CTimedEventScheduler.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/CLink.h"
#include "engine/protocol/services/CTimedEventBase.h"
#include "tests/view/SchematicEditorFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

constexpr int kClock = 9150;  // out: Trigger
constexpr int kCounter = 9151; // in: Trigger, out: Trigger

// Counts the triggers that reach it and passes them on.
class CCounter : public CInst {
public:
    using CInst::CInst;
    void L2R_TriggerId(CallId id, int16_t) override
    {
        count.fetch_add(1, std::memory_order_relaxed);
        GetOutputConnector(0)->L2R_TriggerId(id);
    }
    std::atomic<int> count{0};
};

// The clock: every 10 ms of the event clock it triggers its component's output and comes
// again, until it is told to stop.
class ClockTick : public CTimedEventBase {
public:
    ClockTick(CInst* clock, double time, const std::atomic<bool>* stop, std::atomic<int>* ticks)
        : CTimedEventBase(clock, time), m_stop(stop), m_ticks(ticks)
    {
    }
    void Execute() override
    {
        CInst* clock = GetTarget();
        if (!clock || m_stop->load())
            return;
        m_ticks->fetch_add(1);
        clock->GetOutputConnector(0)->L2R_TriggerId(clock->NextTriggerId());
        clock->GetSynth()->GetScheduler()->Post(new ClockTick(clock, GetTime() + 0.01, m_stop, m_ticks));
    }

private:
    const std::atomic<bool>* m_stop;
    std::atomic<int>* m_ticks;
};

using EditsWhileTheClockFires = SchematicEditorTest;

TEST_F(EditsWhileTheClockFires, AThousandEditsComeBackWholeWhileTheTimerPathRuns)
{
    bench.Catalogue().Define(kClock, {}, {ctTrigger});
    bench.Catalogue().Define(kCounter, {ctTrigger}, {ctTrigger});
    CInst* clock = bench.Make(kClock, nullptr, 2, 2);
    auto* first = bench.Make<CCounter>(kCounter, nullptr, 10, 2);
    auto* second = bench.Make<CCounter>(kCounter, nullptr, 18, 2);
    Link(clock, 0, first, 0);
    Link(first, 0, second, 0);
    Link(clock, 0, second, 0);

    CTimedEventScheduler* scheduler = bench.Synth().GetScheduler();
    scheduler->StopTimer();
    std::atomic<uint32_t> wall{0};
    scheduler->SetWallClock([&] { return wall.load(); });
    std::atomic<bool> stop{false}, editing{true};
    std::atomic<int> ticks{0};
    scheduler->Post(new ClockTick(clock, scheduler->GetNow(), &stop, &ticks));
    std::thread timerPath([&] {
        while (editing.load()) {
            wall += 10;
            scheduler->RunTimerTick();
        }
    });

    CSchematicModifier* m = &Modifier();
    const CInstHandle c(clock), a(first), b(second);
    for (int i = 0; i < 1000; ++i) {
        switch (i % 3) {
        case 0: wnd->PerformAction(std::make_unique<CActionCreateNewLink>(m, c, 0, a, 0, false, true)); break;
        case 1: wnd->PerformAction(std::make_unique<CActionDeleteTopLink>(m, b, 0)); break;
        default: wnd->PerformAction(std::make_unique<CActionMoveLinkPos>(m, b, 0, 0, 1)); break;
        }
        ASSERT_TRUE(wnd->UndoLast());
    }
    const int ticksWhileEditing = ticks.load();
    stop = true;
    editing = false;
    timerPath.join();

    EXPECT_GT(ticksWhileEditing, 0) << "the clock fired during the edits";
    EXPECT_EQ(first->GetInput(0)->GetLinks().size(), 1u);
    ASSERT_EQ(second->GetInput(0)->GetLinks().size(), 2u);
    EXPECT_EQ(second->GetInput(0)->GetLinks()[0]->GetStart()->GetOwner(), first) << "the first link first again";
    EXPECT_GT(second->count.load(), 0);
}

} // namespace
