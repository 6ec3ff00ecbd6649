#pragma once
// Counters, the integer loop and the integer transition detector: trigger-driven
// components that keep or run through integer sequences.
#include "engine/protocol/CInst.h"

class CArchive;

// Counts triggers at input 0 and clears at input 1; after 2147483647 comes 0.
class CInstCounter : public CInst {
public:
    using CInst::CInst;
    void LoadBin(CArchive& ar, int16_t fileVersion) override;
    void SaveBin(CArchive& ar) override;
    bool WantsValueOnLink(int16_t) override { return false; }
    int R2L_GetInt(CallId id, int16_t output) override;
    void L2R_TriggerId(CallId id, int16_t input) override;

private:
    int32_t m_count = 0;
    int32_t m_unused = -1;
};

// Steps between a minimum and a maximum in one of three modes and fires when it reaches
// either bound; steps saturate at the bounds and never wrap.
class CInstCounterUpDown : public CInst {
public:
    CInstCounterUpDown(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    void LoadBin(CArchive& ar, int16_t fileVersion) override;
    void SaveBin(CArchive& ar) override;
    void OnAttach() override;
    void UpdateInputProperties(int16_t input) override;
    bool WantsValueOnLink(int16_t) override { return false; }
    int R2L_GetInt(CallId id, int16_t output) override;
    void L2R_TriggerId(CallId id, int16_t input) override;

private:
    void Step();
    void StepUp();
    void StepDown();
    void Reset();
    void ReadMaximum();
    void ReadMinimum();
    void ReadResetValue();
    int32_t PullParameter(int input, int32_t unlinked);
    int32_t Clamp(int32_t v) const;
    void Fire(int output);

    int32_t m_count = 0;
    int32_t m_min = 0;
    int32_t m_max = 0;
    int32_t m_mode = 0;
    uint8_t m_goingUp = 1;
    int32_t m_resetValue = 0;
    int32_t m_unused = -1;
    uint8_t m_readInputsOnAttach = 0;
};

// On one start trigger runs through first .. first + count - 1, firing once per value; at
// most 1000 values unless unlimited, and never past 2147483647.
class CInstIntLoop : public CInst {
public:
    using CInst::CInst;
    int R2L_GetInt(CallId id, int16_t output) override;
    void L2R_TriggerId(CallId id, int16_t input) override;

private:
    int32_t m_value = 0;
    uint8_t m_running = 0;
    uint8_t m_unlimited = 0;
};

// Fires when input 0 goes from the value of input 1 to the value of input 2.
class CInstIntTransition : public CInst {
public:
    CInstIntTransition(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    void OnAttach() override;
    void L2R_TriggerId(CallId id, int16_t input) override;

private:
    int32_t m_lastValue = -1;
};
