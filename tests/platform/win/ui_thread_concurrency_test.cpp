/*
 * Runs the real UI thread and multimedia timer thread and checks where callbacks run, which lock
 * they hold, and what kill, re-arm, stop and process exit do while other threads are active. The
 * fixture starts the UI thread and keeps a witness timer ticking, so a test can show that
 * something did not happen by letting the witness tick on. Results cross threads through atomics,
 * through the UI lock or through a join. The multimedia tests hand a probe's address to the timer
 * as its user value, so the probe has to outlive its timer.
 */
#include "platform/win/MultimediaTimer.h"
#include "platform/win/UiThread.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

// Waits for a condition with a bound far beyond what a loaded machine needs; never a
// measure of speed.
template <class Predicate>
bool Eventually(Predicate done)
{
    // The condition is tried before the deadline is looked at, so one that already holds returns
    // true without sleeping. The steady clock keeps the bound unaffected by changes to the system
    // time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Counts the ticks of a timer so that a test can let time pass without measuring it.
struct Witness {
    // Atomic because the UI thread increments it while the test's thread reads it.
    std::atomic<int> ticks{0};
    void Arm()
    {
        // The UI thread is live here and dispatches under this lock, so timers are set and killed
        // with it held.
        UiLockGuard ui;
        SetTimer(this, 1, 10, [this](UINT_PTR) { ++ticks; });
    }
    void Disarm()
    {
        UiLockGuard ui;
        KillTimer(this, 1);
    }
    // Lets a few more ticks pass; every timer that was due meanwhile has had its turn.
    void WaitSome()
    {
        // The target is relative to the count on entry: from 7 it waits for 10. Call this without
        // the UI lock, since the UI thread needs the lock to tick and the wait would otherwise run
        // out its 30 seconds.
        const int from = ticks.load();
        EXPECT_TRUE(Eventually([&] { return ticks.load() >= from + 3; }));
    }
};

class UiThreadConcurrencyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UiThread::Start();
        ASSERT_TRUE(UiThread::IsRunning());
        m_witness.Arm();
    }
    // The witness goes first, as its callback points into the fixture. Stop is called without the
    // UI lock, so it can wait for the thread to end.
    void TearDown() override
    {
        m_witness.Disarm();
        UiThread::Stop();
        EXPECT_FALSE(UiThread::IsRunning());
    }

    Witness m_witness;
};

TEST_F(UiThreadConcurrencyTest, TimerKilledInsideItsOwnCallbackNeverFiresAgain)
{
    int owner = 0;
    std::atomic<int> fired{0};
    {
        UiLockGuard ui;
        SetTimer(&owner, 1, 10, [&](UINT_PTR id) {
            ++fired;
            KillTimer(&owner, id);
        });
    }
    ASSERT_TRUE(Eventually([&] { return fired.load() == 1; }));
    // Three witness ticks at the same 10 ms period give a surviving timer time to fire again.
    m_witness.WaitSome();
    EXPECT_EQ(fired.load(), 1);
}

TEST_F(UiThreadConcurrencyTest, TimerSetFromAnotherThreadRunsOnTheUiThread)
{
    int owner = 0;
    std::atomic<bool> fired{false};
    // Plain variables, written by the callback before it stores to the atomic flag and read here
    // after that flag is seen true.
    bool onUiThread = false, locked = false;
    std::thread::id ranOn;
    std::thread setter([&] {
        UiLockGuard ui;
        SetTimer(&owner, 7, 10, [&](UINT_PTR id) {
            onUiThread = UiThread::IsUiThread();
            locked = UiLock().HeldByCurrentThread();
            ranOn = std::this_thread::get_id();
            KillTimer(&owner, id);
            // Stored last: once the test sees it, it may return and destroy the locals that the
            // callback refers to, so the kill and the other results have to come before it.
            fired = true;
        });
    });
    // Taken before the join, because a joined std::thread no longer reports the id it had.
    const std::thread::id setterId = setter.get_id();
    setter.join();
    ASSERT_TRUE(Eventually([&] { return fired.load(); }));
    EXPECT_TRUE(onUiThread);
    EXPECT_TRUE(locked);
    EXPECT_NE(ranOn, setterId);
    EXPECT_NE(ranOn, std::this_thread::get_id());
    EXPECT_FALSE(UiThread::IsUiThread());
}

TEST_F(UiThreadConcurrencyTest, PostsFromManyThreadsArriveInOrderPerThread)
{
    constexpr int kThreads = 4, kPosts = 1000;
    std::array<std::vector<int>, kThreads> arrived; // touched only under the UI lock
    std::atomic<int> total{0}, offUiThread{0};
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t)
        posters.emplace_back([&, t] {
            // The thread number and the value are captured by copy, as both change or go out of
            // scope before the work runs.
            for (int i = 0; i < kPosts; ++i)
                PostToUiThread([&, t, i] {
                    if (!UiThread::IsUiThread() || !UiLock().HeldByCurrentThread())
                        ++offUiThread;
                    arrived[t].push_back(i);
                    // Counted after the push, so a total of 4 * 1000 = 4000 means that all the
                    // values are stored.
                    ++total;
                });
        });
    for (auto& poster : posters)
        poster.join();
    ASSERT_TRUE(Eventually([&] { return total.load() == kThreads * kPosts; }));
    UiLockGuard ui;
    EXPECT_EQ(offUiThread.load(), 0);
    for (int t = 0; t < kThreads; ++t) {
        SCOPED_TRACE(t);
        // An assertion rather than an expectation, so that the indexing below stays in range.
        ASSERT_EQ(arrived[t].size(), size_t(kPosts));
        for (int i = 0; i < kPosts; ++i)
            ASSERT_EQ(arrived[t][i], i);
    }
}

TEST_F(UiThreadConcurrencyTest, TimerRearmedInsideItsCallbackKeepsOnlyTheNewCallback)
{
    int owner = 0;
    std::atomic<int> first{0}, second{0};
    {
        UiLockGuard ui;
        SetTimer(&owner, 1, 10, [&](UINT_PTR id) {
            ++first;
            SetTimer(&owner, id, 20, [&](UINT_PTR) { ++second; });
        });
    }
    // Three calls show that the replacement recurs at its own period and was not a single firing.
    ASSERT_TRUE(Eventually([&] { return second.load() >= 3; }));
    // With the lock held no callback can run between the kill and the look at the first counter.
    // The kill answers true because the re-armed timer is still set.
    UiLockGuard ui;
    EXPECT_TRUE(KillTimer(&owner, 1));
    EXPECT_EQ(first.load(), 1);
}

TEST_F(UiThreadConcurrencyTest, TimerKilledFromAnotherThreadStopsAtOnce)
{
    int owner = 0;
    std::atomic<int> fired{0};
    {
        UiLockGuard ui;
        SetTimer(&owner, 1, 10, [&](UINT_PTR) { ++fired; });
    }
    ASSERT_TRUE(Eventually([&] { return fired.load() >= 2; }));
    int atKill = 0;
    BOOL killed = FALSE;
    std::thread killer([&] {
        UiLockGuard ui;
        killed = KillTimer(&owner, 1);
        // Read in the same hold of the lock as the kill. Callbacks need that lock, so none can
        // slip in between, and a later increase could come only from a firing after the kill.
        atKill = fired.load();
    });
    killer.join();
    EXPECT_TRUE(killed);
    m_witness.WaitSome();
    EXPECT_EQ(fired.load(), atKill);
}

TEST_F(UiThreadConcurrencyTest, StopFromInsideOrUnderTheLockNeverDeadlocks)
{
    std::atomic<bool> ran{false};
    // Stop runs on the UI thread itself, which cannot join itself, so the test polls until the
    // thread is no longer running.
    PostToUiThread([] { UiThread::Stop(); });
    ASSERT_TRUE(Eventually([] { return !UiThread::IsRunning(); }));
    {
        UiLockGuard ui;
        UiThread::Start(); // joins the stopped thread and starts a new one
        UiThread::Stop();  // cannot wait under the lock; the thread ends after it is released
    }
    // Shows that a stop asked for under the lock leaves the thread able to start again and run new
    // work.
    UiThread::Start();
    PostToUiThread([&] { ran = UiThread::IsUiThread(); });
    EXPECT_TRUE(Eventually([&] { return ran.load(); }));
    EXPECT_TRUE(UiThread::IsRunning());
}

// exit() while the threads run must end the process without hanging or crashing, wherever
// it is called from.
TEST(UiThreadExit, ExitStopsTheThreadsFromAnyThread)
{
    // This style runs the test binary anew for the child process instead of continuing from a bare
    // fork, which would carry over only the forking thread.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* name;
        void (*run)();
    };
    // Static, so that the lambdas below can use its address without a capture and still convert to
    // plain function pointers.
    static int owner;
    const Case cases[] = {
        {"from a plain thread",
         [] {
             UiThread::Start();
             std::atomic<int> ticks{0};
             {
                 UiLockGuard ui;
                 SetTimer(&owner, 1, 10, [&](UINT_PTR) { ++ticks; });
             }
             const auto count = [](UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
                 ++*reinterpret_cast<std::atomic<int>*>(user);
             };
             std::atomic<int> multimediaTicks{0};
             timeSetEvent(10, 0, count, reinterpret_cast<DWORD_PTR>(&multimediaTicks), TIME_PERIODIC);
             // Lets both threads fire at least twice, so that exit meets them while they are at
             // work.
             Eventually([&] { return ticks.load() >= 2 && multimediaTicks.load() >= 2; });
             // std::exit does not destroy the locals of this function, so the counters still exist
             // for callbacks that run while the process ends.
             std::exit(0);
         }},
        {"from inside a timer callback",
         [] {
             UiThread::Start();
             {
                 UiLockGuard ui;
                 // Here exit runs on the UI thread, inside a dispatch that holds the UI lock, so
                 // ending the process must not depend on joining that thread or on another thread
                 // getting the lock.
                 SetTimer(&owner, 1, 10, [](UINT_PTR) { std::exit(0); });
             }
             // Keeps the calling thread from returning, which would fail the death test before the
             // callback has exited.
             for (;;)
                 std::this_thread::sleep_for(std::chrono::milliseconds(1));
         }},
        {"under the UI lock that the UI thread waits for",
         [] {
             UiThread::Start();
             std::atomic<bool> ticked{false};
             UiLockGuard ui;
             SetTimer(&owner, 1, 10, [&](UINT_PTR) { ticked = true; });
             // The guard is not released, since exit skips its destructor. The tick needs the
             // lock, so the flag is still false and the code is 0; a tick that got in regardless
             // would give 1.
             std::exit(ticked ? 1 : 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(c.run(), ::testing::ExitedWithCode(0), "");
    }
}

// A multimedia timer's callback state, reached through the user value.
struct Probe {
    std::atomic<int> calls{0};
    // Each starts at the good value and is only ever changed to the bad one, so a single wrong
    // call is remembered.
    std::atomic<bool> onTimerThread{true}, underUiLock{false};
    // Written by the setting thread, possibly after the first callback has begun, so the callback
    // kills by its own id argument instead.
    UINT id = 0;
    // Calls are counted from 1, so 0 means that the callback never kills its timer.
    std::atomic<int> killAtCall{0};
    // Starts as an error, so TIMERR_NOERROR can only come from the kill inside the callback.
    std::atomic<MMRESULT> killResult{MMSYSERR_INVALPARAM};
    // A test holds the callback up by clearing the release flag before it sets the timer.
    std::atomic<bool> entered{false}, release{true}, inCallback{false};

    static void Callback(UINT id, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR)
    {
        auto& p = *reinterpret_cast<Probe*>(user);
        p.inCallback = true;
        if (!MultimediaTimerThread::IsTimerThread())
            p.onTimerThread = false;
        if (UiLock().HeldByCurrentThread())
            p.underUiLock = true;
        const int call = ++p.calls;
        if (call == p.killAtCall.load())
            p.killResult = timeKillEvent(id);
        p.entered = true;
        while (!p.release.load())
            std::this_thread::yield();
        // Cleared last, so a kill that returned too early would still find it true.
        p.inCallback = false;
    }
    UINT Set(UINT flags = TIME_PERIODIC)
    {
        id = timeSetEvent(10, 0, &Callback, reinterpret_cast<DWORD_PTR>(this), flags);
        return id;
    }
    void WaitSome()
    {
        const int from = calls.load();
        EXPECT_TRUE(Eventually([&] { return calls.load() >= from + 3; }));
    }
};

TEST(MultimediaTimerConcurrency, RunsOnItsOwnThreadWithoutTheUiLock)
{
    Probe probe;
    ASSERT_NE(probe.Set(), 0u);
    {
        UiLockGuard ui; // held all along: the timer must not need it
        EXPECT_TRUE(Eventually([&] { return probe.calls.load() >= 3; }));
    }
    EXPECT_EQ(timeKillEvent(probe.id), TIMERR_NOERROR);
    // The id is unknown after the first kill, so a second one is an error.
    EXPECT_EQ(timeKillEvent(probe.id), MMSYSERR_INVALPARAM);
    EXPECT_TRUE(probe.onTimerThread.load());
    EXPECT_FALSE(probe.underUiLock.load());
    EXPECT_FALSE(MultimediaTimerThread::IsTimerThread());
}

TEST(MultimediaTimerConcurrency, KillWaitsForTheCallbackUnderWay)
{
    Probe probe;
    probe.release = false;
    ASSERT_NE(probe.Set(), 0u);
    ASSERT_TRUE(Eventually([&] { return probe.entered.load(); }));
    std::atomic<bool> killCalled{false}, killReturned{false};
    std::atomic<bool> stillInCallback{true};
    std::thread killer([&] {
        killCalled = true;
        EXPECT_EQ(timeKillEvent(probe.id), TIMERR_NOERROR);
        stillInCallback = probe.inCallback.load();
        killReturned = true;
    });
    ASSERT_TRUE(Eventually([&] { return killCalled.load(); }));
    // Holds whether or not the other thread has got inside the kill yet, because the callback
    // cannot end before the release below.
    EXPECT_FALSE(killReturned.load()); // the callback is still held up
    probe.release = true;
    killer.join();
    EXPECT_FALSE(stillInCallback.load());
    EXPECT_EQ(probe.calls.load(), 1);
}

TEST(MultimediaTimerConcurrency, KilledInsideItsOwnCallbackNeverRunsAgain)
{
    Probe probe, witness;
    probe.killAtCall = 2;
    ASSERT_NE(probe.Set(), 0u);
    ASSERT_NE(witness.Set(), 0u);
    // Call 1 passes and call 2 kills. The result arrives only if a kill from inside the callback
    // returns instead of waiting for that same callback.
    ASSERT_TRUE(Eventually([&] { return probe.killResult.load() == TIMERR_NOERROR; }));
    witness.WaitSome();
    EXPECT_EQ(probe.calls.load(), 2);
    EXPECT_EQ(timeKillEvent(witness.id), TIMERR_NOERROR);
}

TEST(MultimediaTimerConcurrency, OneShotRunsOnceAndStopKeepsPeriodicTimersForTheRestart)
{
    Probe once, periodic;
    ASSERT_NE(once.Set(TIME_ONESHOT), 0u);
    ASSERT_NE(periodic.Set(), 0u);
    periodic.WaitSome();
    MultimediaTimerThread::Stop();
    const int atStop = periodic.calls.load();
    // Stop returned with no callback under way, so the count taken above is settled.
    EXPECT_FALSE(periodic.inCallback.load());
    EXPECT_EQ(once.calls.load(), 1);
    // A one-shot timer's id is gone once it has fired.
    EXPECT_EQ(timeKillEvent(once.id), MMSYSERR_INVALPARAM);
    MultimediaTimerThread::Start();
    // The periodic timer was not set again, so two more calls show that it was kept across the
    // stop.
    EXPECT_TRUE(Eventually([&] { return periodic.calls.load() >= atStop + 2; }));
    EXPECT_EQ(timeKillEvent(periodic.id), TIMERR_NOERROR);
    EXPECT_EQ(once.calls.load(), 1);
}

} // namespace
