/*
 * Turns a host note into a group of records, one for each matching layer that gets a lane, and
 * returns the group's id as the host's handle. A start first fills the free places under the
 * limit, then takes lanes from the front of m_active; a record that loses its lane ends or waits
 * in m_stolen, and a release hands lanes back from that list's end. A record can stand in m_active
 * or m_stolen and in its group, so it has to go through FreeRecord, which clears them all. A group
 * whose handle was given out keeps its slot until DeleteHostVoice, even when it has no records
 * left.
 */
#include "stream/voices/CInstFPMultiVoices.h"

#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/services/EngineServices.h"
#include "engine/sound/CSoundProcess.h"
#include "engine/protocol/services/EngineLock.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kLimitInput = 0;
constexpr int kFirstLayerInput = 1;
constexpr int kLastLayerInput = 4;
constexpr int kKeepStolenInput = 5;
constexpr int kStealAttackInput = 6;
constexpr int kReturnAttackInput = 7;
constexpr int kRetriggerInput = 8;
constexpr int kGroupFlag = 1;

// The pitch as the note the layers are matched with, as the voice filter reads it; a
// pitch beyond any note range (or not a number) matches as far out as a range can be.
int NoteOfPitch(float pitch)
{
    // std::clamp passes a NaN through, and converting that to int is undefined, so it is caught
    // first.
    if (std::isnan(pitch))
        return 0;
    // Both bounds fit an int, and the conversion cuts towards zero: 60.9 is matched as note 60.
    return int(std::clamp(pitch, -1.0e9f, 1.0e9f));
}

} // namespace

CInstFPMultiVoices::CInstFPMultiVoices(int typeId, CSynth* synth, CInstCustom* parent, int16_t x,
                                       int16_t y)
    : CInstFPVoices(typeId, synth, parent, x, y)
{
    m_matches.reserve(128);
    // A release remembers at most one entry for each record, so this room for all slots keeps
    // push_back from allocating there.
    m_remembered.reserve(HostVoiceSlots<FPVoiceRecord>::kCapacity);
}

// ---- Layers ---------------------------------------------------------------------------------------

void CInstFPMultiVoices::OnAttach()
{
    CInstFPVoices::OnAttach();
    // One call id serves all four reads, which fill the ranges without waiting for a trigger.
    const CallId id = NextTriggerId();
    for (int input = kFirstLayerInput; input <= kLastLayerInput; ++input)
        L2R_TriggerId(id, int16_t(input));
}

void CInstFPMultiVoices::L2R_TriggerId(CallId id, int16_t input)
{
    // The limit and the switches are read at the moment they are needed, so a trigger on those
    // inputs has nothing to do.
    if (input < kFirstLayerInput || input > kLastLayerInput || input >= GetInputCount())
        return;
    CConnectorIn* in = GetInputConnector(input);
    std::vector<int>* values = in->GetLinkCount() > 0 ? in->R2L_GetIntArray(id) : nullptr;
    // The copy is made before the lock is taken, so only the swap and the reserve run under it.
    // The old ranges end up in copy, which is declared before the lock and so is freed after the
    // lock is released. An unlinked input leaves the range empty.
    std::vector<int> copy = values ? *values : std::vector<int>();
    EngineLockScope lock; // the host's thread matches layers under it
    m_layers.ranges[size_t(input - kFirstLayerInput)].swap(copy);
    m_matches.reserve(size_t(std::max(m_layers.Count(), 1)));
}

// ---- Records and groups ------------------------------------------------------------------------------

int32_t CInstFPMultiVoices::NewGroupRecord(const float* parameters, int32_t tag, int32_t layer,
                                           int32_t& group)
{
    if (!group) {
        group = m_groups.Take();
        if (FPVoiceGroup* made = m_groups.Find(group))
            made->tag = tag;
    }
    // The group id can still be 0 here if Take failed. If NewRecord fails instead, the group stays
    // without this record, and StartHostVoice frees it when it ends up empty.
    FPVoiceGroup* owner = m_groups.Find(group);
    if (!owner)
        return 0;
    const int32_t id = NewRecord(parameters, tag, layer, group);
    if (id)
        owner->records.push_back(id);
    return id;
}

void CInstFPMultiVoices::FreeRecord(int32_t id)
{
    // The group id is read from the record, so this must happen before the base class frees it.
    if (const FPVoiceRecord* record = m_records.Find(id))
        if (FPVoiceGroup* group = m_groups.Find(record->group))
            Erase(group->records, id);
    CInstFPVoices::FreeRecord(id);
}

void CInstFPMultiVoices::VoiceEnded(int voiceId)
{
    const FPVoiceRecord* record = m_records.Find(voiceId);
    if (!record)
        return;
    // The group is looked up before FreeRecord, since the record that names it is gone afterwards.
    // With three records, the first two ends are silent and the third tells the host.
    FPVoiceGroup* group = m_groups.Find(record->group);
    FreeRecord(voiceId);
    if (group && group->records.empty())
        TellHost(group->tag, IsEngineClosing() ? 0 : kGroupFlag);
}

void CInstFPMultiVoices::RemoveAllVoices()
{
    EngineLockScope lock;
    // VoiceEnded erases ids from both lists, so the loop needs a copy.
    m_scratch.assign(m_active.begin(), m_active.end());
    m_scratch.insert(m_scratch.end(), m_stolen.begin(), m_stolen.end());
    for (int32_t id : m_scratch)
        VoiceEnded(id);
}

// ---- The host's operations ---------------------------------------------------------------------------

void CInstFPMultiVoices::Retrigger(const HostVoiceValues& values, int limit)
{
    m_scratch.clear();
    for (int32_t id : m_active) {
        if (m_records.Find(id)->parameters[2] == values.noteIdentity)
            m_scratch.push_back(id);
    }
    if (m_scratch.empty())
        return;
    const int count = int(m_active.size());
    const int matches = int(m_matches.size());
    // With limit 8, 6 active voices and 4 matches, only 2 places are free, so k is 2 and the two
    // front voices would be stolen. If both carry this note, no update is sent; if either carries
    // another note, every voice of this note gets one.
    if (limit - count >= 0 && matches > limit - count && !m_active.empty()) {
        // Only when a voice of another note would be stolen anyway.
        const int k = std::min(count - limit + matches, count);
        const bool other = std::any_of(m_active.begin(), m_active.begin() + k, [&](int32_t id) {
            return m_records.Find(id)->parameters[2] != values.noteIdentity;
        });
        if (!other)
            return;
    }
    // Velocity 0 goes out with the new note's pitch. The records stay in m_active, so the start
    // that follows can still steal them.
    for (int32_t id : m_scratch)
        SendAttackOrUpdate(false, id, values, m_records.Find(id)->layer, 0);
}

HostVoiceHandle CInstFPMultiVoices::StartHostVoice(const float* parameters, int32_t tag,
                                                   const char*& box)
{
    if (!parameters)
        return 0;
    const HostVoiceValues values = ReadHostVoiceValues(parameters);
    if (IEngineServices* engine = Engine())
        engine->ResetVoiceAllocFlag();
    const int limit = ReadInt(kLimitInput);
    // The matches must be collected before Retrigger, which works out from their number how many
    // voices would be stolen.
    m_layers.CollectMatches(NoteOfPitch(values.pitch), values.velocity, m_matches);
    if (ReadBoolean(kRetriggerInput))
        Retrigger(values, limit);

    int32_t group = 0;
    size_t next = 0;
    for (; int(m_active.size()) < limit && next < m_matches.size(); ++next) {
        const int layer = m_matches[next];
        const int32_t id = NewGroupRecord(parameters, tag, layer, group);
        if (!id)
            break;
        // The id must be listed before SendNew, because AttachVoiceLane accepts only active ids. A
        // record still without a block afterwards got no lane; FreeRecord drops it without telling
        // the host, which has no handle for this group yet.
        m_active.push_back(id);
        SendNew(id, values, layer);
        const FPVoiceRecord* placed = m_records.Find(id);
        if (placed && !placed->block)
            FreeRecord(id);
    }
    for (; next < m_matches.size() && !m_active.empty(); ++next) {
        const int layer = m_matches[next];
        const int32_t frontId = m_active.front();
        // The new record joins the group before the front one ends. With limit 1 and two matches a
        // note steals from itself, and the group would otherwise be found empty and reported as
        // over.
        const int32_t id = NewGroupRecord(parameters, tag, layer, group);
        if (!id)
            break;
        FPVoiceRecord& front = *m_records.Find(frontId);
        if (!front.block)
            box = kNoProcessText;
        // The lane still carries the front voice's id, so the message must go out before TakeLane
        // renames it.
        SendAttackOrUpdate(ReadBoolean(kStealAttackInput), frontId, values, layer, values.velocity);
        FPVoiceRecord& record = *m_records.Find(id);
        TakeLane(front, record);
        // A released voice has no holder waiting for its return, so it ends even when stolen
        // voices are kept.
        if (!ReadBoolean(kKeepStolenInput) || front.state == FPVoiceRecord::kReleased) {
            VoiceEnded(frontId);
        } else {
            front.state = FPVoiceRecord::kPlaying;
            Erase(m_active, frontId);
            m_stolen.push_back(frontId);
        }
        // A record without a lane would wait for an end that never comes.
        if (record.block)
            m_active.push_back(id);
        else
            FreeRecord(id);
    }
    // Nothing could be started, so the group is freed and the host gets 0 instead of a handle.
    FPVoiceGroup* made = m_groups.Find(group);
    if (made && made->records.empty()) {
        m_groups.Free(group);
        return 0;
    }
    return made ? group : 0;
}

void CInstFPMultiVoices::ReleaseHostVoice(HostVoiceHandle handle, const char*& box)
{
    if (!handle)
        return;
    FPVoiceGroup* group = m_groups.Find(handle);
    if (!group) {
        box = kFreeVoiceText;
        return;
    }
    group->released = true;
    if (group->records.empty()) {
        box = kFreeVoiceText;
        TellHost(group->tag, kGroupFlag);
        return;
    }
    // The group's own stolen records end first, so that the loop below cannot give a lane back to
    // the note being released.
    m_scratch.clear();
    for (int32_t id : group->records) {
        if (Contains(m_stolen, id))
            m_scratch.push_back(id);
    }
    for (int32_t id : m_scratch)
        VoiceEnded(id);
    m_scratch.assign(group->records.begin(), group->records.end());
    m_remembered.clear();
    for (int32_t id : m_scratch) {
        FPVoiceRecord& record = *m_records.Find(id);
        if (m_stolen.empty() || !record.block) {
            record.state = FPVoiceRecord::kReleased;
            SendRelease(id);
            continue;
        }
        // With records 5 and 6 in the group and only 3 in m_stolen, 5 hands its lane to 3 and 6
        // gets an ordinary release. The returning voice goes to the front of m_active and is the
        // next to be stolen.
        const int32_t returning = m_stolen.back();
        m_stolen.pop_back();
        FPVoiceRecord& back = *m_records.Find(returning);
        const HostVoiceValues values = ReadHostVoiceValues(back.parameters);
        SendAttackOrUpdate(ReadBoolean(kReturnAttackInput), id, values, back.layer, values.velocity);
        TakeLane(record, back);
        m_active.insert(m_active.begin(), returning);
        m_remembered.push_back(id);
    }
    // These records gave their lanes away, so no lane's end will reach them and VoiceEnded is
    // called here. If it empties the group, the host is told; otherwise that waits for the
    // remaining records.
    for (int32_t id : m_remembered)
        VoiceEnded(id);
}

void CInstFPMultiVoices::DeleteHostVoice(HostVoiceHandle handle)
{
    FPVoiceGroup* group = m_groups.Find(handle);
    if (!group)
        return;
    // Records still in the group (the host deleted it before it was over) go with it.
    m_scratch.assign(group->records.begin(), group->records.end());
    // FreeRecord, unlike VoiceEnded, does not report the end to the host, which is deleting the
    // group itself.
    for (int32_t id : m_scratch)
        FreeRecord(id);
    m_groups.Free(handle);
}
