// The timer service, the central tickers and the ticker component base, driven by a fake
// clock and single-shot ticks on the test thread (the UI thread never runs here).
#include "catalogue/types/ConnectorType.h"
#include "engine/events/CInstTickerBase.h"
#include "engine/protocol/services/ProcessState.h"
#include "engine/events/TimerService.h"
#include "platform/win/Clock.h"
#include "platform/win/UiThread.h"
#include "tests/support/EngineBench.h"
#include "tests/support/TestComponents.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <stdexcept>
#include <vector>

namespace {

constexpr int kClockType = 930;
constexpr int kProbeType = 931;

// Time stands still unless a test moves it. The start value is above 4,294,967,295, so a time in
// microseconds has to be carried in 64 bits all the way.
struct FakeClock : IClock {
    uint64_t now = 7'000'000'000u;
    uint64_t NowMicroseconds() override { return now; }
    // Sleeping moves the clock instead of blocking. The cast comes before the multiplication
    // because 5,000,000 ms times 1000 would wrap in 32 bits.
    void SleepMilliseconds(uint32_t ms) override { now += uint64_t(ms) * 1000u; }
};

class ClockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tests count ticks exactly, which holds only while RunOneTick on this thread is what
        // runs the timers.
        ASSERT_FALSE(UiThread::IsRunning());
        SetClock(&m_clock);
    }
    // The clock is installed by address, so it is unhooked before m_clock dies with the fixture.
    void TearDown() override { SetClock(nullptr); }

    // Moves the clock on and runs the timers due then.
    void Advance(uint64_t ms)
    {
        // The clock moves first, since the tick judges by it which timers are due; 10 ms adds
        // 10,000 microseconds.
        m_clock.now += ms * 1000u;
        UiThread::RunOneTick();
    }

    FakeClock m_clock;
};

// Keeps the entry of each call, so a test can check both how often a timer fired and which entry
// it fired for.
struct CountingTimer : IWindowsTimer {
    void OnTimer(TimerEntry* entry) override { seen.push_back(entry); }
    std::vector<TimerEntry*> seen;
};

// Keeps the busy flag of the process as it was.
class ScopedBusy {
public:
    // SetProcessBusy hands back the value it replaces, so one call both sets the flag and saves
    // what the destructor restores.
    explicit ScopedBusy(bool busy) : m_old(SetProcessBusy(busy)) {}
    ~ScopedBusy() { SetProcessBusy(m_old); }

private:
    bool m_old;
};

using TimerServiceTest = ClockTest;

TEST_F(TimerServiceTest, EntriesTickIndependentlyAndRemovalStopsOnlyTheirOwn)
{
    CountingTimer fast, slow;
    TimerEntry fastEntry, slowEntry;
    EXPECT_EQ(AddTimer(&fastEntry, 10, &fast), &fastEntry);
    AddTimer(&slowEntry, 30, &slow);
    EXPECT_EQ(fastEntry.ticker, &fast);
    EXPECT_EQ(fastEntry.elapse, 10);
    // The id is how TimerProc tells timers apart, so two entries must not share one.
    EXPECT_NE(fastEntry.timerId, slowEntry.timerId);
    // At 10, 20 and 30 ms the fast entry fires each time and the slow one once, at 30.
    for (int i = 0; i < 3; ++i)
        Advance(10);
    EXPECT_EQ(fast.seen.size(), 3u);
    ASSERT_EQ(slow.seen.size(), 1u);
    EXPECT_EQ(slow.seen[0], &slowEntry);

    RemoveTimer(&fastEntry);
    // At 40, 50 and 60 ms only the slow entry is left; its second tick falls at 60.
    for (int i = 0; i < 3; ++i)
        Advance(10);
    EXPECT_EQ(fast.seen.size(), 3u);
    EXPECT_EQ(slow.seen.size(), 2u);
    // The system timer is gone with the entry.
    EXPECT_FALSE(KillTimer(nullptr, fastEntry.timerId));
    // The entries are locals registered by address, so both are taken out before the function
    // returns.
    RemoveTimer(&slowEntry);
}

TEST_F(TimerServiceTest, TicksWhileBusyAreLostAndUnknownTimersAreStopped)
{
    CountingTimer timer;
    TimerEntry entry;
    AddTimer(&entry, 10, &timer);
    {
        // The busy flag is tried on both ways in: a timer that falls due, and a direct call of
        // TimerProc with the entry's id.
        ScopedBusy busy(true);
        Advance(10);
        TimerProc(nullptr, 0, entry.timerId, 0);
    }
    EXPECT_TRUE(timer.seen.empty());
    Advance(10); // lost, not queued: one tick now
    EXPECT_EQ(timer.seen.size(), 1u);
    RemoveTimer(&entry);

    int calls = 0;
    // This timer is made behind the service's back and has no TimerEntry. TimerProc finds no match
    // for the id and kills the timer, so the second Advance no longer reaches the callback.
    const UINT_PTR stray = SetTimer(nullptr, 0, 10, [&](UINT_PTR id) {
        ++calls;
        TimerProc(nullptr, 0, id, 0);
    });
    Advance(10);
    Advance(10);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(KillTimer(nullptr, stray));
    EXPECT_EQ(timer.seen.size(), 1u);
}

// Central40 is one object for the whole process, shared by the tests below. Components register
// with it when they enter the schematic, and its timer exists only while at least one is
// registered.
class TickerTest : public ClockTest {
protected:
    using Ticker40 = CInstTickerBase<40>;
    using Central40 = IWindowsTicker<40>::CentralTicker;

    void SetUp() override
    {
        ClockTest::SetUp();
        m_bench.Catalogue().Define(kClockType, {}, {ctTrigger});
        m_bench.Catalogue().Define(kProbeType, {ctTrigger}, {});
        // A ticker left registered by an earlier test would show here, before it could add to this
        // test's counts.
        ASSERT_EQ(Central40::Get().GetTimerEntry(), nullptr);
    }

    // A 40 ms ticker component linked to a probe.
    Ticker40* MakeClock(CProbeInst** probe)
    {
        auto* clock = m_bench.Make<Ticker40>(kClockType);
        *probe = m_bench.Make<CProbeInst>(kProbeType);
        Link(clock, 0, *probe, 0);
        return clock;
    }
    // A tick of the 40 ms period, as the timer service delivers it.
    void TickOnce()
    {
        // Looked up anew for each tick, because the entry comes and goes with the registered
        // components. Calling TimerProc directly delivers the tick without moving the clock.
        const TimerEntry* entry = Central40::Get().GetTimerEntry();
        ASSERT_NE(entry, nullptr);
        TimerProc(nullptr, 0, entry->timerId, 0);
    }

    EngineBench m_bench;
};

TEST_F(TickerTest, EveryTickFiresOutputZeroWithAFreshCallIdUnlessBusy)
{
    CProbeInst* probe = nullptr;
    MakeClock(&probe);
    constexpr size_t kTicks = 5;
    for (size_t i = 0; i < kTicks; ++i)
        TickOnce();
    ASSERT_EQ(probe->triggers.size(), kTicks);
    std::set<CallId> ids;
    for (const ProbeTrigger& t : probe->triggers)
        ids.insert(t.id);
    // A set drops duplicates, so five ticks give five ids only if no call id was used twice.
    EXPECT_EQ(ids.size(), kTicks);

    ScopedBusy busy(true);
    TickOnce();
    EXPECT_EQ(probe->triggers.size(), kTicks);
}

TEST_F(TickerTest, TicksAreSkippedWhileThePauseIsHeldAndTheOldValueComesBack)
{
    CProbeInst* probe = nullptr;
    MakeClock(&probe);
    {
        // Three ticks fall inside the pause: under the outer one alone, under both, and after the
        // inner one has ended. The third would get through if the inner destructor simply cleared
        // the flag.
        const CentralTickerPause pause;
        TickOnce();
        {
            const CentralTickerPause nested;
            TickOnce();
        }
        EXPECT_TRUE(AreCentralTickersPaused()) << "the inner pause put back the outer one";
        TickOnce();
    }
    EXPECT_TRUE(probe->triggers.empty());
    EXPECT_FALSE(AreCentralTickersPaused());
    TickOnce();
    // One trigger, not four: the ticks during the pause were dropped, not saved up.
    EXPECT_EQ(probe->triggers.size(), 1u);
}

TEST_F(TickerTest, TimerIsArmedAtTheFirstComponentAndRemovedWithTheLast)
{
    CProbeInst* probe = nullptr;
    Ticker40* first = MakeClock(&probe);
    const TimerEntry* entry = Central40::Get().GetTimerEntry();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->elapse, 40);
    // One millisecond short of the period, so nothing may fire yet.
    Advance(39);
    EXPECT_TRUE(probe->triggers.empty());
    Advance(1);
    EXPECT_EQ(probe->triggers.size(), 1u);

    CProbeInst* secondProbe = nullptr;
    Ticker40* second = MakeClock(&secondProbe);
    EXPECT_EQ(Central40::Get().GetTimerEntry(), entry); // one timer for the period
    // Copied out because the entry is given up with the last component, while the id is still
    // needed to show that the system timer has gone.
    const UINT_PTR id = entry->timerId;
    // Removal hands the component back to the caller, which then has to delete it.
    m_bench.Top()->GetContents().RemoveComponent(first);
    delete first;
    EXPECT_EQ(Central40::Get().GetTimerEntry(), entry);
    // The second component joined at 40 ms, after the tick due then, so the tick at 80 ms is its
    // first.
    Advance(40);
    EXPECT_EQ(secondProbe->triggers.size(), 1u);

    m_bench.Top()->GetContents().RemoveComponent(second);
    delete second;
    EXPECT_EQ(Central40::Get().GetTimerEntry(), nullptr);
    EXPECT_FALSE(KillTimer(nullptr, id));
    EXPECT_TRUE(Central40::Get().Tickers().empty());
}

TEST_F(TickerTest, RegistrationFollowsTheComponentsPlaceInTheSchematic)
{
    CProbeInst* probe = nullptr;
    Ticker40* clock = MakeClock(&probe);

    // Registered twice: ticked twice, and gone after one Unregister.
    clock->Register();
    // Entering the schematic had already registered the clock once, so the call above put it in
    // the list a second time.
    TickOnce();
    EXPECT_EQ(probe->triggers.size(), 2u);
    clock->Unregister();
    EXPECT_EQ(Central40::Get().GetTimerEntry(), nullptr);

    // Removed from its module and put back.
    clock->Register();
    // Leaving the module takes the clock out of two lists, the tickers and the about-to-close
    // listeners; InsertComponent has to restore both.
    m_bench.Top()->GetContents().RemoveComponent(clock);
    EXPECT_TRUE(Central40::Get().Tickers().empty());
    EXPECT_FALSE(m_bench.Synth().GetListeners().aboutToCloseListeners.Contains(clock));
    m_bench.Top()->GetContents().InsertComponent(clock);
    EXPECT_EQ(Central40::Get().Tickers().size(), 1u);
    EXPECT_TRUE(m_bench.Synth().GetListeners().aboutToCloseListeners.Contains(clock));

    // About to close: out before any further tick.
    for (IAboutToCloseListener* listener : m_bench.Synth().GetListeners().aboutToCloseListeners)
        listener->OnAboutToClose();
    EXPECT_EQ(Central40::Get().GetTimerEntry(), nullptr);

    // Without an engine: never registered.
    Ticker40 loose(kClockType, nullptr, nullptr, 0, 0);
    // The loose ticker is still alive here, so the empty list comes from its never having
    // registered and not from its destructor.
    EXPECT_TRUE(Central40::Get().Tickers().empty());
}

// A ticker whose tick takes out tickers of the same period.
class CLeavingTicker : public CInstTickerBase<40> {
public:
    using CInstTickerBase::CInstTickerBase;
    // The tick is counted first and the others are taken out before the throw, so a failing tick
    // still counts and still has its effect.
    void Tick() override
    {
        ++ticks;
        for (CInstTickerBase* other : leave)
            other->Unregister();
        if (fail)
            throw std::runtime_error("device gone");
    }
    // Not owned, and may hold the ticker itself.
    std::vector<CInstTickerBase*> leave;
    int ticks = 0;
    bool fail = false;
};

TEST_F(TickerTest, TickersLeavingDuringATickAreNotCalledAndNoneIsSkipped)
{
    auto* a = m_bench.Make<CLeavingTicker>(kClockType);
    auto* b = m_bench.Make<CLeavingTicker>(kClockType);
    auto* c = m_bench.Make<CLeavingTicker>(kClockType);
    auto* d = m_bench.Make<CLeavingTicker>(kClockType);
    b->leave = {a, b, c}; // itself, one before and one after it
    // Order of registration is a, b, c, d. While b ticks, the list shrinks to d alone, at index 0;
    // a loop that simply went on to index 2 would miss it.
    TickOnce();
    EXPECT_EQ(a->ticks, 1);
    EXPECT_EQ(b->ticks, 1);
    EXPECT_EQ(c->ticks, 0);
    EXPECT_EQ(d->ticks, 1);
    ASSERT_EQ(Central40::Get().Tickers().size(), 1u);
    EXPECT_EQ(Central40::Get().Tickers()[0], d);
}

TEST_F(TickerTest, ATickerThatThrowsStopsNeitherTheOthersNorLaterTicks)
{
    // Registered ahead of the other, so its exception is raised before the other's turn in the
    // same tick.
    auto* failing = m_bench.Make<CLeavingTicker>(kClockType);
    auto* after = m_bench.Make<CLeavingTicker>(kClockType);
    failing->fail = true;
    TickOnce();
    // The second tick shows that a throw neither unregisters the ticker nor stops the timer.
    TickOnce();
    EXPECT_EQ(failing->ticks, 2);
    EXPECT_EQ(after->ticks, 2);
}

} // namespace
