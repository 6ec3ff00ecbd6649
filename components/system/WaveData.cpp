#include "components/system/WaveData.h"

#include "base/CParsePath.h"
#include "components/system/OpenReader.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/CInst.h"
#include "engine/protocol/CMemBlock.h"
#include "engine/protocol/EngineServices.h"
#include "engine/protocol/EngineLock.h"
#include "platform/mfc/CArchive.h"

#include <new>

void WaveData_ClearBuffers(std::vector<CMemBlock*>& blocks, std::vector<float*>& buffers)
{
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
        if (path.GetFolder().IsEmpty() && !path.GetFileName().IsEmpty() && !base.IsEmpty())
            path.SetPath(base + "\\" + path.GetFileName());
        resolved = path.GetPath(false);
    }
    return resolved;
}

bool LoadWaveFile(const CString& path, LoadedSamples& loaded, bool& opened)
{
    opened = false;
    std::unique_ptr<AudioFile::CAbstractAudioFileReader> reader = AudioFile::OpenReader(path);
    if (!reader)
        return false;
    opened = true;
    LoadedSamples read;
    read.sampleRate = reader->GetSampleRate();
    read.channels = reader->GetChannels();
    read.count = reader->ReadAll(read.samples, 0xFFFFFFFF);
    reader->Close();
    if (!read.samples || read.channels < 1)
        return false;
    loaded = std::move(read);
    return true;
}

bool TakeMonoChannel(LoadedSamples& loaded, int channel)
{
    const uint32_t channels = uint32_t(loaded.channels);
    const uint32_t frames = loaded.count / channels;
    SampleBuffer mono(AllocateSamples(frames));
    if (!mono && frames > 0)
        return false;
    const float* in = loaded.samples.get();
    for (uint32_t f = 0; f < frames; ++f, in += channels) {
        if (channel > 0) {
            mono[f] = in[channel - 1];
        } else {
            float sum = 0.0f;
            for (uint32_t c = 0; c < channels; ++c)
                sum += in[c];
            mono[f] = sum / float(channels);
        }
    }
    loaded.samples = std::move(mono);
    loaded.count = frames;
    loaded.channels = 1;
    return true;
}

bool ConvertChannels(LoadedSamples& loaded, int32_t channels)
{
    if (loaded.channels == channels)
        return true;
    if (channels == 1)
        return TakeMonoChannel(loaded, -1);
    const uint32_t from = uint32_t(loaded.channels);
    const uint32_t frames = loaded.count / from;
    SampleBuffer stereo(AllocateSamples(uint64_t(frames) * 2));
    if (!stereo && frames > 0)
        return false;
    const float* in = loaded.samples.get();
    for (uint32_t f = 0; f < frames; ++f, in += from) {
        stereo[2 * f] = in[0];
        stereo[2 * f + 1] = from == 1 ? in[0] : in[1];
    }
    loaded.samples = std::move(stereo);
    loaded.count = frames * 2;
    loaded.channels = 2;
    return true;
}

void ReadStoredSamples(CArchive& ar, float* samples, int32_t count)
{
    const UINT bytes = UINT(count) * UINT(sizeof(float));
    if (ar.Read(samples, bytes) != bytes)
        throw CArchiveException(CArchiveException::endOfFile);
}
