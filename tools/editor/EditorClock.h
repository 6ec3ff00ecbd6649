#pragma once
// The editor program's time: a clock of its own behind the Windows time functions, which
// moves only when the script says so. Moving it fires, every 10 ms in due order, the
// window timers that fall due and the scheduler's timer path, as the real timers would.
#include "platform/win/Clock.h"

#include <atomic>
#include <cstdint>
#include <functional>

class EditorClock : public IClock {
public:
    static constexpr uint32_t kTickMs = 10;
    static constexpr uint64_t kStartUs = 1'000'000'000u;

    uint64_t NowMicroseconds() override { return m_now.load(); }
    // Sleeps in real time without moving the clock: a thread that waits for another's
    // work gets it; none waits for the script's time.
    void SleepMilliseconds(uint32_t ms) override;

    // What runs every tick after the window timers that fell due (the scheduler's path).
    void SetTick(std::function<void()> tick) { m_tick = std::move(tick); }

    // Moves the clock by ms in ticks of kTickMs (the last one shorter), firing what falls
    // due at each; stops early when stop() answers true after a tick. Answers the
    // milliseconds moved. The caller holds the UI lock.
    uint64_t Advance(uint64_t ms, const std::function<bool()>& stop = {});

private:
    std::atomic<uint64_t> m_now{kStartUs};
    std::function<void()> m_tick;
    uint64_t m_nextTickUs = kStartUs + kTickMs * 1000u;
};
