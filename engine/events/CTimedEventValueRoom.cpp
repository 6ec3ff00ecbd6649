/*
 * Lends out a fixed set of value events and takes them back without allocating. Take claims a slot
 * by flipping its flag, Prepare fills it for the post, and deleting the event leads through the
 * destroying delete to GiveBack, which frees no memory itself.
 */
#include "engine/events/CTimedEventValueRoom.h"

void CTimedEventRoomValue::Prepare(double time, CConnectorBase* connector, int output, float value)
{
    RenewSequence();
    SetTime(time);
    SetConnector(connector);
    m_index = output;
    m_pendingKey = 0;
    SetFloat(value);
}

void CTimedEventRoomValue::operator delete(CTimedEventRoomValue* event, std::destroying_delete_t)
{
    CTimedEventValueRoom::GiveBack(event);
}

CTimedEventValueRoom::CTimedEventValueRoom(CInst* owner)
{
    for (std::optional<CTimedEventRoomValue>& event : m_events)
        event.emplace(owner);
}

std::shared_ptr<CTimedEventValueRoom> CTimedEventValueRoom::Make(CInst* owner)
{
    return std::make_shared<CTimedEventValueRoom>(owner);
}

CTimedEventRoomValue* CTimedEventValueRoom::Take()
{
    for (std::optional<CTimedEventRoomValue>& slot : m_events) {
        CTimedEventRoomValue& event = *slot;
        // The exchange lets just one of several competing threads see false and win the slot.
        // Acquire pairs with the release in GiveBack, so the winner sees the fields already reset.
        if (event.m_taken.exchange(true, std::memory_order_acquire))
            continue;
        event.m_heldRoom = shared_from_this();
        return &event;
    }
    m_missed.fetch_add(1, std::memory_order_relaxed);
    return nullptr;
}

void CTimedEventValueRoom::GiveBack(CTimedEventRoomValue* event)
{
    // The last holder of the room may be this event: the room (and the event with it)
    // goes when `room` does, after the event is marked free.
    std::shared_ptr<CTimedEventValueRoom> room = std::move(event->m_heldRoom);
    // These resets come before the release store, because after it another thread may already be
    // taking the event.
    event->m_value = RubyNilValue();
    event->m_isFloat = false;
    event->m_taken.store(false, std::memory_order_release);
}
