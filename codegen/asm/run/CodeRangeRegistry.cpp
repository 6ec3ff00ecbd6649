#include "codegen/asm/run/CodeRangeRegistry.h"

#include <atomic>
#include <cstdint>
#include <mutex>

namespace {

// A slot is free while its start is 0. Writers fill the size before the start and clear
// the start first; a reader checks that the start did not change while it read the
// size.
struct Slot {
    std::atomic<uintptr_t> start{0};
    std::atomic<uintptr_t> size{0};
    bool taken = false; // under the writers' lock
};

constexpr int kChunkSlots = 256;

// Chunks are added as buffers come and never freed, so a reader never meets freed
// memory.
struct Chunk {
    Slot slots[kChunkSlots];
    std::atomic<Chunk*> next{nullptr};
};

constinit Chunk g_first;
constinit std::mutex g_writers;

Slot* SlotOf(int handle)
{
    Chunk* chunk = &g_first;
    for (int n = handle / kChunkSlots; n > 0 && chunk; --n)
        chunk = chunk->next.load(std::memory_order_acquire);
    return chunk ? &chunk->slots[handle % kChunkSlots] : nullptr;
}

} // namespace

int RegisterCodeRange(const void* start, int size)
{
    std::lock_guard lock(g_writers);
    Chunk* chunk = &g_first;
    for (int base = 0;; base += kChunkSlots) {
        for (int i = 0; i < kChunkSlots; ++i) {
            Slot& slot = chunk->slots[i];
            if (slot.taken)
                continue;
            slot.taken = true;
            slot.size.store(uintptr_t(size > 0 ? size : 0), std::memory_order_relaxed);
            slot.start.store(uintptr_t(start), std::memory_order_release);
            return base + i;
        }
        Chunk* next = chunk->next.load(std::memory_order_relaxed);
        if (!next) {
            next = new Chunk; // lives as long as the process, reachable from g_first
            chunk->next.store(next, std::memory_order_release);
        }
        chunk = next;
    }
}

void UnregisterCodeRange(int handle)
{
    std::lock_guard lock(g_writers);
    Slot* slot = handle >= 0 ? SlotOf(handle) : nullptr;
    if (!slot || !slot->taken)
        return;
    slot->start.store(0, std::memory_order_release);
    slot->taken = false;
}

bool FindCodeRange(const void* address, CodeRange& range)
{
    const uintptr_t a = uintptr_t(address);
    for (const Chunk* chunk = &g_first; chunk; chunk = chunk->next.load(std::memory_order_acquire)) {
        for (const Slot& slot : chunk->slots) {
            const uintptr_t start = slot.start.load(std::memory_order_acquire);
            if (!start || a < start)
                continue;
            const uintptr_t size = slot.size.load(std::memory_order_acquire);
            if (a - start >= size || slot.start.load(std::memory_order_acquire) != start)
                continue;
            range.start = reinterpret_cast<const BYTE*>(start);
            range.size = int(size);
            return true;
        }
    }
    return false;
}
