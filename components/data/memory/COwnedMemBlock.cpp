/*
 * Makes, moves and replaces a block record and its sample buffer as one pair, so that both are
 * either present or null. Construction runs from a checked byte count through the allocator to
 * Adopt, and each move empties its source so that a pair has one owner. Replacement keeps the old
 * pair alive until the announcement has returned.
 */
#include "components/data/memory/COwnedMemBlock.h"

#include "components/shared/samples/SampleBuffer.h"
#include "components/shared/samples/WaveData.h"

#include <new>
#include <utility>

namespace {

// Floats that cover bytes; 0 when a block cannot describe that many bytes.
uint64_t FloatsFor(int64_t bytes)
{
    // Rejecting these sizes here lets the callers cast the byte count to the block's int32 size.
    if (bytes <= 0 || bytes > int64_t(INT32_MAX))
        return 0;
    // Rounds up to whole floats: 5 bytes take 2 floats, though the block still reports 5.
    return (uint64_t(bytes) + 3) / 4;
}

} // namespace

float* AllocateBlockBuffer(int64_t bytes)
{
    const uint64_t floats = FloatsFor(bytes);
    return floats ? AllocateSamples(floats) : nullptr;
}

float* AllocateBlockBufferUnzeroed(int64_t bytes)
{
    const uint64_t floats = FloatsFor(bytes);
    return floats ? AllocateSamplesUnzeroed(floats) : nullptr;
}

COwnedMemBlock::~COwnedMemBlock()
{
    WaveData_ClearBuffer(m_block, m_buffer);
}

COwnedMemBlock::COwnedMemBlock(COwnedMemBlock&& other) noexcept
    : m_block(std::exchange(other.m_block, nullptr)), m_buffer(std::exchange(other.m_buffer, nullptr))
{
}

COwnedMemBlock& COwnedMemBlock::operator=(COwnedMemBlock&& other) noexcept
{
    // Without this test, moving an object onto itself would release the very pair it should keep.
    if (this != &other) {
        WaveData_ClearBuffer(m_block, m_buffer);
        m_block = std::exchange(other.m_block, nullptr);
        m_buffer = std::exchange(other.m_buffer, nullptr);
    }
    return *this;
}

COwnedMemBlock COwnedMemBlock::Make(int64_t bytes, int32_t channels)
{
    return Adopt(AllocateBlockBuffer(bytes), bytes, channels);
}

// Expects bytes to be within int32 and covered by the buffer; it checks neither. The caller must
// not free the buffer afterwards, even when the result is empty.
COwnedMemBlock COwnedMemBlock::Adopt(float* buffer, int64_t bytes, int32_t channels)
{
    COwnedMemBlock owned;
    if (!buffer)
        return owned;
    CMemBlock* block = new (std::nothrow) CMemBlock(reinterpret_cast<BYTE*>(buffer), int32_t(bytes), channels);
    if (!block) {
        FreeSamples(buffer);
        return owned;
    }
    owned.m_block = block;
    owned.m_buffer = buffer;
    return owned;
}

// Overwrites both arguments without releasing what they held.
void COwnedMemBlock::ReleaseInto(CMemBlock*& block, float*& buffer)
{
    block = std::exchange(m_block, nullptr);
    buffer = std::exchange(m_buffer, nullptr);
}

void COwnedMemBlock::Replace(COwnedMemBlock&& next, const std::function<void()>& announce)
{
    // Released when the scope ends, also if the announcement is cut short.
    ReleasedSamples old;
    old.Take(m_block, m_buffer);
    // Installed before announce runs, because readers ask for the block from inside it.
    m_block = std::exchange(next.m_block, nullptr);
    m_buffer = std::exchange(next.m_buffer, nullptr);
    announce();
}

void COwnedMemBlock::Rechannel(int32_t channels, const std::function<void()>& announce)
{
    if (!m_block)
        return;
    CMemBlock* record = new (std::nothrow) CMemBlock(m_block->GetData(), m_block->GetSize(), channels);
    // Without memory for the new record, the old channel count stays and nothing is announced.
    if (!record)
        return;
    CMemBlock* old = std::exchange(m_block, record);
    announce();
    delete old;
}
