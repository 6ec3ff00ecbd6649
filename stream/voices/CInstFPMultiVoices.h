#pragma once
// CInstFPMultiVoices (type 1019): the host voice component with layers. A host voice
// starts one lane per matching layer (note and velocity ranges, matched with the pitch as
// the note); the host holds the group of those lanes. Inputs: 0 voice limit (0 or
// unlinked allows none), 1 to 4 lowest pitch, highest pitch, lowest velocity, highest
// velocity of each layer, 5 to 8 keep stolen, steal with attack, return with attack,
// retrigger. A group's end is told to the host's handler with the flag 1.
#include "stream/voices/CInstFPVoices.h"
#include "stream/voices/VoiceLayers.h"

// The records one host voice started and the host's tag.
struct FPVoiceGroup {
    std::vector<int32_t> records;
    bool released = false;
    int32_t tag = 0;
};

class CInstFPMultiVoices : public CInstFPVoices {
public:
    static constexpr int kTypeId = 1019;
    static constexpr const char* kNoProcessText = "Stolen note with no process";

    CInstFPMultiVoices(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);

    void OnAttach() override;
    void L2R_TriggerId(CallId id, int16_t input) override;
    // Takes the record out of its lists and its group; a group left empty is over.
    void VoiceEnded(int voiceId) override;
    void RemoveAllVoices() override;

    const FPVoiceGroup* FindGroup(int32_t id) { return m_groups.Find(id); }

protected:
    HostVoiceHandle StartHostVoice(const float* parameters, int32_t tag, const char*& box) override;
    void ReleaseHostVoice(HostVoiceHandle handle, const char*& box) override;
    void DeleteHostVoice(HostVoiceHandle handle) override;
    void FreeRecord(int32_t id) override;

private:
    // Step 1 of a new voice: the sounding voices of the same note are let go.
    void Retrigger(const HostVoiceValues& values, int limit);
    // A record of the layer in the group (made on first need), else 0.
    int32_t NewGroupRecord(const float* parameters, int32_t tag, int32_t layer, int32_t& group);

    VoiceLayers m_layers;
    HostVoiceSlots<FPVoiceGroup> m_groups;
    std::vector<int> m_matches;
    std::vector<int32_t> m_remembered;
};
