#pragma once
// The sum of a Float or Int array, added in single precision in index order; one sum per
// call id answers both the Float and the Int pull.
#include "components/data/primitives/CInstAllBase.h"

class CInstAllSum : public CInstAllBase {
public:
    CInstAllSum(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    TypeCombinationTable GetTypeCombinations() const override;
    bool IsInputTypeSettable(int index) override { return index == 0; }

    float R2L_GetFloat(CallId id, int16_t output) override;
    // The sum truncated as the processor converts (0x80000000 out of range).
    int R2L_GetInt(CallId id, int16_t output) override;
    void L2R_TriggerId(CallId id, int16_t input) override;

private:
    float Sum(CallId id, bool ofInts);

    CallId m_sumCallId = CallId(-1);
    CallId m_lastCallId = CallId(-1);
    float m_sum = 0.0f;
};
