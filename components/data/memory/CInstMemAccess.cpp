/*
 * Reads and writes memory blocks that other components own. PullBlock fetches a block at the
 * moment it is needed, and no block pointer is kept afterwards; CInstMemInfo keeps the address
 * only as a number. Copying and writing a byte change the buffer in place and fire no output. The
 * info and array components store their results in members first and fire afterwards, so a reader
 * that pulls in response gets the new values.
 */
#include "components/data/memory/CInstMemAccess.h"

#include "components/data/base/GreenRoad.h"
#include "components/data/base/GuardedChange.h"
#include "engine/protocol/CMemBlock.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// A missing connector, a missing block and a block without data all come back as null, so callers
// need one check. The size of a returned block still has to be checked.
CMemBlock* PullBlock(CInst& component, int16_t input, CallId id)
{
    CConnectorIn* in = component.GetInputConnector(input);
    CMemBlock* block = in ? in->R2L_GetMem(id) : nullptr;
    return block && block->GetData() ? block : nullptr;
}

float WordAt(const BYTE* data, int64_t index)
{
    float value;
    // The index counts 4-byte words, so index 3 reads bytes 12 to 15. memcpy keeps the read valid
    // at any alignment.
    std::memcpy(&value, data + 4 * index, 4);
    return value;
}

} // namespace

// --- CInstMemCopy ------------------------------------------------------------------------

void CInstMemCopy::L2R_TriggerId(CallId id, int16_t input)
{
    if (input != 3)
        return;
    CMemBlock* destination = PullBlock(*this, 0, id);
    CMemBlock* source = PullBlock(*this, 2, id);
    const int64_t offset = std::max(0, PullNumber<int>(GetInputConnector(1), id));
    if (!destination || !source || source->GetSize() < 1 || offset >= destination->GetSize())
        return;
    // The offset is below the destination's size here. With 100 destination bytes, offset 90 and a
    // 20-byte source, min(10, 20) copies 10.
    const int64_t count = std::min<int64_t>(destination->GetSize() - offset, source->GetSize());
    std::memmove(destination->GetData() + offset, source->GetData(), size_t(count));
}

// --- CInstMemInfo ------------------------------------------------------------------------

void CInstMemInfo::L2R_TriggerId(CallId id, int16_t input)
{
    if (input != 0)
        return;
    const CMemBlock* block = PullBlock(*this, 0, NextTriggerId());
    m_address = block ? uint64_t(reinterpret_cast<uintptr_t>(block->GetData())) : 0;
    m_size = block ? block->GetSize() : 0;
    m_channels = block ? block->GetChannels() : 0;
    RenewCallId(&id);
    FireOutputs(*this, id, {0, 1, 2, 3});
}

int CInstMemInfo::R2L_GetInt(CallId, int16_t output)
{
    switch (output) {
    // Address 0x1F0000000 is reported as 1 and -268435456, because the low half 0xF0000000 is seen
    // as a signed int.
    case 0: return int(uint32_t(m_address >> 32));
    case 1: return int(uint32_t(m_address));
    case 2: return m_size;
    case 3: return m_channels;
    default: return 0;
    }
}

// --- byte access -------------------------------------------------------------------------

int CInstMemReadByte::R2L_GetInt(CallId, int16_t output)
{
    if (output != 0)
        return -9999;
    // Position and block are pulled afresh on every read. Both error values lie outside 0 to 255,
    // so neither can be mistaken for a byte.
    const int position = PullNumber<int>(GetInputConnector(1), NextTriggerId());
    const CMemBlock* block = PullBlock(*this, 0, NextTriggerId());
    if (!block)
        return -9999;
    if (position < 0 || position >= block->GetSize())
        return 9999;
    return block->GetData()[position];
}

void CInstMemReadByte::L2R_TriggerId(CallId id, int16_t)
{
    FireOutputs(*this, id, {0});
}

void CInstMemWriteByte::L2R_TriggerId(CallId, int16_t input)
{
    if (input != 3)
        return;
    CMemBlock* block = PullBlock(*this, 0, NextTriggerId());
    const int position = PullNumber<int>(GetInputConnector(1), NextTriggerId());
    const int value = PullNumber<int>(GetInputConnector(2), NextTriggerId());
    // A missing block or a position outside it is ignored. Value 300 is stored as 44 and -1 as
    // 255.
    if (block && position >= 0 && position < block->GetSize())
        block->GetData()[position] = BYTE(value & 0xFF);
}

// --- CInstMemToFloatArray ----------------------------------------------------------------

void CInstMemToFloatArray::L2R_TriggerId(CallId id, int16_t input)
{
    if (input != 3)
        return;
    // Cleared before the checks, so a missing block or an offset past the end gives an empty array
    // and count 0, and output 0 still fires.
    m_values.clear();
    const CMemBlock* block = PullBlock(*this, 0, id);
    const int64_t offset = std::max(0, PullNumber<int>(GetInputConnector(1), id));
    int64_t count = PullNumber<int>(GetInputConnector(2), id);
    if (block) {
        const int64_t words = block->GetSize() / 4;
        if (offset < words) {
            // A 40-byte block has 10 words; offset 7 with count 5 is cut to 3.
            if (count < 1 || count > words - offset)
                count = words - offset;
            TryChange([&] {
                m_values.resize(size_t(count));
                std::memcpy(m_values.data(), block->GetData() + 4 * offset, size_t(count) * 4);
            });
        }
    }
    m_count = int32_t(m_values.size());
    FireOutputs(*this, NextTriggerId(), {0});
}

// --- CInstMemStereoToFloatArray ----------------------------------------------------------

void CInstMemStereoToFloatArray::UpdateInputProperties(int16_t input)
{
    L2R_TriggerId(NextTriggerId(), input);
}

int CInstMemStereoToFloatArray::R2L_GetInt(CallId, int16_t output)
{
    return output == 4 ? m_points : 0;
}

std::vector<float>* CInstMemStereoToFloatArray::R2L_GetFloatArray(CallId, int16_t output)
{
    return output >= 0 && output < 4 ? &m_curves[size_t(output)] : nullptr;
}

void CInstMemStereoToFloatArray::L2R_TriggerId(CallId, int16_t input)
{
    if (input != 0 && input != 1)
        return;
    for (auto& curve : m_curves)
        curve.clear();
    // A failure inside Compute can leave some curves sized and others not. Clearing all four keeps
    // them equally long, which m_points relies on by reading curve 0 alone.
    if (!TryChange([&] { Compute(); }))
        for (auto& curve : m_curves)
            curve.clear();
    m_points = int32_t(m_curves[0].size());
    for (int16_t output = 0; output <= 4; ++output)
        FireOutputs(*this, NextTriggerId(), {output});
}

void CInstMemStereoToFloatArray::Compute()
{
    const CMemBlock* block = PullBlock(*this, 0, NextTriggerId());
    if (!block)
        return;
    const int64_t perPoint = PullNumber<int>(GetInputConnector(1), NextTriggerId());
    if (perPoint <= 0)
        return;
    const bool mono = block->GetChannels() == 1;
    int64_t frames = block->GetSize() / 4;
    if (!mono)
        frames /= 2;
    if (frames == 0)
        return;
    // 10 frames at 4 per point give ceil(2.5) = 3 points, the last covering 2 frames. A run longer
    // than the block gives one point.
    const int64_t run = std::min(perPoint, frames);
    const int64_t points = int64_t(std::ceil(float(frames) / float(run)));
    for (auto& curve : m_curves)
        curve.resize(size_t(points));
    const BYTE* data = block->GetData();
    const int64_t step = mono ? 1 : 2;
    float values[4] = {};
    size_t point = 0;
    for (int64_t f = 0; f < frames; ++f) {
        const float left = WordAt(data, f * step);
        const float right = mono ? left : WordAt(data, f * step + 1);
        // The first frame of a run seeds minimum and maximum, so no value carries over from the
        // run before.
        if (f % run == 0) {
            values[0] = values[1] = left;
            values[2] = values[3] = right;
        }
        values[0] = left < values[0] ? left : values[0];
        values[1] = left > values[1] ? left : values[1];
        values[2] = right < values[2] ? right : values[2];
        values[3] = right > values[3] ? right : values[3];
        if (f % run == run - 1 || f == frames - 1) {
            for (size_t c = 0; c < 4; ++c) {
                // The float quotient can come out short for large counts: 16777217 frames at 1 per
                // point size the curves to 16777216, and the last point is appended.
                if (point >= m_curves[c].size())
                    m_curves[c].push_back(values[c]);
                else
                    m_curves[c][point] = values[c];
            }
            ++point;
        }
    }
}
