#pragma once
// The two-operand maths scheme of the type-generic components: operand A at input 0,
// operand B at input 1, one output. Each class gives its operation per data type; the
// scheme applies it to scalars, or element by element to arrays (a scalar meets every
// element; past the end of the shorter array that operand is absent). Array results are
// computed once per call id, under the engine lock; triggers pass straight through.
#include "catalogue/types/ConnectorType.h"
#include "components/data/primitives/CInstAllBase.h"
#include "platform/mfc/CString.h"

#include <variant>
#include <vector>

class CInstAllMaths : public CInstAllBase {
public:
    CInstAllMaths(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);

    // The operations; the flags tell whether each operand exists at this element.
    virtual CString StringOp1(int n, const CString& s, bool nPresent, bool sPresent);
    virtual CString StringOp2(const CString& a, const CString& b, bool aPresent, bool bPresent);
    // By default the Float operation, truncated as the processor converts.
    virtual int IntOp(int a, int b, bool aPresent, bool bPresent);
    virtual float FloatOp(float a, float b, bool aPresent, bool bPresent) = 0;

    // The user may fix the operand types, not the result type.
    bool IsInputTypeSettable(int index) override { return index >= 0 && index < GetInputCount(); }

    int R2L_GetInt(CallId id, int16_t output) override;
    float R2L_GetFloat(CallId id, int16_t output) override;
    CString R2L_GetString(CallId id, int16_t output) override;
    std::vector<int>* R2L_GetIntArray(CallId id, int16_t output) override;
    std::vector<float>* R2L_GetFloatArray(CallId id, int16_t output) override;
    std::vector<CString>* R2L_GetStringArray(CallId id, int16_t output) override;
    void L2R_TriggerId(CallId id, int16_t input) override;

protected:
    void ReleaseResult() { m_result = std::monostate(); }
    // The Float answer with op(A, B) as the operation; 0 unless the output asked for is
    // Float and both operands exist. Both input connectors are read before operand A is
    // pulled: the lists never change while a value is asked for.
    template <class Op> float FloatAnswer(CallId id, int16_t output, Op op)
    {
        if (!OutputIs(output, ctFloat) || m_inputs.size() < 2)
            return 0.0f;
        CConnectorIn* const inputA = m_inputs[0];
        CConnectorIn* const inputB = m_inputs[1];
        const float a = inputA->R2L_GetFloat(id);
        return op(a, inputB->R2L_GetFloat(id));
    }

private:
    void ComputeFloatArray(CallId id);
    void ComputeIntArray(CallId id);
    void ComputeStringArray(CallId id);
    void ComputeStringIntArray(CallId id, int intSide);
    template <class T> std::vector<T>* CachedResult(CallId id, int16_t output, int type);

    std::variant<std::monostate, std::vector<float>, std::vector<int>, std::vector<CString>> m_result;
    CallId m_resultCallId = CallId(-1);
    CallId m_lastCallId = CallId(-1);
};

// A maths component whose class is known where it answers a Float request: the operation
// is called directly, not through the virtual FloatOp, so that it compiles inline on the
// green road.
template <class Derived> class CInstAllMathsOf : public CInstAllMaths {
public:
    using CInstAllMaths::CInstAllMaths;

    float R2L_GetFloat(CallId id, int16_t output) override
    {
        return FloatAnswer(id, output, [this](float a, float b) {
            return static_cast<Derived*>(this)->Derived::FloatOp(a, b, true, true);
        });
    }
};
