#pragma once
// Compares its two inputs by the relation of its type id (=, <, <=, >, >=) and answers a
// Boolean; it passes one trigger per call id and computes at every pull.
#include "components/data/CInstAllBase.h"

class CInstAllCompare : public CInstAllBase {
public:
    CInstAllCompare(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    TypeCombinationTable GetTypeCombinations() const override;
    bool IsInputTypeSettable(int index) override { return index == 0 || index == 1; }

    void L2R_TriggerId(CallId id, int16_t input) override;
    bool R2L_GetBoolean(CallId id, int16_t output) override;
    void LoadBin(CArchive& ar, int16_t fileVersion) override;

private:
    CallId m_lastCallId = CallId(-1);
};
