/*
 * Holds the data block that compiled sound code works on and the state of the voices in its lanes.
 * Note calls write a lane's mask, gate, trigger and age words into the block and keep note,
 * velocity and values beside it. A lane goes from free to active to releasing and back to free;
 * EndOfBlockStep takes the last step once the lane's ending envelopes are through, and disposes of
 * the process when no voice is left. Disposal tells the users and the voice owner, then recycles
 * or deletes the object, so a caller must not touch it afterwards.
 */
#include "engine/sound/CSoundProcess.h"

#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/CInst.h"
#include "engine/protocol/services/EngineServices.h"
#include "engine/protocol/services/EngineLock.h"
#include "base/RunMode.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>

namespace {

// As a mask it covers a whole lane. Read as a float it is a NaN, so the age word of a free lane
// equals no stamp that StampAge writes.
constexpr uint32_t kAllBits = 0xFFFFFFFFu;

// Not synchronised between processes by design: each store is whole, so a reader sees
// one of the values.
std::atomic<float> g_voiceCounter{0.0f};

} // namespace

// A smaller request is raised to kEngineAreaSize, so the engine's own words have room in every
// block.
CSoundProcess::CSoundProcess(CSynth* engine, int dataSize)
    : m_engine(engine), m_dataSize(std::max(dataSize, kEngineAreaSize))
{
    // The spare kAlignment bytes pay for the shift to an aligned start. With an alignment of 16,
    // an address ending in 0x09 moves up 7 bytes to 0x10, and m_dataSize bytes still fit behind
    // it. The vector must not be resized later, as m_data points into it.
    m_rawData.assign(size_t(m_dataSize) + kAlignment, 0);
    uintptr_t raw = reinterpret_cast<uintptr_t>(m_rawData.data());
    uintptr_t aligned = (raw + kAlignment - 1) & ~uintptr_t(kAlignment - 1);
    m_data = m_rawData.data() + (aligned - raw);
    for (int lane = 0; lane < kLaneCount; ++lane) {
        m_endingEnvelopes[size_t(lane)].reserve(kReservedEnvelopes);
        m_otherEnvelopes[size_t(lane)].reserve(kReservedEnvelopes);
    }
    m_endPoints.reserve(kReservedUsers);
    m_outputs.reserve(kReservedUsers);
    InitLaneWords();
}

void CSoundProcess::InitLaneWords()
{
    for (int lane = 0; lane < kLaneCount; ++lane) {
        SetLaneWord(kGateOffset, lane, 0);
        SetLaneWord(kTriggerOffset, lane, 0);
        SetLaneWord(kAgeOffset, lane, kAllBits);
    }
}

// Keeps the block, the engine and the room reserved in the lists, so reuse allocates nothing here.
// InitLaneWords has to follow the memset, which would otherwise wipe the age marks of the free
// lanes.
void CSoundProcess::ResetForReuse()
{
    std::memset(m_data, 0, size_t(m_dataSize));
    InitLaneWords();
    m_notes = {1, 1, 1, 1};
    m_releasedNotes = {};
    m_voiceIds = {};
    m_velocities = {100, 100, 100, 100};
    m_values1 = m_values2 = m_values3 = {};
    m_active = {};
    m_free = {true, true, true, true};
    DropEnvelopes();
    m_endPoints.clear();
    m_outputs.clear();
    m_voiceOwner = nullptr;
    m_laneListener = nullptr;
    m_laneTag = -1;
    m_envelopesEnabled = true;
    // Cleared so that EndOfBlockStep does not dispose of the process before it gets its first
    // voice.
    m_carriedVoices = false;
}

CSoundProcess::~CSoundProcess() = default;

float CSoundProcess::GetVoiceCounter()
{
    return g_voiceCounter.load(std::memory_order_relaxed);
}

void CSoundProcess::SetVoiceCounter(float value)
{
    g_voiceCounter.store(value, std::memory_order_relaxed);
}

// ---- Data block words ----------------------------------------------------------------

void CSoundProcess::SetLaneWord(int offset, int lane, uint32_t bits)
{
    // The four lanes lie side by side, so lane 2 of a word is 8 bytes past its offset.
    std::memcpy(m_data + offset + 4 * lane, &bits, sizeof bits);
}

void CSoundProcess::SetLaneFloat(int offset, int lane, float value)
{
    std::memcpy(m_data + offset + 4 * lane, &value, sizeof value);
}

float CSoundProcess::GetLaneFloat(int offset, int lane) const
{
    float value;
    std::memcpy(&value, m_data + offset + 4 * lane, sizeof value);
    return value;
}

// ---- Voice lanes -----------------------------------------------------------------------

void CSoundProcess::StoreValues(int lane, int note, int velocity, int intValue, float value1,
                                float value2)
{
    m_values1[size_t(lane)] = value1;
    m_values2[size_t(lane)] = value2;
    m_values3[size_t(lane)] = float(intValue);
    // Only the low byte is kept: 300 is stored as 44, and -1 as 255.
    m_notes[size_t(lane)] = int16_t(note & 0xFF);
    m_velocities[size_t(lane)] = int16_t(velocity & 0xFF);
    m_active[size_t(lane)] = true;
    m_free[size_t(lane)] = false;
    m_carriedVoices = true;
}

// The mask marks a lane in use and the gate a held note. Release clears the gate alone, so the
// tail can sound on until FreeLane clears the mask.
void CSoundProcess::MarkLaneOn(int lane)
{
    SetLaneWord(kMaskOffset, lane, kAllBits);
    SetLaneWord(kGateOffset, lane, kAllBits);
}

void CSoundProcess::StampAge(int lane)
{
    float counter = GetVoiceCounter() + 1.0f;
    SetLaneFloat(kAgeOffset, lane, counter);
    // The lane keeps the stamp that passed the limit; the counter restarts at 0, so the next stamp
    // is 1.
    SetVoiceCounter(counter > kVoiceCounterLimit ? 0.0f : counter);
}

template <class F> void CSoundProcess::ForEachEnvelope(int lane, F f)
{
    for (Envelopes* list : {&m_endingEnvelopes[size_t(lane)], &m_otherEnvelopes[size_t(lane)]}) {
        for (CReleaseAddress& envelope : *list)
            f(envelope);
    }
}

void CSoundProcess::SetStages(int lane, float value)
{
    ForEachEnvelope(lane, [&](CReleaseAddress& e) {
        if (e.stage)
            *e.stage = value;
    });
}

void CSoundProcess::NoteOn(int lane, int note, int velocity, int intValue, float value1,
                           float value2)
{
    if (!ValidLane(lane))
        return;
    StoreValues(lane, note, velocity, intValue, value1, value2);
    MarkLaneOn(lane);
    // On a lane that is already held, mask and gate do not change, so the raised trigger and the
    // new age are what mark the new note in the block.
    SetLaneFloat(kTriggerOffset, lane, GetLaneFloat(kTriggerOffset, lane) + 1.0f);
    StampAge(lane);
    SetStages(lane, 1.0f);
}

void CSoundProcess::SetVoiceSlot(int lane, int note, int velocity, int intValue, float value1,
                                 float value2)
{
    if (!ValidLane(lane))
        return;
    // Velocity 0 only asks the envelopes for a fast release and leaves the lane's state as it is.
    // The flag is a bit pattern in a float's place, hence the byte copy.
    if (velocity == 0) {
        ForEachEnvelope(lane, [](CReleaseAddress& e) {
            if (e.fastRelease)
                std::memcpy(e.fastRelease, &kAllBits, sizeof kAllBits);
        });
        return;
    }
    // Must be read before StoreValues, which makes the lane active and not free. Only a releasing
    // lane is triggered again here: a held one just takes the new values, and a free one gets its
    // trigger from ActivateVoiceSlot.
    bool releasing = !m_active[size_t(lane)] && !m_free[size_t(lane)];
    StoreValues(lane, note, velocity, intValue, value1, value2);
    MarkLaneOn(lane);
    if (releasing) {
        SetLaneFloat(kTriggerOffset, lane, GetLaneFloat(kTriggerOffset, lane) + 1.0f);
        StampAge(lane);
        SetStages(lane, 1.0f);
    }
}

void CSoundProcess::ActivateVoiceSlot(int lane, bool joinEngine)
{
    if (!ValidLane(lane))
        return;
    m_active[size_t(lane)] = true;
    m_free[size_t(lane)] = false;
    m_carriedVoices = true;
    MarkLaneOn(lane);
    // Set to 1 rather than raised, as a voice starts its count here. Note, velocity and values are
    // not touched, so they must be stored by another call.
    SetLaneFloat(kTriggerOffset, lane, 1.0f);
    StampAge(lane);
    if (m_engine && joinEngine)
        EngineServicesOf(m_engine)->AddSoundProcess(this);
}

void CSoundProcess::ReleaseVoiceSlot(int lane)
{
    if (!ValidLane(lane))
        return;
    SetLaneWord(kGateOffset, lane, 0);
    // The note is saved before it is zeroed, so GetReleasedNote can still name it during the tail.
    m_releasedNotes[size_t(lane)] = m_notes[size_t(lane)];
    m_notes[size_t(lane)] = 0;
    m_values1[size_t(lane)] = m_values2[size_t(lane)] = m_values3[size_t(lane)] = 0.0f;
    m_active[size_t(lane)] = false;
    ForEachEnvelope(lane, [](CReleaseAddress& e) {
        // A stage of 2 or 3 jumps to 4, and one from 4.2 on is left to run. Exactly 1, the value a
        // note start writes, also stays; LaneFinished or FinishIdleEnvelopes moves it on later.
        if (e.stage && *e.stage < 4.2f && *e.stage != 1.0f)
            *e.stage = 4.0f;
    });
}

void CSoundProcess::FinishIdleEnvelopes(int lane)
{
    // Only a releasing lane passes. Unlike ReleaseVoiceSlot, this also moves a stage of exactly 1
    // to 4.
    if (!ValidLane(lane) || m_active[size_t(lane)] || m_free[size_t(lane)])
        return;
    ForEachEnvelope(lane, [](CReleaseAddress& e) {
        if (e.stage && *e.stage < 4.0f)
            *e.stage = 4.0f;
    });
}

int CSoundProcess::FindFreeVoiceSlot() const
{
    for (int lane = 0; lane < kLaneCount; ++lane) {
        if (m_free[size_t(lane)])
            return lane;
    }
    return -1;
}

// Ids outlast the release, so a lane in its tail is still found. The lowest matching lane wins,
// and 0 finds the first lane without an id.
int CSoundProcess::FindVoiceSlot(int voiceId) const
{
    for (int lane = 0; lane < kLaneCount; ++lane) {
        if (m_voiceIds[size_t(lane)] == voiceId)
            return lane;
    }
    return -1;
}

void CSoundProcess::SetVoiceId(int lane, int voiceId)
{
    if (ValidLane(lane))
        StoreVoiceId(lane, voiceId);
}

void CSoundProcess::StoreVoiceId(int lane, int32_t voiceId)
{
    const int32_t old = m_voiceIds[size_t(lane)];
    // Stored before the listener is called, so a listener that reads the lane sees the new id.
    // Setting the same id again is not reported.
    m_voiceIds[size_t(lane)] = voiceId;
    if (m_laneListener && old != voiceId)
        m_laneListener->VoiceIdChanged(m_laneTag, lane, old, voiceId);
}

int CSoundProcess::GetVoiceId(int lane) const { return ValidLane(lane) ? m_voiceIds[size_t(lane)] : 0; }
bool CSoundProcess::IsLaneActive(int lane) const { return ValidLane(lane) && m_active[size_t(lane)]; }
bool CSoundProcess::IsLaneFree(int lane) const { return ValidLane(lane) && m_free[size_t(lane)]; }
int CSoundProcess::GetNote(int lane) const { return ValidLane(lane) ? m_notes[size_t(lane)] : 0; }
int CSoundProcess::GetReleasedNote(int lane) const
{
    return ValidLane(lane) ? m_releasedNotes[size_t(lane)] : 0;
}
int CSoundProcess::GetVelocity(int lane) const { return ValidLane(lane) ? m_velocities[size_t(lane)] : 0; }
float CSoundProcess::GetValue1(int lane) const { return ValidLane(lane) ? m_values1[size_t(lane)] : 0.0f; }
float CSoundProcess::GetValue2(int lane) const { return ValidLane(lane) ? m_values2[size_t(lane)] : 0.0f; }
float CSoundProcess::GetValue3(int lane) const { return ValidLane(lane) ? m_values3[size_t(lane)] : 0.0f; }

// ---- Envelopes and users -----------------------------------------------------------------

void CSoundProcess::AddReleaseAddress(float* stage, int lane, bool ending, float* fastRelease)
{
    if (!m_envelopesEnabled || !ValidLane(lane))
        return;
    // The ending list decides when a lane is finished; the other list only has its stages and fast
    // releases driven. The pointers are borrowed and must stay valid until the lists are cleared.
    Envelopes& list = ending ? m_endingEnvelopes[size_t(lane)] : m_otherEnvelopes[size_t(lane)];
    list.push_back(CReleaseAddress{stage, fastRelease});
}

int CSoundProcess::GetEnvelopeCount(int lane, bool ending) const
{
    if (!ValidLane(lane))
        return 0;
    return int((ending ? m_endingEnvelopes : m_otherEnvelopes)[size_t(lane)].size());
}

void CSoundProcess::DropEnvelopes()
{
    for (int lane = 0; lane < kLaneCount; ++lane) {
        m_endingEnvelopes[size_t(lane)].clear();
        m_otherEnvelopes[size_t(lane)].clear();
    }
}

// Adding a component twice gives the same index. Removing one shifts those behind it, so an index
// holds only until the next RemoveEndPoint.
int CSoundProcess::AddEndPoint(CInst* component)
{
    auto it = std::find(m_endPoints.begin(), m_endPoints.end(), component);
    if (it != m_endPoints.end())
        return int(it - m_endPoints.begin());
    m_endPoints.push_back(component);
    return int(m_endPoints.size()) - 1;
}

void CSoundProcess::RemoveEndPoint(CInst* component)
{
    m_endPoints.erase(std::remove(m_endPoints.begin(), m_endPoints.end(), component),
                      m_endPoints.end());
}

void CSoundProcess::AddOutput(CConnectorOut* output)
{
    if (std::find(m_outputs.begin(), m_outputs.end(), output) == m_outputs.end())
        m_outputs.push_back(output);
}

// ---- Ending --------------------------------------------------------------------------------

bool CSoundProcess::LaneFinished(int lane)
{
    Envelopes& ending = m_endingEnvelopes[size_t(lane)];
    bool active = m_active[size_t(lane)];
    if (ending.empty())
        return !active;
    for (const CReleaseAddress& envelope : ending) {
        float* stage = envelope.stage;
        if (!stage)
            continue;
        // Besides testing, this pushes a released envelope on: a stage of 1 becomes 4, which is
        // below 4.5, so the lane lives on. It can finish in a later block, once the sound code has
        // brought the stage to 4.5.
        if (!active && *stage < 4.0f)
            *stage = 4.0f;
        if (active || *stage < 4.5f)
            return false;
    }
    return true;
}

void CSoundProcess::FreeLane(int lane)
{
    SetLaneWord(kMaskOffset, lane, 0);
    SetLaneWord(kTriggerOffset, lane, 0);
    SetLaneWord(kAgeOffset, lane, kAllBits);
    if (m_voiceOwner) {
        // The id is reported before it may be cleared below, or the owner could not tell which
        // voice ended.
        if (m_voiceIds[size_t(lane)] != 0)
            m_voiceOwner->VoiceEnded(m_voiceIds[size_t(lane)]);
        if (IsFLStudioRunMode())
            StoreVoiceId(lane, 0);
    }
    m_free[size_t(lane)] = true;
    m_endingEnvelopes[size_t(lane)].clear();
    // Told last, so the listener finds the lane already free.
    if (m_laneListener)
        m_laneListener->LaneFreed(m_laneTag, lane);
}

// A result of true means the process has been disposed of, and the caller must drop its pointer. A
// process that never carried a voice stays, though all its lanes are free.
bool CSoundProcess::EndOfBlockStep()
{
    for (int lane = 0; lane < kLaneCount; ++lane) {
        if (!m_free[size_t(lane)] && LaneFinished(lane))
            FreeLane(lane);
    }
    if (!m_carriedVoices || !std::all_of(m_free.begin(), m_free.end(), [](bool f) { return f; }))
        return false;
    Dispose(nullptr);
    return true;
}

void CSoundProcess::LeaveAndForget(CInst* except)
{
    // Leaves the engine first, so it is no longer listed there while its users let go.
    if (m_engine)
        EngineServicesOf(m_engine)->RemoveSoundProcess(this);
    // The lists are swapped out while their users hear of the end, then handed back
    // empty with their room, so a recycled process can take users without allocating.
    std::vector<CInst*> endPoints;
    // With the list swapped out, an end point that calls RemoveEndPoint from SoundProcessEnded
    // cannot disturb the loop.
    endPoints.swap(m_endPoints);
    for (CInst* endPoint : endPoints) {
        if (endPoint != except)
            endPoint->SoundProcessEnded(this);
    }
    endPoints.clear();
    // A user added during the calls keeps the list it is in; the old room is handed back only if
    // the list is still empty.
    if (m_endPoints.empty())
        m_endPoints.swap(endPoints);
    std::vector<CConnectorOut*> outputs;
    outputs.swap(m_outputs);
    for (CConnectorOut* output : outputs)
        output->ForgetSoundProcess(this);
    outputs.clear();
    if (m_outputs.empty())
        m_outputs.swap(outputs);
    for (int lane = 0; lane < kLaneCount; ++lane) {
        m_endingEnvelopes[size_t(lane)].clear();
        m_otherEnvelopes[size_t(lane)].clear();
    }
}

// Cuts the process off from engine and users but keeps the object alive, and the voice owner is
// not told. The excepted end point hears nothing, so it must drop its own pointer.
void CSoundProcess::ReleaseAll(CInst* except)
{
    if (m_engine)
        LockEngine();
    LeaveAndForget(except);
    if (m_engine)
        UnlockEngine();
}

void CSoundProcess::Dispose(CInst* except)
{
    // A process without an engine takes no lock.
    if (m_engine)
        LockEngine();
    LeaveAndForget(except);
    if (m_voiceOwner) {
        for (int32_t id : m_voiceIds) {
            if (id != 0)
                m_voiceOwner->VoiceEnded(id);
        }
    }
    // A recycled process goes back under the lock (its pool is shared with the audio
    // thread) and is not touched after.
    const bool locked = m_engine != nullptr;
    // Held in a local, like the lock state, because no member may be read once Recycle has run.
    Recycler* recycler = m_recycler;
    if (recycler)
        recycler->Recycle(this);
    if (locked)
        UnlockEngine();
    // Without a recycler the process owns itself and must have been made with new. It is deleted
    // after the unlock, so the lock is not held while its memory is freed.
    if (!recycler)
        delete this;
}
