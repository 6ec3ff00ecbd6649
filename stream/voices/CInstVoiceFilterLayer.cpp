/*
 * Passes each voice event on to output 0 with a layer worked out here, ignoring the layer it
 * arrived with. The range and number arrays are copied in when an input triggers, and events read
 * only those copies, so no array is fetched while a voice starts. Nothing is kept per voice: a
 * release sent after the ranges changed can leave with another layer than the voice started with.
 */
#include "stream/voices/CInstVoiceFilterLayer.h"

#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"

namespace {

constexpr int kFirstRangeInput = 1;
constexpr int kLayerNumbersInput = 5;

} // namespace

CInstVoiceFilterLayer::CInstVoiceFilterLayer(int typeId, CSynth* synth, CInstCustom* parent,
                                             int16_t x, int16_t y)
    : CInst(typeId, synth, parent, x, y)
{
}

CConnectorOut* CInstVoiceFilterLayer::Out()
{
    return GetOutputCount() > 0 ? GetOutputConnector(0) : nullptr;
}

void CInstVoiceFilterLayer::OnAttach()
{
    CInst::OnAttach();
    const CallId id = NextTriggerId();
    // One id serves all five inputs, so the copies are filled as soon as the component is
    // attached.
    for (int input = kFirstRangeInput; input <= kLayerNumbersInput; ++input)
        L2R_TriggerId(id, int16_t(input));
}

void CInstVoiceFilterLayer::L2R_TriggerId(CallId id, int16_t input)
{
    if (input < kFirstRangeInput || input > kLayerNumbersInput || input >= GetInputCount())
        return;
    CConnectorIn* in = GetInputConnector(input);
    // An input without a link, or one that yields null, empties the stored copy instead of leaving
    // the previous values in force.
    std::vector<int>* values = in->GetLinkCount() > 0 ? in->R2L_GetIntArray(id) : nullptr;
    std::vector<int>& stored = input == kLayerNumbersInput
                                   ? m_layerNumbers
                                   : m_layers.ranges[size_t(input - kFirstRangeInput)];
    stored = values ? *values : std::vector<int>();
}

// With numbers {7, 9}, a first match at 1 gives 9 and a first match at 2 gives 2.
int CInstVoiceFilterLayer::LayerOf(int note, int velocity) const
{
    const int layer = m_layers.FirstMatch(note, velocity);
    if (layer < 0)
        return -1;
    return size_t(layer) < m_layerNumbers.size() ? m_layerNumbers[size_t(layer)] : layer;
}

void CInstVoiceFilterLayer::L2R_VoiceNew(CallId id, int voiceId, int note, int velocity, int,
                                         VoiceManager* manager, int16_t)
{
    if (CConnectorOut* out = Out())
        out->L2R_VoiceNew(id, voiceId, note, velocity, LayerOf(note, velocity), manager);
}

void CInstVoiceFilterLayer::L2R_VoiceAttack(CallId id, int voiceId, int note, int velocity, int,
                                            int16_t)
{
    if (CConnectorOut* out = Out())
        out->L2R_VoiceAttack(id, voiceId, note, velocity, LayerOf(note, velocity));
}

void CInstVoiceFilterLayer::L2R_VoiceUpdate(CallId id, int voiceId, int note, int velocity, int,
                                            int16_t)
{
    if (CConnectorOut* out = Out())
        out->L2R_VoiceUpdate(id, voiceId, note, velocity, LayerOf(note, velocity));
}

void CInstVoiceFilterLayer::L2R_VoiceRelease(CallId id, int voiceId, int note, int velocity, int,
                                             int16_t)
{
    if (CConnectorOut* out = Out())
        out->L2R_VoiceRelease(id, voiceId, note, velocity, LayerOf(note, velocity));
}

void CInstVoiceFilterLayer::L2R_PolyVoiceNew(CallId id, int voiceId, float pitch,
                                             int hostValueBits, int, int velocity,
                                             VoiceManager* manager)
{
    // The pitch is cut to a whole note for the range test, so 60.9 is tested as 60, while the
    // pitch itself goes on unchanged.
    if (CConnectorOut* out = Out())
        out->L2R_PolyVoiceNew(id, voiceId, pitch, hostValueBits,
                              LayerOf(int(pitch), velocity), velocity, manager);
}

void CInstVoiceFilterLayer::L2R_PolyVoiceRelease(CallId id, int voiceId)
{
    // This event has no note or velocity, so there is no layer to work out.
    if (CConnectorOut* out = Out())
        out->L2R_PolyVoiceRelease(id, voiceId);
}
