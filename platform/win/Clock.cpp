/*
 * Provides the Windows time and sleep functions on top of one replaceable clock. Time readings and
 * sleeps fetch the clock through GetClock() on each call, so SetClock() redirects them together.
 */
#include "platform/win/Clock.h"

#include <atomic>
#include <cerrno>
#include <ctime>

namespace {

class SystemClock final : public IClock {
public:
    uint64_t NowMicroseconds() override
    {
        timespec ts{};
        clock_gettime(CLOCK_MONOTONIC, &ts);
        return uint64_t(ts.tv_sec) * 1000000u + uint64_t(ts.tv_nsec) / 1000u;
    }
    void SleepMilliseconds(uint32_t ms) override
    {
        timespec ts{};
        clock_gettime(CLOCK_MONOTONIC, &ts);
        ts.tv_sec += ms / 1000;
        ts.tv_nsec += long(ms % 1000) * 1000000L;
        // Keeps tv_nsec below one second, as clock_nanosleep requires: 0.7 s plus 1500 ms becomes
        // 2 s and 200000000 ns.
        if (ts.tv_nsec >= 1000000000L) {
            ts.tv_sec += 1;
            ts.tv_nsec -= 1000000000L;
        }
        // The deadline is absolute, so resuming after a signal does not lengthen the sleep.
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
        }
    }
};

// Never destroyed: threads that still run during exit() may read the clock.
SystemClock& SystemClockInstance()
{
    static SystemClock* clock = new SystemClock;
    return *clock;
}

std::atomic<IClock*> g_clock{nullptr};

} // namespace

IClock& GetClock()
{
    // Acquire pairs with the release in SetClock, so a thread that sees a new clock also sees it
    // constructed. The clock must outlive calls already using it.
    IClock* clock = g_clock.load(std::memory_order_acquire);
    return clock ? *clock : SystemClockInstance();
}

void SetClock(IClock* clock)
{
    g_clock.store(clock, std::memory_order_release);
}

uint32_t timeGetTime() { return uint32_t(GetClock().NowMicroseconds() / 1000u); }
uint32_t GetTickCount() { return timeGetTime(); }
uint64_t GetTickCount64() { return GetClock().NowMicroseconds() / 1000u; }
void Sleep(uint32_t ms) { GetClock().SleepMilliseconds(ms); }

bool QueryPerformanceCounter(int64_t* count)
{
    if (!count)
        return false;
    *count = int64_t(GetClock().NowMicroseconds());
    return true;
}

bool QueryPerformanceFrequency(int64_t* frequency)
{
    if (!frequency)
        return false;
    *frequency = 1000000;
    return true;
}
