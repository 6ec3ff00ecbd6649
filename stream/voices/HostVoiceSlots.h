#pragma once
// A fixed number of entries handed out by 32-bit id, for what the host voice components
// give the host as handles. The room is made at construction, so taking and freeing an
// entry (the audio thread frees them when a voice ends) never allocates. An id names its
// slot and the slot's use count, so an id kept after its entry was freed finds nothing
// instead of the slot's next entry (until that one slot has been reused 2^19 times). Ids
// have the top bit set, so they never meet the MIDI voice components' counted ids in a
// voice block.
//
// Not locked: its owner keeps it under the engine lock.
#include <cstdint>
#include <vector>

template <class T> class HostVoiceSlots {
public:
    static constexpr int kCapacity = 4096;

    HostVoiceSlots() : m_slots(kCapacity)
    {
        m_free.reserve(kCapacity);
        for (int index = kCapacity - 1; index >= 0; --index)
            m_free.push_back(index);
    }

    // A fresh entry (value-initialised) and its id; 0 when every slot is taken.
    int32_t Take()
    {
        if (m_free.empty())
            return 0;
        const int index = m_free.back();
        m_free.pop_back();
        Slot& slot = m_slots[size_t(index)];
        slot.live = true;
        slot.value = T{};
        return IdOf(index, slot.uses);
    }

    // Null for 0, for an id of a freed entry and for an id this never gave.
    T* Find(int32_t id)
    {
        const uint32_t bits = uint32_t(id);
        const uint32_t index = bits & kIndexMask;
        if (!(bits & kTopBit) || index >= uint32_t(kCapacity))
            return nullptr;
        Slot& slot = m_slots[index];
        return slot.live && IdOf(int(index), slot.uses) == id ? &slot.value : nullptr;
    }

    // Ignores an id Find does not know.
    void Free(int32_t id)
    {
        if (!Find(id))
            return;
        const int index = int(uint32_t(id) & kIndexMask);
        Slot& slot = m_slots[size_t(index)];
        slot.live = false;
        slot.uses = (slot.uses + 1) & kUseMask;
        m_free.push_back(index);
    }

private:
    static constexpr uint32_t kTopBit = 0x80000000u;
    static constexpr int kIndexBits = 12;
    static constexpr uint32_t kIndexMask = (1u << kIndexBits) - 1;
    static constexpr uint32_t kUseMask = (kTopBit >> kIndexBits) - 1;
    static_assert(kCapacity == 1 << kIndexBits);

    struct Slot {
        T value{};
        uint32_t uses = 0;
        bool live = false;
    };

    static int32_t IdOf(int index, uint32_t uses)
    {
        return int32_t(kTopBit | (uses << kIndexBits) | uint32_t(index));
    }

    std::vector<Slot> m_slots;
    std::vector<int> m_free;
};
