#pragma once
// A clock that moves only when a test says so, for the UI thread's timers.
#include "platform/win/Clock.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

class ManualClock : public IClock {
public:
    uint64_t NowMicroseconds() override { return now; }
    // Other threads of the engine sleep on the clock too: time moves only when the test
    // says so.
    void SleepMilliseconds(uint32_t) override { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }
    std::atomic<uint64_t> now{1'000'000'000};
};
