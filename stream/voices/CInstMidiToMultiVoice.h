#pragma once
// CInstMidiToMultiVoice (type 492): MIDI to voices with layers. A note starts one voice
// per matching layer (a note range and a velocity range); without layers it has the
// single layer 0. Inputs: 0 Midi, 1 voice limit (0 when unlinked), 2 to 5 lowest note,
// highest note, lowest velocity, highest velocity of each layer, 6 to 10 keep stolen,
// steal with attack, return with attack, retrigger, pedal retrigger.
#include "stream/voices/CInstMidiToVoices.h"
#include "stream/voices/VoiceLayers.h"

class CInstMidiToMultiVoice : public CInstMidiToVoices {
public:
    static constexpr int kTypeId = 492;
    static constexpr int32_t kStoredValue = 2063;

    CInstMidiToMultiVoice(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);

    void LoadBin(CArchive& ar, int16_t fileVersion) override;
    void SaveBin(CArchive& ar) override;
    void OnAttach() override;
    void L2R_TriggerId(CallId id, int16_t input) override;

protected:
    void NoteOn(int note, int velocity) override;
    void NoteOff(int note, int velocity) override;
    void AllNotesOff() override;

private:
    VoiceLayers m_layers;
    // The matching layers of the note being handled, ascending; space kept between notes.
    std::vector<int> m_matches;
};
