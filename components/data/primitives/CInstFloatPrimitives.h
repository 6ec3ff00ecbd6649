#pragma once
// Single-purpose number components: sign inversion, reciprocal, log10, the trigonometric
// and hyperbolic functions, pitch to frequency, power, the random generator, and the two
// bridges from a Float to a trigger and to a constant poly stream. They differ in when the
// value is computed: on every pull, once per trigger (then kept), or cached for pulls.
#include "codegen/asm/image/CVarScalar.h"
#include "engine/protocol/CInst.h"
#include "engine/protocol/services/EngineListeners.h"

class CArchive;

// The id a kept value starts with: neither triggered nor pulled yet.
inline constexpr CallId kNotYetId = CallId(-2);

// Computes on every pull from input 0 and passes each call id on once.
class CInstPulledUnary : public CInst {
public:
    using CInst::CInst;
    void L2R_TriggerId(CallId id, int16_t input) override;

private:
    CallId m_lastCallId = -1;
};

// -x, and +0 for either zero.
class CInstFloatInv : public CInstPulledUnary {
public:
    using CInstPulledUnary::CInstPulledUnary;
    float R2L_GetFloat(CallId id, int16_t output) override;
};

// 1/x, and the largest finite float for either zero.
class CInstFloatInvert : public CInstPulledUnary {
public:
    using CInstPulledUnary::CInstPulledUnary;
    float R2L_GetFloat(CallId id, int16_t output) override;
};

// -x in two's complement: the most negative int stays as it is.
class CInstIntInv : public CInstPulledUnary {
public:
    using CInstPulledUnary::CInstPulledUnary;
    int R2L_GetInt(CallId id, int16_t output) override;
};

// Computes its function of input 0 on each trigger (once per call id) and keeps it; when
// input 0 loses its last link the value is taken from the unlinked input.
class CInstKeptFloatFunction : public CInst {
public:
    using CInst::CInst;
    void L2R_TriggerId(CallId id, int16_t input) override;
    void UpdateInputProperties(int16_t input) override;

protected:
    virtual float Function(float x) const = 0;
    float Compute(CallId id);
    CallId m_lastCallId = kNotYetId;
    float m_value = 0.0f;
};

// log10 of positive values, else 0; the first pull before any trigger computes it, later
// pulls answer the kept value.
class CInstFloatLog : public CInstKeptFloatFunction {
public:
    using CInstKeptFloatFunction::CInstKeptFloatFunction;
    float R2L_GetFloat(CallId id, int16_t output) override;

private:
    float Function(float x) const override;
};

// One of nine functions chosen by type id 410 .. 418; id 39 is an old name of tan (412).
// A pull under another call id than the kept one computes again.
class CInstFloatMaths : public CInstKeptFloatFunction {
public:
    CInstFloatMaths(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    float R2L_GetFloat(CallId id, int16_t output) override;

private:
    float Function(float x) const override;
};

// 2^((p - 57) / 12) * 440 / sample rate; tells its output when the rate changes.
class CInstFloatPitchToFreq : public CInst, public ISampleRateListener {
public:
    CInstFloatPitchToFreq(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    ~CInstFloatPitchToFreq() override;
    void L2R_TriggerId(CallId id, int16_t input) override;
    float R2L_GetFloat(CallId id, int16_t output) override;
    void OnRemove() override;
    void OnReinsert() override;
    void Unregister() override;
    void Register() override;
    void OnSampleRateChanged() override;
};

// pow(base = input 1, exponent = input 0), cached between triggers.
class CInstFloatPow : public CInst {
public:
    using CInst::CInst;
    void L2R_TriggerId(CallId id, int16_t input) override;
    float R2L_GetFloat(CallId id, int16_t output) override;

private:
    float Compute(CallId id);
    CallId m_lastCallId = kNotYetId;
    CallId m_lastPullId = kNotYetId;
    float m_value = 0.0f;
};

// Draws from the calling thread's C run-time generator on each trigger at input 0;
// input 1 re-seeds it (a seed of 0 from the clock).
class CInstFloatRand : public CInst {
public:
    CInstFloatRand(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    void L2R_TriggerId(CallId id, int16_t input) override;
    int R2L_GetInt(CallId id, int16_t output) override;
    void LoadBin(CArchive& ar, int16_t fileVersion) override;
    void SaveBin(CArchive& ar) override;

private:
    CallId m_lastCallId = -1;
    int32_t m_value = 0;
};

// A constant poly stream of input 0's value. Each voice takes the value as its lane
// starts; a trigger only takes the new value (under the engine lock, since starting lanes
// read it), so sounding voices keep theirs and no data block is written off the audio
// thread's lock.
class CInstFloatToPoly : public CInst {
public:
    using CInst::CInst;
    void L2R_TriggerId(CallId id, int16_t input) override;
    void R2L_AllocateOffsets(CallId id, int* nextOffset, int16_t output) override;
    int R2L_GetOffset(CallId id, int16_t output) override;
    void R2L_InitData(CallId id, CSoundProcess* process, int16_t output) override;
    // The poly section lists the lanes' variable, which starting voices initialise.
    int R2L_InitSound(CallId id, PolySectionRecord* record, int16_t output) override;

private:
    void PullValue();
    void SetValue(float value);
    CallId m_lastAllocId = -1;
    CallId m_lastInitId = -1;
    CallId m_lastSoundInitId = -1;
    int32_t m_offset = 0;
    float m_value = 0.0f;
    CVarFloat m_lanes{CString("value")};
};

// Every trigger at its Float input leaves with the same call id.
class CInstFloatToTrigger : public CInst {
public:
    using CInst::CInst;
    void L2R_TriggerId(CallId id, int16_t input) override;
};
