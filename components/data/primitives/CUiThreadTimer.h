#pragma once
// The timer entry of a component that ticks on the UI thread (the custom timer, the float
// slide). The timer service's list belongs to the UI thread, but the triggers that start
// and stop such a timer may arrive on the audio or scheduler thread: those are posted to
// the UI thread, run there in the order they were asked for, and dropped once the owner is
// gone, so no tick ever reaches a removed or destroyed component.
//
// Posting allocates nothing and takes no lock: the commands wait in a queue of fixed room.
// When it is full, the commands that find no room are lost but the newest of them: the
// UI side stops the timer after the queued ones and then runs that newest one. Since
// each command either begins by stopping the timer or reads the component's current
// state, the timer still ends up as the last trigger asked.
#include "base/BoundedQueue.h"
#include "engine/events/TimerService.h"
#include "platform/win/UiThread.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

// What a trigger asks of the UI side: one of the owner's operations and its value.
struct UiTimerCommand {
    uint8_t op = 0;
    int32_t value = 0;
};

// The owner of a CUiThreadTimer: it gets the ticks and carries out the commands.
class IUiTimerOwner : public IWindowsTimer {
public:
    // On the UI side, in posting order. Operation kStopCommand stops the timer.
    virtual void RunUiCommand(UiTimerCommand command) = 0;
};

class CUiThreadTimer {
public:
    static constexpr uint8_t kStopCommand = 0;
    // Commands posted and not yet run that keep their place.
    static constexpr size_t kRoom = 64;

    explicit CUiThreadTimer(IUiTimerOwner* owner);
    CUiThreadTimer(const CUiThreadTimer&) = delete;
    CUiThreadTimer& operator=(const CUiThreadTimer&) = delete;
    ~CUiThreadTimer();

    // UI side only (the UI thread, or a thread holding the UI lock).
    bool IsRunning() const { return m_entry != nullptr; }
    // Makes an entry ticking every ms milliseconds unless one exists.
    void Start(int32_t ms);
    void Stop();

    // Runs the command now when called on the UI side with nothing posted before it;
    // otherwise queues it behind the earlier ones for the UI thread. Any thread.
    void Post(UiTimerCommand command);
    // Removal and destruction: stops, and drops what is still posted. A later Post
    // (after re-insertion) works again.
    void StopAndDropPosted();

private:
    // What posted commands share with their owner, made once with the timer and never
    // replaced. alive is cleared under the mutex when the owner goes, and the UI side
    // holds the mutex while it runs or drops commands, so the owner never goes during
    // one. While signalled, the UI thread holds the item (self keeps it alive until it
    // runs).
    struct Shared final : UiThreadSignal {
        explicit Shared(IUiTimerOwner* owner) : owner(owner) {}
        void Enqueue(UiTimerCommand command);
        // UI side: forgets what is queued.
        void DropPosted();
        void OnUiThreadSignal() override;

        IUiTimerOwner* const owner;
        std::mutex mutex;
        bool alive = true;
        BoundedQueue<UiTimerCommand> commands{kRoom};
        // The newest command that found no room, packed; 0 for none. While one waits
        // here, later commands replace it instead of queueing ahead of it.
        std::atomic<uint64_t> newest{0};
        std::atomic<bool> signalled{false};
        std::shared_ptr<Shared> self;
    };

    IUiTimerOwner* m_owner;
    std::unique_ptr<TimerEntry> m_entry;
    const std::shared_ptr<Shared> m_shared;
};
