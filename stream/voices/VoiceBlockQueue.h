#pragma once
// The blocks of a voice source that have a free lane, oldest first: slots (a block's
// number / 4) ordered by the block's creation count, in a binary heap with each slot's
// place kept, so adding, removing and finding the oldest cost log n and allocate nothing
// (the room is made at construction).
//
// Not locked: its owner keeps it under the engine lock.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

class VoiceBlockQueue {
public:
    explicit VoiceBlockQueue(int slots) : m_place(size_t(slots), -1), m_key(size_t(slots), 0)
    {
        m_heap.reserve(size_t(slots));
    }

    bool Contains(int slot) const { return Valid(slot) && m_place[size_t(slot)] >= 0; }
    // The slot of the oldest block, -1 when none.
    int Oldest() const { return m_heap.empty() ? -1 : m_heap.front(); }

    void Add(int slot, uint64_t key)
    {
        if (!Valid(slot) || Contains(slot))
            return;
        m_key[size_t(slot)] = key;
        m_heap.push_back(slot);
        m_place[size_t(slot)] = int(m_heap.size()) - 1;
        Up(m_heap.size() - 1);
    }

    void Remove(int slot)
    {
        if (!Contains(slot))
            return;
        const size_t at = size_t(m_place[size_t(slot)]);
        m_place[size_t(slot)] = -1;
        const int last = m_heap.back();
        m_heap.pop_back();
        if (at == m_heap.size())
            return;
        m_heap[at] = last;
        m_place[size_t(last)] = int(at);
        Up(at);
        Down(size_t(m_place[size_t(last)]));
    }

    void Clear()
    {
        for (int slot : m_heap)
            m_place[size_t(slot)] = -1;
        m_heap.clear();
    }

private:
    bool Valid(int slot) const { return slot >= 0 && size_t(slot) < m_place.size(); }
    bool Before(size_t a, size_t b) const
    {
        return m_key[size_t(m_heap[a])] < m_key[size_t(m_heap[b])];
    }
    void Swap(size_t a, size_t b)
    {
        std::swap(m_heap[a], m_heap[b]);
        m_place[size_t(m_heap[a])] = int(a);
        m_place[size_t(m_heap[b])] = int(b);
    }
    void Up(size_t at)
    {
        while (at > 0 && Before(at, (at - 1) / 2)) {
            Swap(at, (at - 1) / 2);
            at = (at - 1) / 2;
        }
    }
    void Down(size_t at)
    {
        for (;;) {
            size_t least = at;
            for (size_t child = 2 * at + 1; child <= 2 * at + 2 && child < m_heap.size(); ++child)
                if (Before(child, least))
                    least = child;
            if (least == at)
                return;
            Swap(at, least);
            at = least;
        }
    }

    std::vector<int> m_heap;
    std::vector<int> m_place; // index in m_heap, -1 when absent
    std::vector<uint64_t> m_key;
};
