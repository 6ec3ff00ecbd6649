#pragma once
// CInstMidiToVoices (type 365): turns MIDI notes into voice events. It keeps a list of
// voices (the front is the first candidate for stealing), starts a voice per note-on up
// to the voice limit, steals beyond it, remembers stolen notes that are still held so
// that they get a voice back when one is freed, and holds note-offs while the sustain
// pedal is down. Each decision goes down the Voices output as one voice event.
// Inputs: 0 Midi, 1 voice limit, 2 keep stolen notes, 3 steal with attack, 4 return with
// attack, 5 retrigger, 6 pedal retrigger.
//
// The voice list, the stolen stack and the held note-offs live in space reserved at
// construction, so a note on the audio thread allocates nothing; the text is built only
// when it is asked for.
#include "engine/protocol/CInst.h"
#include "engine/protocol/services/EngineListeners.h"
#include "engine/sound/VoiceRecord.h"
#include "stream/voices/VoiceManager.h"

#include <array>
#include <vector>

class CInstMidiToVoices : public CInst, public IPreCompileListener {
public:
    static constexpr int kTypeId = 365;
    static constexpr int kNoLimit = 1000000;

    CInstMidiToVoices(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    ~CInstMidiToVoices() override;

    void OnRemove() override;
    void OnReinsert() override;
    void Unregister() override;
    void Register() override;
    void VoiceEnded(int voiceId) override;
    CString R2L_GetString(CallId id, int16_t output) override;
    void L2R_Midi(CallId id, CMidiMessage* message, int16_t input) override;
    void L2R_MidiAllNotesOff(CallId id, int16_t input) override;
    // MIDI that arrives as a timed event at its sample (host MIDI) is taken as L2R_Midi.
    void T_Event(CTimedEventBase* event, int16_t input) override;
    void OnPreCompile() override;

    const std::vector<VoiceRecord>& GetVoices() const { return m_voices; }

    // The voices that may sound at once (kNoLimit while the limit input is unlinked).
    int VoiceLimit();

protected:
    struct StolenNote {
        int note;
        int velocity;
        int layer;
    };
    struct HeldNoteOff {
        int note;
        int velocity;
    };

    // The layered component reads its switches from other inputs and has its own ids.
    CInstMidiToVoices(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y,
                      int pedalRetriggerInput);
    virtual void NoteOn(int note, int velocity);
    virtual void NoteOff(int note, int velocity);
    virtual void AllNotesOff();
    bool ReadBoolean(int input);
    int ReadInt(int input);
    CConnectorOut* Out();
    // Sends a trigger when what the text shows has changed: at once after a change known
    // to show (a voice more or less, a stolen note more or less), else when the text's
    // signature differs, which is worked out only after a change that may show.
    void RefreshText();
    void TextChanged() { m_textChanged = true; }
    void TextMayHaveChanged() { m_textMayHaveChanged = true; }
    void RemoveStolen(int note);
    // Moves the last record with the id to the front; null when there is none.
    VoiceRecord* MoveToFront(int voiceId);

    std::vector<VoiceRecord> m_voices;
    std::array<bool, 128> m_keys{};
    std::vector<StolenNote> m_stolen;
    std::vector<int> m_collected;
    bool m_pedal = false;
    VoiceManager m_manager{this};

private:
    void Sustain(int value);
    void FlushHeld();
    void Reset();
    void ForgetVoiceBlocks();
    uint64_t TextSignature() const;

    std::vector<HeldNoteOff> m_held;
    uint64_t m_signature = 0;
    bool m_signatureKnown = true;
    bool m_textChanged = false;
    bool m_textMayHaveChanged = false;
    int m_pedalRetriggerInput;
};
