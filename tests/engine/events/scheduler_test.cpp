// The timed-event scheduler: events at their sample positions inside a block, the order
// of equal times, the timer path's take-over when blocks stop, the window queue's strict
// test, stopping, cancelling and the event limit. The scheduler under test has no timer
// of its own; the wall clock and the render are fakes.
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/services/CTimedEventBase.h"
#include "engine/protocol/services/EngineLock.h"
#include "engine/events/CTimedEventScheduler.h"
#include "engine/protocol/services/EngineSeams.h"
#include "tests/support/EngineBench.h"
#include "tests/support/ScopedRunMode.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// Notes whether the engine lock was held while it ran.
class LockProbeEvent : public CTimedEventBase {
public:
    // The probe writes 1 or 0 through the pointer when it runs, so a caller that seeds the int
    // with another value can tell a probe that did not run from one that ran without the lock.
    LockProbeEvent(double time, int* held) : CTimedEventBase(nullptr, time), m_held(held) {}
    void Execute() override { *m_held = EngineLockHeldByThisThread() ? 1 : 0; }

private:
    int* m_held;
};

// Logs its name when it runs and counts its disposal.
class LoggedEvent : public CTimedEventBase {
public:
    // The event keeps bare pointers to the log and the counter, so both have to be alive when it
    // runs or is deleted. A null counter means its disposal goes uncounted.
    LoggedEvent(Log* log, std::string name, double time, CInst* target = nullptr, int* disposed = nullptr)
        : CTimedEventBase(target, time), m_log(log), m_name(std::move(name)), m_disposed(disposed)
    {
    }
    ~LoggedEvent() override
    {
        if (m_disposed)
            ++*m_disposed;
    }
    void Execute() override { m_log->push_back(m_name); }

private:
    Log* m_log;
    std::string m_name;
    int* m_disposed;
};

// Gives for example "render 7+1" for one sample at buffer offset 7.
std::string RenderEntry(int offset, int count)
{
    return "render " + std::to_string(offset) + "+" + std::to_string(count);
}

class SchedulerTest : public ::testing::Test {
protected:
    SchedulerTest()
    {
        // Renders go into the same log as the events, so one comparison checks both the events and
        // where they fall between the rendered pieces of a block.
        scheduler.SetRenderSink([this](float**, int offset, int count, bool) { log.push_back(RenderEntry(offset, count)); });
        // The clock reads the fixture's field at each call, so a test moves time, in milliseconds,
        // by assigning to wall.
        scheduler.SetWallClock([this] { return wall; });
    }

    void Post(const std::string& name, double time, CInst* target = nullptr)
    {
        // The scheduler takes over the raw pointer and deletes the event; tests follow that
        // through the disposed count.
        scheduler.Post(new LoggedEvent(&log, name, time, target, &disposed));
    }
    void PostWindow(const std::string& name, double time, CInst* target = nullptr)
    {
        scheduler.PostWindowEvent(new LoggedEvent(&log, name, time, target, &disposed));
    }
    // The sample period as the scheduler takes it from the engine's float sample rate.
    double SamplePeriod() { return double(1.0f / bench.Synth().GetSampleRate()); }

    ScopedEngineSettings settings;
    EngineBench bench;
    uint32_t wall = 5000;
    // Declared after bench because its initializer uses the bench's synth. Destruction goes in
    // reverse, so the synth also outlives the scheduler.
    CTimedEventScheduler scheduler{&bench.Synth(), false};
    Log log;
    int disposed = 0;
};

TEST_F(SchedulerTest, EventsRunAtTheirSamplesOfABlock)
{
    const double dt = SamplePeriod();
    scheduler.RunAudioBlock(nullptr, 0, 100, false); // the clock away from 0
    log.clear();
    // Sample times accumulated as the scheduler steps through the block.
    std::vector<double> sample{scheduler.GetNow()};
    // Adding the period step by step gives the same rounding as the scheduler's own stepping; i *
    // dt could differ in the last bits and move "on 10" to a neighbouring sample. The vector ends
    // up with 65 entries, sample[64] being the end of the block.
    for (int i = 1; i <= 64; ++i)
        sample.push_back(sample.back() + dt);
    Post("past", sample[0] - 1.0);
    Post("on 10", sample[10]);
    // Half a period past sample 20, so it becomes due at sample 21, the first sample not before
    // it.
    Post("between 20 and 21", sample[20] + dt / 2);
    // Lies beyond the end of the block, so it stays queued and is missing from both the log and
    // the disposed count of 3.
    Post("next block", sample[64] + dt);

    // A non-zero offset shows that the render positions are counted from the block's offset and
    // not from 0.
    const int offset = 7;
    scheduler.RunAudioBlock(nullptr, offset, 64, false);

    Log expected{"past"};
    // While an event is still due inside the block, rendering goes one sample at a time: ten
    // single renders, at offsets 7 to 16, come before "on 10".
    for (int i = 0; i < 10; ++i)
        expected.push_back(RenderEntry(offset + i, 1));
    expected.push_back("on 10");
    for (int i = 10; i <= 20; ++i)
        expected.push_back(RenderEntry(offset + i, 1));
    expected.push_back("between 20 and 21");
    // With no more events due in this block, the remaining 64 - 21 = 43 samples are rendered in
    // one call.
    expected.push_back(RenderEntry(offset + 21, 43));
    EXPECT_EQ(log, expected);
    EXPECT_DOUBLE_EQ(scheduler.GetNow(), sample[0] + 64 * dt);
    EXPECT_EQ(disposed, 3);
}

TEST_F(SchedulerTest, ABlockWithoutDueEventsIsOneRender)
{
    scheduler.RunAudioBlock(nullptr, 0, 64, true);
    EXPECT_EQ(log, Log{RenderEntry(0, 64)});
}

TEST_F(SchedulerTest, EqualTimesRunInConstructionOrder)
{
    auto* first = new LoggedEvent(&log, "first", 0.0);
    auto* second = new LoggedEvent(&log, "second", 0.0);
    auto* third = new LoggedEvent(&log, "third", 0.0);
    // Posted in the reverse of construction order, so a queue that kept equal times in posting
    // order would fail here.
    scheduler.Post(third);
    scheduler.Post(second);
    scheduler.Post(first);
    scheduler.RunAudioBlock(nullptr, 0, 0, false);
    EXPECT_EQ(log, (Log{"first", "second", "third"}));
}

TEST_F(SchedulerTest, AnEmptyBlockRunsWhatIsDueAndKeepsTheClock)
{
    scheduler.RunAudioBlock(nullptr, 0, 10, false);
    log.clear();
    const double now = scheduler.GetNow();
    Post("due", now);
    // A quarter of a sample ahead is already too late for an empty block, since the clock does not
    // move.
    Post("later", now + SamplePeriod() / 4);
    scheduler.RunAudioBlock(nullptr, 0, 0, false);
    EXPECT_EQ(log, Log{"due"});
    EXPECT_EQ(scheduler.GetNow(), now);
}

TEST_F(SchedulerTest, MutedBlocksRunEventsWithoutRendering)
{
    bench.Synth().SetMute(true);
    Post("due", 0.0);
    scheduler.RunAudioBlock(nullptr, 0, 64, false);
    bench.Synth().SetMute(false);
    // The log holds no render entry, although 64 samples were asked for.
    EXPECT_EQ(log, Log{"due"});
}

TEST_F(SchedulerTest, TimerPathTakesOverOneSecondAfterTheLastBlock)
{
    // With this flag set, timer ticks leave the clock and the queue alone until a second has
    // passed since the last block.
    scheduler.SetAudioRunning(true);
    scheduler.RunAudioBlock(nullptr, 0, 64, false); // starts at wall 5000
    const double start = scheduler.GetNow();
    Post("half a second on", start + 0.5);
    log.clear();

    // 5999 - 5000 = 999 ms, one short of the take-over.
    wall = 5999;
    scheduler.RunTimerTick();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(scheduler.GetNow(), start);

    // Measured from the block's start, later than the never-run last tick.
    wall = 6000;
    // The elapsed 1000 ms move the clock on by a whole second, past the event at half a second.
    scheduler.RunTimerTick();
    EXPECT_EQ(log, Log{"half a second on"});
    EXPECT_DOUBLE_EQ(scheduler.GetNow(), start + 1.0);

    // Then from the last tick.
    wall = 6250;
    // 6250 - 6000 = 250 ms. Counting from the block again would add 1.25 s and end at start +
    // 2.25.
    scheduler.RunTimerTick();
    EXPECT_DOUBLE_EQ(scheduler.GetNow(), start + 1.25);
}

TEST_F(SchedulerTest, TimerPathRunsWhileAudioIsNotRunning)
{
    scheduler.RunAudioBlock(nullptr, 0, 64, false); // the flag stays clear
    const double start = scheduler.GetNow();
    Post("soon", start + 0.005);
    wall = 5010;
    // No second of waiting here: the 10 ms since the block move the clock past the event at 5 ms.
    scheduler.RunTimerTick();
    EXPECT_EQ(log.back(), "soon");
    EXPECT_DOUBLE_EQ(scheduler.GetNow(), start + 0.010);
}

TEST_F(SchedulerTest, TimerPathCountsAcrossTheWrapOfTheWallClock)
{
    wall = 0xFFFFFF00u;
    scheduler.SetAudioRunning(true);
    scheduler.RunAudioBlock(nullptr, 0, 0, false);
    Post("due", scheduler.GetNow());
    wall = 0xFFFFFF80u; // 128 ms later, though the block's time plus a second wraps
    // Unsigned subtraction gives 0x80 = 128 ms, under a second. Comparing against the block's time
    // plus 1000 would go wrong, as that sum wraps to 744 and the event would run.
    scheduler.RunTimerTick();
    EXPECT_TRUE(log.empty());
}

TEST_F(SchedulerTest, TimerPathCountsFromAReplacedWallClocksOwnNow)
{
    scheduler.RunAudioBlock(nullptr, 0, 0, false); // the last block at wall 5000
    const double start = scheduler.GetNow();
    Post("a second on", start + 1.0);
    uint32_t other = 100000;
    // Setting the clock has to restart the time base. Measured from the old reading of 5000, the
    // next tick would see 95010 ms and run the event a second on.
    scheduler.SetWallClock([&] { return other; });
    other += 10;
    scheduler.RunTimerTick();
    EXPECT_TRUE(log.empty()) << "the old clock's times are no elapsed time on the new one";
    EXPECT_DOUBLE_EQ(scheduler.GetNow(), start + 0.010);
}

// The editor's window changes the graph under the engine lock on its own thread, so there
// the timer path runs its events under the lock; the plug-ins' timer path stays off it.
TEST_F(SchedulerTest, TimerPathHoldsTheEngineLockOnlyInTheEditor)
{
    const struct {
        int32_t mode;
        int held;
    } cases[] = {{kRunModeEditor, 1}, {kRunModeVst2, 0}, {kRunModeVst3, 0}};
    for (const auto& c : cases) {
        const ScopedRunMode mode(c.mode);
        // Stays -1 if the probe does not run, which matches neither expected value.
        int held = -1;
        scheduler.Post(new LockProbeEvent(scheduler.GetNow(), &held));
        wall += 10;
        scheduler.RunTimerTick();
        EXPECT_EQ(held, c.held) << "run mode " << c.mode;
        EXPECT_FALSE(EngineLockHeldByThisThread()) << "the tick leaves the lock as it found it";
    }
}

TEST_F(SchedulerTest, WindowQueueRunsEventsStrictlyOlderThanTheClock)
{
    scheduler.RunAudioBlock(nullptr, 0, 10, false);
    log.clear();
    PostWindow("stamped now", scheduler.GetNow());
    scheduler.RunWindowTick();
    EXPECT_TRUE(log.empty());
    // One sample moves the clock past the stamp, so the same event now passes the strict test.
    scheduler.RunAudioBlock(nullptr, 0, 1, false);
    log.clear();
    scheduler.RunWindowTick();
    EXPECT_EQ(log, Log{"stamped now"});
}

TEST_F(SchedulerTest, WindowTickFlushesRepaintsEvenWhenStopped)
{
    // The running case has to come first, because the scheduler is not restarted after Stop.
    for (bool stopped : {false, true}) {
        SCOPED_TRACE(stopped);
        if (stopped)
            scheduler.Stop();
        bench.Synth().InvalidateComponent(bench.Top());
        scheduler.RunWindowTick();
        EXPECT_TRUE(bench.Synth().GetPendingRepaints().empty());
    }
}

TEST_F(SchedulerTest, NothingRunsOrRendersAfterStop)
{
    {
        // A scheduler of its own in an inner scope, so that the test can look at the disposed
        // count after its destruction.
        CTimedEventScheduler stopped(&bench.Synth(), false);
        stopped.SetRenderSink([this](float**, int offset, int count, bool) { log.push_back(RenderEntry(offset, count)); });
        stopped.Post(new LoggedEvent(&log, "main", 0.0, nullptr, &disposed));
        // Stamped before the clock's 0, so it would pass the window queue's strict test and Stop
        // is all that holds it back.
        stopped.PostWindowEvent(new LoggedEvent(&log, "window", -1.0, nullptr, &disposed));
        stopped.Stop();
        EXPECT_TRUE(stopped.IsStopped());
        stopped.RunAudioBlock(nullptr, 0, 64, false);
        stopped.RunTimerTick();
        stopped.RunWindowTick();
        EXPECT_TRUE(log.empty());
        EXPECT_EQ(disposed, 0);
    }
    EXPECT_EQ(disposed, 2); // the queues are disposed of with the scheduler
}

TEST_F(SchedulerTest, CancellingOneComponentKeepsTheOrderOfTheRest)
{
    bench.Catalogue().Define(900, {}, {ctFloat});
    CInst* a = bench.Make(900);
    CInst* b = bench.Make(900);
    Post("a1", -5, a);
    Post("b1", -4, b);
    // Has no target and is tied to the component just through the output connector, so cancelling
    // by target alone would miss it.
    auto* throughOutput = new LoggedEvent(&log, "a through output", -3, nullptr, &disposed);
    throughOutput->SetConnector(a->GetOutputConnector(0));
    scheduler.Post(throughOutput);
    Post("none", -3);
    Post("b2", -2, b);
    Post("a2", -1, a);
    PostWindow("a window", -1, a);
    PostWindow("b window", -1, b);

    scheduler.CancelEventsFor(a, false);
    // The four are "a1", "a through output", "a2" and "a window"; cancelling deletes them at once,
    // from both queues.
    EXPECT_EQ(disposed, 4);
    scheduler.RunAudioBlock(nullptr, 0, 0, false);
    scheduler.RunWindowTick();
    EXPECT_EQ(log, (Log{"b1", "none", "b2", "b window"}));
}

TEST_F(SchedulerTest, FlushDisposesOfBothQueues)
{
    Post("main", 0.0);
    PostWindow("window", 0.0);
    scheduler.Flush();
    // Counted before any block or tick, so the flush itself deletes the events.
    EXPECT_EQ(disposed, 2);
    scheduler.RunAudioBlock(nullptr, 0, 0, false);
    EXPECT_TRUE(log.empty());
}

// Counts its runs; the target is all the limit looks at.
class CountedEvent : public CTimedEventBase {
public:
    CountedEvent(int* runs, CInst* target) : CTimedEventBase(target, 0.0), m_runs(runs) {}
    void Execute() override { ++*m_runs; }

private:
    int* m_runs;
};

TEST_F(SchedulerTest, BeyondTheLimitEventsRunAndTheirRubyTargetsAreSwitchedOff)
{
    bench.Catalogue().Define(CTimedEventScheduler::kRubyEditTypeId, {}, {});
    bench.Catalogue().Define(900, {}, {});
    CInst* ruby1 = bench.Make(CTimedEventScheduler::kRubyEditTypeId);
    CInst* ruby2 = bench.Make(CTimedEventScheduler::kRubyEditTypeId);
    CInst* plain = bench.Make(900);
    struct Case {
        const char* path;
        std::vector<const CInst*> switchedOff;
    };
    // Both paths run the same events but differ in what they switch off: the block path both Ruby
    // components, the window path just the first one met past the limit.
    for (const Case& c : {Case{"block", {ruby1, ruby2}}, Case{"window", {ruby1}}}) {
        SCOPED_TRACE(c.path);
        const bool window = std::string(c.path) == "window";
        int runs = 0;
        const auto post = [&](CInst* target) {
            auto* event = new CountedEvent(&runs, target);
            window ? scheduler.PostWindowEvent(event) : scheduler.Post(event);
        };
        // Fills the queue exactly to the limit. None of these may switch ruby1 off, or seen would
        // hold more entries than expected.
        for (int i = 0; i < CTimedEventScheduler::kEventLimit; ++i)
            post(ruby1);
        // The three events past the limit share the time 0.0, so they run in construction order:
        // the plain target, which is not switched off, then ruby1, then ruby2.
        post(plain);
        post(ruby1);
        post(ruby2);
        std::vector<const CInst*> seen;
        SetEngineSeamObserver([&](const char* seam, const void* subject) {
            if (std::string(seam) == "CInstRubyEdit::SetRubyOff")
                seen.push_back(static_cast<const CInst*>(subject));
        });
        if (window) {
            scheduler.RunAudioBlock(nullptr, 0, 1, false); // the window queue runs strictly before the clock
            scheduler.RunWindowTick();
        } else {
            scheduler.RunAudioBlock(nullptr, 0, 0, false);
        }
        // The observer refers to this round's seen vector, so it must be removed before the vector
        // goes out of scope.
        SetEngineSeamObserver(nullptr);
        // Going past the limit drops no event: the three extra ones run too.
        EXPECT_EQ(runs, CTimedEventScheduler::kEventLimit + 3);
        EXPECT_EQ(seen, c.switchedOff);
    }
}

} // namespace
