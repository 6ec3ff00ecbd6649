#pragma once
// The value events a component posts from the audio thread, made once with the component
// and reused, so that posting one allocates nothing. The scheduler disposes of an event by
// deleting it as it does every other; for these the delete hands the event back to its
// room instead (a destroying delete), whatever thread or path disposes of it. An event the
// scheduler still holds keeps its room alive, so a room outlives its component while one
// is queued.
#include "engine/events/CTimedEventRubyValue.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>

class CConnectorBase;
class CTimedEventValueRoom;

class CTimedEventRoomValue final : public CTimedEventValue {
public:
    explicit CTimedEventRoomValue(CInst* owner) : CTimedEventValue(owner, 0.0) {}
    static void operator delete(CTimedEventRoomValue* event, std::destroying_delete_t);

    // Before each post: the value for what lies behind the output's connector at the time.
    void Prepare(double time, CConnectorBase* connector, int output, float value);

private:
    friend class CTimedEventValueRoom;
    std::shared_ptr<CTimedEventValueRoom> m_heldRoom; // set while the scheduler holds it
    std::atomic<bool> m_taken{false};
};

class CTimedEventValueRoom : public std::enable_shared_from_this<CTimedEventValueRoom> {
public:
    // More changes than this between two runs of the scheduler are more than a host makes.
    static constexpr int kEvents = 8;
    static std::shared_ptr<CTimedEventValueRoom> Make(CInst* owner);
    explicit CTimedEventValueRoom(CInst* owner);

    // A free event, or null when every one is queued: then the post is missed and
    // counted. Any thread.
    CTimedEventRoomValue* Take();
    int64_t CountMissedPosts() const { return m_missed.load(std::memory_order_relaxed); }

private:
    friend class CTimedEventRoomValue;
    static void GiveBack(CTimedEventRoomValue* event);

    std::array<std::optional<CTimedEventRoomValue>, kEvents> m_events;
    std::atomic<int64_t> m_missed{0};
};
