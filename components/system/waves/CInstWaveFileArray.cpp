/*
 * Keeps four parallel vectors, with block, sample buffer, rate and frame count for each entry, and
 * one channel mode for the whole array. Consumers pull pointers to these vectors, so a triggered
 * change is put in place first and then announced through the outputs. Replaced samples wait in a
 * local ReleasedSamples, whose scope ends after the outputs have fired, so consumers can let go of
 * them first. A mode change and an archive load build a complete new set aside and swap it in
 * whole.
 */
#include "components/system/waves/CInstWaveFileArray.h"

#include "components/shared/samples/WaveData.h"
#include "components/system/waves/WaveFileLoad.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CMemBlock.h"
#include "platform/mfc/CArchive.h"

#include <algorithm>
#include <new>
#include <stdexcept>
#include <utility>

namespace {

enum Input : int16_t { inSize, inResize, inClearEntry, inIndex, inFile, inLoad, inMono, inClearAll,
                       inDoNotStore };
enum Output : int16_t { outMems, outRates, outFrames, outChannelMode };

// Both versions steer LoadBin alone; SaveBin writes the newest layout.
constexpr int16_t kVersionWithChannelMode = 85;
constexpr int16_t kVersionWithRatesAndFrames = 88;

// Mono to stereo (each sample into both channels) or stereo to mono (the mean of each
// frame) for a whole block; null when memory runs out.
float* ConvertBlockSamples(const CMemBlock& block, bool toMono, uint32_t& count)
{
    const auto* in = reinterpret_cast<const float*>(block.GetData());
    const uint32_t samples = uint32_t(block.GetSize()) / sizeof(float);
    // Counts are single samples: 6 stereo floats become 3 mono ones, and 3 mono floats become 6.
    count = toMono ? samples / 2 : samples * 2;
    float* out = AllocateSamples(count);
    if (!out)
        return nullptr;
    // Going to stereo, i / 2 picks each source sample twice: outputs 4 and 5 both take in[2].
    // Going to mono, output 2 is the mean of in[4] and in[5].
    for (uint32_t i = 0; i < count; ++i)
        out[i] = toMono ? (in[2 * i] + in[2 * i + 1]) * 0.5f : in[i / 2];
    return out;
}

} // namespace

CInstWaveFileArray::CInstWaveFileArray(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInst(typeId, synth, parent, x, y)
{
    TrackNewInstance();
}

CInstWaveFileArray::~CInstWaveFileArray()
{
    WaveData_ClearBuffers(m_blocks, m_buffers);
}

void CInstWaveFileArray::OnAttach()
{
    FireOutput(*this, outMems, NextTriggerId());
}

MemArray* CInstWaveFileArray::R2L_GetMemArray(CallId, int16_t)
{
    return &m_blocks;
}

std::vector<int>* CInstWaveFileArray::R2L_GetIntArray(CallId, int16_t output)
{
    if (output == outRates)
        return &m_sampleRates;
    if (output == outFrames)
        return &m_frames;
    return nullptr;
}

int CInstWaveFileArray::R2L_GetInt(CallId, int16_t output)
{
    return output == outChannelMode ? m_channelMode : 0;
}

void CInstWaveFileArray::L2R_TriggerId(CallId id, int16_t input)
{
    switch (input) {
    case inResize:
        return Resize(id);
    case inClearEntry:
        return ClearEntry(id);
    case inLoad:
        return Load(id);
    case inMono:
        return SetMono(id);
    case inClearAll:
        return ClearAll(id);
    default:
        return;
    }
}

int CInstWaveFileArray::EntryIndex(CallId id)
{
    CConnectorIn* in = GetInputConnector(inIndex);
    const int index = in ? in->R2L_GetInt(id) : 0;
    // The sign is tested before the cast, which would turn -1 into a huge index. An unconnected
    // input reads as 0 and so means the first entry, if there is one.
    return index >= 0 && size_t(index) < m_blocks.size() ? index : -1;
}

void CInstWaveFileArray::Resize(CallId id)
{
    CConnectorIn* in = GetInputConnector(inSize);
    // Negative sizes become 0 before the cast to the unsigned type. An unconnected size input also
    // gives 0 and so empties the array.
    const size_t size = size_t(std::max(in ? in->R2L_GetInt(id) : 0, 0));
    if (size == m_blocks.size())
        return;
    if (size > m_blocks.size()) {
        // All four vectors grow or none does: they must keep one length.
        try {
            // Once all four reservations have succeeded, the resize calls below need no new
            // memory, so they cannot fail with some vectors grown and others not.
            m_blocks.reserve(size);
            m_buffers.reserve(size);
            m_sampleRates.reserve(size);
            m_frames.reserve(size);
        } catch (const std::bad_alloc&) {
            return;
        } catch (const std::length_error&) {
            return;
        }
    }
    // Declared outside the branches so that the dropped samples outlive the last output fired
    // below.
    ReleasedSamples released;
    if (size > m_blocks.size()) {
        m_blocks.resize(size, nullptr);
        m_buffers.resize(size, nullptr);
        m_sampleRates.resize(size, 0);
        m_frames.resize(size, 0);
        FireOutput(*this, outMems, NextTriggerId());
    } else {
        for (size_t i = size; i < m_blocks.size(); ++i)
            released.Take(m_blocks[i], m_buffers[i]);
        m_blocks.resize(size);
        m_buffers.resize(size);
        // Fired between the two pairs of resizes: shrinking from 5 to 3, a consumer that pulls now
        // finds 3 blocks while rates and frames still have 5 entries, so no block index runs past
        // them.
        FireOutput(*this, outMems, NextTriggerId());
        m_sampleRates.resize(size);
        m_frames.resize(size);
    }
    FireOutput(*this, outRates, id);
    FireOutput(*this, outFrames, id);
}

void CInstWaveFileArray::ClearEntry(CallId id)
{
    const int index = EntryIndex(id);
    if (index < 0)
        return;
    ReleasedSamples released;
    // No line here nulls the two pointers; emptying the entry rests on Take.
    released.Take(m_blocks[size_t(index)], m_buffers[size_t(index)]);
    FireOutput(*this, outMems, NextTriggerId());
    m_sampleRates[size_t(index)] = 0;
    m_frames[size_t(index)] = 0;
    FireOutput(*this, outRates, id);
    FireOutput(*this, outFrames, id);
}

void CInstWaveFileArray::Load(CallId id)
{
    CConnectorIn* file = GetInputConnector(inFile);
    const CString text = file ? file->R2L_GetString(id) : CString();
    const int index = EntryIndex(id);
    if (index < 0)
        return;
    LoadedSamples loaded;
    bool opened = false;
    // Reading and converting work on the local alone, so a missing file or a failed conversion
    // leaves the entry with its previous samples.
    if (!LoadWaveFile(ResolveWaveFileName(*this, text), loaded, opened) ||
        !ConvertChannels(loaded, m_channelMode))
        return;
    // The block is made while loaded still owns the samples. If that fails, loaded frees them on
    // return; release() below hands them over once nothing can fail any more.
    CMemBlock* block = MakeSampleBlock(loaded.samples.get(), loaded.count, m_channelMode);
    if (!block)
        return;
    const size_t i = size_t(index);
    ReleasedSamples released;
    released.Take(m_blocks[i], m_buffers[i]);
    m_blocks[i] = block;
    m_buffers[i] = loaded.samples.release();
    m_sampleRates[i] = loaded.sampleRate;
    // Frames, not samples: 88200 samples in mode 2 are 44100 frames.
    m_frames[i] = int(loaded.count / uint32_t(m_channelMode));
    for (int16_t output : {outMems, outRates, outFrames})
        FireOutput(*this, output, id);
}

void CInstWaveFileArray::SetMono(CallId id)
{
    CConnectorIn* in = GetInputConnector(inMono);
    const bool mono = in && in->R2L_GetBoolean(id);
    // Leaves when the wanted mode is already set: mono wanted in mode 1, or stereo in mode 2. An
    // unconnected input counts as stereo.
    if (mono != (m_channelMode == 2))
        return;
    const int32_t mode = mono ? 1 : 2;
    ReleasedSamples fresh; // the new blocks, released again unless every one could be made
    // Both lists are sized up front so that index i matches m_blocks[i]; empty entries are skipped
    // below and stay null.
    fresh.blocks.assign(m_blocks.size(), nullptr);
    fresh.buffers.assign(m_blocks.size(), nullptr);
    for (size_t i = 0; i < m_blocks.size(); ++i) {
        if (!m_blocks[i])
            continue;
        uint32_t count = 0;
        fresh.buffers[i] = ConvertBlockSamples(*m_blocks[i], mono, count);
        if (fresh.buffers[i])
            fresh.blocks[i] = MakeSampleBlock(fresh.buffers[i], count, mode);
        if (!fresh.blocks[i])
            return; // out of memory: the array stays as it was
    }
    ReleasedSamples released;
    // The inner exchange moves the new list out of fresh and leaves fresh empty, the outer one
    // puts it in the member and returns the old list. When the scope ends, fresh has nothing to
    // release and released frees the old samples.
    released.blocks = std::exchange(m_blocks, std::exchange(fresh.blocks, {}));
    released.buffers = std::exchange(m_buffers, std::exchange(fresh.buffers, {}));
    // Rates and frames need no update: 6 stereo samples and the 3 mono samples made from them are
    // both 3 frames.
    m_channelMode = mode;
    FireOutput(*this, outMems, id);
    FireOutput(*this, outChannelMode, id);
}

void CInstWaveFileArray::ClearAll(CallId id)
{
    // The length of the array stays; just the contents of its entries go. To drop entries as well,
    // Resize is the way.
    ReleasedSamples released;
    for (size_t i = 0; i < m_blocks.size(); ++i) {
        released.Take(m_blocks[i], m_buffers[i]);
        m_sampleRates[i] = 0;
        m_frames[i] = 0;
    }
    FireOutput(*this, outMems, NextTriggerId());
    FireOutput(*this, outRates, id);
    FireOutput(*this, outFrames, id);
}

void CInstWaveFileArray::LoadBin(CArchive& ar, int16_t fileVersion)
{
    // Archives older than the version with a channel mode carry none and are taken as stereo.
    INT mode = 2;
    if (fileVersion >= kVersionWithChannelMode)
        ar >> mode;
    // Checked before use because mode divides the sample count below and describes each block.
    if (mode != 1 && mode != 2)
        throw CArchiveException(CArchiveException::badSchema);
    INT entries = 0;
    ar >> entries;
    // A negative count becomes the largest unsigned value, so it is refused like one that is too
    // big. Each entry takes at least the INT of its own sample count, hence that element size.
    ar.CheckCountFits(entries < 0 ? ~ULONGLONG(0) : ULONGLONG(entries), sizeof(INT));
    // Built aside: a record that fails half-way leaves the array as it was.
    ReleasedSamples building;
    std::vector<int> rates, frames;
    for (INT e = 0; e < entries; ++e) {
        INT count = 0, rate = 0, frameCount = 0;
        ar >> count;
        ar.CheckCountFits(count < 0 ? ~ULONGLONG(0) : ULONGLONG(count), sizeof(float));
        float* samples = count > 0 ? AllocateSamples(uint64_t(count)) : nullptr;
        CMemBlock* block = samples ? MakeSampleBlock(samples, uint32_t(count), mode) : nullptr;
        // Both pointers go into building before the failure test, so that samples whose block
        // could not be made are released when the exception unwinds.
        building.blocks.push_back(block);
        building.buffers.push_back(samples);
        if (count > 0 && !block)
            throw std::bad_alloc();
        if (count > 0)
            ReadStoredSamples(ar, samples, count);
        // Older records hold neither value: the rate stays 0 and the frames follow from the count,
        // 1000 samples in mode 2 giving 500.
        if (fileVersion >= kVersionWithRatesAndFrames)
            ar >> rate >> frameCount;
        else
            frameCount = count / mode;
        rates.push_back(rate);
        frames.push_back(frameCount);
    }
    // Reached once every entry has been read. The previous samples go at the end of the scope, and
    // no output fires from here.
    ReleasedSamples released;
    released.blocks = std::exchange(m_blocks, std::exchange(building.blocks, {}));
    released.buffers = std::exchange(m_buffers, std::exchange(building.buffers, {}));
    m_sampleRates = std::move(rates);
    m_frames = std::move(frames);
    m_channelMode = mode;
}

void CInstWaveFileArray::SaveBin(CArchive& ar)
{
    CConnectorIn* in = GetInputConnector(inDoNotStore);
    const bool withoutData = in && in->R2L_GetBoolean(NextTriggerId());
    ar << INT(m_channelMode) << INT(m_blocks.size());
    for (size_t i = 0; i < m_blocks.size(); ++i) {
        if (withoutData) {
            // Zeros stand for sample count, rate and frame count, the layout LoadBin expects, so
            // the array comes back with its length but with empty entries.
            ar << INT(0) << INT(0) << INT(0);
            continue;
        }
        const CMemBlock* block = m_blocks[i];
        // GetSize is in bytes: 4000 bytes are stored as a count of 1000 floats.
        const INT count = block ? INT(block->GetSize() / INT(sizeof(float))) : 0;
        ar << count;
        if (count > 0)
            ar.Write(block->GetData(), UINT(count) * sizeof(float));
        ar << INT(m_sampleRates[i]) << INT(m_frames[i]);
    }
}
