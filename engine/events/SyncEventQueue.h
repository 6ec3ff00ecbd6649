#pragma once
// The process-wide queue of events that device threads post for their components, and
// its drain on the UI thread every 10 ms. The queue and its timer start on first use (the
// first component that receives device values), never during static initialisation, and
// live until the process ends; events still queued then are never delivered.
//
// A drain takes the events queued when it starts out of the queue under the queue lock
// and delivers them in posting order without holding it, so device threads post while
// handlers run: a busy device cannot keep the UI thread in one drain (what it posts
// meanwhile waits for the next drain), and a handler may stop a device thread that is
// trying to post. Events that handlers post on the draining thread join the running drain
// and are delivered in it, after the ones already taken.
#include "platform/win/WinTypes.h"

#include <deque>
#include <mutex>
#include <thread>

class SyncEvent;

class SyncEventQueue {
public:
    static constexpr UINT kDrainPeriodMs = 10;

    static SyncEventQueue& Get();

    // Any thread: the event, with its proxy set, now belongs to the queue.
    void Post(SyncEvent* event);
    // The drain (the timer's callback). A drain started on a thread that is draining
    // already, or while another thread drains, does nothing.
    void Drain();

    // Events posted and not yet taken by a drain.
    size_t PendingCount();

private:
    SyncEventQueue();
    ~SyncEventQueue() = default;
    SyncEventQueue(const SyncEventQueue&) = delete;
    SyncEventQueue& operator=(const SyncEventQueue&) = delete;

    // The next event of the running drain, or null when it is done (which ends it).
    SyncEvent* TakeNextOfDrain();
    static void Deliver(SyncEvent* event);

    std::mutex m_mutex; // guards the fields below; never held while a handler runs
    std::deque<SyncEvent*> m_events;
    std::deque<SyncEvent*> m_drainBatch;
    std::thread::id m_drainThread{};
    bool m_draining = false;
};
