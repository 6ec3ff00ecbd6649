#pragma once
// CVoiceBlockPool: the voice blocks of one voice source, made off the audio thread so that
// a note on the audio thread takes a block instead of allocating one. A block that disposes
// of itself comes back here (reset, its room kept) instead of being deleted. The pool owns
// every block it made; blocks in use at a recompile keep sounding and are replaced by
// blocks of the new size at the next compile once free.
//
// Memory: the pool never holds more than its byte limit (none by default) and never lets
// an allocation failure out; an operation that cannot have its memory says so and keeps
// what it had.
//
// Threads: Prepare, Reserve and Grow run off the audio thread (they allocate outside the
// engine lock and hand the blocks in under it); Take and Recycle run under the engine
// lock and allocate nothing while the pool holds a free block.
#include "engine/sound/CSoundProcess.h"

#include <cstddef>
#include <memory>
#include <vector>

class CSynth;

class CVoiceBlockPool : public CSoundProcess::Recycler {
public:
    CVoiceBlockPool() = default;
    CVoiceBlockPool(const CVoiceBlockPool&) = delete;
    CVoiceBlockPool& operator=(const CVoiceBlockPool&) = delete;
    ~CVoiceBlockPool() override;

    // Keeps `count` blocks of `dataSize` bytes in all (those in use of that size count);
    // free blocks of another size go. False when not all could be had: the pool then
    // holds as many as it could.
    bool Prepare(CSynth* engine, int dataSize, int count);
    // Makes sure `count` blocks of `dataSize` bytes could be held beside the blocks there
    // are, making them now (free, for the compile that sizes blocks so). All or nothing.
    bool Reserve(CSynth* engine, int dataSize, int count);
    // Adds free blocks of `dataSize` bytes until `count` blocks of that size are held.
    bool Grow(CSynth* engine, int dataSize, int count);
    // A free block of at least `dataSize` bytes, zeroed as if just made. Without one, a
    // new one when `mayAllocate` (and the memory can be had), else null.
    CSoundProcess* Take(CSynth* engine, int dataSize, bool mayAllocate);
    void Recycle(CSoundProcess* block) override;

    int GetFreeCount() const { return int(m_free.size()); }
    int GetBlockCount() const { return int(m_blocks.size()); }
    // The bytes of every block the pool holds.
    size_t GetHeldBytes() const { return m_heldBytes; }
    // The most bytes the pool may hold; an allocation past it fails as if memory were out.
    void SetByteLimit(size_t bytes) { m_byteLimit = bytes; }

private:
    using Blocks = std::vector<std::unique_ptr<CSoundProcess>>;

    struct Need {
        int blocks;       // still to make
        size_t heldBytes; // held now
    };

    static size_t BytesOf(int dataSize);
    Need Missing(CSynth* engine, int dataSize, int count) const;
    // Blocks made outside the lock, as many of `count` as the memory allows.
    Blocks MakeBlocks(CSynth* engine, int dataSize, int count, size_t heldBytes) const;
    // Hands made blocks in, free, under the engine lock; false when no room was to be had.
    bool Adopt(Blocks made);
    int CountOfSize(CSynth* engine, int dataSize) const;

    Blocks m_blocks;
    std::vector<CSoundProcess*> m_free;
    size_t m_heldBytes = 0;
    size_t m_byteLimit = static_cast<size_t>(-1);
    int m_engineRoom = 0; // room reserved in the engine's list of active processes
};
