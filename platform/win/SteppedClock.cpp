/*
 * Drives timers from a hand-moved clock. Hold installs the clock and Advance moves it; both then
 * run Step, which does not return until the UI thread has answered or the time limit has passed.
 */
#include "platform/win/SteppedClock.h"

#include "platform/win/MultimediaTimer.h"
#include "platform/win/UiLock.h"
#include "platform/win/UiThread.h"

#include <algorithm>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

namespace {

constexpr std::chrono::seconds kUiThreadAnswerLimit{60};

} // namespace

void SteppedClock::SleepMilliseconds(uint32_t ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

bool SteppedClock::OnUiThread(const std::function<void()>& work)
{
    // Waiting while holding the UI lock would block the UI thread from the very work waited for,
    // so the work runs here.
    if (!UiThread::IsRunning() || UiLock().HeldByCurrentThread()) {
        UiLockGuard ui;
        work();
        return true;
    }
    // Shared with the posted work, which may still run after this wait has timed out and returned.
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> answered = done->get_future();
    PostToUiThread([work, done] {
        work();
        done->set_value();
    });
    return answered.wait_for(kUiThreadAnswerLimit) == std::future_status::ready;
}

bool SteppedClock::Step()
{
    if (!OnUiThread([] { UiThread::RunOneTick(); }))
        return false;
    MultimediaTimerThread::RunDue();
    // Posted after whatever the multimedia callbacks posted from this thread (signals
    // included, which a drain runs first): once it has run, so has their work.
    return OnUiThread([] {});
}

bool SteppedClock::Hold()
{
    SetClock(this);
    MultimediaTimerThread::Hold(true);
    return Step();
}

uint64_t SteppedClock::Advance(uint64_t ms, const std::function<bool()>& stop)
{
    uint64_t moved = 0;
    while (moved < ms) {
        // Advance(25) moves 10, 10 and 5 ms; if stop() answers true after the second step, the
        // answer is 20.
        const uint64_t step = std::min<uint64_t>(kStepMs, ms - moved);
        m_now.fetch_add(step * 1000u, std::memory_order_acq_rel);
        moved += step;
        if (!Step())
            break;
        if (stop && stop())
            break;
    }
    return moved;
}
