/*
 * Plays one MIDI note on several layers: a note-on collects the layers whose ranges match and
 * starts or steals a voice per layer as the limit allows, and a note-off gives the note's voices
 * back to stolen notes or releases them. The layer arrays are fetched on attaching and when a
 * layer input triggers, then kept in m_layers, so handling a note fetches no array. MIDI decoding,
 * the pedal, the voice list and the text come from CInstMidiToVoices, which calls the note methods
 * here. Released voices stay in m_voices until the base class is told that they ended.
 */
#include "stream/voices/CInstMidiToMultiVoice.h"

#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/services/EngineServices.h"
#include "engine/protocol/services/EngineLock.h"
#include "platform/mfc/CArchive.h"

#include <algorithm>

namespace {

constexpr int kLimitInput = 1;
constexpr int kFirstLayerInput = 2;
constexpr int kLastLayerInput = 5;
constexpr int kKeepStolenInput = 6;
constexpr int kStealAttackInput = 7;
constexpr int kReturnAttackInput = 8;
constexpr int kRetriggerInput = 9;
constexpr int kPedalRetriggerInput = 10;
constexpr int16_t kStoredValueVersion = 111;

} // namespace

// Hands the base class input 10 in place of its own 6, because the base class reads the pedal
// retrigger input itself while it decodes a note-on.
CInstMidiToMultiVoice::CInstMidiToMultiVoice(int typeId, CSynth* synth, CInstCustom* parent,
                                             int16_t x, int16_t y)
    : CInstMidiToVoices(typeId, synth, parent, x, y, kPedalRetriggerInput)
{
    m_matches.reserve(128);
    TrackNewInstance();
}

void CInstMidiToMultiVoice::LoadBin(CArchive& ar, int16_t fileVersion)
{
    // The number has to be taken out of the archive although its value is not used; otherwise
    // whatever is read next would start four bytes too early.
    if (fileVersion >= kStoredValueVersion) {
        int32_t ignored = 0;
        ar >> ignored;
    }
}

void CInstMidiToMultiVoice::SaveBin(CArchive& ar)
{
    ar << kStoredValue;
}

void CInstMidiToMultiVoice::OnAttach()
{
    CInst::OnAttach();
    const CallId id = NextTriggerId();
    // Fetches all four arrays once, so links that already exist count without waiting for their
    // first trigger.
    for (int input = kFirstLayerInput; input <= kLastLayerInput; ++input)
        L2R_TriggerId(id, int16_t(input));
}

void CInstMidiToMultiVoice::L2R_TriggerId(CallId id, int16_t input)
{
    if (input < kFirstLayerInput || input > kLastLayerInput || input >= GetInputCount())
        return;
    CConnectorIn* in = GetInputConnector(input);
    std::vector<int>* values = in->GetLinkCount() > 0 ? in->R2L_GetIntArray(id) : nullptr;
    // Input 2 fills ranges[0] and input 5 fills ranges[3]. The array is copied, so later notes do
    // not depend on the sender's vector; an unlinked input or a null result leaves the range
    // empty.
    m_layers.ranges[size_t(input - kFirstLayerInput)] = values ? *values : std::vector<int>();
    // Made here, not on the audio thread.
    m_matches.reserve(size_t(std::max(m_layers.Count(), 1)));
}

void CInstMidiToMultiVoice::NoteOn(int note, int velocity)
{
    // A layer input that lost its link loses its array.
    for (int input = kFirstLayerInput; input <= kLastLayerInput && input < GetInputCount(); ++input) {
        std::vector<int>& range = m_layers.ranges[size_t(input - kFirstLayerInput)];
        // clear() keeps the vector's capacity, so dropping the array frees no memory while a note
        // is being handled.
        if (GetInputConnector(int16_t(input))->GetLinkCount() == 0 && !range.empty())
            range.clear();
    }
    // Marked before the victim search below, which takes voices whose key is up first: voices of
    // this very note must not count as such.
    m_keys[size_t(note)] = true;
    EngineLockScope lock;
    if (IEngineServices* synth = Engine())
        synth->ResetVoiceAllocFlag();
    int limit = ReadInt(kLimitInput);
    m_layers.CollectMatches(note, velocity, m_matches);
    CConnectorOut* out = Out();

    if (ReadBoolean(kRetriggerInput) || (m_pedal && ReadBoolean(kPedalRetriggerInput))) {
        m_collected.clear();
        // Ids are collected rather than iterators, because the events sent later may change
        // m_voices.
        for (auto it = m_voices.rbegin(); it != m_voices.rend(); ++it) {
            if (it->note == note)
                m_collected.push_back(it->id);
        }
        if (!m_collected.empty()) {
            const int count = int(m_voices.size());
            const int matches = int(m_matches.size());
            bool goOn = true;
            if (limit - count >= 0 && matches > limit - count && !m_voices.empty()) {
                // k is how many voices this note will have to steal. With limit 4, 3 voices and 2
                // matches there is room for one, so k = min(3 - 4 + 2, 3) = 1. If the first k
                // voices all play this note already, the retrigger is skipped and the stealing
                // below reuses them.
                const int k = std::min(count - limit + matches, count);
                goOn = std::any_of(m_voices.begin(), m_voices.begin() + k,
                                   [&](const VoiceRecord& v) { return v.note != note; });
            }
            if (goOn) {
                for (int id : m_collected) {
                    auto record = std::find_if(m_voices.begin(), m_voices.end(),
                                               [&](const VoiceRecord& v) { return v.id == id; });
                    if (out)
                        out->L2R_VoiceUpdate(NextTriggerId(), id, note, 0, record->layer);
                    // Each voice retriggered with velocity 0 raises the limit for this note by
                    // one, so a fresh voice can start beside it. With limit 4 and 4 voices, one
                    // retriggered voice makes room for a fifth.
                    ++limit;
                }
            }
        }
    }
    size_t next = 0;
    while (int(m_voices.size()) < limit && next < m_matches.size()) {
        VoiceRecord record;
        VoiceRecord_Init(&record, MidiToMultiVoiceIds().Next(), uint8_t(note), float(velocity),
                         m_matches[next]);
        // Listed before the new-voice event goes out, so the record can already be found by its id
        // while the event is handled.
        m_voices.push_back(record);
        TextChanged();
        if (out)
            out->L2R_VoiceNew(NextTriggerId(), record.id, note, velocity, record.layer, &m_manager);
        ++next;
    }
    // Layers that found no room steal. With limit 4, 3 voices and 2 matches, the first layer gets
    // a new voice and the second takes one over. With an empty list the remaining layers stay
    // silent.
    while (next < m_matches.size() && !m_voices.empty()) {
        const int layer = m_matches[next++];
        // Searched from the front: the first voice whose key is up or that plays this note on this
        // layer, else simply the front one.
        auto victim = std::find_if(m_voices.begin(), m_voices.end(), [&](const VoiceRecord& v) {
            return !m_keys[v.note] || (v.note == note && v.layer == layer);
        });
        if (victim == m_voices.end())
            victim = m_voices.begin();
        // Moves the victim to the back and keeps the order of the rest: stealing B from A, B, C
        // gives A, C, B. The next layer therefore tends to find another victim.
        std::rotate(victim, victim + 1, m_voices.end());
        TextMayHaveChanged();
        VoiceRecord& stolen = m_voices.back();
        // Copied before the record is overwritten; the old layer is needed too, so that the note
        // can come back on the layer it was taken from.
        const StolenNote old{stolen.note, int(stolen.velocity), stolen.layer};
        stolen.note = uint8_t(note);
        stolen.velocity = float(velocity);
        stolen.layer = layer;
        if (m_keys[size_t(old.note)] && ReadBoolean(kKeepStolenInput)) {
            m_stolen.push_back(old);
            TextChanged();
        }
        if (out) {
            if (ReadBoolean(kStealAttackInput))
                out->L2R_VoiceAttack(NextTriggerId(), stolen.id, note, velocity, layer);
            else
                out->L2R_VoiceUpdate(NextTriggerId(), stolen.id, note, velocity, layer);
        }
    }
    RefreshText();
}

void CInstMidiToMultiVoice::NoteOff(int note, int velocity)
{
    m_keys[size_t(note)] = false;
    EngineLockScope lock;
    // Must precede the loop below, or the note just released could be given back to one of its own
    // voices.
    RemoveStolen(note);
    CConnectorOut* out = Out();
    m_collected.clear();
    for (auto it = m_voices.rbegin(); it != m_voices.rend(); ++it) {
        if (it->note == note)
            m_collected.push_back(it->id);
    }
    for (int id : m_collected) {
        if (!m_stolen.empty()) {
            // The note stolen last returns first. Its voice moves to the front, so it is the first
            // candidate when a voice is needed again.
            const StolenNote back = m_stolen.back();
            m_stolen.pop_back();
            TextChanged();
            if (VoiceRecord* record = MoveToFront(id)) {
                record->note = uint8_t(back.note);
                record->velocity = float(back.velocity);
                record->layer = back.layer;
            }
            if (out) {
                if (ReadBoolean(kReturnAttackInput))
                    out->L2R_VoiceAttack(NextTriggerId(), id, back.note, back.velocity, back.layer);
                else
                    out->L2R_VoiceUpdate(NextTriggerId(), id, back.note, back.velocity, back.layer);
            }
            continue;
        }
        auto record = std::find_if(m_voices.begin(), m_voices.end(),
                                   [&](const VoiceRecord& v) { return v.id == id; });
        if (out && record != m_voices.end())
            out->L2R_VoiceRelease(NextTriggerId(), id, note, velocity, record->layer);
    }
    RefreshText();
}

void CInstMidiToMultiVoice::AllNotesOff()
{
    EngineLockScope lock;
    CConnectorOut* out = Out();
    for (size_t i = 0; i < m_voices.size(); ++i) {
        // A copy, because the release event may end the voice and erase its record from the list.
        const VoiceRecord v = m_voices[i];
        if (out)
            out->L2R_VoiceRelease(NextTriggerId(), v.id, v.note, 0, v.layer);
    }
    if (!m_stolen.empty())
        TextChanged();
    m_stolen.clear();
    m_keys.fill(false);
    RefreshText();
}
