#pragma once
// What the wave components and the memory components share: the release of sample
// blocks after a handshake, sample blocks, file name resolution against the engine's base
// folder, and stored samples. Reading a whole file is the wave components' own
// (components/system/waves/WaveFileLoad.h).
#include "components/shared/samples/SampleBuffer.h"
#include "engine/protocol/ProtocolTypes.h"
#include "platform/mfc/CString.h"

#include <cstdint>
#include <vector>

class CArchive;
class CInst;
class CMemBlock;

// Destroys every block (telling its users), then takes and releases the engine lock
// once, so that a render that may still read an old buffer has finished its block, and
// only then frees every buffer. Both vectors are left empty.
void WaveData_ClearBuffers(std::vector<CMemBlock*>& blocks, std::vector<float*>& buffers);
// The same for one block and its buffer (either may be null); both become null.
void WaveData_ClearBuffer(CMemBlock*& block, float*& buffer);

// Blocks and buffers taken out of a component, released with WaveData_ClearBuffers when
// the scope ends: after the outputs have fired with the new state, or when building the
// new state failed half-way.
struct ReleasedSamples {
    std::vector<CMemBlock*> blocks;
    std::vector<float*> buffers;
    ReleasedSamples() = default;
    ~ReleasedSamples() { WaveData_ClearBuffers(blocks, buffers); }
    ReleasedSamples(const ReleasedSamples&) = delete;
    ReleasedSamples& operator=(const ReleasedSamples&) = delete;
    // Takes the pair (either may be null); both become null.
    void Take(CMemBlock*& block, float*& buffer);
};

// Sends a trigger out of one of the component's outputs.
void FireOutput(CInst& component, int16_t output, CallId id);

// A block over samples floats (4 bytes each) with the channel count; null when it
// cannot be made. The block does not own the buffer.
CMemBlock* MakeSampleBlock(float* samples, uint32_t count, int32_t channels);

// The file a component's name text stands for: a relative name is taken from the
// engine's base folder, and so is a bare file name; an absolute one is used as it
// stands. Empty (nothing opens) for a drive-letter path, which names no file here.
CString ResolveWaveFileName(CInst& component, const CString& text);

// count stored floats into samples; the archive's error when fewer follow.
void ReadStoredSamples(CArchive& ar, float* samples, int32_t count);
