#include "components/x86/daq/DaqCommandQueue.h"

// Each cell's sequence says whose turn it is: equal to a position, the cell is free for
// the poster of that position; one more, it holds that position's command for the reader.

static_assert((DaqCommandQueue::kCapacity & (DaqCommandQueue::kCapacity - 1)) == 0, "a power of two");

DaqCommandQueue::DaqCommandQueue()
{
    for (size_t i = 0; i < kCapacity; ++i)
        m_cells[i].sequence.store(i, std::memory_order_relaxed);
}

bool DaqCommandQueue::Push(const DaqCommand& command)
{
    size_t position = m_tail.load(std::memory_order_relaxed);
    for (;;) {
        Cell& cell = m_cells[position & (kCapacity - 1)];
        const size_t sequence = cell.sequence.load(std::memory_order_acquire);
        const auto lag = static_cast<std::ptrdiff_t>(sequence - position);
        if (lag == 0) {
            if (m_tail.compare_exchange_weak(position, position + 1, std::memory_order_relaxed)) {
                cell.command = command;
                cell.sequence.store(position + 1, std::memory_order_release);
                return true;
            }
        } else if (lag < 0) {
            return false;
        } else {
            position = m_tail.load(std::memory_order_relaxed);
        }
    }
}

bool DaqCommandQueue::Pop(DaqCommand& command)
{
    const size_t position = m_head.load(std::memory_order_relaxed);
    Cell& cell = m_cells[position & (kCapacity - 1)];
    if (cell.sequence.load(std::memory_order_acquire) != position + 1)
        return false;
    command = cell.command;
    cell.sequence.store(position + kCapacity, std::memory_order_release);
    m_head.store(position + 1, std::memory_order_relaxed);
    return true;
}
