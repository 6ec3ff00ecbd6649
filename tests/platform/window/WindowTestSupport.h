#pragma once
// A window that records every message it gets, and a fixture that gives each test a fresh
// headless window layer, a hand-driven clock and the UI lock.
#include "platform/win/Clock.h"
#include "platform/win/UiLock.h"
#include "platform/window/CWnd.h"
#include "platform/window/HeadlessBackend.h"
#include "platform/window/WindowLayer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <vector>

struct Recorded {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const Recorded&) const = default;
};

class RecordingWnd : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        log.push_back({message, wParam, lParam});
        if (auto it = handlers.find(message); it != handlers.end())
            return it->second(wParam, lParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }

    // The recorded messages among those asked for, in order.
    std::vector<Recorded> Only(std::initializer_list<UINT> messages) const
    {
        std::vector<Recorded> out;
        for (const Recorded& r : log)
            for (UINT m : messages)
                if (r.message == m)
                    out.push_back(r);
        return out;
    }
    std::vector<UINT> Messages(std::initializer_list<UINT> messages) const
    {
        std::vector<UINT> out;
        for (const Recorded& r : Only(messages))
            out.push_back(r.message);
        return out;
    }

    std::vector<Recorded> log;
    std::map<UINT, std::function<LRESULT(WPARAM, LPARAM)>> handlers;
};

// Timer threads sleep on it while the test thread reads it, so its time is an atomic.
// The timer threads are the process's own and may still be inside a call on the installed
// clock when a test has put the system clock back, so a test's clock is never destroyed:
// each test takes the one instance, set back to the same start.
struct FakeWindowClock : IClock {
    static constexpr uint64_t kStart = 1'000'000'000u;
    static FakeWindowClock& ForTest()
    {
        static FakeWindowClock* clock = new FakeWindowClock;
        clock->now = kStart;
        return *clock;
    }
    std::atomic<uint64_t> now{kStart};
    uint64_t NowMicroseconds() override { return now; }
    void SleepMilliseconds(uint32_t ms) override { now += uint64_t(ms) * 1000u; }
};

class HeadlessWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetClock(&clock);
        backend = &WindowLayer::UseHeadless();
        host = backend->CreateForeign({100, 50, 500, 350});
    }
    void TearDown() override { SetClock(nullptr); }

    // A visible child of the foreign host window at (x, y) of it.
    void Open(RecordingWnd& wnd, RECT r, UINT classStyle = CS_DBLCLKS)
    {
        ASSERT_TRUE(wnd.CreateInForeign(host, WS_CHILD | WS_VISIBLE, r, classStyle));
        SyncAndDispatch();
        wnd.log.clear();
    }

    UiLockGuard ui;
    FakeWindowClock& clock = FakeWindowClock::ForTest();
    HeadlessBackend* backend = nullptr;
    NativeWindow host = 0;
};
