#pragma once
// The custom timer and the float slide on a bench: their catalogue rows, a test clock
// and single-shot ticks of the UI thread on the test thread, which holds the UI lock as a
// host's UI call does (the UI thread itself never runs here).
#include "components/data/primitives/CInstUiTimers.h"
#include "platform/win/UiLock.h"
#include "platform/win/UiThread.h"
#include "tests/components/data/primitives/PrimitiveBench.h"
#include "tests/support/ManualClock.h"

#include <mutex>

constexpr int kCustomTimer = 327;
constexpr int kFloatSlide = 328;

// The UI side of a timer test: the test thread holds the UI lock as a host's UI call does,
// and runs the UI thread's ticks on a test clock and its drains.
class UiSide {
public:
    UiSide() { SetClock(&m_clock); }
    ~UiSide()
    {
        // Nothing posted by a test outlives it.
        UiThread::RunOneDrain();
        SetClock(nullptr);
    }
    // Moves the clock on and runs the timers due then.
    void Advance(uint64_t ms)
    {
        m_clock.now += ms * 1000u;
        UiThread::RunOneTick();
    }
    void Drain() { UiThread::RunOneDrain(); }

private:
    std::lock_guard<UiLockMutex> m_uiSide{UiLock()};
    ManualClock m_clock;
};

class UiTimerBench : public DataBench, public UiSide {
public:
    UiTimerBench()
    {
        Bench().Catalogue().Define(kCustomTimer, {ctInt, ctTrigger, ctTrigger}, {ctTrigger});
        Bench().Catalogue().Define(kFloatSlide, {ctFloat, ctInt, ctFloat, ctFloat}, {ctFloat});
    }
};
