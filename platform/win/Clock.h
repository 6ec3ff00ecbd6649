#pragma once
// The one clock behind the Windows time functions. Tests replace it to drive timers
// and time-outs without waiting.
#include <cstdint>

class IClock {
public:
    virtual ~IClock() = default;
    // Monotonic time in microseconds from an arbitrary origin.
    virtual uint64_t NowMicroseconds() = 0;
    // Blocks the calling thread; a fake clock may advance itself instead.
    virtual void SleepMilliseconds(uint32_t ms) = 0;
};

// The clock in use: the system's monotonic clock unless a test installed another.
IClock& GetClock();
// Installs a clock (not owned); nullptr restores the system clock.
void SetClock(IClock* clock);

// Milliseconds since the clock's origin, wrapping at 2^32 as the multimedia timer does.
uint32_t timeGetTime();
uint32_t GetTickCount();
uint64_t GetTickCount64();
void Sleep(uint32_t ms);
// A high-resolution counter in ticks of QueryPerformanceFrequency (microseconds here).
bool QueryPerformanceCounter(int64_t* count);
bool QueryPerformanceFrequency(int64_t* frequency);
