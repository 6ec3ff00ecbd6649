#pragma once
// The value events a stream bridge posts from the audio thread, made once and reused, so
// that posting one allocates nothing. The scheduler disposes of an event by deleting it
// as it does every other; for these the delete hands the event back to its pool instead
// (a destroying delete), whatever thread or path disposes of it. An event the scheduler
// still holds keeps its pool alive, so a pool outlives its component while one is queued.
//
// An event made with a frame first has the interpreter copy its samples into the
// component's Frame (a bounded post), then carries the Frame to the connector; a frame
// that job could not fill is a missed frame, counted, and nothing is delivered.
#include "engine/events/CTimedEventRubyValue.h"
#include "ruby/events/BridgeRubyJobs.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>

class CBridgeEventPool;
class CConnectorBase;

class CTimedEventBridgeValue final : public CTimedEventValue {
public:
    CTimedEventBridgeValue(CInst* owner, std::shared_ptr<CTimedEventFillFrame> fill);
    CString GetName() override { return CString("BridgeValue"); }
    void Execute() override;
    static void operator delete(CTimedEventBridgeValue* event, std::destroying_delete_t);

    // The job whose samples the frame will hold; null for a plain value.
    CTimedEventFillFrame* Fill() const { return m_fill.get(); }
    // Before each post: a value for what lies behind the connector at the time.
    void Prepare(double time, CConnectorBase* connector);

private:
    friend class CBridgeEventPool;
    std::shared_ptr<CTimedEventFillFrame> m_fill;
    std::shared_ptr<CBridgeEventPool> m_heldPool; // set while the scheduler holds the event
    std::atomic<bool> m_taken{false};
};

class CBridgeEventPool : public std::enable_shared_from_this<CBridgeEventPool> {
public:
    static constexpr int kEvents = 4;
    // With a frame handle (CRubyHost::CreateGlobalValue) every event fills that Frame;
    // without one (kNoFrame) the events carry the values their posters set.
    static constexpr int32_t kNoFrame = -1;
    static std::shared_ptr<CBridgeEventPool> Make(CInst* owner, int32_t frameHandle, bool withFrames);

    // A free event (its job no longer held by the interpreter), or null: then the post is
    // missed and counted. Any thread.
    CTimedEventBridgeValue* Take();
    void CountMissed() { m_missed.fetch_add(1, std::memory_order_relaxed); }
    int64_t CountMissedPosts() const { return m_missed.load(std::memory_order_relaxed); }

    CBridgeEventPool(CInst* owner, int32_t frameHandle, bool withFrames);

private:
    friend class CTimedEventBridgeValue;
    static void GiveBack(CTimedEventBridgeValue* event);

    std::array<std::optional<CTimedEventBridgeValue>, kEvents> m_events;
    std::atomic<int64_t> m_missed{0};
};
