#pragma once
// The timer entry of a component that ticks on the UI thread (the custom timer, the float
// slide). The timer service's list belongs to the UI thread, but the triggers that start
// and stop such a timer may arrive on the audio or scheduler thread: those are posted to
// the UI thread, run there in the order they were asked for, and dropped once the owner is
// gone, so no tick ever reaches a removed or destroyed component.
#include "engine/events/TimerService.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

class CUiThreadTimer {
public:
    explicit CUiThreadTimer(IWindowsTimer* ticker);
    CUiThreadTimer(const CUiThreadTimer&) = delete;
    CUiThreadTimer& operator=(const CUiThreadTimer&) = delete;
    ~CUiThreadTimer();

    // UI side only (the UI thread, or a thread holding the UI lock).
    bool IsRunning() const { return m_entry != nullptr; }
    // Makes an entry ticking every ms milliseconds unless one exists.
    void Start(int32_t ms);
    void Stop();

    // Runs the action now when called on the UI side with nothing posted before it;
    // otherwise queues it behind the earlier ones for the UI thread.
    void RunOnUiSide(std::function<void()> action);
    // Removal and destruction: stops, and drops what is still posted. A later
    // RunOnUiSide (after re-insertion) works again.
    void StopAndDropPosted();

private:
    // What posted work shares with its owner; alive is cleared under the mutex, which a
    // posted action holds while it runs, so the owner never goes during one.
    struct Shared {
        std::mutex mutex;
        bool alive = true;
        std::atomic<int> pending{0};
    };

    IWindowsTimer* m_ticker;
    std::unique_ptr<TimerEntry> m_entry;
    std::shared_ptr<Shared> m_shared;
};
