/*
 * Lends out a fixed set of value events and gets them back when they are deleted. Take claims a
 * free slot and ties it to the pool, Prepare readies the event for one post, Execute runs its
 * frame job if it has one and delivers the value, and the delete operator frees the slot through
 * GiveBack.
 */
#include "ruby/events/CBridgeEventPool.h"

#include "ruby/host/CRubyHost.h"

CTimedEventBridgeValue::CTimedEventBridgeValue(CInst* owner, std::shared_ptr<CTimedEventFillFrame> fill)
    : CTimedEventValue(owner, 0.0), m_fill(std::move(fill))
{
}

void CTimedEventBridgeValue::Prepare(double time, CConnectorBase* connector)
{
    // A reused event still carries the state of its last post, so all of it is renewed here.
    RenewSequence();
    SetTime(time);
    SetConnector(connector);
    m_index = 0;
    m_pendingKey = 0;
}

void CTimedEventBridgeValue::Execute()
{
    if (m_fill) {
        // Cleared first, or a job that returns early would look filled by the previous run.
        m_fill->filled = false;
        if (!GetRubyHost().PostJob(m_fill) || !m_fill->filled) {
            if (m_heldPool)
                m_heldPool->CountMissed();
            return;
        }
        m_value = m_fill->frame;
    }
    CTimedEventValue::Execute();
}

// A destroying delete runs no destructor by itself, so the event stays constructed in its slot for
// the next Take.
void CTimedEventBridgeValue::operator delete(CTimedEventBridgeValue* event, std::destroying_delete_t)
{
    CBridgeEventPool::GiveBack(event);
}

CBridgeEventPool::CBridgeEventPool(CInst* owner, int32_t frameHandle, bool withFrames)
{
    // Built in place, since an event holds an atomic and cannot be copied or moved. Each frame
    // event gets a job of its own.
    for (std::optional<CTimedEventBridgeValue>& event : m_events)
        event.emplace(owner, withFrames ? std::make_shared<CTimedEventFillFrame>(frameHandle) : nullptr);
}

std::shared_ptr<CBridgeEventPool> CBridgeEventPool::Make(CInst* owner, int32_t frameHandle, bool withFrames)
{
    // Take calls shared_from_this, which needs a pool owned by a shared_ptr.
    return std::make_shared<CBridgeEventPool>(owner, frameHandle, withFrames);
}

CTimedEventBridgeValue* CBridgeEventPool::Take()
{
    for (std::optional<CTimedEventBridgeValue>& slot : m_events) {
        CTimedEventBridgeValue& event = *slot;
        // The exchange lets one thread win the slot; acquire pairs with the release in GiveBack,
        // so the winner sees the reset event.
        if (event.m_taken.exchange(true, std::memory_order_acquire))
            continue;
        // A frame job that a poster gave up on is still the interpreter's.
        if (event.m_fill && event.m_fill.use_count() != 1) {
            // Undoes the claim; a later Take can use the slot once the job's other reference is
            // gone.
            event.m_taken.store(false, std::memory_order_release);
            continue;
        }
        event.m_heldPool = shared_from_this();
        return &event;
    }
    CountMissed();
    return nullptr;
}

void CBridgeEventPool::GiveBack(CTimedEventBridgeValue* event)
{
    // The last holder of the pool may be this event: the pool (and the event with it) goes
    // when `pool` does, after the event is marked free.
    std::shared_ptr<CBridgeEventPool> pool = std::move(event->m_heldPool);
    // Must come before the store below, after which another thread may own the event.
    event->m_value = RubyNilValue();
    event->m_taken.store(false, std::memory_order_release);
}
