#pragma once
// Values that device threads hand to their components. A device thread wraps each value
// in a SyncEvent of its kind and posts it through its component (CSyncInst::PostSyncEvent);
// the UI thread's drain hands it to the component's OnSyncEvent and deletes it. The event
// holds a reference on its component's owner proxy, so it may outlive the component; the
// drain then drops it unseen.
#include "platform/mfc/CString.h"

#include <cstdint>

class SyncOwnerProxy;

// Five 16-byte values, copied whole (positions and orientations of tracking devices).
struct SyncSpatialRecord {
    float values[5][4];
};
static_assert(sizeof(SyncSpatialRecord) == 80);

class SyncEvent {
public:
    explicit SyncEvent(int32_t code) : m_code(code) {}
    SyncEvent(const SyncEvent&) = delete;
    SyncEvent& operator=(const SyncEvent&) = delete;
    // Releases the proxy reference of a posted event.
    virtual ~SyncEvent();

    // The payload when the event is of that kind; null otherwise.
    virtual const float* GetFloat() const { return nullptr; }
    virtual const int32_t* GetInt() const { return nullptr; }
    virtual const bool* GetBool() const { return nullptr; }
    virtual const CString* GetString() const { return nullptr; }
    virtual const SyncSpatialRecord* GetSpatial() const { return nullptr; }

    // Chosen by the component: which output or which condition the value is for.
    int32_t GetCode() const { return m_code; }
    SyncOwnerProxy* GetProxy() const { return m_proxy; }
    // Takes over one reference of the proxy; set once, when the event is posted.
    void SetProxy(SyncOwnerProxy* proxy) { m_proxy = proxy; }

private:
    SyncOwnerProxy* m_proxy = nullptr;
    int32_t m_code;
};

class SyncEventFloat final : public SyncEvent {
public:
    SyncEventFloat(float value, int32_t code) : SyncEvent(code), m_value(value) {}
    const float* GetFloat() const override { return &m_value; }

private:
    float m_value;
};

class SyncEventInt final : public SyncEvent {
public:
    SyncEventInt(int32_t value, int32_t code) : SyncEvent(code), m_value(value) {}
    const int32_t* GetInt() const override { return &m_value; }

private:
    int32_t m_value;
};

class SyncEventBool final : public SyncEvent {
public:
    SyncEventBool(bool value, int32_t code) : SyncEvent(code), m_value(value) {}
    const bool* GetBool() const override { return &m_value; }

private:
    bool m_value;
};

class SyncEventString final : public SyncEvent {
public:
    // Keeps its own copy: the poster may change its text afterwards.
    SyncEventString(const CString& text, int32_t code) : SyncEvent(code), m_text(text) {}
    const CString* GetString() const override { return &m_text; }

private:
    CString m_text;
};

class SyncEventSpatial final : public SyncEvent {
public:
    // A null record gives zeros.
    SyncEventSpatial(const SyncSpatialRecord* record, int32_t code);
    const SyncSpatialRecord* GetSpatial() const override { return &m_record; }

private:
    SyncSpatialRecord m_record{};
};
