#pragma once
// The base of components that receive values on device threads (serial ports, sockets,
// HID readers, vendor library callbacks). Device threads never touch the component graph:
// they post SyncEvents, which the UI thread's drain hands to OnSyncEvent, where the
// component updates its outputs and fires its triggers. A deriving class stops its device
// threads in its own destructor, before this base forgets the proxy.
#include "engine/protocol/CInst.h"

#include <atomic>
#include <cstdint>

class CSyncInst;
class SyncEvent;

// Shared by a component and every event posted for it, so that events may outlive the
// component: the owner is cleared when the component goes, and the last reference frees
// the proxy.
class SyncOwnerProxy {
public:
    // One reference, the owner's.
    explicit SyncOwnerProxy(CSyncInst* owner) : m_owner(owner) {}
    SyncOwnerProxy(const SyncOwnerProxy&) = delete;
    SyncOwnerProxy& operator=(const SyncOwnerProxy&) = delete;

    // Any thread.
    SyncOwnerProxy* AddRef();
    // Any thread; the last reference frees the proxy.
    void Release();

    // The owner, or null once it is destroyed. Read and cleared on the UI thread.
    CSyncInst* GetOwner() const { return m_owner.load(std::memory_order_acquire); }
    void ClearOwner() { m_owner.store(nullptr, std::memory_order_release); }

private:
    ~SyncOwnerProxy() = default;

    std::atomic<CSyncInst*> m_owner;
    std::atomic<int32_t> m_references{1};
};

class CSyncInst : public CInst {
public:
    CSyncInst(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    // Events still queued are dropped by the drain.
    ~CSyncInst() override;

    // Any thread: the event (made with new) now belongs to the queue; it reaches
    // OnSyncEvent on the UI thread unless this component is destroyed first. Null is
    // ignored.
    void PostSyncEvent(SyncEvent* event);

    // On the UI thread, for each event posted for this component; the event is deleted
    // afterwards.
    virtual void OnSyncEvent(SyncEvent*) {}

    SyncOwnerProxy* GetSyncProxy() const { return m_proxy; }

private:
    SyncOwnerProxy* m_proxy;
};
