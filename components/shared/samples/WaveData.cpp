/*
 * Releases sample memory in a fixed order (blocks, one pass through the engine lock, buffers) and
 * holds the helpers around it: triggers, block creation, file names, stored floats. A single pair
 * takes the same route as a whole set, because it is moved into a ReleasedSamples whose destructor
 * calls the vector version.
 */
#include "components/shared/samples/WaveData.h"

#include "base/CParsePath.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/CInst.h"
#include "engine/protocol/CMemBlock.h"
#include "engine/protocol/services/EngineServices.h"
#include "engine/protocol/services/EngineLock.h"
#include "platform/mfc/CArchive.h"

#include <new>

void WaveData_ClearBuffers(std::vector<CMemBlock*>& blocks, std::vector<float*>& buffers)
{
    // Blocks go first, while the floats they point at still exist.
    for (CMemBlock* block : blocks)
        delete block;
    blocks.clear();
    if (!buffers.empty()) {
        // The handshake: a render holding the lock ends its block before we go on.
        EngineLockScope handshake;
    }
    for (float* buffer : buffers)
        FreeSamples(buffer);
    buffers.clear();
}

void ReleasedSamples::Take(CMemBlock*& block, float*& buffer)
{
    if (block)
        blocks.push_back(block);
    if (buffer)
        buffers.push_back(buffer);
    block = nullptr;
    buffer = nullptr;
}

void WaveData_ClearBuffer(CMemBlock*& block, float*& buffer)
{
    // The release happens in this local's destructor, when the caller's two pointers are already
    // null.
    ReleasedSamples released;
    released.Take(block, buffer);
}

void FireOutput(CInst& component, int16_t output, CallId id)
{
    if (CConnectorOut* out = component.GetOutputConnector(output))
        out->L2R_TriggerId(id);
}

CMemBlock* MakeSampleBlock(float* samples, uint32_t count, int32_t channels)
{
    // Keeps the byte size below within an int32: the limit of 536,870,911 floats is 2,147,483,644
    // bytes.
    if (uint64_t(count) > kMaxSampleBufferFloats)
        return nullptr;
    return new (std::nothrow)
        CMemBlock(reinterpret_cast<BYTE*>(samples), int32_t(count * sizeof(float)), channels);
}

CString ResolveWaveFileName(CInst& component, const CString& text)
{
    CParsePath path(text);
    if (!path.GetDrive().IsEmpty())
        return CString();
    CString resolved = path.GetPath(false);
    if (IEngineServices* engine = component.Engine()) {
        const CString base = engine->GetBaseFolder();
        if (path.IsRelative())
            path.SetPath(path.GetAbsolutePath(base));
        // Tested after the step above, so only a name that still has no folder is joined to the
        // base.
        if (path.GetFolder().IsEmpty() && !path.GetFileName().IsEmpty() && !base.IsEmpty())
            path.SetPath(base + "\\" + path.GetFileName());
        resolved = path.GetPath(false);
    }
    return resolved;
}

void ReadStoredSamples(CArchive& ar, float* samples, int32_t count)
{
    const UINT bytes = UINT(count) * UINT(sizeof(float));
    // A short read becomes an exception, so a normal return means that all the bytes arrived.
    if (ar.Read(samples, bytes) != bytes)
        throw CArchiveException(CArchiveException::endOfFile);
}
