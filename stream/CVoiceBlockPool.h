#pragma once
// CVoiceBlockPool: the voice blocks of one voice source, made when the code is compiled
// so that a note on the audio thread takes a block instead of allocating one. A block
// that disposes of itself comes back here (reset, its room kept) instead of being
// deleted. The pool owns every block it made; blocks in use at a recompile keep
// sounding and are replaced by blocks of the new size at the next compile once free.
//
// Threads: Prepare runs at compile time off the audio thread; Take and Recycle run under
// the engine lock (the audio thread's or the caller's) and allocate nothing while the
// pool holds a free block.
#include "engine/sound/CSoundProcess.h"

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
    // free blocks of another size go.
    void Prepare(CSynth* engine, int dataSize, int count);
    // A free block of at least `dataSize` bytes, zeroed as if just made; a new one
    // (allocated, then kept by the pool) only when none is free.
    CSoundProcess* Take(CSynth* engine, int dataSize);
    void Recycle(CSoundProcess* block) override;

    int GetFreeCount() const { return int(m_free.size()); }

private:
    CSoundProcess* Make(CSynth* engine, int dataSize);

    std::vector<std::unique_ptr<CSoundProcess>> m_blocks;
    std::vector<CSoundProcess*> m_free;
    int m_engineRoom = 0; // room reserved in the engine's list of active processes
};
