#pragma once
// The absolute value of a Float, an Int (INT_MIN stays INT_MIN) or every element of an
// array; array results are computed once per call id, under the engine lock.
#include "components/data/primitives/CInstAllBase.h"

#include <variant>
#include <vector>

class CInstAllAbs : public CInstAllBase {
public:
    CInstAllAbs(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    TypeCombinationTable GetTypeCombinations() const override;
    bool IsInputTypeSettable(int index) override { return index == 0; }

    int R2L_GetInt(CallId id, int16_t output) override;
    float R2L_GetFloat(CallId id, int16_t output) override;
    std::vector<int>* R2L_GetIntArray(CallId id, int16_t output) override;
    std::vector<float>* R2L_GetFloatArray(CallId id, int16_t output) override;
    void L2R_TriggerId(CallId id, int16_t input) override;

private:
    template <class T> std::vector<T>* CachedResult(CallId id, int16_t output, int type);

    std::variant<std::monostate, std::vector<float>, std::vector<int>> m_result;
    CallId m_resultCallId = CallId(-1);
    CallId m_lastCallId = CallId(-1);
};
