#pragma once
// Finding records by a key in time that does not grow with their number: slots of
// (hash, record number) pairs, open addressing, never more than half of them used. Each
// key keeps the first record it was added with. The records and their keys stay with
// the caller, who says by a predicate whether a record has the key looked for.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

class DspRecordIndex {
public:
    static uint32_t Hash(std::string_view text, uint32_t seed = 2166136261u)
    {
        uint32_t hash = seed;
        for (const char c : text)
            hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
        return hash;
    }

    // Forgets every record; the slots of a large table are given back.
    void Clear()
    {
        if (m_used == 0)
            return;
        if (m_slots.size() > 1024)
            m_slots.clear(); // else they would be emptied for every text after a long one
        else
            std::fill(m_slots.begin(), m_slots.end(), Slot{});
        m_used = 0;
    }

    // The first record added with the key, or -1.
    template <class SameKey> int Find(uint32_t hash, SameKey sameKey) const
    {
        if (m_slots.empty())
            return -1;
        const size_t mask = m_slots.size() - 1;
        for (size_t i = hash & mask;; i = (i + 1) & mask) {
            const Slot& slot = m_slots[i];
            if (slot.recordPlusOne == 0)
                return -1;
            if (slot.hash == hash && sameKey(slot.recordPlusOne - 1))
                return slot.recordPlusOne - 1;
        }
    }

    // Adds the record unless a record with its key is held already.
    template <class SameKey> void Add(uint32_t hash, int record, SameKey sameKey)
    {
        if (Find(hash, sameKey) >= 0)
            return;
        if (2 * (m_used + 1) > m_slots.size())
            Grow();
        Place(Slot{hash, record + 1});
        ++m_used;
    }

private:
    struct Slot {
        uint32_t hash = 0;
        int recordPlusOne = 0; // 0 where the slot is empty, so that emptying is a fill with 0
    };

    void Place(Slot slot)
    {
        const size_t mask = m_slots.size() - 1;
        size_t i = slot.hash & mask;
        while (m_slots[i].recordPlusOne != 0)
            i = (i + 1) & mask;
        m_slots[i] = slot;
    }

    // The held keys are all different, so their order in the new slots does not matter.
    void Grow()
    {
        std::vector<Slot> old(m_slots.size() < 64 ? 64 : 2 * m_slots.size());
        old.swap(m_slots);
        for (const Slot& slot : old) {
            if (slot.recordPlusOne != 0)
                Place(slot);
        }
    }

    std::vector<Slot> m_slots;
    size_t m_used = 0;
};
