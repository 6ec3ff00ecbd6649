/*
 * Turns voice events into lanes of four-voice blocks. A new voice takes a free lane of the oldest
 * block that has one, or else a pool block filled from a template; later events find their lanes
 * through an index of voice ids and hand changes to the end points. The block list, the slot
 * arrays, the free-lane set and the id index describe the same blocks and must change together.
 * Compilation first collects the end points, then lets them compile, and last sizes the template
 * and pool from their data sizes.
 */
#include "stream/voices/CInstVoicesToPoly.h"

#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/CLink.h"
#include "engine/sound/CSoundProcess.h"
#include "engine/protocol/services/EngineServices.h"
#include "engine/protocol/services/EngineLock.h"
#include "engine/events/ThreadActivity.h"
#include "engine/sound/PolySectionRecord.h"
#include "platform/win/MessageBox.h"
#include "stream/voices/CInstFPVoices.h"
#include "stream/voices/CInstMidiToVoices.h"
#include "stream/voices/CInstStreamPolyToMonoBase.h"
#include "stream/voices/CTimedEventVoicePoolGrowth.h"
#include "engine/protocol/IPolyStreamEndPoint.h"
#include "stream/voices/VoiceManager.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kGateOutput = 3;
constexpr int kTriggerOutput = 4;
constexpr int kGlobalIdOutput = 8;
constexpr uint32_t kAllBits = 0xFFFFFFFFu;
// Outputs 0, 1, 2, 5, 6, 7 in the order of the section record's voice fields.
constexpr int kVoiceFieldOutputs[PolySectionRecord::vfCount] = {0, 1, 2, 5, 6, 7};

// The host value travels through the integer event parameters as raw bits, so it is copied bit for
// bit; a numeric conversion would give another value.
float FloatOfBits(int bits)
{
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace

CInstVoicesToPoly::CInstVoicesToPoly(int typeId, CSynth* synth, CInstCustom* parent, int16_t x,
                                     int16_t y)
    : CInst(typeId, synth, parent, x, y), IPolyStreamStartPoint(synth), m_engine(synth)
{
    // The block list never grows on the audio thread for a voice table that fits.
    m_blocks.reserve(kSlots);
    IPolyStreamStartPoint::Register();
    RegisterForActivation();
}

CInstVoicesToPoly::~CInstVoicesToPoly()
{
    // Disposing of the blocks needs the engine; without one they are left alive and only detached
    // below.
    if (m_engine) {
        ReleaseVoices();
        IPolyStreamStartPoint::Unregister();
    }
    // Blocks that outlive the source tell it nothing more.
    for (const Block& b : m_blocks)
        b.block->SetLaneListener(nullptr, -1);
    m_endPoints.clear();
}

// ---- Blocks and lanes ---------------------------------------------------------------------------

CInstVoicesToPoly::Block* CInstVoicesToPoly::BlockInSlot(int slot)
{
    if (slot < 0 || slot >= kSlots || !m_slotBlocks[size_t(slot)])
        return nullptr;
    // AddBlock appends rising ages and ForgetBlock erases without reordering, so the list stays
    // sorted by age and a binary search finds the entry. The pointer returned leads into m_blocks
    // and holds only until a block is added or erased.
    const uint64_t age = m_slotAges[size_t(slot)];
    auto it = std::lower_bound(m_blocks.begin(), m_blocks.end(), age,
                               [](const Block& b, uint64_t a) { return b.age < a; });
    return it != m_blocks.end() && it->age == age ? &*it : nullptr;
}

CInstVoicesToPoly::Block* CInstVoicesToPoly::FindBlock(const CSoundProcess* block)
{
    // The tag is a slot of this source only while this source is the block's listener, so that is
    // tested before the tag is used.
    if (!block || block->GetLaneListener() != this)
        return nullptr;
    Block* b = BlockInSlot(block->GetLaneTag());
    return b && b->block == block ? b : nullptr;
}

const CInstVoicesToPoly::Block* CInstVoicesToPoly::FindBlock(const CSoundProcess* block) const
{
    return const_cast<CInstVoicesToPoly*>(this)->FindBlock(block);
}

float CInstVoicesToPoly::GetLaneNumber(const CSoundProcess* block, int lane) const
{
    const Block* b = FindBlock(block);
    // A block whose first lane is 12 numbers its lane 2 as 14. A block this source does not own
    // gives 0, which is also the number of a real lane.
    return b ? float(b->firstLane + lane) : 0.0f;
}

bool CInstVoicesToPoly::OwnsVoiceBlock(CSoundProcess* block)
{
    return FindBlock(block) != nullptr;
}

// The number taken is that of the block's first lane, so 12 means slot 3. The caller makes sure
// that fewer than kSlots blocks exist, as the slot arrays are indexed without a check.
void CInstVoicesToPoly::AddBlock(CSoundProcess* block)
{
    const int number = m_numbers.Take();
    const int slot = number / CSoundProcess::kLaneCount;
    const uint64_t age = m_nextAge++;
    m_slotBlocks[size_t(slot)] = block;
    m_slotAges[size_t(slot)] = age;
    m_blocks.push_back(Block{block, number, age});
    m_mostBlocks = std::max(m_mostBlocks, int(m_blocks.size()));
    // The slot is handed over as the tag, which LaneFreed and VoiceIdChanged get back to find this
    // block.
    block->SetLaneListener(this, slot);
    m_withFreeLane.Add(slot, age);
}

void CInstVoicesToPoly::ForgetBlock(int slot)
{
    Block* b = BlockInSlot(slot);
    if (!b)
        return;
    // The ids are read from the block while it is still listed; entries left in the index would
    // lead later events to whichever block takes the slot next.
    for (int lane = 0; lane < CSoundProcess::kLaneCount; ++lane)
        m_lanesOfId.Remove(b->block->GetVoiceId(lane), slot * CSoundProcess::kLaneCount + lane);
    b->block->SetLaneListener(nullptr, -1);
    m_withFreeLane.Remove(slot);
    m_numbers.Give(b->firstLane);
    m_slotBlocks[size_t(slot)] = nullptr;
    // Erased last, because b points into this list and is read up to here. Once the slot is null,
    // a second call for it does nothing.
    m_blocks.erase(m_blocks.begin() + (b - m_blocks.data()));
}

void CInstVoicesToPoly::LaneFreed(int tag, int)
{
    // The slot keeps the age its block was given when added, so a block that gets a lane back is
    // again preferred over younger ones. A slot already given up is ignored.
    if (BlockInSlot(tag))
        m_withFreeLane.Add(tag, m_slotAges[size_t(tag)]);
}

void CInstVoicesToPoly::VoiceIdChanged(int tag, int lane, int oldId, int newId)
{
    // Slot 3, lane 2 gives key 14; ForEachVoice divides by the lane count to get the slot back.
    const int key = tag * CSoundProcess::kLaneCount + lane;
    m_lanesOfId.Remove(oldId, key);
    m_lanesOfId.Add(newId, key);
}

void CInstVoicesToPoly::StoreVoice(CSoundProcess* block, int lane, const NewVoice& voice)
{
    block->SetVoiceId(lane, voice.voiceId);
    // A host voice at level 0 starts with velocity 0, which the lane's update reads as a
    // release and stores nothing: its pitch would be the lane's last. A note-on stores it.
    if (voice.host && voice.velocity == 0)
        block->NoteOn(lane, 0, 0, voice.layer, voice.pitch, voice.hostValue);
    else
        block->SetVoiceSlot(lane, voice.host ? 0 : voice.note, voice.velocity, voice.layer,
                            voice.pitch, voice.hostValue);
}

// Returns the block and lane the voice got, or an empty result when it was not started. Blocks in
// use are filled first, oldest first, and a new one is made only when none has a free lane.
CInstVoicesToPoly::Placed CInstVoicesToPoly::StartVoice(CallId id, const NewVoice& voice,
                                                         CInst* manager)
{
    if (m_endPoints.empty())
        return {}; // nothing downstream would sound it
    EngineLockScope lock;
    // The set may list a slot whose lanes have been taken since. Each pass either places the voice
    // or removes a slot, so the loop ends.
    for (int slot = m_withFreeLane.Oldest(); slot >= 0; slot = m_withFreeLane.Oldest()) {
        Block* found = BlockInSlot(slot);
        const int lane = found ? found->block->FindFreeVoiceSlot() : -1;
        if (lane < 0) {
            m_withFreeLane.Remove(slot); // a lane taken back by a voice event
            continue;
        }
        Block& b = *found;
        StoreVoice(b.block, lane, voice);
        // A block just filled leaves the set at once, so the next voice does not visit it;
        // LaneFreed puts it back.
        if (b.block->FindFreeVoiceSlot() < 0)
            m_withFreeLane.Remove(slot);
        b.block->ActivateVoiceSlot(lane, false);
        if (m_engine) {
            // The sections share one block, so every end point starts its part of the lane before
            // the first one initialises anything in it.
            for (IPolyStreamEndPoint* endPoint : m_endPoints)
                endPoint->StartVoiceLane(id, b.block, lane);
            for (IPolyStreamEndPoint* endPoint : m_endPoints)
                endPoint->InitVoiceLane(id, b.block, lane);
        }
        return {b.block, lane};
    }
    // This bound also keeps AddBlock within the slot arrays.
    if (m_blocks.size() >= size_t(kSlots))
        return {}; // more than any voice table holds
    int dataSize = 0;
    // The end points lay out one common block, so the largest size covers them all: sizes of 12800
    // and 13056 need one block of 13056 bytes, not the sum.
    for (IPolyStreamEndPoint* endPoint : m_endPoints)
        dataSize = std::max(dataSize, endPoint->GetDataSize());
    CSoundProcess* block = TakeBlock(dataSize);
    if (!block) {
        // No block to be had here: the voice does not start and its manager hears so.
        if (manager && voice.voiceId != 0)
            manager->VoiceEnded(voice.voiceId);
        return {};
    }
    // The template gives a new block the values forwarded into its sections. Without one that
    // fits, only the poly mask is set, in all four lanes.
    if (m_templateData && m_templateSize <= block->GetDataSize()) {
        std::memcpy(block->GetData(), m_templateData, size_t(m_templateSize));
    } else {
        for (int lane = 0; lane < CSoundProcess::kLaneCount; ++lane)
            std::memcpy(block->GetData() + CSoundProcess::kIsPolyOffset + 4 * lane, &kAllBits, 4);
    }
    bool fits = true;
    for (IPolyStreamEndPoint* endPoint : m_endPoints)
        fits = fits && (endPoint->GetDataSize() <= block->GetDataSize());
    // The block is listed before the voice is stored, since the id enters the index only through
    // VoiceIdChanged, which works from the block's tag.
    AddBlock(block);
    block->SetVoiceOwner(manager);
    StoreVoice(block, 0, voice);
    block->ActivateVoiceSlot(0, true);
    block->AddEndPoint(this);
    for (IPolyStreamEndPoint* endPoint : m_endPoints) {
        if (m_engine) {
            // A new block has all its lanes started, not just the one in use, whereas a reused
            // block above gets only the lane taken.
            for (int lane = 0; lane < CSoundProcess::kLaneCount; ++lane)
                endPoint->StartVoiceLane(id, block, lane);
        }
        // The call stands left of the &&, so each end point is offered the block even after
        // another has refused it.
        fits = endPoint->AddVoiceBlock(block) && fits;
    }
    if (!fits) {
        // A block an end point cannot run: the voice is refused and its manager hears of
        // its end; the block goes away and tells every end point that took it.
        block->Release();
        return {};
    }
    // Initialisation waits until all end points have accepted the block, so none of it runs for a
    // refused voice.
    if (m_engine) {
        for (IPolyStreamEndPoint* endPoint : m_endPoints)
            endPoint->InitVoiceBlock(id, block);
    }
    return {block, 0};
}

// On the audio thread growth is asked for when fewer than a quarter of the prepared blocks, or
// fewer than two, are free: with 40 prepared that is at 9 free, with 4 prepared at 1.
CSoundProcess* CInstVoicesToPoly::TakeBlock(int dataSize)
{
    const bool audio = CurrentThreadActivity() == ThreadActivity::audioBlock;
    CSoundProcess* block = m_pool.Take(m_engine, dataSize, !audio);
    // The pool grows before it is used up, while blocks remain for the next notes.
    if (audio && m_pool.GetFreeCount() < std::max(2, m_preparedBlocks / 4))
        AskForGrowth();
    return block;
}

// The event was made beforehand, so asking only hands over a pointer. That leaves m_growthEvent
// null, so further calls post nothing until GrowPool has made the next event. A pool already at
// the block limit is not asked to grow.
void CInstVoicesToPoly::AskForGrowth()
{
    IEngineServices* engine = EngineServicesOf(m_engine);
    if (engine && m_growthEvent && m_blockSize > 0 &&
        m_preparedBlocks < CInstStreamPolyToMonoBase::kMaxVoiceBlocks)
        engine->PostWindowEvent(m_growthEvent.release());
}

// The lock is held only to read and to publish the counts. The blocks are prepared and the message
// is shown outside it, so the audio thread does not wait for either.
void CInstVoicesToPoly::GrowPool()
{
    const bool limited = SourceVoiceLimit() != CInstMidiToVoices::kNoLimit;
    int wanted = 0;
    {
        EngineLockScope lock; // the audio thread counts the blocks sounding
        const int bound = limited ? BlocksForVoiceLimit() : CInstStreamPolyToMonoBase::kMaxVoiceBlocks;
        // The pool doubles, or goes kStartBlocks beyond the most blocks used at once if that is
        // more, up to the bound: 600 prepared blocks without a voice limit would become 1200 and
        // are cut to 1000.
        wanted = std::min(bound, std::max(m_preparedBlocks * 2, m_mostBlocks + kStartBlocks));
    }
    bool grown = false;
    if (!m_endPoints.empty() && wanted > m_preparedBlocks) {
        grown = m_pool.Prepare(m_engine, m_blockSize, wanted);
        if (!grown)
            ReportShortMemory(wanted, m_blockSize);
    }
    // The next growth's event, made here; the audio thread may post it from now on.
    auto next = std::make_unique<CTimedEventVoicePoolGrowth>(this);
    // TakeBlock reads the count on the audio thread, so it changes under the lock. An event not
    // yet posted is kept; the spare one was declared before the lock and is therefore deleted
    // after the lock is released.
    EngineLockScope lock;
    if (grown)
        m_preparedBlocks = wanted;
    if (!m_growthEvent)
        m_growthEvent = std::move(next);
}

// Asks the pool for the prepared number of blocks at a size larger by extraBytes. With no end
// points, no extra bytes or no prepared blocks there is nothing to reserve, which counts as
// success.
bool CInstVoicesToPoly::ReserveVoiceMemory(int extraBytes)
{
    if (m_endPoints.empty() || extraBytes <= 0 || m_preparedBlocks == 0)
        return true;
    return m_pool.Reserve(m_engine, m_blockSize + extraBytes, m_preparedBlocks);
}

void CInstVoicesToPoly::ReportShortMemory(int blocks, int dataSize)
{
    CString text;
    text.Format("Not enough memory for the voices of a poly section: %d voice blocks of %d "
                "bytes could not be had. Only %d voices can sound at once.",
                blocks, dataSize, m_pool.GetBlockCount() * CSoundProcess::kLaneCount);
    AfxMessageBox(text.GetString());
}

void CInstVoicesToPoly::L2R_VoiceNew(CallId id, int voiceId, int note, int velocity, int layer,
                                     VoiceManager* manager, int16_t)
{
    StartVoice(id, NewVoice{voiceId, note, velocity, layer, 0.0f, 0.0f, false},
               manager ? manager->component : nullptr);
}

void CInstVoicesToPoly::L2R_PolyVoiceNew(CallId id, int voiceId, float pitch, int hostValueBits,
                                         int layer, int velocity, VoiceManager* manager)
{
    CInst* owner = manager ? manager->component : nullptr;
    // StartVoice enters the same lock again inside this scope, so the lock has to allow nested use
    // by one thread. Held here, it also covers the attachment below.
    EngineLockScope lock; // the host voice component's records change with the lane
    const Placed placed =
        StartVoice(id, NewVoice{voiceId, 0, velocity, layer, pitch, FloatOfBits(hostValueBits), true}, owner);
    // The cast gives null for a missing owner and for one of another type, so neither is attached.
    // A voice that was not placed has no lane to attach.
    if (auto* host = dynamic_cast<CInstFPVoices*>(owner); host && placed.block)
        host->AttachVoiceLane(placed.block, placed.lane, voiceId);
}

template <class F> void CInstVoicesToPoly::ForEachVoice(int voiceId, F f)
{
    // Every block with a lane of the id, in list order, the first such lane of each.
    // An event never adds or removes blocks.
    constexpr int kFew = 16;
    // Matching slots are gathered first and f runs after the index walk, so an event that changes
    // a voice id does not alter the index while it is being walked.
    std::array<uint64_t, kFew> ages;
    std::array<int, kFew> slots;
    int count = 0;
    bool many = voiceId == 0; // the id of every lane no voice has taken yet
    m_lanesOfId.ForEach(voiceId, [&](int key) {
        const int slot = key / CSoundProcess::kLaneCount;
        // Two lanes of one block can carry the same id: keys 12 and 14 both lead to slot 3, which
        // is kept once.
        for (int i = 0; i < count; ++i)
            if (slots[size_t(i)] == slot)
                return;
        if (count == kFew) {
            many = true;
            return;
        }
        slots[size_t(count)] = slot;
        ages[size_t(count++)] = m_slotAges[size_t(slot)];
    });
    // More than 16 matching blocks, or id 0, fall back to the whole list, which is in creation
    // order already.
    if (many) {
        for (size_t i = 0; i < m_blocks.size(); ++i) {
            CSoundProcess* block = m_blocks[i].block;
            const int lane = block->FindVoiceSlot(voiceId);
            if (lane >= 0)
                f(block, lane);
        }
        return;
    }
    // The index gives no creation order, so the slots are sorted by age here: ages 9, 4, 7 become
    // 4, 7, 9, and each slot moves with its age.
    for (int i = 1; i < count; ++i) // a few at most: in list (creation) order
        for (int j = i; j > 0 && ages[size_t(j)] < ages[size_t(j - 1)]; --j) {
            std::swap(ages[size_t(j)], ages[size_t(j - 1)]);
            std::swap(slots[size_t(j)], slots[size_t(j - 1)]);
        }
    for (int i = 0; i < count; ++i) {
        if (Block* b = BlockInSlot(slots[size_t(i)])) {
            const int lane = b->block->FindVoiceSlot(voiceId);
            if (lane >= 0)
                f(b->block, lane);
        }
    }
}

void CInstVoicesToPoly::L2R_VoiceAttack(CallId id, int voiceId, int note, int velocity, int layer,
                                        int16_t)
{
    // A plain note voice has no pitch or host value of its own, so both are passed as 0; the poly
    // form passes note 0 instead.
    ForEachVoice(voiceId, [&](CSoundProcess* block, int lane) {
        block->NoteOn(lane, note, velocity, layer, 0.0f, 0.0f);
        if (m_engine) {
            for (IPolyStreamEndPoint* endPoint : m_endPoints)
                endPoint->UpdateVoiceLane(id, block, lane);
        }
    });
}

void CInstVoicesToPoly::L2R_PolyVoiceAttack(CallId id, int voiceId, float pitch,
                                            int hostValueBits, int layer, int velocity)
{
    ForEachVoice(voiceId, [&](CSoundProcess* block, int lane) {
        block->NoteOn(lane, 0, velocity, layer, pitch, FloatOfBits(hostValueBits));
        if (m_engine) {
            for (IPolyStreamEndPoint* endPoint : m_endPoints)
                endPoint->UpdateVoiceLane(id, block, lane);
        }
    });
}

void CInstVoicesToPoly::L2R_VoiceUpdate(CallId id, int voiceId, int note, int velocity, int layer,
                                        int16_t)
{
    ForEachVoice(voiceId, [&](CSoundProcess* block, int lane) {
        block->SetVoiceSlot(lane, note, velocity, layer, 0.0f, 0.0f);
        // At velocity 0 the lane takes the update as a release and stores no new values, so the
        // end points have nothing to pick up.
        if (m_engine && velocity > 0) {
            for (IPolyStreamEndPoint* endPoint : m_endPoints)
                endPoint->UpdateVoiceLane(id, block, lane);
        }
    });
}

void CInstVoicesToPoly::L2R_PolyVoiceUpdate(CallId id, int voiceId, float pitch,
                                            int hostValueBits, int layer, int velocity)
{
    ForEachVoice(voiceId, [&](CSoundProcess* block, int lane) {
        block->SetVoiceSlot(lane, 0, velocity, layer, pitch, FloatOfBits(hostValueBits));
        if (m_engine) {
            for (IPolyStreamEndPoint* endPoint : m_endPoints)
                endPoint->UpdateVoiceLane(id, block, lane);
        }
    });
}

void CInstVoicesToPoly::L2R_VoiceRelease(CallId, int voiceId, int, int, int, int16_t)
{
    // Only the lane is told of the release; the end points get no call here, and the block stays
    // listed.
    ForEachVoice(voiceId, [&](CSoundProcess* block, int lane) { block->ReleaseVoiceSlot(lane); });
}

void CInstVoicesToPoly::L2R_PolyVoiceRelease(CallId, int voiceId)
{
    ForEachVoice(voiceId, [&](CSoundProcess* block, int lane) { block->ReleaseVoiceSlot(lane); });
}

void CInstVoicesToPoly::SoundProcessEnded(CSoundProcess* block)
{
    // A block that ReleaseVoices has already forgotten no longer has this source as its listener,
    // so it is passed over here.
    if (FindBlock(block))
        ForgetBlock(block->GetLaneTag());
}

void CInstVoicesToPoly::ReleaseVoices()
{
    EngineLockScope lock;
    while (!m_blocks.empty()) {
        CSoundProcess* block = m_blocks.back().block;
        // The block is forgotten before it is disposed of, so a report of its end finds nothing
        // left to remove. Forgetting also shortens the list, which is what ends the loop.
        ForgetBlock(block->GetLaneTag());
        block->Dispose(this);
    }
}

// ---- Compilation ------------------------------------------------------------------------------------

void CInstVoicesToPoly::CollectEndPoints(CallId id)
{
    PolyEndPointList found;
    for (CConnectorOut* output : m_outputs)
        output->L2R_GetPolyStreamEndPoints(id, &found);
    // The list is built anew, so an end point that has lost its consumer or refuses this source
    // gets no further voices. Its order is the order of all later calls to the end points.
    m_endPoints.clear();
    for (IPolyStreamEndPoint* endPoint : found) {
        if (endPoint->SkipsVoiceBlocks() || !endPoint->HasActiveConsumer())
            continue;
        if (endPoint->SetVoiceSource(this))
            m_endPoints.push_back(endPoint);
    }
}

void CInstVoicesToPoly::RebuildTemplate()
{
    int size = 0;
    for (IPolyStreamEndPoint* endPoint : m_endPoints)
        size = std::max(size, endPoint->GetDataSize());
    m_template.clear();
    m_templateData = nullptr;
    m_templateSize = 0;
    m_blockSize = size;
    // The event has to exist before the audio thread can run short, because AskForGrowth makes
    // none itself.
    if (!m_growthEvent)
        m_growthEvent = std::make_unique<CTimedEventVoicePoolGrowth>(this);
    const int wanted = m_endPoints.empty() ? 0 : BlocksForVoiceLimit();
    if (m_pool.Prepare(m_engine, size, wanted)) {
        m_preparedBlocks = wanted;
    } else {
        // The voices that fit sound; the window path tries again and, short still, says
        // so (a box never opens under the engine lock the compile holds).
        m_preparedBlocks = m_pool.GetBlockCount();
        AskForGrowth();
    }
    if (size <= 0)
        return;
    // The extra kAlignment bytes leave room to move the start up to a boundary. An address 8 past
    // one moves on by kAlignment - 8, and the outer remainder turns a full step into 0 for an
    // address already aligned. The vector must not be resized afterwards, as m_templateData points
    // into it.
    m_template.assign(size_t(size) + CSoundProcess::kAlignment, 0);
    const uintptr_t raw = reinterpret_cast<uintptr_t>(m_template.data());
    m_templateData = m_template.data() +
                     (CSoundProcess::kAlignment - raw % CSoundProcess::kAlignment) %
                         CSoundProcess::kAlignment;
    m_templateSize = size;
    for (int lane = 0; lane < CSoundProcess::kLaneCount; ++lane)
        std::memcpy(m_templateData + CSoundProcess::kIsPolyOffset + 4 * lane, &kAllBits, 4);
    // The forwarded values land in the template instead of a sounding block, and StartVoice copies
    // them into each new one.
    for (IPolyStreamEndPoint* endPoint : m_endPoints)
        endPoint->ForwardToSection(m_templateData);
}

int CInstVoicesToPoly::SourceVoiceLimit()
{
    CConnectorIn* input = GetInputCount() > 0 ? GetInputConnector(0) : nullptr;
    // The limit is known only when a single link leads straight from a CInstMidiToVoices. Two
    // links, or a component in between such as a layer filter, count as no known limit.
    if (input && input->GetLinkCount() == 1 && input->GetLink(0)->GetStart())
        if (auto* source = dynamic_cast<CInstMidiToVoices*>(input->GetLink(0)->GetStart()->GetOwner()))
            return std::max(source->VoiceLimit(), 0);
    return CInstMidiToVoices::kNoLimit;
}

int CInstVoicesToPoly::BlocksForVoiceLimit()
{
    // A block is made only when every other is full, so a limit of n voices needs
    // n / 4 blocks rounded up, and one more for the voice a steal starts while the
    // stolen one still rings. A source of unknown limit gets as many as ever sounded at
    // once and a few more, and grows from there.
    const int limit = SourceVoiceLimit();
    const int bound = CInstStreamPolyToMonoBase::kMaxVoiceBlocks;
    if (limit == CInstMidiToVoices::kNoLimit)
        return std::min(bound, std::max(kStartBlocks, m_mostBlocks + 1));
    // A limit of 10 gives (10 + 3) / 4 = 3 blocks, plus one makes 4. A limit of 5000 gives 1251,
    // cut to 1000.
    return std::min(bound, (limit + CSoundProcess::kLaneCount - 1) / CSoundProcess::kLaneCount + 1);
}

void CInstVoicesToPoly::OnPolyStreamsCompiled(CallId id)
{
    IEngineServices* engine = EngineServicesOf(m_engine);
    if (engine && !engine->HasAudioOutput())
        return;
    // Remembering the id makes OnPolyStreamsRelinked skip a call with the same id, whose sections
    // have just been built.
    m_rebuildId = id;
    CollectEndPoints(NextTriggerId());
    CSoundProcess* main = engine ? engine->GetMainSoundProcess() : nullptr;
    if (main) {
        for (IPolyStreamEndPoint* endPoint : m_endPoints)
            endPoint->PolyStreamEndPointCompileAndInit(id, main->GetData());
    }
    // This comes last because it reads the end points' data sizes and forwards into the sections
    // they have just compiled.
    RebuildTemplate();
}

// Rebuilds the sections while voices go on sounding: blocks, template and pool size stay as they
// are, and the lanes in use are initialised again for the new code.
void CInstVoicesToPoly::OnPolyStreamsRelinked(CallId id)
{
    IEngineServices* engine = EngineServicesOf(m_engine);
    if ((engine && !engine->HasAudioOutput()) || id == m_rebuildId)
        return;
    m_rebuildId = id;
    CollectEndPoints(NextTriggerId());
    CSoundProcess* main = engine ? engine->GetMainSoundProcess() : nullptr;
    for (IPolyStreamEndPoint* endPoint : m_endPoints) {
        if (main)
            endPoint->CompilePolySection(id, main->GetData());
        // The reset pass comes first. Each pass has an id of its own, since a component that skips
        // an id it has already seen would otherwise sit out the second.
        endPoint->InitPolySection(NextTriggerId(), true);
        endPoint->InitPolySection(NextTriggerId(), false);
    }
    {
        // The old envelopes go before the busy lanes are initialised again; dropped afterwards,
        // those set by that initialisation would be lost as well.
        EngineLockScope lock;
        for (const Block& b : m_blocks)
            b.block->DropEnvelopes();
    }
    for (IPolyStreamEndPoint* endPoint : m_endPoints)
        endPoint->ReinitBusyLanes(id);
    EngineLockScope lock;
    for (const Block& b : m_blocks) {
        for (int lane = 0; lane < CSoundProcess::kLaneCount; ++lane)
            b.block->FinishIdleEnvelopes(lane);
    }
}

// Writes the value to all four lanes of every listed block and of the template, so sounding voices
// and those started later agree.
void CInstVoicesToPoly::SetVoiceFloat(int dataOffset, float value)
{
    if (dataOffset < 1) {
        AfxMessageBox("Error: undefined float offset, please report to Pellow");
        return;
    }
    auto write = [&](BYTE* data, int size) {
        // A row is four floats, so offset 12528 needs at least 12544 bytes. A block too small for
        // it is skipped.
        if (dataOffset + 16 > size)
            return;
        for (int lane = 0; lane < CSoundProcess::kLaneCount; ++lane)
            std::memcpy(data + dataOffset + 4 * lane, &value, sizeof value);
    };
    for (const Block& b : m_blocks)
        write(b.block->GetData(), b.block->GetDataSize());
    if (m_templateData)
        write(m_templateData, m_templateSize);
}

// ---- Walks --------------------------------------------------------------------------------------------

void CInstVoicesToPoly::R2L_AllocateOffsets(CallId id, int* nextOffset, int16_t)
{
    // The walk can arrive through several outputs with one id; only the first arrival allocates,
    // so the offsets stay the same for all of them.
    if (!nextOffset || !CheckNewCallId(id, &m_offsetsId))
        return;
    m_outOffsets.clear();
    // Each output gets a 16-byte row, one float a lane: from 12528 on, output 0 has 12528 and
    // output 1 has 12544. The three outputs with fixed places get one too, which keeps the list
    // index equal to the output number.
    for (int i = 0; i < kOutputCount; ++i) {
        m_outOffsets.push_back(*nextOffset);
        *nextOffset += 16;
    }
}

int CInstVoicesToPoly::R2L_GetOffset(CallId, int16_t output)
{
    // These three are read from fixed places in the block, so their offsets are known even before
    // any allocation.
    switch (output) {
    case kGateOutput:
        return CSoundProcess::kGateOffset;
    case kTriggerOutput:
        return CSoundProcess::kTriggerOffset;
    case kGlobalIdOutput:
        return CSoundProcess::kAgeOffset;
    default:
        break;
    }
    if (output >= 0 && size_t(output) < m_outOffsets.size())
        return m_outOffsets[size_t(output)];
    CString text;
    text.Format("CInstMidiToPoly::R2L_GetOffset> m_outOffsets.GetSize()=%d outIndex=%d",
                int(m_outOffsets.size()), int(output));
    AfxMessageBox(text.GetString());
    return -1;
}

int CInstVoicesToPoly::R2L_InitSound(CallId, PolySectionRecord* record, int16_t)
{
    // The record is filled only after R2L_AllocateOffsets has run; before that it is left
    // untouched. Record field 3, for example, takes the offset of output 5.
    if (!record || m_outOffsets.size() < size_t(kOutputCount))
        return 0;
    for (int f = 0; f < PolySectionRecord::vfCount; ++f)
        record->voiceOffsets[f] = m_outOffsets[size_t(kVoiceFieldOutputs[f])];
    return 0;
}

CString CInstVoicesToPoly::R2L_GetString(CallId, int16_t)
{
    if (m_blocks.empty())
        return CString("No Sound Processes");
    CString text;
    text.Format("Sound Processes = %u\r\n", unsigned(m_blocks.size()));
    for (size_t i = 0; i < m_blocks.size(); ++i) {
        CSoundProcess* block = m_blocks[i].block;
        int used = 0;
        for (int lane = 0; lane < CSoundProcess::kLaneCount; ++lane)
            used += block->IsLaneActive(lane) ? 1 : 0;
        CString part;
        part.Format("\r\n***** Process %d : Notes = %d ****\r\n\r\n", int(i) + 1, used);
        text += part;
        // Channels are counted from 1 within their block, while chanId is the lane number across
        // the source: lane 0 of the block starting at 4 shows as channel 1 with chanId 4.
        for (int lane = 0; lane < CSoundProcess::kLaneCount; ++lane) {
            part.Format("Channel %d midi=%d note=%s tag=%f chanId=%f channel=%s releases=%d\r\n",
                        lane + 1, block->GetNote(lane), block->IsLaneActive(lane) ? "On" : "Off",
                        double(block->GetValue3(lane)), double(GetLaneNumber(block, lane)),
                        block->IsLaneFree(lane) ? "Free" : "Used",
                        block->GetEnvelopeCount(lane, true) + block->GetEnvelopeCount(lane, false));
            text += part;
        }
    }
    return text;
}

// ---- Leaving and re-joining ---------------------------------------------------------------------------

void CInstVoicesToPoly::OnRemove()
{
    CInst::OnRemove();
    Unregister();
}

void CInstVoicesToPoly::OnReinsert()
{
    CInst::OnReinsert();
    Register();
}

void CInstVoicesToPoly::Unregister()
{
    if (m_engine) {
        ReleaseVoices();
        IPolyStreamStartPoint::Unregister();
    }
    // Without end points StartVoice returns at once, so events that still arrive start nothing.
    m_endPoints.clear();
}

// The end points are not restored here; the list stays empty until the next compile or relink
// collects them.
void CInstVoicesToPoly::Register()
{
    IPolyStreamStartPoint::Register();
}
