// The stepped clock: held, time moves only by Advance, in 10 ms steps, each firing the UI
// thread's timers that fell due and then the multimedia timers, on the calling thread;
// the multimedia timer thread never runs while held. The UI thread does not run here, so
// its side runs on the test's thread too.
#include "platform/win/MultimediaTimer.h"
#include "platform/win/SteppedClock.h"
#include "platform/win/UiThread.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

constexpr uint64_t kStartUs = 5'000'000'000u;

class SteppedClockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(UiThread::IsRunning());
        clock.Hold();
    }
    void TearDown() override
    {
        KillTimer(this, 1);
        for (const UINT id : multimedia)
            timeKillEvent(id);
        MultimediaTimerThread::Hold(false);
        SetClock(nullptr);
    }

public: // for the timers' callbacks
    // What fired, and when in milliseconds of the clock since its start.
    void Note(const std::string& what)
    {
        log += what + std::to_string((clock.NowMicroseconds() - kStartUs) / 1000u) + " ";
        if (std::this_thread::get_id() != testThread)
            log += "(another thread) ";
    }
    UINT Multimedia(UINT delayMs, UINT flags, LPTIMECALLBACK callback)
    {
        const UINT id = timeSetEvent(delayMs, 0, callback, DWORD_PTR(this), flags);
        multimedia.push_back(id);
        return id;
    }
    static SteppedClockTest& Of(DWORD_PTR user) { return *reinterpret_cast<SteppedClockTest*>(user); }

protected:

    SteppedClock clock{kStartUs};
    std::string log;
    std::vector<UINT> multimedia;
    const std::thread::id testThread = std::this_thread::get_id();
};

TEST_F(SteppedClockTest, EachStepFiresTheUiTimersThenTheMultimediaTimersThatFellDue)
{
    SetTimer(this, 1, 30, [this](UINT_PTR) { Note("ui@"); });
    Multimedia(20, TIME_PERIODIC, [](UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) { Of(user).Note("mm@"); });
    Multimedia(15, TIME_ONESHOT, [](UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) { Of(user).Note("once@"); });
    struct Step {
        uint64_t ms;
        std::string fired;
    };
    // Steps of 10 ms, the last one of a move shorter: 10, 20, 25; then 35, 45, 55, 65.
    const std::vector<Step> steps = {
        {0, ""},
        {25, "once@20 mm@20 "},
        {40, "ui@35 mm@45 ui@65 mm@65 "},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.ms);
        log.clear();
        EXPECT_EQ(clock.Advance(s.ms), s.ms);
        EXPECT_EQ(log, s.fired);
    }
}

TEST_F(SteppedClockTest, HeldTheTimerThreadStaysStoppedWhateverAsksItToStart)
{
    // A timer set and a start asked for while held: every callback runs in the steps, on
    // the stepping thread, once a step.
    Multimedia(10, TIME_PERIODIC, [](UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) { Of(user).Note("mm@"); });
    MultimediaTimerThread::Start();
    MultimediaTimerThread::RunDue();
    EXPECT_EQ(log, "");
    EXPECT_EQ(clock.Advance(30), 30u);
    EXPECT_EQ(log, "mm@10 mm@20 mm@30 ");
}

TEST_F(SteppedClockTest, ACallbackMayKillOrSetTimersWithinAStep)
{
    // Killing itself from inside its callback on the stepping thread returns at once; a
    // timer it sets falls due at a later step, not within this one.
    Multimedia(10, TIME_PERIODIC, [](UINT id, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
        SteppedClockTest& test = Of(user);
        test.Note("killed@");
        EXPECT_EQ(timeKillEvent(id), TIMERR_NOERROR);
        test.Multimedia(10, TIME_ONESHOT,
                        [](UINT, UINT, DWORD_PTR u, DWORD_PTR, DWORD_PTR) { Of(u).Note("set@"); });
    });
    EXPECT_EQ(clock.Advance(40), 40u);
    EXPECT_EQ(log, "killed@10 set@20 ");
}

TEST_F(SteppedClockTest, AMoveEndsAtTheStepAfterWhichItsTestAnswersTrue)
{
    SetTimer(this, 1, 10, [this](UINT_PTR) { Note("ui@"); });
    int steps = 0;
    EXPECT_EQ(clock.Advance(100, [&] { return ++steps == 3; }), 30u);
    EXPECT_EQ(log, "ui@10 ui@20 ui@30 ");
}

} // namespace
