#pragma once
// A counter that triggers and value requests change on whichever thread runs a chain
// (the UI thread, the audio thread, the scheduler's timer thread). It reads and changes
// like the plain integer it replaces; each step is a relaxed atomic operation, so two
// threads that run chains through the same link or engine at once lose no step and race
// on no memory. It orders nothing else.
#include <atomic>

template <class T>
class RelaxedCounter {
public:
    constexpr RelaxedCounter(T value = T()) noexcept : m_value(value) {}
    RelaxedCounter(const RelaxedCounter&) = delete;
    RelaxedCounter& operator=(const RelaxedCounter&) = delete;

    operator T() const noexcept { return m_value.load(std::memory_order_relaxed); }
    RelaxedCounter& operator=(T value) noexcept
    {
        m_value.store(value, std::memory_order_relaxed);
        return *this;
    }
    T operator++() noexcept { return T(m_value.fetch_add(1, std::memory_order_relaxed) + 1); }
    T operator--() noexcept { return T(m_value.fetch_sub(1, std::memory_order_relaxed) - 1); }
    T operator++(int) noexcept { return m_value.fetch_add(1, std::memory_order_relaxed); }
    T operator--(int) noexcept { return m_value.fetch_sub(1, std::memory_order_relaxed); }

private:
    std::atomic<T> m_value;
};
