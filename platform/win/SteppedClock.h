#pragma once
// A clock that stands still until it is told to move, for a program that plays timed
// input without racing the wall clock (a test host driving the plug-in library). Each
// move goes in steps of 10 ms: at each step the UI thread's timers that fall due fire on
// the UI thread, then the multimedia timers on the calling thread (their own thread
// stays held), then the UI thread runs what they posted.
#include "platform/win/Clock.h"

#include <atomic>
#include <cstdint>
#include <functional>

class SteppedClock final : public IClock {
public:
    static constexpr uint32_t kStepMs = 10;

    explicit SteppedClock(uint64_t startUs) : m_now(startUs) {}

    uint64_t NowMicroseconds() override { return m_now.load(std::memory_order_acquire); }
    // Sleeps in real time without moving the clock: a thread that waits for another's
    // work still gets it.
    void SleepMilliseconds(uint32_t ms) override;

    // Installs the clock, holds the multimedia timer thread and fires what is due at the
    // clock's time, as one step of no length would. The caller holds no lock of ours.
    // False when the UI thread did not answer.
    bool Hold();
    // Moves the clock by ms in steps of kStepMs (the last one shorter), stopping early
    // when stop() answers true after a step or the UI thread does not answer one; answers
    // the milliseconds moved, the step that found no answer counted. The caller
    // holds no lock of ours; on a thread holding the UI lock (or with no UI thread
    // running) the UI side runs on the calling thread.
    uint64_t Advance(uint64_t ms, const std::function<bool()>& stop = {});
    // Runs work on the UI thread under the UI lock and waits for it; false when the UI
    // thread never came to it within a bound only a hang reaches.
    static bool OnUiThread(const std::function<void()>& work);

private:
    bool Step();

    std::atomic<uint64_t> m_now;
};
