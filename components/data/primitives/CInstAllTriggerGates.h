#pragma once
// Gates for triggers that let values through unchanged: the blocker stops every trigger;
// the switch passes its value input's triggers while its Boolean gate is true.
#include "components/data/primitives/CInstAllBase.h"

// Answers every typed pull of output 0 with input 0's value of that type.
class CInstAllValueGate : public CInstAllBase {
public:
    using CInstAllBase::CInstAllBase;

    bool IsInputTypeSettable(int index) override { return index == 0; }
    bool IsOutputTypeSettable(int index) override { return index == 0; }

    float R2L_GetFloat(CallId id, int16_t output) override;
    int R2L_GetInt(CallId id, int16_t output) override;
    CString R2L_GetString(CallId id, int16_t output) override;
    bool R2L_GetBoolean(CallId id, int16_t output) override;
    Gdiplus::ARGB* R2L_GetColor(CallId id, int16_t output) override;
    Gdiplus::RectF* R2L_GetArea(CallId id, int16_t output) override;
    Gdiplus::Pen* R2L_GetPen(CallId id, float scale, int16_t output) override;
    Gdiplus::Font* R2L_GetFont(CallId id, float scale, int16_t output) override;
    Gdiplus::StringFormat* R2L_GetStringFormat(CallId id, int16_t output) override;
    Gdiplus::Bitmap* R2L_GetBitmap(CallId id, int16_t output) override;
    std::vector<float>* R2L_GetFloatArray(CallId id, int16_t output) override;
    std::vector<int>* R2L_GetIntArray(CallId id, int16_t output) override;
    std::vector<CString>* R2L_GetStringArray(CallId id, int16_t output) override;

private:
    // Input 0 when the output exists and has the type, else null.
    CConnectorIn* SourceFor(int16_t output, int type);
};

class CInstAllTriggerBlocker : public CInstAllValueGate {
public:
    CInstAllTriggerBlocker(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    TypeCombinationTable GetTypeCombinations() const override;
};

class CInstAllTriggerSwitch : public CInstAllValueGate {
public:
    CInstAllTriggerSwitch(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    TypeCombinationTable GetTypeCombinations() const override;
    // Only input 0's triggers pass, and only while the gate (input 1) is true.
    void L2R_TriggerId(CallId id, int16_t input) override;
};
