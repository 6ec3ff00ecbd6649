#pragma once
// A component's stand-in for work that may outlive it. Every component owns one proxy;
// each timed event takes a reference on the proxy of the component it is for. When the
// component is destroyed the proxy forgets it, so an event still held somewhere finds no
// target and is dropped, and the last reference frees the proxy.
#include <atomic>
#include <cstdint>

class CInst;

class CInstProxy {
public:
    // One reference, the component's own.
    explicit CInstProxy(CInst* target) : m_target(target) {}
    CInstProxy(const CInstProxy&) = delete;
    CInstProxy& operator=(const CInstProxy&) = delete;

    // Any thread.
    CInstProxy* AddRef();
    // Any thread; the last reference frees the proxy.
    void Release();

    // The component, or null once it is destroyed. Any thread.
    CInst* Get() const { return m_target.load(std::memory_order_acquire); }
    // The component is going. The scheduler calls this under its queue lock, so that no
    // path takes the component as an event's target afterwards.
    void Clear() { m_target.store(nullptr, std::memory_order_release); }

private:
    ~CInstProxy() = default;

    std::atomic<CInst*> m_target;
    std::atomic<int32_t> m_references{1};
};

// A counted reference on a component's proxy; empty for no component.
class CInstRef {
public:
    CInstRef() = default;
    explicit CInstRef(CInst* component);
    CInstRef(const CInstRef& other);
    CInstRef& operator=(const CInstRef& other);
    ~CInstRef();

    // The component while it lives; null when empty or once it is destroyed.
    CInst* Get() const { return m_proxy ? m_proxy->Get() : nullptr; }
    // Whether the reference was made for a component (alive or not).
    bool IsSet() const { return m_proxy != nullptr; }
    // Was made for this component (alive or not); the component is not touched.
    bool Refers(const CInst* component) const;

private:
    CInstProxy* m_proxy = nullptr;
};
