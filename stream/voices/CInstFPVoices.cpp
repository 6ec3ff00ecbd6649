/*
 * Keeps a record for each host voice and ties it to a lane of a sound process, from the host's
 * start to its release or delete. The host's calls take the engine lock, run the overridable
 * StartHostVoice, ReleaseHostVoice or DeleteHostVoice, and show a message only once the lock is
 * released. Messages to the lanes leave by output 0 under a voice id, so a lane changing hands is
 * addressed by its old id first and then renamed by TakeLane. m_active is stolen from at the front
 * and m_stolen gives back from its end. An id must leave both lists before its record is freed,
 * because listed ids are looked up without a null check.
 */
#include "stream/voices/CInstFPVoices.h"

#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/services/EngineServices.h"
#include "engine/sound/CSoundProcess.h"
#include "engine/protocol/services/EngineLock.h"
#include "platform/win/MessageBox.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int kLimitInput = 1;
constexpr int kKeepStolenInput = 2;
constexpr int kStealAttackInput = 3;
constexpr int kReturnAttackInput = 4;
constexpr int kRetriggerInput = 5;
// These four are indexes into the host's parameter array, which must therefore hold at least eight
// floats.
constexpr int kNoteIdentity = 2;
constexpr int kHostValue = 5;
constexpr int kLevel = 6;
constexpr int kPitch = 7;

void ShowBox(const char* text)
{
    if (text)
        AfxMessageBox(text);
}

} // namespace

HostVoiceValues ReadHostVoiceValues(const float* parameters)
{
    // Without parameters the caller gets pitch 72 and zeros.
    HostVoiceValues values{0.0f, 72.0f, 0, 0};
    if (!parameters)
        return values;
    values.noteIdentity = parameters[kNoteIdentity];
    // The parameter counts hundredths of a note around 72: 0 gives 72 and -1200 gives 60.
    values.pitch = parameters[kPitch] / 100.0f + 72.0f;
    // The float's bits are carried over unchanged, with no numeric conversion.
    std::memcpy(&values.hostValueBits, &parameters[kHostValue], sizeof values.hostValueBits);
    // A level beyond 0..1 would wrap the 8-bit velocity, and not a number has none.
    const float level = std::clamp(std::isnan(parameters[kLevel]) ? 0.0f : parameters[kLevel], 0.0f, 1.0f);
    // Adding 0.5 rounds to the nearest step: 0.5 gives 63.5 + 0.5 = 64, and 1 gives 127.
    values.velocity = int(level * 127.0f + 0.5f);
    return values;
}

CInstFPVoices::CInstFPVoices(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInst(typeId, synth, parent, x, y)
{
    // Room for every record slot, so listing a voice later need not allocate.
    m_active.reserve(HostVoiceSlots<FPVoiceRecord>::kCapacity);
    m_stolen.reserve(HostVoiceSlots<FPVoiceRecord>::kCapacity);
    m_scratch.reserve(HostVoiceSlots<FPVoiceRecord>::kCapacity);
    RegisterWithEngine(true);
    RegisterForActivation();
    TrackNewInstance();
}

CInstFPVoices::~CInstFPVoices()
{
    // The engine and the sound processes drop their pointers to this object before its lists are
    // emptied.
    Unregister();
    UnregisterForActivation();
    ForgetVoiceBlocks();
    m_stolen.clear();
    m_active.clear();
}

void CInstFPVoices::RegisterWithEngine(bool lock)
{
    IEngineServices* engine = Engine();
    if (!engine)
        return;
    if (lock) {
        // The scope holds the lock only to the end of its block, so each branch needs its own
        // call.
        EngineLockScope scope;
        engine->SetVoiceManager(this);
    } else {
        engine->SetVoiceManager(this);
    }
}

void CInstFPVoices::ForgetVoiceBlocks()
{
    IEngineServices* engine = Engine();
    if (!engine)
        return;
    EngineLockScope lock;
    // AttachVoiceLane adds this object as an end point without setting the block's owner, so the
    // end point is removed from every process, while the owner is cleared only where it is this
    // object.
    for (CSoundProcess* block : engine->GetSoundProcesses()) {
        if (block->GetVoiceOwner() == this)
            block->SetVoiceOwner(nullptr);
        block->RemoveEndPoint(this);
    }
}

// ---- Joining and leaving ----------------------------------------------------------------------

void CInstFPVoices::OnRemove()
{
    CInst::OnRemove();
    Unregister();
}

void CInstFPVoices::OnReinsert()
{
    CInst::OnReinsert();
    Register();
}

void CInstFPVoices::Register()
{
    RegisterWithEngine(true);
}

void CInstFPVoices::Unregister()
{
    if (IEngineServices* engine = Engine()) {
        EngineLockScope lock;
        engine->ClearVoiceManager(this);
    }
}

void CInstFPVoices::OnAttach()
{
    CInst::OnAttach();
    RegisterWithEngine(false);
}

// ---- Small steps ----------------------------------------------------------------------------------

bool CInstFPVoices::Contains(const std::vector<int32_t>& ids, int32_t id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

void CInstFPVoices::Erase(std::vector<int32_t>& ids, int32_t id)
{
    ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
}

// Returns the id from Take, and callers treat 0 as no record to be had.
int32_t CInstFPVoices::NewRecord(const float* parameters, int32_t tag, int32_t layer, int32_t group)
{
    const int32_t id = m_records.Take();
    if (FPVoiceRecord* record = m_records.Find(id)) {
        record->id = id;
        record->tag = tag;
        // Only the pointer is kept. Later starts and returns read the note and its values through
        // it, so the host's array must stay valid until the record is freed.
        record->parameters = parameters;
        record->layer = layer;
        record->group = group;
    }
    return id;
}

void CInstFPVoices::Unlist(int32_t id)
{
    Erase(m_active, id);
    Erase(m_stolen, id);
}

// Unlisting comes first, so that no list keeps an id whose record is gone. Erasing an id that is
// not listed changes nothing.
void CInstFPVoices::FreeRecord(int32_t id)
{
    Unlist(id);
    m_records.Free(id);
}

// Afterwards the block reports the lane under the new id: if lane 2 passes to record 9, its end
// arrives as VoiceEnded(9). If the giver has no block, the receiver ends up without one too, which
// callers must allow for.
void CInstFPVoices::TakeLane(FPVoiceRecord& from, FPVoiceRecord& to)
{
    to.block = from.block;
    to.lane = from.lane;
    from.block = nullptr;
    from.lane = 0;
    if (to.block)
        to.block->SetVoiceId(to.lane, to.id);
}

void CInstFPVoices::TellHost(int32_t tag, int flag)
{
    if (m_handler)
        m_handler->VoiceOver(tag, flag);
}

bool CInstFPVoices::ReadBoolean(int input)
{
    return input < GetInputCount() &&
           GetInputConnector(int16_t(input))->R2L_GetBoolean(NextTriggerId());
}

// A missing input reads as 0, which StartHostVoice here takes as no limit.
int CInstFPVoices::ReadInt(int input)
{
    return input < GetInputCount() ? GetInputConnector(int16_t(input))->R2L_GetInt(NextTriggerId()) : 0;
}

void CInstFPVoices::SendNew(int32_t id, const HostVoiceValues& values, int layer)
{
    if (GetOutputCount() > 0)
        GetOutputConnector(0)->L2R_PolyVoiceNew(NextTriggerId(), id, values.pitch, values.hostValueBits,
                                                layer, values.velocity, &m_manager);
}

// The velocity is passed apart from the values because a retrigger sends 0 with the new note's
// pitch.
void CInstFPVoices::SendAttackOrUpdate(bool attack, int32_t id, const HostVoiceValues& values,
                                       int layer, int velocity)
{
    if (GetOutputCount() == 0)
        return;
    CConnectorOut* out = GetOutputConnector(0);
    if (attack)
        out->L2R_PolyVoiceAttack(NextTriggerId(), id, values.pitch, values.hostValueBits, layer, velocity);
    else
        out->L2R_PolyVoiceUpdate(NextTriggerId(), id, values.pitch, values.hostValueBits, layer, velocity);
}

void CInstFPVoices::SendRelease(int32_t id)
{
    if (GetOutputCount() > 0)
        GetOutputConnector(0)->L2R_PolyVoiceRelease(NextTriggerId(), id);
}

// ---- The host's operations --------------------------------------------------------------------

void CInstFPVoices::SetHostVoiceHandler(IHostVoiceHandler* handler)
{
    // TellHost uses the handler while voices start and end, so it is changed under the engine
    // lock.
    EngineLockScope lock;
    m_handler = handler;
}

HostVoiceHandle CInstFPVoices::NewVoice(const float* parameters, int32_t tag)
{
    const char* box = nullptr;
    HostVoiceHandle handle = 0;
    {
        EngineLockScope lock;
        handle = StartHostVoice(parameters, tag, box);
    }
    // The box waits for the user, and showing it inside the scope above would hold the engine lock
    // all that time.
    ShowBox(box);
    return handle;
}

void CInstFPVoices::ReleaseVoice(HostVoiceHandle handle)
{
    const char* box = nullptr;
    {
        EngineLockScope lock;
        ReleaseHostVoice(handle, box);
    }
    ShowBox(box);
}

void CInstFPVoices::DeleteVoice(HostVoiceHandle handle)
{
    // The audio thread walks the lists when voices end.
    EngineLockScope lock;
    DeleteHostVoice(handle);
}

HostVoiceHandle CInstFPVoices::StartHostVoice(const float* parameters, int32_t tag, const char*&)
{
    if (!parameters)
        return 0;
    // The record is taken before any other voice is touched, so running out of records disturbs
    // nothing that sounds.
    const int32_t id = NewRecord(parameters, tag, 0, 0);
    if (!id)
        return 0;
    const HostVoiceValues values = ReadHostVoiceValues(parameters);
    if (IEngineServices* engine = Engine())
        engine->ResetVoiceAllocFlag();
    const int limit = ReadInt(kLimitInput);

    int32_t same = 0;
    for (int32_t other : m_active) {
        const FPVoiceRecord* record = m_records.Find(other);
        // A finished record may still be listed with the same note, but it has no lane to take
        // over.
        if (record->state != FPVoiceRecord::kFinished &&
            record->parameters[kNoteIdentity] == values.noteIdentity) {
            same = other;
            break;
        }
    }
    if (same && ReadBoolean(kRetriggerInput)) {
        // The old voice gets velocity 0 and keeps its lane; the new one goes on to look for a
        // place below.
        SendAttackOrUpdate(false, same, values, 0, 0);
    } else if (same) {
        FPVoiceRecord& old = *m_records.Find(same);
        SendAttackOrUpdate(true, same, values, 0, values.velocity);
        TakeLane(old, *m_records.Find(id));
        // The old record stays in m_active without a lane and still counts against the limit,
        // until the host deletes it or the loop below meets it at the front.
        old.state = FPVoiceRecord::kFinished;
        m_active.push_back(id);
        return id;
    }

    // A turn places the voice, gives up, steals, or drops a front record without a lane and tries
    // again. With limit 2 and 4 (no lane) and 7 active, 4 is dropped and the new voice starts
    // without stealing 7. Each retry shortens m_active, so the loop ends, and below the first test
    // the list holds at least limit voices, so front() is valid.
    for (;;) {
        if (limit <= 0 || int(m_active.size()) < limit) {
            // AttachVoiceLane ignores ids that are not active, so the voice is listed before
            // SendNew. The record is looked up again afterwards, and one without a block has found
            // no lane.
            m_active.push_back(id);
            SendNew(id, values, 0);
            const FPVoiceRecord* placed = m_records.Find(id);
            if (placed && placed->block)
                return id;
            FreeRecord(id);
            return 0;
        }
        const int32_t frontId = m_active.front();
        FPVoiceRecord& front = *m_records.Find(frontId);
        if (!front.block) {
            TellHost(front.tag, 0);
            FreeRecord(frontId);
            continue;
        }
        // Sent under the front voice's id, which the lane carries until TakeLane.
        SendAttackOrUpdate(ReadBoolean(kStealAttackInput), frontId, values, 0, values.velocity);
        TakeLane(front, *m_records.Find(id));
        Erase(m_active, frontId);
        // A kept voice waits without a lane and its host hears nothing. One that was already
        // released ends now, since nobody would release it after a return.
        if (ReadBoolean(kKeepStolenInput) && front.state != FPVoiceRecord::kReleased) {
            front.state = FPVoiceRecord::kPlaying;
            m_stolen.push_back(frontId);
        } else {
            TellHost(front.tag, 0);
            FreeRecord(frontId);
        }
        m_active.push_back(id);
        return id;
    }
}

void CInstFPVoices::ReleaseHostVoice(HostVoiceHandle handle, const char*& box)
{
    if (!handle)
        return;
    if (Contains(m_stolen, handle)) {
        // A stolen voice has no lane, so nothing is sent to the output; the host is told and the
        // record goes.
        TellHost(m_records.Find(handle)->tag, 0);
        FreeRecord(handle);
        return;
    }
    if (!Contains(m_active, handle)) {
        box = kFreeVoiceText;
        return;
    }
    FPVoiceRecord& record = *m_records.Find(handle);
    // With no stolen voice waiting, or no lane to give, this is a plain release and the record
    // stays listed.
    if (m_stolen.empty() || !record.block) {
        // A voice whose lane has ended has nothing to hand back.
        if (record.state != FPVoiceRecord::kFinished)
            record.state = FPVoiceRecord::kReleased;
        SendRelease(handle);
        return;
    }
    // The voice stolen last returns first. With 3 and 5 in m_stolen, releasing 8 gives its lane to
    // 5 at 5's own pitch and velocity; 8 is freed, and 5 goes to the front of m_active as the next
    // to be stolen.
    const int32_t returning = m_stolen.back();
    m_stolen.pop_back();
    FPVoiceRecord& back = *m_records.Find(returning);
    const HostVoiceValues values = ReadHostVoiceValues(back.parameters);
    SendAttackOrUpdate(ReadBoolean(kReturnAttackInput), handle, values, 0, values.velocity);
    TakeLane(record, back);
    TellHost(record.tag, 0);
    FreeRecord(handle);
    m_active.insert(m_active.begin(), returning);
}

void CInstFPVoices::DeleteHostVoice(HostVoiceHandle handle)
{
    // An unknown handle is ignored, and the host gets no report of the end it asked for.
    if (m_records.Find(handle))
        FreeRecord(handle);
}

// ---- The engine's and the voice blocks' calls -------------------------------------------------

void CInstFPVoices::AttachVoiceLane(CSoundProcess* block, int lane, int voiceId)
{
    FPVoiceRecord* record = m_records.Find(voiceId);
    // A lane offered to a voice that has been freed or stolen meanwhile is ignored.
    if (!block || !record || !Contains(m_active, voiceId))
        return;
    record->block = block;
    record->lane = int16_t(lane);
    // ForgetVoiceBlocks undoes this when the component is destroyed.
    block->AddEndPoint(this);
}

void CInstFPVoices::SoundProcessEnded(CSoundProcess* block)
{
    // Every record on the block, not only the first: a record left holding the block
    // would hand a freed block's lane to the next voice.
    EngineLockScope lock;
    for (const std::vector<int32_t>* list : {&m_active, &m_stolen}) {
        for (int32_t id : *list) {
            FPVoiceRecord* record = m_records.Find(id);
            if (record && record->block == block) {
                // The state is left as it is. The null block alone makes StartHostVoice drop the
                // record when it comes to the front.
                record->block = nullptr;
                record->lane = 0;
            }
        }
    }
}

// The record stays listed and the host is not told here; that follows when a start finds it at the
// front without a lane, or not at all if the host deletes the voice first.
void CInstFPVoices::VoiceEnded(int voiceId)
{
    // The lane is free again and may carry another voice: the record no longer has it.
    if (FPVoiceRecord* record = m_records.Find(voiceId)) {
        record->state = FPVoiceRecord::kFinished;
        record->block = nullptr;
        record->lane = 0;
    }
}

void CInstFPVoices::ReleaseAllVoices()
{
    EngineLockScope lock; // the engine holds it already; a host shell may call too
    // A copy is needed because FreeRecord, and an overriding VoiceEnded, may erase from m_active
    // during the loops.
    m_scratch.assign(m_active.begin(), m_active.end());
    const bool closing = IsEngineClosing();
    for (int32_t id : m_scratch) {
        if (!closing) {
            VoiceEnded(id);
        } else if (const FPVoiceRecord* record = m_records.Find(id)) {
            TellHost(record->tag, 0);
        }
    }
    if (!closing)
        return;
    // Records are freed only when the engine is closing, after the host has been told of each;
    // otherwise VoiceEnded has already dealt with them.
    for (int32_t id : m_scratch)
        FreeRecord(id);
}
