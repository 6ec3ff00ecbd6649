#pragma once
// Float arrays changed element by element and kept with the schematic: a curve set one
// point at a time, an array drawn with a pen along straight lines, and a rolling history
// of the last values received.
#include "engine/protocol/CInst.h"

#include <vector>

// Fires once after loading; ignores its set trigger while the schematic still loads.
class CInstCustomGraph final : public CInst {
public:
    CInstCustomGraph(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);

    void L2R_TriggerId(CallId id, int16_t input) override;
    std::vector<float>* R2L_GetFloatArray(CallId, int16_t) override { return &m_values; }
    void OnAttach() override;
    void SaveBin(CArchive& ar) override;
    void LoadBin(CArchive& ar, int16_t fileVersion) override;

private:
    bool Resize();
    bool SetPoint();

    std::vector<float> m_values;
};

// Each draw trigger with the pen down fills the line from the previous pen point
// (included) towards the new one (excluded).
class CInstFloatArrayDraw final : public CInst {
public:
    using CInst::Draw; // the base's entry stays callable beside the helper of that name
    using CInst::CInst;

    void L2R_TriggerId(CallId id, int16_t input) override;
    std::vector<float>* R2L_GetFloatArray(CallId, int16_t) override { return &m_values; }
    void SaveBin(CArchive& ar) override;
    void LoadBin(CArchive& ar, int16_t fileVersion) override;

private:
    bool Resize(CallId id);
    bool Draw(CallId id);
    void TakeArray(CallId id);
    int64_t PullClampedIndex(CallId id);

    std::vector<float> m_values;
    int64_t m_startIndex = 0;
    float m_startValue = 0;
    bool m_penDown = false;
    bool m_drawing = false;
};

// Newest first; pulled oldest first while input 3 is true.
class CInstFloatArrayHistory final : public CInst {
public:
    using CInst::CInst;

    void L2R_TriggerId(CallId id, int16_t input) override;
    std::vector<float>* R2L_GetFloatArray(CallId id, int16_t output) override;
    void SaveBin(CArchive& ar) override;
    void LoadBin(CArchive& ar, int16_t fileVersion) override;

private:
    void Resize(CallId id);
    void Add(CallId id);
    void RebuildOldestFirst();

    std::vector<float> m_values;
    std::vector<float> m_oldestFirst;
};
