#pragma once
// A fixed-capacity queue that any number of threads may fill and any number drain,
// without locks and without allocating after construction (each slot carries a sequence
// number; a producer claims a slot by advancing the tail). A full queue refuses the new
// item and counts it.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

template <class T>
class BoundedQueue {
public:
    // capacity is rounded up to a power of two, at least 2.
    explicit BoundedQueue(size_t capacity)
    {
        size_t size = 2;
        while (size < capacity)
            size <<= 1;
        m_mask = size - 1;
        m_slots = std::make_unique<Slot[]>(size);
        for (size_t i = 0; i < size; ++i)
            m_slots[i].sequence.store(i, std::memory_order_relaxed);
    }
    BoundedQueue(const BoundedQueue&) = delete;
    BoundedQueue& operator=(const BoundedQueue&) = delete;

    // False, with the drop counted, when the queue is full.
    bool Push(const T& item)
    {
        size_t position = m_tail.load(std::memory_order_relaxed);
        for (;;) {
            Slot& slot = m_slots[position & m_mask];
            const size_t sequence = slot.sequence.load(std::memory_order_acquire);
            const intptr_t difference = intptr_t(sequence) - intptr_t(position);
            if (difference == 0) {
                if (m_tail.compare_exchange_weak(position, position + 1,
                                                 std::memory_order_relaxed)) {
                    slot.item = item;
                    slot.sequence.store(position + 1, std::memory_order_release);
                    return true;
                }
            } else if (difference < 0) {
                m_dropped.fetch_add(1, std::memory_order_relaxed);
                return false;
            } else {
                position = m_tail.load(std::memory_order_relaxed);
            }
        }
    }

    // False when the queue is empty.
    bool Pop(T& item)
    {
        size_t position = m_head.load(std::memory_order_relaxed);
        for (;;) {
            Slot& slot = m_slots[position & m_mask];
            const size_t sequence = slot.sequence.load(std::memory_order_acquire);
            const intptr_t difference = intptr_t(sequence) - intptr_t(position + 1);
            if (difference == 0) {
                if (m_head.compare_exchange_weak(position, position + 1,
                                                 std::memory_order_relaxed)) {
                    item = slot.item;
                    slot.sequence.store(position + m_mask + 1, std::memory_order_release);
                    return true;
                }
            } else if (difference < 0) {
                return false;
            } else {
                position = m_head.load(std::memory_order_relaxed);
            }
        }
    }

    size_t Capacity() const { return m_mask + 1; }
    // Items refused because the queue was full, since construction.
    uint64_t Dropped() const { return m_dropped.load(std::memory_order_relaxed); }

private:
    struct Slot {
        std::atomic<size_t> sequence{0};
        T item{};
    };

    std::unique_ptr<Slot[]> m_slots;
    size_t m_mask = 0;
    alignas(64) std::atomic<size_t> m_tail{0};
    alignas(64) std::atomic<size_t> m_head{0};
    std::atomic<uint64_t> m_dropped{0};
};
