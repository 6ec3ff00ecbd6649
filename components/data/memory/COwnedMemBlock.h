#pragma once
// A memory block together with the buffer it names, owned by the component that answers
// it at a Mem output. A replacement is installed first, then announced (the readers
// rebind while the owner fires), and only then is the old block destroyed (its users are
// told) and, after the engine lock has been taken and released once so that no audio
// block still reads it, its buffer freed.
#include "engine/protocol/CMemBlock.h"

#include <cstdint>
#include <functional>

// A zeroed buffer of bytes rounded up to 16, 16-byte aligned; null for 0 bytes or fewer,
// for more than a block's int32 size can describe, or when memory runs out.
float* AllocateBlockBuffer(int64_t bytes);
// The same without zeroing, for a buffer that is written whole before anyone reads it.
float* AllocateBlockBufferUnzeroed(int64_t bytes);

class COwnedMemBlock {
public:
    COwnedMemBlock() = default;
    ~COwnedMemBlock();
    COwnedMemBlock(COwnedMemBlock&& other) noexcept;
    // Releases what this one held (after the handshake), then takes other's.
    COwnedMemBlock& operator=(COwnedMemBlock&& other) noexcept;
    COwnedMemBlock(const COwnedMemBlock&) = delete;
    COwnedMemBlock& operator=(const COwnedMemBlock&) = delete;

    // A block of bytes over a new zeroed buffer; empty when either cannot be made.
    static COwnedMemBlock Make(int64_t bytes, int32_t channels);
    // The same over a buffer the caller has filled; takes the buffer either way.
    static COwnedMemBlock Adopt(float* buffer, int64_t bytes, int32_t channels);

    CMemBlock* Block() const { return m_block; }
    BYTE* Bytes() const { return m_block ? m_block->GetData() : nullptr; }
    int32_t Size() const { return m_block ? m_block->GetSize() : 0; }
    explicit operator bool() const { return m_block != nullptr; }

    // Hands the pair to a list that releases it itself (both null when empty).
    void ReleaseInto(CMemBlock*& block, float*& buffer);

    // Installs next (possibly empty), runs announce, then releases the old pair.
    void Replace(COwnedMemBlock&& next, const std::function<void()>& announce);
    // A new record with another channel count over the same buffer, announced before the
    // old record goes; nothing without a block.
    void Rechannel(int32_t channels, const std::function<void()>& announce);

private:
    CMemBlock* m_block = nullptr;
    float* m_buffer = nullptr;
};
