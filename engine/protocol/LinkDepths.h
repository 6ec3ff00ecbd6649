#pragma once
// How deeply the chains passing one link are nested in it, counted for each thread on
// its own. A chain is stopped by its own nesting only, so beside chains on other threads
// a loop still goes round as often, and is cut and marked at the same link, as when it
// runs alone.
//
// Each of the first kOwnSlots threads to pass the link takes a slot for good and changes
// it with plain loads and stores: no other thread writes it, so no step is lost and no
// memory is raced on. Threads are told apart by the thread pointer, unique among running
// threads; a thread that later gets the pointer of one that ended takes over its slot,
// which the ended thread left at zero. Threads beyond those share one more slot with
// atomic read-modify-writes: among them nesting adds up, so there a chain may be cut
// sooner, never later.
#include <atomic>
#include <cstdint>

class LinkDepths {
public:
    enum Count : uint8_t {
        kDown,  // triggers
        kUp,    // plain value requests
        kArray, // array requests, and the marks they carry (see CLink::CountedOutermost)
        kCounts,
    };

    class Slot {
    public:
        int Get(Count count) const noexcept
        {
            return m_counts[count].load(std::memory_order_relaxed);
        }
        // The count after the step, as this thread's chain sees it.
        int Add(Count count, int delta) noexcept { return Step(m_counts[count], m_shared, delta); }
        void Clear(Count count) noexcept { m_counts[count].store(0, std::memory_order_relaxed); }
        // Several threads count here at once.
        bool IsShared() const noexcept { return m_shared; }

    private:
        friend class LinkDepths;
        static int Step(std::atomic<int16_t>& counter, bool shared, int delta) noexcept
        {
            if (shared)
                return int16_t(counter.fetch_add(int16_t(delta), std::memory_order_relaxed) +
                               delta);
            const auto after = int16_t(counter.load(std::memory_order_relaxed) + delta);
            counter.store(after, std::memory_order_relaxed);
            return after;
        }
        std::atomic<const void*> m_owner{nullptr};
        std::atomic<int16_t> m_counts[kCounts] = {};
        bool m_shared = false;
    };

    // One level of a thread's nesting in one count, given back when the pass ends, also
    // when a component throws through it: the plug-in catches at its boundary, and the
    // thread's later chains must not start deeper.
    class Level {
    public:
        // Whether the slot is shared is fixed once the slot exists, so the level keeps it
        // rather than reading it again after the pass.
        Level(Slot& slot, Count count) noexcept
            : m_counter(slot.m_counts[count]), m_shared(slot.m_shared),
              m_depth(Slot::Step(m_counter, m_shared, 1))
        {
        }
        Level(const Level&) = delete;
        Level& operator=(const Level&) = delete;
        ~Level() { Slot::Step(m_counter, m_shared, -1); }
        // This thread's count with this level.
        int Depth() const noexcept { return m_depth; }

    private:
        std::atomic<int16_t>& m_counter;
        bool m_shared;
        int m_depth;
    };

    // A level in a slot that no other thread writes (the first slot, once the thread owns
    // it), from a count the thread has just read there. Every level nested inside gives
    // back its own step, so the level gives back its own by storing that count again:
    // plain stores, no test for sharing.
    class OwnLevel {
    public:
        OwnLevel(Slot& slot, Count count, int before) noexcept
            : m_counter(slot.m_counts[count]), m_before(int16_t(before))
        {
            m_counter.store(int16_t(before + 1), std::memory_order_relaxed);
        }
        OwnLevel(const OwnLevel&) = delete;
        OwnLevel& operator=(const OwnLevel&) = delete;
        ~OwnLevel() { m_counter.store(m_before, std::memory_order_relaxed); }

    private:
        std::atomic<int16_t>& m_counter;
        int16_t m_before;
    };

    LinkDepths() noexcept { m_sharedSlot.m_shared = true; }
    LinkDepths(const LinkDepths&) = delete;
    LinkDepths& operator=(const LinkDepths&) = delete;

    // The calling thread's slot. Slots are taken in order, so the scan ends at the
    // thread's own slot or at the first free one.
    Slot& Mine() noexcept
    {
        if (Slot* first = FirstIfMine()) [[likely]]
            return *first;
        return Find(__builtin_thread_pointer());
    }
    // Most links are passed by one thread only: its slot is the first, which is never the
    // shared one. Null when the first slot is another thread's or still free.
    Slot* FirstIfMine() noexcept
    {
        const void* me = __builtin_thread_pointer();
        return m_slots[0].m_owner.load(std::memory_order_relaxed) == me ? &m_slots[0] : nullptr;
    }
    // Over all threads: zero once no chain is inside the link.
    int Total(Count count) const noexcept
    {
        int total = m_sharedSlot.Get(count);
        for (const Slot& slot : m_slots)
            total += slot.Get(count);
        return total;
    }

private:
    Slot& Find(const void* me) noexcept
    {
        for (Slot& slot : m_slots) {
            const void* owner = slot.m_owner.load(std::memory_order_relaxed);
            if (owner == me)
                return slot;
            if (owner == nullptr &&
                slot.m_owner.compare_exchange_strong(owner, me, std::memory_order_relaxed))
                return slot;
        }
        return m_sharedSlot;
    }

    static constexpr int kOwnSlots = 8;
    Slot m_slots[kOwnSlots];
    Slot m_sharedSlot;
};
