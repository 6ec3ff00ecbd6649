#pragma once
// The components that answer their value pulls from a held copy: the change detector,
// the sample switch, the last-triggered switch and the Boolean select.
#include "components/data/primitives/CHeldValue.h"
#include "components/data/primitives/CInstAllBase.h"

// Answers the typed pulls of output 0 from the held value, after the class's refresh.
class CInstAllHeldValueBase : public CInstAllBase {
public:
    using CInstAllBase::CInstAllBase;

    float R2L_GetFloat(CallId id, int16_t output) override;
    int R2L_GetInt(CallId id, int16_t output) override;
    CString R2L_GetString(CallId id, int16_t output) override;
    bool R2L_GetBoolean(CallId id, int16_t output) override;
    Gdiplus::ARGB* R2L_GetColor(CallId id, int16_t output) override;
    Gdiplus::RectF* R2L_GetArea(CallId id, int16_t output) override;
    std::vector<float>* R2L_GetFloatArray(CallId id, int16_t output) override;
    std::vector<int>* R2L_GetIntArray(CallId id, int16_t output) override;
    std::vector<CString>* R2L_GetStringArray(CallId id, int16_t output) override;

    const CHeldValue& GetHeld() const { return m_held; }

protected:
    virtual void RefreshForPull(CallId) {}
    // Input 0's type decides the stored form of the held value.
    void SaveHeld(CArchive& ar);
    void LoadHeld(CArchive& ar);

    CHeldValue m_held;

private:
    template <class T> T* Held(CallId id, int16_t output, int type);
};

// Passes a trigger on only when the input's value differs from the held copy.
class CInstAllChanged : public CInstAllHeldValueBase {
public:
    CInstAllChanged(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    TypeCombinationTable GetTypeCombinations() const override;
    bool IsInputTypeSettable(int index) override { return index == 0; }
    void L2R_TriggerId(CallId id, int16_t input) override;
    void OnTypesChanged(CallId id) override;
    void LoadBin(CArchive& ar, int16_t fileVersion) override;
    void SaveBin(CArchive& ar) override;
};

// Samples input 0 at every trigger of input 1 and fires, changed or not.
class CInstAllTSwitch : public CInstAllHeldValueBase {
public:
    CInstAllTSwitch(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    TypeCombinationTable GetTypeCombinations() const override;
    bool IsInputTypeSettable(int index) override { return index == 0; }
    void L2R_TriggerId(CallId id, int16_t input) override;
    void LoadBin(CArchive& ar, int16_t fileVersion) override;
    void SaveBin(CArchive& ar) override;
};

// Outputs the value of whichever input was triggered last. A trigger that comes back
// while it sends is ignored, except in the high trigger-limit mode.
class CInstAllLSwitch : public CInstAllHeldValueBase {
public:
    CInstAllLSwitch(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    TypeCombinationTable GetTypeCombinations() const override;
    bool IsInputTypeSettable(int index) override { return index == 0 || index == 1; }
    void L2R_TriggerId(CallId id, int16_t input) override;
    void LoadBin(CArchive& ar, int16_t fileVersion) override;
    void SaveBin(CArchive& ar) override;
    bool NeedsReentryGuard() { return GetTriggerLimitMode() != 1; }
    void LatchInput(CallId id, int input);

protected:
    void RefreshForPull(CallId id) override;

private:
    CallId m_lastCallId = CallId(-1);
    uint8_t m_selectedInput = 0;
    uint8_t m_reentryGuard = 0;
};

// Outputs input 1 while the selector (input 2) is true, else input 0; passes only the
// triggers that matter for the chosen side.
class CInstAllSelect : public CInstAllHeldValueBase {
public:
    CInstAllSelect(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    TypeCombinationTable GetTypeCombinations() const override;
    bool IsInputTypeSettable(int index) override { return index == 0 || index == 1; }
    void L2R_TriggerId(CallId id, int16_t input) override;
    void LoadBin(CArchive& ar, int16_t fileVersion) override;
    void SaveBin(CArchive& ar) override;
    void LatchSelected(CallId id);

protected:
    void RefreshForPull(CallId id) override;

private:
    CallId m_lastPullId = CallId(-1);
    bool m_selectorState = false;
};
