/*
 * Drives the timers, posted work, signals and waits of the UI thread by hand on the test's thread,
 * against a fake clock. The fixture checks that the real thread is not running and installs the
 * clock; a test then moves the time and runs a tick, or runs a drain, and compares what ran and in
 * which order. Periods are thus exact and need no real waiting. The last test needs no fixture and
 * checks which arguments the multimedia timer functions refuse.
 */
#include "platform/win/Clock.h"
#include "platform/win/MultimediaTimer.h"
#include "platform/win/UiLock.h"
#include "platform/win/UiThread.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

struct FakeClock : IClock {
    uint64_t now = 5'000'000'000u;
    uint64_t NowMicroseconds() override { return now; }
    // Sleeping moves the time on instead of waiting. The cast comes before the multiplication, as
    // a 32-bit product would wrap above 4,294,967 ms.
    void SleepMilliseconds(uint32_t ms) override { now += uint64_t(ms) * 1000u; }
};

// Timers and work are driven by hand on the test thread; the UI thread never runs here.
class UiThreadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A running UI thread would take timers and work away from the ticks and drains made by
        // hand.
        ASSERT_FALSE(UiThread::IsRunning());
        SetClock(&m_clock);
    }
    void TearDown() override
    {
        // Killing a timer that a test has already killed merely answers false, so the list may
        // hold stale or repeated entries.
        for (const auto& [owner, id] : m_armed)
            KillTimer(owner, id);
        // Runs what a test left queued, so that it does not turn up in the next one.
        UiThread::RunOneDrain();
        // The fake clock dies with the fixture, so it is taken out of use here.
        SetClock(nullptr);
    }

    UINT_PTR Arm(const void* owner, UINT_PTR id, UINT elapseMs, TimerCallback callback)
    {
        const UINT_PTR answer = SetTimer(owner, id, elapseMs, std::move(callback));
        // A timer with an owner is known by the id passed in, one without by the id that SetTimer
        // answers: asking for 987654 without an owner records the fresh id instead.
        m_armed.emplace_back(owner, owner ? id : answer);
        return answer;
    }
    // Moves the clock first and then runs one tick, so the tick sees the new time: 10 ms adds
    // 10,000 microseconds. Zero runs a tick with the time unchanged.
    void Tick(uint64_t advanceMs)
    {
        m_clock.now += advanceMs * 1000u;
        UiThread::RunOneTick();
    }

    FakeClock m_clock;
    std::vector<std::pair<const void*, UINT_PTR>> m_armed;
};

TEST_F(UiThreadTest, TimerFiresOncePerPeriodAndNeverInBursts)
{
    struct Step {
        uint64_t advanceMs;
        int fires;
    };
    struct Case {
        const char* name;
        UINT elapseMs;
        std::vector<Step> steps;
    };
    // Fires are counted per step. In the stall case 35 ms covers three periods but gives one
    // firing, and the next is due at 45 ms, not 40: nothing at 35 or 44, one at 45.
    const Case cases[] = {
        {"10 ms", 10, {{0, 0}, {9, 0}, {1, 1}, {0, 0}, {9, 0}, {1, 1}}},
        {"25 ms", 25, {{24, 0}, {1, 1}, {25, 1}}},
        {"0 clamped to 10", 0, {{9, 0}, {1, 1}}},
        {"1 clamped to 10", 1, {{9, 0}, {1, 1}}},
        {"stall fires once, period counts from the tick", 10, {{35, 1}, {0, 0}, {9, 0}, {1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int owner = 0;
        int fired = 0;
        ASSERT_EQ(Arm(&owner, 3, c.elapseMs, [&](UINT_PTR id) {
                      EXPECT_EQ(id, 3u);
                      ++fired;
                  }),
                  3u);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            SCOPED_TRACE(i);
            const int before = fired;
            Tick(c.steps[i].advanceMs);
            EXPECT_EQ(fired - before, c.steps[i].fires);
        }
        // The callback refers to this round's locals, so the timer must be gone before they are.
        EXPECT_TRUE(KillTimer(&owner, 3));
    }
}

TEST_F(UiThreadTest, RearmedInsideItsCallbackFiresAtTheNewPeriodWithTheNewCallback)
{
    int owner = 0;
    int first = 0, second = 0;
    Arm(&owner, 1, 10, [&](UINT_PTR id) {
        ++first;
        // Set during the tick at 10 ms, so it falls due at 40: the ticks at 20 and 30 do nothing,
        // 40 fires it and 70 fires it again. Owner and id are unchanged, so teardown still finds
        // it.
        SetTimer(&owner, id, 30, [&](UINT_PTR) { ++second; });
    });
    Tick(10);
    EXPECT_EQ(first, 1);
    Tick(10);
    Tick(10);
    EXPECT_EQ(second, 0);
    Tick(10);
    EXPECT_EQ(second, 1);
    Tick(30);
    EXPECT_EQ(second, 2);
    EXPECT_EQ(first, 1);
}

TEST_F(UiThreadTest, KilledInsideACallbackNeverFiresAgain)
{
    // The first timer kills itself and a second one that is due in the same tick.
    int owner = 0;
    int self = 0, other = 0, witness = 0;
    // Each starts at the opposite of the expected answer, so the checks below fail if the callback
    // never sets them.
    BOOL killedSelf = FALSE, killedAgain = TRUE;
    Arm(&owner, 1, 10, [&](UINT_PTR id) {
        ++self;
        killedSelf = KillTimer(&owner, id);
        killedAgain = KillTimer(&owner, id);
        // Timer 2 is due in this same tick but was set later, so it is killed just before its
        // turn. The witness also has id 1 but another owner, and keeps firing.
        KillTimer(&owner, 2);
    });
    Arm(&owner, 2, 10, [&](UINT_PTR) { ++other; });
    Arm(&witness, 1, 10, [&](UINT_PTR) { ++witness; });
    for (int i = 0; i < 5; ++i)
        Tick(10);
    EXPECT_EQ(self, 1);
    EXPECT_EQ(other, 0);
    EXPECT_EQ(witness, 5);
    EXPECT_TRUE(killedSelf);
    EXPECT_FALSE(killedAgain);
}

TEST_F(UiThreadTest, DueTimersFireEarliestFirstThenInOrderOfSetting)
{
    int owner = 0;
    std::string order;
    Arm(&owner, 1, 20, [&](UINT_PTR) { order += 'A'; });
    Arm(&owner, 2, 10, [&](UINT_PTR) { order += 'B'; });
    Arm(&owner, 3, 10, [&](UINT_PTR) { order += 'C'; });
    // By 20 ms B and C have been due since 10 and A only since now, hence B, C, A. B and C fire
    // once although two of their periods have passed.
    Tick(20);
    EXPECT_EQ(order, "BCA");
}

TEST_F(UiThreadTest, TimersAreKeyedByOwnerAndId)
{
    int x = 0, y = 0;
    int firedX = 0, firedY = 0;
    Arm(&x, 1, 10, [&](UINT_PTR) { ++firedX; });
    Arm(&y, 1, 10, [&](UINT_PTR) { ++firedY; });
    Tick(5);
    // Due at 15 ms now instead of 10, so the tick at 10 fires only the timer of y and the one at
    // 15 fires that of x.
    Arm(&x, 1, 10, [&](UINT_PTR) { ++firedX; }); // re-arming restarts its period
    Tick(5);
    EXPECT_EQ(firedX, 0);
    EXPECT_EQ(firedY, 1);
    EXPECT_TRUE(KillTimer(&y, 1));
    EXPECT_FALSE(KillTimer(&y, 1));
    EXPECT_FALSE(KillTimer(&y, 2));
    Tick(5);
    EXPECT_EQ(firedX, 1);
    EXPECT_EQ(firedY, 1);
}

TEST_F(UiThreadTest, TimersWithoutOwnerGetFreshIdsUnlessTheyNameOne)
{
    std::vector<UINT_PTR> seen;
    const auto record = [&](UINT_PTR id) { seen.push_back(id); };
    const UINT_PTR a = Arm(nullptr, 0, 10, record);
    const UINT_PTR b = Arm(nullptr, 0, 10, record);
    EXPECT_NE(a, 0u);
    EXPECT_NE(b, 0u);
    EXPECT_NE(a, b);
    // Without an owner, an id is kept only if it names a timer that is already set; this one does,
    // and it moves to 20 ms.
    EXPECT_EQ(SetTimer(nullptr, a, 20, record), a); // re-arms a
    // No such timer exists, so the number is ignored and a fresh id answered.
    const UINT_PTR c = Arm(nullptr, 987654, 10, record);
    EXPECT_NE(c, 987654u);
    EXPECT_NE(c, a);
    EXPECT_NE(c, b);
    // A null callback is refused with 0, which is therefore never the id of a timer.
    EXPECT_EQ(SetTimer(nullptr, 0, 10, nullptr), 0u);
    Tick(10);
    EXPECT_EQ(seen, (std::vector<UINT_PTR>{b, c}));
    Tick(10);
    // At 20 ms all three are due together and run in order of setting. Firing at 10 did not move b
    // or c to the back; setting a again did move it behind b.
    EXPECT_EQ(seen, (std::vector<UINT_PTR>{b, c, b, a, c})); // a was set again after b
}

TEST_F(UiThreadTest, DispatchHoldsTheUiLockAndSurvivesWhatCallbacksThrow)
{
    int owner = 0;
    std::vector<std::string> ran;
    const auto note = [&](const char* what) {
        ran.push_back(std::string(what) + (UiLock().HeldByCurrentThread() ? " locked" : " unlocked"));
    };
    Arm(&owner, 1, 10, [&](UINT_PTR) {
        note("timer 1");
        throw std::runtime_error("boom");
    });
    Arm(&owner, 2, 10, [&](UINT_PTR) { note("timer 2"); });
    PostToUiThread([&] {
        note("work 1");
        // Not derived from std::exception, so a handler for that type alone would let it through.
        throw 42;
    });
    PostToUiThread([&] { note("work 2"); });
    EXPECT_FALSE(UiLock().HeldByCurrentThread());
    UiThread::RunOneDrain();
    Tick(10);
    Tick(10);
    // Timer 1 appears twice: throwing neither removes it nor keeps timer 2 from its turn in the
    // same tick.
    EXPECT_EQ(ran, (std::vector<std::string>{"work 1 locked", "work 2 locked", "timer 1 locked", "timer 2 locked",
                                             "timer 1 locked", "timer 2 locked"}));
    EXPECT_FALSE(UiLock().HeldByCurrentThread());
}

TEST_F(UiThreadTest, DrainRunsWhatWasQueuedInOrderAndLeavesLaterPostsForTheNext)
{
    std::string order;
    PostToUiThread([&] { order += '1'; });
    PostToUiThread([&] {
        order += '2';
        // Posted while a drain is running, so it waits for the next one even though the queue is
        // being worked through.
        PostToUiThread([&] { order += '4'; });
    });
    PostToUiThread([&] { order += '3'; });
    // An empty function is accepted and leaves no trace in the order.
    PostToUiThread(nullptr);
    UiThread::RunOneDrain();
    EXPECT_EQ(order, "123");
    UiThread::RunOneDrain();
    EXPECT_EQ(order, "1234");
    UiThread::RunOneDrain();
    EXPECT_EQ(order, "1234");
}

// A source with nothing to wait on; each dispatch counts.
struct CountingSource : UiThreadEventSource {
    int Fd() override { return -1; }
    void Dispatch() override { ++dispatches; }
    int dispatches = 0;
};

// A test host asks this while the plug-in pastes, to know the plug-in waits for an answer
// rather than for input: work that runs inside a bounded wait or a modal loop for an
// answer sees it, inside a plain modal loop (a menu open, a state that lasts) or after the
// wait it does not. Each look notes (bounded wait, wait for an answer).
TEST_F(UiThreadTest, OnlyAWaitForAnotherProgramCountsAsWaitingWhileItRuns)
{
    CountingSource source;
    std::vector<std::pair<bool, bool>> seen;
    const auto note = [&seen] { seen.emplace_back(UiThread::InBoundedWait(), UiThread::InWaitForAnswer()); };
    // Posts a look; the answer tells the wait when the look has run.
    const auto look = [&] {
        // Shared by the posted work and the returned test, since both are used after this lambda
        // has returned.
        auto ran = std::make_shared<bool>(false);
        PostToUiThread([note, ran] {
            note();
            *ran = true;
        });
        return [ran] { return *ran; };
    };
    EXPECT_FALSE(UiThread::InWaitForAnswer());
    {
        UiLockGuard ui;
        // Entered with the UI lock held, unlike the two loops below. No other thread drains the
        // queue here, so the look can only run inside the wait.
        UiThread::RunBoundedWait(look(), source);
    }
    UiThread::RunModalLoopForAnswer(look(), source);
    UiThread::RunModalLoop(look(), source);
    PostToUiThread(note);
    UiThread::RunOneDrain();
    using Seen = std::pair<bool, bool>;
    // In order: the bounded wait, which also counts as waiting for an answer; the modal loop for
    // an answer; the plain modal loop; and the drain after them all.
    EXPECT_EQ(seen, (std::vector<Seen>{{true, true}, {false, true}, {false, false}, {false, false}}));
    EXPECT_FALSE(UiThread::InBoundedWait());
    EXPECT_FALSE(UiThread::InWaitForAnswer());
}

// Notes its name, and whether the UI lock was held, each time it runs.
struct NotedSignal : UiThreadSignal {
    NotedSignal(std::string& order, char name) : order(order), name(name) {}
    void OnUiThreadSignal() override
    {
        // A run without the lock leaves an exclamation mark in place of the name, so the
        // comparison of the order also checks the lock.
        order += UiLock().HeldByCurrentThread() ? name : '!';
        if (postAgain) {
            // Cleared before posting, so the signal comes back once and not at every drain.
            postAgain = false;
            PostToUiThread(*this);
        }
    }
    std::string& order;
    char name;
    bool postAgain = false;
};

TEST_F(UiThreadTest, SignalsRunAtTheNextDrainOldestFirstAndOncePerPosting)
{
    std::string order;
    NotedSignal a(order, 'a'), b(order, 'b'), c(order, 'c');
    b.postAgain = true; // from inside its run: waits for the next drain
    PostToUiThread(a);
    PostToUiThread(b);
    PostToUiThread(c);
    UiThread::RunOneDrain();
    EXPECT_EQ(order, "abc");
    UiThread::RunOneDrain();
    // Only b was posted again. The third drain adds nothing, as one posting gives one run.
    EXPECT_EQ(order, "abcb");
    UiThread::RunOneDrain();
    EXPECT_EQ(order, "abcb");
}

// Fails the test if a timer that should have been refused runs after all.
void NeverCalled(UINT, UINT, DWORD_PTR, DWORD_PTR, DWORD_PTR) { ADD_FAILURE(); }

TEST(MultimediaTimer, RejectsWhatItCannotRun)
{
    // A zero delay, a null callback and the flag value 0x10 are each refused with 0. Since 0
    // stands for failure, killing it is an error, like killing an id that names no timer.
    EXPECT_EQ(timeSetEvent(0, 0, &NeverCalled, 0, TIME_PERIODIC), 0u);
    EXPECT_EQ(timeSetEvent(10, 0, nullptr, 0, TIME_PERIODIC), 0u);
    EXPECT_EQ(timeSetEvent(10, 0, &NeverCalled, 0, 0x10), 0u);
    EXPECT_EQ(timeKillEvent(0), MMSYSERR_INVALPARAM);
    EXPECT_EQ(timeKillEvent(12345), MMSYSERR_INVALPARAM);
}

} // namespace
