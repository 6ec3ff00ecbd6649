/*
 * Turns MIDI messages into voice events on the first output: new, attack, update and release.
 * L2R_Midi decodes a message, holds back note-offs while the pedal is down, and passes the rest to
 * NoteOn and NoteOff, which a derived class can replace. These share m_voices, ordered with the
 * preferred victim at the front, m_stolen, the notes that lost their voice while their key was
 * down, and m_keys, the keys held. A release event does not remove a voice; its record stays until
 * VoiceEnded reports the end or Reset clears the list. Changes only mark the text, and RefreshText
 * sends the trigger once the lists are settled.
 */
#include "stream/voices/CInstMidiToVoices.h"

#include "engine/protocol/CMidiMessage.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/sound/CSoundProcess.h"
#include "engine/protocol/services/EngineServices.h"
#include "engine/protocol/services/CTimedEventMIDI.h"
#include "engine/protocol/services/EngineLock.h"

#include <algorithm>

namespace {

constexpr int kNoteOff = 128;
constexpr int kNoteOn = 144;
constexpr int kControlChange = 176;
constexpr int kSustain = 64;
constexpr int kAllNotesOffController = 123;
constexpr int kLimitInput = 1;
constexpr int kKeepStolenInput = 2;
constexpr int kStealAttackInput = 3;
constexpr int kReturnAttackInput = 4;
constexpr int kRetriggerInput = 5;
constexpr int kPedalRetriggerInput = 6;
// Room made once: the voice table of a poly section holds 4000 voices.
constexpr size_t kReservedVoices = 4096;
// Used for both the stolen notes and the held note-offs; up to this many entries, adding one
// allocates nothing.
constexpr size_t kReservedNotes = 1024;

} // namespace

CInstMidiToVoices::CInstMidiToVoices(int typeId, CSynth* synth, CInstCustom* parent, int16_t x,
                                     int16_t y)
    : CInstMidiToVoices(typeId, synth, parent, x, y, kPedalRetriggerInput)
{
}

// For derived classes whose pedal retrigger input has another index, since L2R_Midi reads that
// input for them too.
CInstMidiToVoices::CInstMidiToVoices(int typeId, CSynth* synth, CInstCustom* parent, int16_t x,
                                     int16_t y, int pedalRetriggerInput)
    : CInst(typeId, synth, parent, x, y), IPreCompileListener(synth),
      m_pedalRetriggerInput(pedalRetriggerInput)
{
    m_voices.reserve(kReservedVoices);
    m_collected.reserve(kReservedVoices);
    m_stolen.reserve(kReservedNotes);
    m_held.reserve(kReservedNotes);
    // The qualification matters: the class has a Register() of its own, which does nothing.
    IPreCompileListener::Register();
    RegisterForActivation();
}

CInstMidiToVoices::~CInstMidiToVoices()
{
    // Leaves the listener list first, so no pre-compile notice reaches an object that is being
    // taken apart.
    IPreCompileListener::Unregister();
    ForgetVoiceBlocks();
    Reset();
}

// Voice blocks that still sound this component's voices must not report their end to it
// once it is gone.
void CInstMidiToVoices::ForgetVoiceBlocks()
{
    IEngineServices* synth = Engine();
    if (!synth)
        return;
    EngineLockScope lock;
    for (CSoundProcess* block : synth->GetSoundProcesses()) {
        if (block->GetVoiceOwner() == this)
            block->SetVoiceOwner(nullptr);
    }
}

bool CInstMidiToVoices::ReadBoolean(int input)
{
    // An input index the component does not have reads as false, and in ReadInt as 0.
    return input < GetInputCount() && GetInputConnector(int16_t(input))->R2L_GetBoolean(NextTriggerId());
}

int CInstMidiToVoices::ReadInt(int input)
{
    return input < GetInputCount() ? GetInputConnector(int16_t(input))->R2L_GetInt(NextTriggerId()) : 0;
}

CConnectorOut* CInstMidiToVoices::Out()
{
    return GetOutputCount() > 0 ? GetOutputConnector(0) : nullptr;
}

void CInstMidiToVoices::RemoveStolen(int note)
{
    // Removes every entry of the note, since the same note can have been stolen from several
    // voices. The text is marked only if an entry really went.
    const size_t before = m_stolen.size();
    m_stolen.erase(std::remove_if(m_stolen.begin(), m_stolen.end(),
                                  [&](const StolenNote& s) { return s.note == note; }),
                   m_stolen.end());
    if (m_stolen.size() != before)
        TextChanged();
}

VoiceRecord* CInstMidiToVoices::MoveToFront(int voiceId)
{
    // Returns null when the voice has already ended, so callers must check before writing to the
    // record.
    auto found = std::find_if(m_voices.rbegin(), m_voices.rend(),
                              [&](const VoiceRecord& v) { return v.id == voiceId; });
    if (found == m_voices.rend())
        return nullptr;
    // base() points one past the element found, so prev() gives the forward iterator to that same
    // element.
    auto it = std::prev(found.base());
    // Only the voice found changes its relative place: moving C in A, B, C gives C, A, B.
    std::rotate(m_voices.begin(), it, it + 1);
    TextMayHaveChanged();
    return &m_voices.front();
}

int CInstMidiToVoices::VoiceLimit()
{
    // An unlinked input differs from a linked 0: unlinked means no limit, while a linked 0 lets no
    // new voice start.
    if (kLimitInput >= GetInputCount() || GetInputConnector(kLimitInput)->GetLinkCount() == 0)
        return kNoLimit;
    return GetInputConnector(kLimitInput)->R2L_GetInt(NextTriggerId());
}

// ---- MIDI ------------------------------------------------------------------------------------------

void CInstMidiToVoices::L2R_Midi(CallId, CMidiMessage* message, int16_t)
{
    if (!message || message->IsSysex())
        return;
    // The mask keeps the note within 0..127, as it is used to index m_keys.
    const int note = message->m_data1 & 0x7F;
    const int value = message->m_data2;
    switch (message->m_status) {
    case kNoteOff:
        // The key stays marked in m_keys until the held note-off is carried out, so notes kept by
        // the pedal count as held keys when a victim is chosen.
        if (m_pedal)
            m_held.push_back(HeldNoteOff{note, value});
        else
            NoteOff(note, value);
        break;
    case kNoteOn:
        // In MIDI a note-on with velocity 0 is a note-off, so it is treated like one, pedal
        // included.
        if (value == 0) {
            if (m_pedal)
                m_held.push_back(HeldNoteOff{note, 0});
            else
                NoteOff(note, 0);
            break;
        }
        // Carries out the held note-offs of this note before it starts again; left in the list,
        // they would release the new voice when the pedal comes up.
        if (m_pedal && ReadBoolean(m_pedalRetriggerInput)) {
            for (size_t i = 0; i < m_held.size();) {
                if (m_held[i].note == note) {
                    const int velocity = m_held[i].velocity;
                    // Erasing moves the next entry to index i, so i advances only when nothing was
                    // erased.
                    m_held.erase(m_held.begin() + ptrdiff_t(i));
                    NoteOff(note, velocity);
                } else {
                    ++i;
                }
            }
        }
        NoteOn(note, value);
        break;
    case kControlChange:
        if (message->m_data1 == kSustain)
            Sustain(value);
        else if (message->m_data1 == kAllNotesOffController)
            AllNotesOff();
        break;
    default:
        break;
    }
}

void CInstMidiToVoices::T_Event(CTimedEventBase* event, int16_t input)
{
    // The check of the kind is what makes the cast below valid; events of other kinds are ignored.
    if (event && event->GetKind() == CTimedEventBase::kindMidi)
        L2R_Midi(NextTriggerId(), &static_cast<CTimedEventMIDI*>(event)->GetMessage(), input);
}

void CInstMidiToVoices::L2R_MidiAllNotesOff(CallId, int16_t)
{
    AllNotesOff();
}

void CInstMidiToVoices::Sustain(int value)
{
    if (value >= 64 && !m_pedal) {
        m_pedal = true;
        return;
    }
    if (!m_pedal)
        return;
    m_pedal = false;
    FlushHeld();
}

void CInstMidiToVoices::FlushHeld()
{
    // In arrival order; a note-off never adds to the list while the pedal is up.
    size_t i = 0;
    for (; i < m_held.size(); ++i)
        NoteOff(m_held[i].note, m_held[i].velocity);
    m_held.clear();
}

// ---- Notes ---------------------------------------------------------------------------------------------

void CInstMidiToVoices::NoteOn(int note, int velocity)
{
    // Marked before the victim search, which treats voices with their key up as free to take. The
    // note then either starts a new voice or takes over an existing one, after an optional
    // retrigger.
    m_keys[size_t(note)] = true;
    EngineLockScope lock;
    if (IEngineServices* synth = Engine())
        synth->ResetVoiceAllocFlag();
    int limit = VoiceLimit();
    const bool retrigger = ReadBoolean(kRetriggerInput);
    const bool pedalRetrigger = ReadBoolean(kPedalRetriggerInput);
    CConnectorOut* out = Out();
    m_collected.clear();
    if (retrigger || (m_pedal && pedalRetrigger)) { // only a retrigger needs the note's voices
        for (const VoiceRecord& v : m_voices) {
            if (v.note == note)
                m_collected.push_back(v.id);
        }
    }
    const int count = int(m_voices.size());
    // With the limit reached and this note at the front, the retrigger is skipped: the search
    // below picks that front voice anyway, so the note reuses it.
    if ((retrigger || (m_pedal && pedalRetrigger)) && !m_collected.empty() &&
        (count < limit || m_voices.empty() || m_voices.front().note != note)) {
        // Each old voice of the note gets an update with velocity 0 and no longer counts against
        // the limit. With limit 4 and 4 voices, one of them on this note but not at the front, the
        // limit becomes 5 and a new voice starts.
        for (int id : m_collected) {
            if (out)
                out->L2R_VoiceUpdate(NextTriggerId(), id, note, 0, 0);
            ++limit;
        }
    }
    if (count < limit) {
        VoiceRecord record;
        VoiceRecord_Init(&record, MidiToVoicesIds().Next(), uint8_t(note), float(velocity), 0);
        // Added before the event, so that a voice ending while the event is handled is found in
        // the list.
        m_voices.push_back(record);
        TextChanged();
        if (out)
            out->L2R_VoiceNew(NextTriggerId(), record.id, note, velocity, 0, &m_manager);
        RefreshText();
        return;
    }
    // Reached with a limit of 0 and nothing playing: there is no voice to steal, so the note stays
    // silent.
    if (m_voices.empty())
        return;
    // The first voice from the front whose key is up or that already plays this note; if there is
    // none, the front voice is taken although its key is held.
    auto victim = std::find_if(m_voices.begin(), m_voices.end(), [&](const VoiceRecord& v) {
        return !m_keys[v.note] || v.note == note;
    });
    if (victim == m_voices.end())
        victim = m_voices.begin();
    // The victim goes to the back, where it is the last to be considered next time; the others
    // keep their order.
    std::rotate(victim, victim + 1, m_voices.end());
    TextMayHaveChanged();
    VoiceRecord& stolen = m_voices.back();
    const int oldNote = stolen.note;
    const int oldVelocity = int(stolen.velocity);
    stolen.note = uint8_t(note);
    // A note is remembered only while its key is down, for otherwise no note-off would come to
    // take it out of m_stolen again.
    if (m_keys[size_t(oldNote)] && ReadBoolean(kKeepStolenInput)) {
        m_stolen.push_back(StolenNote{oldNote, oldVelocity, 0});
        TextChanged();
    }
    if (out) {
        if (ReadBoolean(kStealAttackInput))
            out->L2R_VoiceAttack(NextTriggerId(), stolen.id, note, velocity, 0);
        else
            out->L2R_VoiceUpdate(NextTriggerId(), stolen.id, note, velocity, 0);
    }
    RefreshText();
}

void CInstMidiToVoices::NoteOff(int note, int velocity)
{
    // Gives the voices of the note to stolen notes, or releases them. With limit 1 and keep stolen
    // on, pressing 60 and then 64 moves the voice to 64 and stores 60; letting go of 64 returns
    // the voice to 60, and letting go of 60 then releases it.
    m_keys[size_t(note)] = false;
    EngineLockScope lock;
    // Done first, so that the note being released cannot be handed back to its own voice.
    RemoveStolen(note);
    RefreshText();
    CConnectorOut* out = Out();
    m_collected.clear();
    // The ids are gathered beforehand because MoveToFront reorders the list and the events may
    // remove voices from it.
    for (const VoiceRecord& v : m_voices) {
        if (v.note == note)
            m_collected.push_back(v.id);
    }
    for (int id : m_collected) {
        if (m_stolen.empty()) {
            if (out)
                out->L2R_VoiceRelease(NextTriggerId(), id, note, velocity, 0);
            continue;
        }
        // Taken from the back: the note stolen last is the first to return.
        const StolenNote back = m_stolen.back();
        m_stolen.pop_back();
        TextChanged();
        if (VoiceRecord* record = MoveToFront(id))
            record->note = uint8_t(back.note);
        if (out) {
            if (ReadBoolean(kReturnAttackInput))
                out->L2R_VoiceAttack(NextTriggerId(), id, back.note, back.velocity, 0);
            else
                out->L2R_VoiceUpdate(NextTriggerId(), id, back.note, back.velocity, 0);
        }
    }
    RefreshText();
}

void CInstMidiToVoices::AllNotesOff()
{
    EngineLockScope lock;
    CConnectorOut* out = Out();
    // By index: the events may end voices, which leave the list.
    for (size_t i = 0; i < m_voices.size(); ++i) {
        const VoiceRecord v = m_voices[i];
        if (!out)
            continue;
        // A voice whose key is up has already been through NoteOff, so it gets an update with
        // velocity 0 rather than a second release.
        if (m_keys[v.note])
            out->L2R_VoiceRelease(NextTriggerId(), v.id, v.note, 0, 0);
        else
            out->L2R_VoiceUpdate(NextTriggerId(), v.id, v.note, 0, 0);
    }
    if (!m_stolen.empty())
        TextChanged();
    m_stolen.clear();
    m_keys.fill(false);
    RefreshText();
}

void CInstMidiToVoices::VoiceEnded(int voiceId)
{
    EngineLockScope lock;
    auto it = std::find_if(m_voices.begin(), m_voices.end(),
                           [&](const VoiceRecord& v) { return v.id == voiceId; });
    // An id that is not listed is ignored, for example after Reset has emptied the list.
    if (it != m_voices.end()) {
        m_voices.erase(it);
        TextChanged();
    }
    RefreshText();
}

// ---- Reset and text ----------------------------------------------------------------------------------

void CInstMidiToVoices::Reset()
{
    m_voices.clear();
    m_stolen.clear();
    m_keys.fill(false);
    // Only a possible change, since the lists may have been empty already; no event and no trigger
    // is sent from here.
    TextMayHaveChanged();
}

void CInstMidiToVoices::OnPreCompile()
{
    Reset();
}

uint64_t CInstMidiToVoices::TextSignature() const
{
    // FNV-1a over what the text shows.
    uint64_t h = 1469598103934665603ull;
    auto mix = [&](uint64_t value) { h = (h ^ value) * 1099511628211ull; };
    // The counts are mixed in as well, so the same numbers split differently between the two lists
    // give another signature. Velocities and layers are left out because the text does not show
    // them.
    mix(m_stolen.size());
    for (const StolenNote& s : m_stolen)
        mix(uint64_t(s.note));
    mix(m_voices.size());
    for (const VoiceRecord& v : m_voices) {
        mix(uint64_t(uint32_t(v.id)));
        mix(v.note);
    }
    return h;
}

void CInstMidiToVoices::RefreshText()
{
    // A certain change sends the trigger without hashing; a possible one is compared with the last
    // signature. After a certain change the signature is unknown, so the next possible change
    // triggers too and stores it. If the only voice is then stolen by the note it already plays,
    // the signature is equal and nothing is sent.
    if (!m_textChanged && !m_textMayHaveChanged)
        return;
    bool differs = true;
    if (m_textChanged) {
        m_signatureKnown = false; // worked out only when a later change needs it
    } else {
        const uint64_t signature = TextSignature();
        differs = !m_signatureKnown || signature != m_signature;
        m_signature = signature;
        m_signatureKnown = true;
    }
    // Cleared before the trigger goes out, so a change marked while the trigger is handled is not
    // lost.
    m_textChanged = m_textMayHaveChanged = false;
    if (differs && GetOutputCount() > 0)
        GetOutputConnector(0)->L2R_TriggerId(NextTriggerId());
}

CString CInstMidiToVoices::R2L_GetString(CallId, int16_t)
{
    CString text;
    CString line;
    if (!m_stolen.empty()) {
        text += "***** Stolen ***** \r\n";
        for (const StolenNote& s : m_stolen) {
            line.Format("note=%d\r\n", s.note);
            text += line;
        }
    }
    text += "***** Voices ***** \r\n";
    // Listed from the front, the order in which the victim search looks at the voices.
    for (const VoiceRecord& v : m_voices) {
        line.Format("id=%d note=%d\r\n", v.id, int(v.note));
        text += line;
    }
    return text;
}

// ---- Leaving and re-joining ------------------------------------------------------------------------------

void CInstMidiToVoices::OnRemove()
{
    CInst::OnRemove();
    Unregister();
}

void CInstMidiToVoices::OnReinsert()
{
    CInst::OnReinsert();
    Register();
}

void CInstMidiToVoices::Unregister()
{
    // Detaches the blocks before the list is emptied, so voices still sounding do not report their
    // end to a component that has left.
    ForgetVoiceBlocks();
    Reset();
}

// Nothing to redo, as Unregister() leaves the listener registration made by the constructor in
// place.
void CInstMidiToVoices::Register() {}
