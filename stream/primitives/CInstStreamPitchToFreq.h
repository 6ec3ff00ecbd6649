#pragma once
// CInstStreamPitchToFreq and CInstStreamPitchToFreqDouble: note numbers to the frequency
// scale of the oscillators (1.0 is half the sample rate). x = (pitch - 57) ln 2 / 12, then
// a 12th-order Taylor series of e^x, times 440 / sample rate: pitch 57 gives 220 Hz, each
// 12 steps double it. The base frequency 440 / rate sits in a block the component owns,
// set from its own engine's rate (44100 without an engine) on construction, on re-joining
// the engine and on every rate change, so components of engines at different rates each
// play in tune. The block is written from the notifying thread with relaxed stores.
#include "engine/protocol/services/EngineListeners.h"
#include "stream/base/CInstStreamPrimitive.h"

#include <string>

class CInstStreamPitchToFreq : public CInstStreamPrimitive, public ISampleRateListener {
public:
    CInstStreamPitchToFreq(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    ~CInstStreamPitchToFreq() override;
    static const PrimitiveFamily& Family();

    void OnRemove() override;
    void OnReinsert() override;
    void Unregister() override;
    void Register() override;
    void OnSampleRateChanged() override { SetBaseFrequency(); }

    // What the code multiplies by: four floats, or two doubles for the Double class.
    const void* GetBaseFrequencyBlock() const { return &m_base; }

protected:
    CInstStreamPitchToFreq(const PrimitiveFamily& family, bool isDouble, int typeId,
                           CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);

private:
    void SetBaseFrequency();

    struct alignas(16) BaseBlock {
        uint64_t words[2] = {};
    };
    BaseBlock m_base;
    const bool m_isDouble;
};

class CInstStreamPitchToFreqDouble : public CInstStreamPitchToFreq {
public:
    CInstStreamPitchToFreqDouble(int typeId, CSynth* synth, CInstCustom* parent, int16_t x,
                                 int16_t y);
    static const PrimitiveFamily& Family();
};

// The code text of the class: its constants printed with ten decimals from values
// computed in the class's own precision.
std::string PitchToFreqText(bool isDouble);
