/*
 * Gives MIDI events storage from a fixed, process-wide array of slots and falls back to the heap
 * when no slot is free or the size is too large. operator new claims a slot by switching its flag;
 * operator delete tells slot from heap by the address alone, so nothing is stored beside the
 * event.
 */
#include "devices/host/HostMidiEventPool.h"

#include <atomic>
#include <new>

namespace {

// A struct's size is a multiple of its alignment, so each element of the slots array is aligned
// too.
struct alignas(std::max_align_t) Slot {
    unsigned char bytes[sizeof(CHostMidiEvent)];
};

struct Pool {
    Slot slots[CHostMidiEvent::kPoolSlots];
    std::atomic<bool> used[CHostMidiEvent::kPoolSlots] = {};
    // Only a hint: the flags decide who owns a slot, so a stale value just lengthens the search.
    std::atomic<int> next{0}; // where the search for a free slot starts
};

Pool& ThePool()
{
    static Pool* pool = new Pool; // lives until the process ends: events may outlive statics
    return *pool;
}

bool InPool(const Pool& pool, const void* pointer)
{
    const auto* p = static_cast<const unsigned char*>(pointer);
    const auto* begin = reinterpret_cast<const unsigned char*>(pool.slots);
    return p >= begin && p < begin + sizeof(pool.slots);
}

} // namespace

void* CHostMidiEvent::operator new(std::size_t size)
{
    Pool& pool = ThePool();
    if (size <= sizeof(Slot)) {
        const int start = pool.next.load(std::memory_order_relaxed);
        for (int n = 0; n < kPoolSlots; ++n) {
            const int i = (start + n) % kPoolSlots;
            bool expected = false;
            // Acquire pairs with the release in operator delete: what the freeing thread wrote to
            // the slot is finished before the slot is reused.
            if (pool.used[i].compare_exchange_strong(expected, true, std::memory_order_acquire)) {
                pool.next.store((i + 1) % kPoolSlots, std::memory_order_relaxed);
                return pool.slots[i].bytes;
            }
        }
    }
    return ::operator new(size);
}

void CHostMidiEvent::operator delete(void* pointer, std::size_t)
{
    if (!pointer)
        return;
    Pool& pool = ThePool();
    if (!InPool(pool, pointer)) {
        ::operator delete(pointer);
        return;
    }
    const auto index = (static_cast<unsigned char*>(pointer) -
                        reinterpret_cast<unsigned char*>(pool.slots)) / sizeof(Slot);
    pool.used[index].store(false, std::memory_order_release);
}

void CHostMidiEvent::PreparePool()
{
    ThePool();
}

int CHostMidiEvent::CountSlotsInUse()
{
    Pool& pool = ThePool();
    int count = 0;
    for (const std::atomic<bool>& used : pool.used)
        count += used.load(std::memory_order_relaxed) ? 1 : 0;
    return count;
}
