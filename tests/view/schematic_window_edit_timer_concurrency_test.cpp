// Edits while a clock component fires on the scheduler's timer path (no audio running): a
// thread drives the timer path tick by tick on its own wall clock while the UI thread
// performs, takes back and redoes a thousand link edits on the components the clock feeds.
// Every edit comes back whole, and the clock kept firing throughout. The two threads pace
// each other by counts (a tick after each edit; the edits wait for ticks now and then), so
// the timer path runs during the edits however the machine schedules them.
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
#include <chrono>
#include <condition_variable>
#include <mutex>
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

// The clock: every 0.1 ms of the event clock (a hundred times a tick) it triggers its
// component's output and comes again, until it is told to stop.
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
        clock->GetSynth()->GetScheduler()->Post(new ClockTick(clock, GetTime() + 0.0001, m_stop, m_ticks));
    }

private:
    const std::atomic<bool>* m_stop;
    std::atomic<int>* m_ticks;
};

// Counts shared by the editing thread and the timer path. The bound on each wait is one
// only a hang reaches.
class Pace {
public:
    void EditDone() { Bump(m_edits); }
    void TickDone() { Bump(m_ticks); }
    void Finish()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_finished = true;
        }
        m_changed.notify_all();
    }
    // The timer path: false once the edits are over (or stalled), else the edit count to
    // wait past next time.
    bool WaitForEditPast(int& seen)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait_for(lock, kHang, [&] { return m_finished || m_edits != seen; });
        if (m_finished || m_edits == seen)
            return false;
        seen = m_edits;
        return true;
    }
    // The editing thread: whether a tick ran since the count seen, which it then moves on.
    bool WaitForTickPast(int& seen)
    {
        std::unique_lock lock(m_mutex);
        if (!m_changed.wait_for(lock, kHang, [&] { return m_ticks != seen; }))
            return false;
        seen = m_ticks;
        return true;
    }

private:
    static constexpr std::chrono::seconds kHang{60};
    void Bump(int& count)
    {
        {
            const std::lock_guard lock(m_mutex);
            ++count;
        }
        m_changed.notify_all();
    }
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_edits = 0, m_ticks = 0;
    bool m_finished = false;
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
    std::atomic<bool> stop{false};
    std::atomic<int> ticks{0};
    scheduler->Post(new ClockTick(clock, scheduler->GetNow(), &stop, &ticks));
    Pace pace;
    std::thread timerPath([&] {
        for (int seen = 0; pace.WaitForEditPast(seen);) {
            wall += 10;
            scheduler->RunTimerTick();
            pace.TickDone();
        }
    });

    CSchematicModifier* m = &Modifier();
    const CInstHandle c(clock), a(first), b(second);
    bool paced = true, undone = true, redone = true;
    for (int i = 0, tickSeen = 0; i < 1000 && paced && undone && redone; ++i) {
        switch (i % 3) {
        case 0: wnd->PerformAction(std::make_unique<CActionCreateNewLink>(m, c, 0, a, 0, false, true)); break;
        case 1: wnd->PerformAction(std::make_unique<CActionDeleteTopLink>(m, b, 0)); break;
        default: wnd->PerformAction(std::make_unique<CActionMoveLinkPos>(m, b, 0, 0, 1)); break;
        }
        undone = wnd->UndoLast();
        if (i % 2 && undone)
            redone = wnd->RedoLast() && (undone = wnd->UndoLast());
        pace.EditDone();
        if (i % 100 == 99)
            paced = pace.WaitForTickPast(tickSeen);
    }
    const int ticksWhileEditing = ticks.load();
    stop = true;
    pace.Finish();
    timerPath.join();

    ASSERT_TRUE(paced) << "the timer path stopped ticking";
    ASSERT_TRUE(undone);
    ASSERT_TRUE(redone);
    EXPECT_GT(ticksWhileEditing, 0) << "the clock fired during the edits";
    EXPECT_EQ(first->GetInput(0)->GetLinks().size(), 1u);
    ASSERT_EQ(second->GetInput(0)->GetLinks().size(), 2u);
    EXPECT_EQ(second->GetInput(0)->GetLinks()[0]->GetStart()->GetOwner(), first) << "the first link first again";
    EXPECT_GT(second->count.load(), 0);
}

} // namespace
