/*
 * Carries events from posting threads to their owners on a timer. Post appends to m_events; Drain
 * swaps that list into m_drainBatch, then takes, delivers and deletes one event at a time until
 * the batch is empty.
 */
#include "engine/events/SyncEventQueue.h"

#include "engine/events/CSyncInst.h"
#include "engine/events/SyncEvent.h"
#include "platform/win/GuardedCall.h"
#include "platform/win/UiThread.h"

SyncEventQueue& SyncEventQueue::Get()
{
    // Never destroyed: device threads may post while the process unloads.
    static SyncEventQueue* const queue = new SyncEventQueue;
    return *queue;
}

SyncEventQueue::SyncEventQueue()
{
    SetTimer(this, 1, kDrainPeriodMs, [](UINT_PTR) { Get().Drain(); });
}

void SyncEventQueue::Post(SyncEvent* event)
{
    if (!event)
        return;
    std::lock_guard lock(m_mutex);
    // With A and B in the batch, a C posted by A's handler lands behind B and is delivered in the
    // same drain.
    if (m_draining && m_drainThread == std::this_thread::get_id())
        m_drainBatch.push_back(event);
    else
        m_events.push_back(event);
}

size_t SyncEventQueue::PendingCount()
{
    std::lock_guard lock(m_mutex);
    return m_events.size();
}

void SyncEventQueue::Drain()
{
    {
        std::lock_guard lock(m_mutex);
        if (m_draining || m_events.empty())
            return;
        m_draining = true;
        m_drainThread = std::this_thread::get_id();
        // A drain ends only with its batch empty, so this swap leaves m_events empty for new
        // posts.
        m_drainBatch.swap(m_events);
    }
    while (SyncEvent* event = TakeNextOfDrain()) {
        // Guarded, so that a handler that throws does not keep its event from being deleted or the
        // rest from being delivered.
        CallGuarded("A device value handler", [event] { Deliver(event); });
        delete event;
    }
}

SyncEvent* SyncEventQueue::TakeNextOfDrain()
{
    std::lock_guard lock(m_mutex);
    if (m_drainBatch.empty()) {
        m_draining = false;
        m_drainThread = std::thread::id();
        return nullptr;
    }
    SyncEvent* event = m_drainBatch.front();
    m_drainBatch.pop_front();
    return event;
}

void SyncEventQueue::Deliver(SyncEvent* event)
{
    SyncOwnerProxy* proxy = event->GetProxy();
    if (CSyncInst* owner = proxy ? proxy->GetOwner() : nullptr)
        owner->OnSyncEvent(event);
}
