#pragma once
// Statistics of one upstream Float array: the position and value of its largest or
// smallest element, and the array scaled to a peak of 1 (kept with the schematic).
#include "engine/protocol/CInst.h"

#include <vector>

enum class Extreme { Largest, Smallest };

// Computes on every trigger; pulls answer the last result. The first of equal extremes
// wins.
template <Extreme Kind> class CArrayExtreme : public CInst {
public:
    using CInst::CInst;

    void L2R_TriggerId(CallId id, int16_t input) override;
    int R2L_GetInt(CallId id, int16_t output) override;
    float R2L_GetFloat(CallId id, int16_t output) override;

private:
    int m_index = 0;
    float m_value = 0;
};

class CInstFloatArrayMax final : public CArrayExtreme<Extreme::Largest> {
public:
    using CArrayExtreme::CArrayExtreme;
};

class CInstFloatArrayMin final : public CArrayExtreme<Extreme::Smallest> {
public:
    using CArrayExtreme::CArrayExtreme;
};

// Acts once per call id.
class CInstFloatArrayNorm final : public CInst {
public:
    CInstFloatArrayNorm(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);

    void L2R_TriggerId(CallId id, int16_t input) override;
    std::vector<float>* R2L_GetFloatArray(CallId, int16_t) override { return &m_values; }
    void OnAttach() override;
    void SaveBin(CArchive& ar) override;
    void LoadBin(CArchive& ar, int16_t fileVersion) override;

private:
    void Compute(CallId id);

    std::vector<float> m_values;
    CallId m_lastCallId = CallId(-1);
    bool m_refreshOnAttach = false;
};
