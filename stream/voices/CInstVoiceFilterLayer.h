#pragma once
// CInstVoiceFilterLayer (type 488): sits between a voice source and voices to poly and
// rewrites the layer of every voice event from its own note and velocity ranges: the
// first matching layer i gives layer numbers[i] (or i without that element), no match
// gives -1. Inputs: 0 Voices; 1 to 4 lowest note, highest note, lowest velocity, highest
// velocity; 5 layer numbers. Output 0 Voices.
#include "engine/protocol/CInst.h"
#include "stream/voices/VoiceLayers.h"

#include <vector>

class CInstVoiceFilterLayer : public CInst {
public:
    static constexpr int kTypeId = 488;
    CInstVoiceFilterLayer(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);

    void OnAttach() override;
    void L2R_TriggerId(CallId id, int16_t input) override;
    void L2R_VoiceNew(CallId id, int voiceId, int note, int velocity, int layer,
                      VoiceManager* manager, int16_t input) override;
    void L2R_VoiceAttack(CallId id, int voiceId, int note, int velocity, int layer,
                         int16_t input) override;
    void L2R_VoiceUpdate(CallId id, int voiceId, int note, int velocity, int layer,
                         int16_t input) override;
    void L2R_VoiceRelease(CallId id, int voiceId, int note, int velocity, int layer,
                          int16_t input) override;
    void L2R_PolyVoiceNew(CallId id, int voiceId, float pitch, int hostValueBits, int layer,
                          int velocity, VoiceManager* manager) override;
    void L2R_PolyVoiceRelease(CallId id, int voiceId) override;

    // The layer an event of this note and velocity leaves with.
    int LayerOf(int note, int velocity) const;

private:
    CConnectorOut* Out();

    VoiceLayers m_layers;
    std::vector<int> m_layerNumbers;
};
