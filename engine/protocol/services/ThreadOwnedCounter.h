#pragma once
// A counter that triggers and value requests change on whichever thread runs a chain
// (the UI thread, the audio thread, the scheduler's timer thread), cheap on the thread
// that uses it most. The first thread that changes it becomes its owner for good and
// keeps its own part with plain loads and stores; every other thread changes a shared
// part with atomic read-modify-writes. Its value is the sum of both parts, so it reads
// exactly like one counter changed by every thread, no step is lost, and no memory is
// raced on. It orders nothing else.
#include <atomic>

template <class T>
class ThreadOwnedCounter {
public:
    constexpr ThreadOwnedCounter() noexcept = default;
    ThreadOwnedCounter(const ThreadOwnedCounter&) = delete;
    ThreadOwnedCounter& operator=(const ThreadOwnedCounter&) = delete;

    operator T() const noexcept
    {
        return T(m_own.load(std::memory_order_relaxed) + m_shared.load(std::memory_order_relaxed));
    }
    // Both return the value after the step as this thread sees it.
    T operator++() noexcept { return Step(T(1)); }
    T operator--() noexcept { return Step(T(-1)); }
    // A step whose result nobody reads: the owner does not load the shared part.
    void Increment() noexcept
    {
        if (OwnedHere())
            m_own.store(T(m_own.load(std::memory_order_relaxed) + 1), std::memory_order_relaxed);
        else
            m_shared.fetch_add(T(1), std::memory_order_relaxed);
    }

private:
    // The thread's own control block, unique among running threads: one register read,
    // where the address of a thread_local would cost a library call in a plug-in.
    static const void* ThisThread() noexcept { return __builtin_thread_pointer(); }
    // The owner never changes once set, so a thread takes the same path for every step.
    // The owner's own steps are the common case, so they are tested first.
    bool OwnedHere() noexcept
    {
        const void* me = ThisThread();
        const void* owner = m_owner.load(std::memory_order_relaxed);
        if (owner == me) [[likely]]
            return true;
        return owner == nullptr &&
               m_owner.compare_exchange_strong(owner, me, std::memory_order_relaxed);
    }
    T Step(T delta) noexcept
    {
        if (OwnedHere()) {
            const T own = T(m_own.load(std::memory_order_relaxed) + delta);
            m_own.store(own, std::memory_order_relaxed);
            return T(own + m_shared.load(std::memory_order_relaxed));
        }
        const T shared = T(m_shared.fetch_add(delta, std::memory_order_relaxed) + delta);
        return T(shared + m_own.load(std::memory_order_relaxed));
    }

    std::atomic<const void*> m_owner{nullptr};
    std::atomic<T> m_own{0};
    std::atomic<T> m_shared{0};
};
