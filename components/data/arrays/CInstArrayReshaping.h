#pragma once
// Reshaping one upstream Float array: resampled to another length (nearest, linear or
// cubic), a slice of it, and a circular rotation of it.
#include "engine/protocol/CInst.h"

#include <vector>

// Recomputes when a setting changes; computes once after being attached.
class CInstFloatArrayResample final : public CInst {
public:
    CInstFloatArrayResample(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);

    void L2R_TriggerId(CallId id, int16_t input) override;
    std::vector<float>* R2L_GetFloatArray(CallId, int16_t) override { return &m_values; }
    void OnAttach() override;

private:
    int PullSize(CallId id);
    int PullMode(CallId id);
    bool PullWrap(CallId id);
    void Compute(CallId id);

    int m_size = 1;
    int m_mode = 0;
    bool m_wrap = false;
    std::vector<float> m_values;
};

// The elements from a start, at most a length of them.
class CInstFloatArraySection final : public CInst {
public:
    CInstFloatArraySection(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);

    void L2R_TriggerId(CallId id, int16_t input) override;
    std::vector<float>* R2L_GetFloatArray(CallId, int16_t) override { return &m_values; }
    void OnAttach() override;

private:
    void Compute(CallId id);
    int PullLength(CallId id);

    int m_length = 1;
    int m_start = 0;
    std::vector<float> m_values;
};

// Rotated to the right by the shift input when triggered at input 2.
class CInstFloatArrayShift final : public CInst {
public:
    using CInst::CInst;

    void L2R_TriggerId(CallId id, int16_t input) override;
    std::vector<float>* R2L_GetFloatArray(CallId id, int16_t output) override;

private:
    void Compute(CallId id);

    CallId m_lastCallId = CallId(-2);
    std::vector<float> m_values;
};

// The resampling itself: size output elements from a non-empty input, in mode 0
// (nearest), 1 (linear) or 2 (cubic).
void ResampleInto(const std::vector<float>& input, int mode, bool wrap, std::vector<float>& output);
