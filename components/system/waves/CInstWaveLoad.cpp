/*
 * Holds one sample block with its buffer, rate, channel count and sample count, and tells its
 * progress through a status output. Load decodes into a local and touches the members once a new
 * block exists; Clear takes the same path through Replace with null pointers. LoadBin swaps the
 * data without firing, and OnAttach announces the block.
 */
#include "components/system/waves/CInstWaveLoad.h"

#include "components/shared/samples/WaveData.h"
#include "components/system/waves/WaveFileLoad.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CMemBlock.h"
#include "platform/mfc/CArchive.h"

#include <new>

namespace {
enum Input : int16_t { inFile, inLoad, inClear, inChannel };
enum Output : int16_t { outMem, outRate, outChannels, outFrames, outStatus };
enum Status : int32_t { stEmpty, stLoading, stLoaded, stNoSamples, stNoReader };
} // namespace

CInstWaveLoad::CInstWaveLoad(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInst(typeId, synth, parent, x, y)
{
    TrackNewInstance();
}

CInstWaveLoad::~CInstWaveLoad()
{
    WaveData_ClearBuffer(m_block, m_buffer);
}

void CInstWaveLoad::FireStatus(int status)
{
    // Stored before firing, so a consumer that pulls the status in response gets the new value.
    m_status = status;
    FireOutput(*this, outStatus, NextTriggerId());
}

void CInstWaveLoad::OnAttach()
{
    FireOutput(*this, outMem, NextTriggerId());
}

CMemBlock* CInstWaveLoad::R2L_GetMem(CallId, int16_t output)
{
    return output == outMem ? m_block : nullptr;
}

int CInstWaveLoad::R2L_GetInt(CallId, int16_t output)
{
    switch (output) {
    case outRate:
        return m_sampleRate;
    case outChannels:
        return m_channels;
    case outFrames:
        // An empty component has 0 channels, so the division needs the guard. 88200 samples in 2
        // channels answer 44100 frames.
        return m_channels == 0 ? 0 : m_sampleCount / m_channels;
    case outStatus:
        return m_status;
    default:
        return 0;
    }
}

void CInstWaveLoad::L2R_TriggerId(CallId id, int16_t input)
{
    if (input == inLoad)
        Load(id);
    else if (input == inClear)
        Clear(id);
}

void CInstWaveLoad::Replace(CMemBlock* block, float* buffer, CallId id)
{
    CMemBlock* oldBlock = m_block;
    float* oldBuffer = m_buffer;
    m_block = block;
    m_buffer = buffer;
    for (int16_t output : {outMem, outRate, outChannels, outFrames})
        FireOutput(*this, output, id);
    // Freed last because consumers may hold the old block until the outputs have told them to pull
    // again.
    WaveData_ClearBuffer(oldBlock, oldBuffer);
}

void CInstWaveLoad::Load(CallId id)
{
    CConnectorIn* file = GetInputConnector(inFile);
    const CString path = ResolveWaveFileName(*this, file ? file->R2L_GetString(id) : CString());
    LoadedSamples loaded;
    bool opened = false;
    const bool read = LoadWaveFile(path, loaded, opened);
    // A file that could not be opened ends here with its own status; one that opened but gave no
    // samples goes on and ends as stNoSamples. Both keep the previous data.
    if (!opened) {
        FireStatus(stNoReader);
        return;
    }
    FireStatus(stLoading);
    CConnectorIn* choice = GetInputConnector(inChannel);
    const int channel = choice ? choice->R2L_GetInt(id) : 0;
    // For a stereo file, 1 and 2 pick a channel and negative choices ask for the mean, while 0 or
    // 3 keep both channels. A mono file is taken as it is.
    const bool mono = read && loaded.channels > 1 && channel != 0 && channel <= loaded.channels;
    CMemBlock* block = nullptr;
    // The count and channels are read after TakeMonoChannel has run, so the block describes the
    // samples as that call left them.
    if (read && (!mono || TakeMonoChannel(loaded, channel)))
        block = MakeSampleBlock(loaded.samples.get(), loaded.count, loaded.channels);
    if (!block) {
        FireStatus(stNoSamples); // the previous data stays
        return;
    }
    // Set before Replace, whose outputs make consumers pull these values; setting them later would
    // pair the new block with old numbers.
    m_sampleRate = loaded.sampleRate;
    m_channels = loaded.channels;
    m_sampleCount = int32_t(loaded.count);
    Replace(block, loaded.samples.release(), id);
    FireStatus(stLoaded);
}

void CInstWaveLoad::Clear(CallId id)
{
    m_sampleRate = m_channels = m_sampleCount = 0;
    Replace(nullptr, nullptr, id);
    FireStatus(stEmpty);
}

void CInstWaveLoad::LoadBin(CArchive& ar, int16_t)
{
    INT rate = 0, channels = 0, count = 0;
    ar >> rate >> channels >> count;
    // A negative count is turned into the largest value so that the check refuses it. This comes
    // before the allocation, so a damaged count cannot ask for memory the archive has no data for.
    ar.CheckCountFits(count < 0 ? ~ULONGLONG(0) : ULONGLONG(count), sizeof(float));
    // Owns the samples until the members take them over, so an exception from here on frees them
    // and leaves the component unchanged.
    SampleBuffer samples(AllocateSamples(uint64_t(count)));
    if (count > 0 && !samples)
        throw std::bad_alloc();
    if (count > 0)
        ReadStoredSamples(ar, samples.get(), count);
    CMemBlock* block = count > 0 ? MakeSampleBlock(samples.get(), uint32_t(count), channels) : nullptr;
    if (count > 0 && !block)
        throw std::bad_alloc();
    CMemBlock* oldBlock = m_block;
    float* oldBuffer = m_buffer;
    m_block = block;
    m_buffer = samples.release();
    m_sampleRate = rate;
    m_channels = channels;
    m_sampleCount = count;
    m_status = count > 0 ? stLoaded : stEmpty;
    WaveData_ClearBuffer(oldBlock, oldBuffer);
}

void CInstWaveLoad::SaveBin(CArchive& ar)
{
    // Without a buffer a count of 0 is stored, which tells LoadBin that no samples follow.
    const INT count = m_buffer ? m_sampleCount : 0;
    ar << INT(m_sampleRate) << INT(m_channels) << count;
    if (count > 0)
        ar.Write(m_buffer, UINT(count) * sizeof(float));
}
