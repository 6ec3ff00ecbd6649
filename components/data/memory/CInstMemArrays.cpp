/*
 * Builds and serves lists of memory blocks, and picks single elements out of them. Readers hold
 * plain pointers into these lists, so replaced or dropped records are set aside, the outputs fire,
 * and the records are freed after that. CInstMemToMemArray depends on its source's buffer and
 * stays in that block's user list while it has slices. CInstMemArraySetAt owns its samples in
 * m_blocks and m_buffers, with m_frames running parallel to them: one index names the same slot in
 * all three. The pickers own nothing and pass on the pointer they find.
 */
#include "components/data/memory/CInstMemArrays.h"

#include "components/data/memory/COwnedMemBlock.h"
#include "components/data/base/GreenRoad.h"
#include "components/data/base/StoredArray.h"
#include "components/shared/samples/SampleBuffer.h"
#include "components/shared/samples/WaveData.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/services/EngineServices.h"
#include "platform/mfc/CArchive.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

void DeleteRecords(MemArray& records)
{
    for (CMemBlock* record : records)
        delete record;
    records.clear();
}

// False while the schematic is being torn down, when nobody is left to rebind.
bool MayAnnounce(CInst& component)
{
    IEngineServices* engine = component.Engine();
    // A component without an engine may announce as well.
    return !engine || !engine->IsClosing();
}

} // namespace

// --- CInstMemToMemArray ------------------------------------------------------------------

CInstMemToMemArray::CInstMemToMemArray(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInst(typeId, synth, parent, x, y)
{
    TrackNewInstance();
}

CInstMemToMemArray::~CInstMemToMemArray()
{
    // Leaving comes first, since the source's user list would otherwise keep a pointer to a
    // destroyed component. No output fires here.
    LeaveSource();
    DeleteRecords(m_slices);
    DeleteRecords(m_oldSlices);
}

void LeaveSourceBlock(CMemBlock*& source, CInst* user)
{
    if (!source)
        return;
    // A user may be listed more than once. The search starts afresh after each removal, so no
    // iterator is used on a list that has changed.
    while (std::find(source->GetUsers().begin(), source->GetUsers().end(), user) != source->GetUsers().end())
        source->RemoveUser(user);
    source = nullptr;
}

void CInstMemToMemArray::LeaveSource()
{
    LeaveSourceBlock(m_source, this);
}

// Sets the current slices aside in m_oldSlices and cuts new ones. The caller must fire output 0
// and then delete the old records. A return before the end leaves no slices and no source.
void CInstMemToMemArray::BuildSlices(CallId id)
{
    // Appended, not assigned, so records already waiting for deletion are not lost.
    m_oldSlices.insert(m_oldSlices.end(), m_slices.begin(), m_slices.end());
    m_slices.clear();
    LeaveSource();
    CConnectorIn* in = GetInputConnector(0);
    CMemBlock* source = in ? in->R2L_GetMem(id) : nullptr;
    if (!source || !source->GetData())
        return;
    const int64_t sliceBytes = 4 * int64_t(PullNumber<int>(GetInputConnector(1), id));
    if (sliceBytes <= 0)
        return;
    // A 100-byte source cut at 8 samples (32 bytes) gives 3 slices, and the last 4 bytes belong to
    // none. A slice longer than the source gives count 0, so the narrowing to int32_t below only
    // sees lengths that fit in the source.
    const int64_t count = source->GetSize() / sliceBytes;
    if (count > kMaxMemListEntries)
        return;
    MemArray slices;
    try {
        // With the space reserved, push_back cannot throw, so a new record always reaches the
        // list. If new itself fails, the handler deletes the records made so far and the members
        // stay empty.
        slices.reserve(size_t(count));
        for (int64_t i = 0; i < count; ++i)
            slices.push_back(new CMemBlock(source->GetData() + i * sliceBytes, int32_t(sliceBytes), 0));
    } catch (const std::bad_alloc&) {
        DeleteRecords(slices);
        return;
    }
    m_slices = std::move(slices);
    m_source = source;
    // Joined only once the slices exist, so the failure paths above have nothing to undo.
    m_source->AddUser(this);
}

void CInstMemToMemArray::Rebuild(CallId id)
{
    BuildSlices(id);
    // Readers fetch the new list while the old records still exist. Deleting first would leave a
    // latched pointer, such as the one in CInstMemGetAt, dangling during the announcement.
    FireOutputs(*this, id, {0});
    DeleteRecords(m_oldSlices);
}

void CInstMemToMemArray::L2R_TriggerId(CallId id, int16_t)
{
    RenewCallId(&id);
    Rebuild(id);
}

void CInstMemToMemArray::OnAttach()
{
    CInst::OnAttach();
    Rebuild(NextTriggerId());
}

void CInstMemToMemArray::OnReinsert()
{
    CInst::OnReinsert();
    // OnRemove dropped the slices, so they are cut again from whatever the input delivers now.
    OnAttach();
}

void CInstMemToMemArray::OnRemove()
{
    CInst::OnRemove();
    // Leaves the source's user list, then takes the same path as a deleted source to announce and
    // free the slices. Without a source the pointer is null and that path returns at once.
    CMemBlock* source = m_source;
    LeaveSource();
    m_source = source; // so that the drop below recognises it
    OnMemBlockDeleted(source);
}

void CInstMemToMemArray::OnMemBlockDeleted(CMemBlock* block)
{
    if (!block || block != m_source)
        return;
    // Cleared before the output fires, so a nested call for the same block returns at the check
    // above.
    m_source = nullptr;
    m_oldSlices.insert(m_oldSlices.end(), m_slices.begin(), m_slices.end());
    m_slices.clear();
    // The source's buffer is freed after this: the readers let go of the slices first.
    if (MayAnnounce(*this))
        FireOutputs(*this, NextTriggerId(), {0});
    DeleteRecords(m_oldSlices);
}

MemArray* CInstMemToMemArray::R2L_GetMemArray(CallId, int16_t)
{
    // An empty list is reported as null, unlike CInstMemArraySetAt, which hands out its list even
    // when it has no slots.
    return m_slices.empty() ? nullptr : &m_slices;
}

// --- CInstMemArraySetAt ------------------------------------------------------------------

namespace {

constexpr int16_t kSize = 0, kResize = 1, kClear = 2, kIndex = 3, kWave = 4, kSet = 5, kMono = 6;

// A slot's new samples: a buffer of floats floats with the channel count, filled by
// fill(k) for sample k. Empty when the bytes exceed a block or memory runs out.
template <class Fill> COwnedMemBlock ConvertedSlot(int64_t floats, int32_t channels, Fill&& fill)
{
    COwnedMemBlock slot = COwnedMemBlock::Make(floats * 4, channels);
    if (!slot)
        return slot;
    auto* out = reinterpret_cast<float*>(slot.Bytes());
    for (int64_t k = 0; k < floats; ++k)
        out[k] = fill(k);
    return slot;
}

COwnedMemBlock ToMono(const float* in, int64_t floats, int32_t channels)
{
    // Here floats counts output samples, so the input must hold twice as many. The pair 0.2 and
    // 0.6 becomes 0.4.
    return ConvertedSlot(floats, channels, [in](int64_t k) { return (in[2 * k] + in[2 * k + 1]) * 0.5f; });
}

COwnedMemBlock ToStereo(const float* in, int64_t floats, int32_t channels)
{
    // Here too floats counts output samples: k = 0 and 1 both take in[0], k = 2 and 3 both take
    // in[1].
    return ConvertedSlot(floats, channels, [in](int64_t k) { return in[k / 2]; });
}

COwnedMemBlock Copied(const float* in, int64_t floats, int32_t channels)
{
    return ConvertedSlot(floats, channels, [in](int64_t k) { return in[k]; });
}

} // namespace

CInstMemArraySetAt::CInstMemArraySetAt(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInst(typeId, synth, parent, x, y)
{
    TrackNewInstance();
}

CInstMemArraySetAt::~CInstMemArraySetAt()
{
    WaveData_ClearBuffers(m_blocks, m_buffers);
}

void CInstMemArraySetAt::OnAttach()
{
    CInst::OnAttach();
    // LoadBin fires nothing itself, so the list is announced here.
    FireOutputs(*this, NextTriggerId(), {0});
}

int CInstMemArraySetAt::R2L_GetInt(CallId, int16_t output)
{
    return output == 2 ? m_channelMode : 0;
}

std::vector<int>* CInstMemArraySetAt::R2L_GetIntArray(CallId, int16_t output)
{
    return output == 1 ? &m_frames : nullptr;
}

CString CInstMemArraySetAt::R2L_GetString(CallId, int16_t)
{
    if (m_blocks.empty())
        return "Empty wave array";
    CString text;
    text.Format("%d Waves\r\n", int(m_blocks.size()));
    text += "index\tbytes\tsamples\tchannels\r\n";
    for (size_t i = 0; i < m_blocks.size(); ++i) {
        CString line;
        line.Format("%d\t\t", int(i));
        text += line;
        if (const CMemBlock* block = m_blocks[i]) {
            // The samples column counts frames: 800 bytes in stereo are 800 / 8 = 100. A channel
            // count of 0 prints 0 instead of dividing by it.
            const int channels = block->GetChannels();
            line.Format("%d\t%d\t%d", block->GetSize(), channels ? block->GetSize() / (4 * channels) : 0,
                        channels);
            text += line;
        } else {
            text += "<empty>";
        }
        text += "\r\n";
    }
    return text;
}

int CInstMemArraySetAt::SlotIndex(CallId id)
{
    const int index = PullNumber<int>(GetInputConnector(kIndex), id);
    return index >= 0 && size_t(index) < m_blocks.size() ? index : -1;
}

void CInstMemArraySetAt::L2R_TriggerId(CallId id, int16_t input)
{
    // Size, index and wave only supply values when another input asks for them; a trigger on them
    // does nothing.
    switch (input) {
    case kSet: SetSlot(id); break;
    case kResize: Resize(id); break;
    case kClear: ClearSlot(id); break;
    case kMono: SetMono(id); break;
    default: break;
    }
}

void CInstMemArraySetAt::SetSlot(CallId id)
{
    CConnectorIn* waveIn = GetInputConnector(kWave);
    const CMemBlock* wave = waveIn ? waveIn->R2L_GetMem(NextTriggerId()) : nullptr;
    const int index = SlotIndex(id);
    // Without a wave or a valid index the slot keeps its content. A wave that has no data or less
    // than one float does go on, and empties the slot.
    if (!wave || index < 0)
        return;
    const auto* in = reinterpret_cast<const float*>(wave->GetData());
    const int32_t mode = m_channelMode;
    int64_t floats = wave->GetSize() / 4;
    COwnedMemBlock slot;
    if (floats > 0 && in) {
        // The mode doubles as the new channel count. 200 stereo floats become 100 in mono, and 200
        // mono floats become 400 in stereo. Other combinations are copied sample for sample and
        // labelled with the mode.
        if (wave->GetChannels() == 2 && mode == 1) {
            floats /= 2;
            slot = ToMono(in, floats, mode);
        } else if (wave->GetChannels() == 1 && mode == 2) {
            floats *= 2;
            slot = ToStereo(in, floats, mode);
        } else {
            slot = Copied(in, floats, mode);
        }
    }
    // Holds the previous block and buffer until the method ends, so they outlast the outputs fired
    // below.
    ReleasedSamples old;
    old.Take(m_blocks[size_t(index)], m_buffers[size_t(index)]);
    // Worked out before ReleaseInto hands the new block over. A slot that could not be allocated
    // counts 0 frames, and the mode is tested because it is also the divisor.
    m_frames[size_t(index)] = slot && mode > 0 ? int(floats / mode) : 0;
    slot.ReleaseInto(m_blocks[size_t(index)], m_buffers[size_t(index)]);
    RenewCallId(&id);
    FireOutputs(*this, id, {0, 1});
}

void CInstMemArraySetAt::Resize(CallId id)
{
    const int64_t size = std::max(0, PullNumber<int>(GetInputConnector(kSize), id));
    const int64_t have = int64_t(m_blocks.size());
    // An unchanged size or one above the limit is ignored and fires nothing.
    if (size == have || size > kMaxMemListEntries)
        return;
    ReleasedSamples old;
    if (size > have) {
        try {
            // Reserving in all three lists first means the resizes below cannot run out of memory
            // halfway and leave the lists with different lengths.
            m_blocks.reserve(size_t(size));
            m_buffers.reserve(size_t(size));
            m_frames.reserve(size_t(size));
        } catch (const std::bad_alloc&) {
            return;
        }
        m_blocks.resize(size_t(size), nullptr);
        m_buffers.resize(size_t(size), nullptr);
        m_frames.resize(size_t(size), 0);
        FireOutputs(*this, NextTriggerId(), {0});
    } else {
        // Shrinking from 10 slots to 6 moves entries 6 to 9 into old. They are freed only after
        // output 0 has told readers about the shorter list.
        old.blocks.assign(m_blocks.begin() + size, m_blocks.end());
        old.buffers.assign(m_buffers.begin() + size, m_buffers.end());
        m_blocks.resize(size_t(size));
        m_buffers.resize(size_t(size));
        FireOutputs(*this, NextTriggerId(), {0});
        WaveData_ClearBuffers(old.blocks, old.buffers);
        m_frames.resize(size_t(size));
    }
    RenewCallId(&id);
    FireOutputs(*this, id, {1});
}

void CInstMemArraySetAt::ClearSlot(CallId id)
{
    const int index = SlotIndex(id);
    if (index < 0)
        return;
    ReleasedSamples old;
    // The slot stays in the list as an empty one, so the indexes of the others do not shift.
    old.Take(m_blocks[size_t(index)], m_buffers[size_t(index)]);
    FireOutputs(*this, NextTriggerId(), {0});
    m_frames[size_t(index)] = 0;
    RenewCallId(&id);
    FireOutputs(*this, id, {1});
}

void CInstMemArraySetAt::SetMono(CallId id)
{
    CConnectorIn* in = GetInputConnector(kMono);
    const bool mono = in && in->R2L_GetBoolean(id);
    // Only a real switch goes on: true while in mode 2, or false while in mode 1. Repeating the
    // current setting fires nothing.
    if ((mono && m_channelMode != 2) || (!mono && m_channelMode != 1))
        return;
    const int32_t mode = mono ? 1 : 2;
    // Converted copies go into separate lists, so the present slots stay intact until the swap.
    // Going to mono averages the channels, and switching back only doubles that average.
    MemArray blocks(m_blocks.size(), nullptr);
    std::vector<float*> buffers(m_buffers.size(), nullptr);
    for (size_t i = 0; i < m_blocks.size(); ++i) {
        const CMemBlock* block = m_blocks[i];
        if (!block || !block->GetData())
            continue;
        const auto* samples = reinterpret_cast<const float*>(block->GetData());
        // Both calls take the number of output floats. 800 stereo bytes give 800 / 8 = 100 for
        // mono; 400 mono bytes hold 100 samples and give 400 / 2 = 200 for stereo. The frame count
        // is the same either way, so m_frames is not touched.
        COwnedMemBlock slot = mono ? ToMono(samples, block->GetSize() / 8, mode)
                                   : ToStereo(samples, int64_t(block->GetSize()) / 2, mode);
        slot.ReleaseInto(blocks[i], buffers[i]);
    }
    ReleasedSamples old;
    old.blocks.swap(m_blocks);
    old.buffers.swap(m_buffers);
    m_blocks.swap(blocks);
    m_buffers.swap(buffers);
    // Set before the outputs fire, so readers see the mode that belongs to the new blocks.
    m_channelMode = mode;
    RenewCallId(&id);
    FireOutputs(*this, id, {0, 2});
}

void CInstMemArraySetAt::LoadBin(CArchive& ar, int16_t fileVersion)
{
    INT mode = 2;
    if (fileVersion >= 85)
        ar >> mode;
    INT count = 0;
    ar >> count;
    // Read whole into a new list before anything is replaced.
    ReleasedSamples loaded;
    std::vector<int> frames;
    if (count > 0) {
        // An entry takes at least 8 bytes from version 88 on (float count and frame count) and 4
        // before. The check runs before any entry is read.
        ar.CheckCountFits(ULONGLONG(count), fileVersion >= 88 ? 8 : 4);
        if (count > kMaxMemListEntries)
            throw CArchiveException(CArchiveException::genericException);
    }
    for (INT i = 0; i < count; ++i) {
        INT floats = 0;
        ar >> floats;
        COwnedMemBlock slot;
        if (floats > 0) {
            ar.CheckCountFits(ULONGLONG(floats), 4);
            slot = COwnedMemBlock::Make(int64_t(floats) * 4, mode);
            if (slot)
                ReadStoredSamples(ar, reinterpret_cast<float*>(slot.Bytes()), floats);
            else
                SkipStoredBytes(ar, int64_t(floats) * 4); // out of memory: the slot stays empty
        }
        // Older files store no frame count, so it is derived: 200 floats in mode 2 are 100 frames.
        // From version 88 on the stored number replaces it.
        INT frame = mode >= 1 ? floats / mode : 0;
        if (fileVersion >= 88)
            ar >> frame;
        frames.push_back(frame);
        CMemBlock* block = nullptr;
        float* buffer = nullptr;
        slot.ReleaseInto(block, buffer);
        loaded.blocks.push_back(block);
        loaded.buffers.push_back(buffer);
    }
    // Reached only when the whole list was read; an exception before this point leaves the
    // component's slots as they were.
    ReleasedSamples old;
    old.blocks.swap(m_blocks);
    old.buffers.swap(m_buffers);
    m_blocks.swap(loaded.blocks);
    m_buffers.swap(loaded.buffers);
    m_frames.swap(frames);
    m_channelMode = mode;
}

void CInstMemArraySetAt::SaveBin(CArchive& ar)
{
    // The order must match what LoadBin reads for version 88 and later: mode, slot count, then
    // float count, samples and frame count per slot. An empty slot writes float count 0 and no
    // samples, but still its frame count.
    ar << INT(m_channelMode) << INT(m_blocks.size());
    for (size_t i = 0; i < m_blocks.size(); ++i) {
        const CMemBlock* block = m_blocks[i];
        const INT floats = block && block->GetData() ? block->GetSize() / 4 : 0;
        ar << floats;
        if (floats > 0)
            ar.Write(block->GetData(), UINT(floats) * 4);
        ar << INT(m_frames[i]);
    }
}

// --- element pickers ---------------------------------------------------------------------

namespace {

CMemBlock* ElementAt(const MemArray* list, int index)
{
    // Null can mean no list, an index outside it, or an empty slot; callers cannot tell these
    // apart.
    if (!list || index < 0 || size_t(index) >= list->size())
        return nullptr;
    return (*list)[size_t(index)];
}

} // namespace

void CInstMemGetAt::L2R_TriggerId(CallId, int16_t input)
{
    if (input != 0 && input != 2)
        return;
    CConnectorIn* in = GetInputConnector(0);
    const MemArray* list = in ? in->R2L_GetMemArray(NextTriggerId()) : nullptr;
    // A trigger on the index input is ignored, so a new index takes effect at the next get or list
    // trigger. The pointer is not owned, and a failed lookup latches null and is announced too.
    m_latched = ElementAt(list, PullNumber<int>(GetInputConnector(1), NextTriggerId()));
    FireOutputs(*this, NextTriggerId(), {0});
    FireOutputs(*this, NextTriggerId(), {1});
}

void CInstMemGetAt::UpdateInputProperties(int16_t input)
{
    CConnectorIn* in = GetInputConnector(0);
    // Acts only when the list input has no link left and something is latched.
    if (input != 0 || !in || in->GetLinkCount() > 0 || !m_latched)
        return;
    // The list's owner may free the latched block at any time now: let the readers go.
    m_latched = nullptr;
    FireOutputs(*this, NextTriggerId(), {0});
}

CMemBlock* CInstMemArrayGetAt::R2L_GetMem(CallId id, int16_t)
{
    CConnectorIn* in = GetInputConnector(0);
    const MemArray* list = in ? in->R2L_GetMemArray(id) : nullptr;
    // The index is pulled only when there is a list. Nothing is kept between pulls, so a changed
    // list shows at the next one.
    if (!list)
        return nullptr;
    return ElementAt(list, PullNumber<int>(GetInputConnector(1), id));
}

void CInstMemArrayGetAt::L2R_TriggerId(CallId id, int16_t)
{
    FireOutputs(*this, id, {0});
}
