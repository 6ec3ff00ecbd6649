/*
 * Applies a two-operand operation to the inputs, for single values and element by element for
 * arrays. The operation comes from FloatOp, IntOp, StringOp1 and StringOp2; the code here reads
 * the operands, pairs them and calls it. Int and String pulls compute at once, while array pulls
 * go through CachedResult, which keeps one result in m_result for a call id and element type.
 * Combine stretches the pair to the longer array and tells the operation which side has run out. A
 * trigger is passed on once per call id and computes nothing.
 */
#include "components/data/primitives/CInstAllMaths.h"

#include "catalogue/types/ConnectorType.h"
#include "components/data/base/ComputationLock.h"
#include "engine/protocol/CConnectorIn.h"
#include "platform/win/Crt.h"

#include <algorithm>

namespace {

// One operand of an element-wise computation: an array, or a scalar meeting every
// element.
template <class T> struct Operand {
    bool isArray = false;
    std::vector<T> values;
    T scalar{};

    // For the array {1, 2}, element 2 is T{} and absent; a scalar 5 is 5 and present at any
    // element. isArray is what tells an empty array from a scalar.
    T At(size_t e) const { return e < values.size() ? values[e] : (isArray ? T{} : scalar); }
    bool PresentAt(size_t e) const { return !isArray || e < values.size(); }
};

template <class T> void TakeArray(Operand<T>& operand, const std::vector<T>* values)
{
    // Set even for a null pointer, so a missing array counts as an empty one whose elements are
    // absent, not as a scalar.
    operand.isArray = true;
    // The values are copied, so reading the other input afterwards cannot change them.
    if (values)
        operand.values = *values;
}

template <class From> void TakeConverted(Operand<float>& operand, const std::vector<From>* values)
{
    operand.isArray = true;
    // Int elements become float here, so large ones are rounded: 16777217 becomes 16777216.
    if (values)
        operand.values.assign(values->begin(), values->end());
}

template <class R, class A, class B, class Op>
void Combine(std::vector<R>& result, const Operand<A>& a, const Operand<B>& b, Op op)
{
    // A scalar has no values and adds nothing to the length. {1, 2, 3} with the array {10} gives
    // three elements, the last two meeting an absent 0; with a scalar 10, all three meet 10. A
    // scalar with an empty array gives an empty result.
    const size_t n = std::max(a.values.size(), b.values.size());
    result.resize(n);
    for (size_t e = 0; e < n; ++e)
        result[e] = op(a.At(e), b.At(e), a.PresentAt(e), b.PresentAt(e));
}

} // namespace

CInstAllMaths::CInstAllMaths(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInstAllBase(typeId, synth, parent, x, y)
{
}

// The number comes first whichever input it was read from, so the operation is not told the side.
CString CInstAllMaths::StringOp1(int, const CString&, bool, bool)
{
    return CString();
}

CString CInstAllMaths::StringOp2(const CString&, const CString&, bool, bool)
{
    return CString();
}

int CInstAllMaths::IntOp(int a, int b, bool aPresent, bool bPresent)
{
    // The default takes the way through float, so integers beyond 16777216 may reach FloatOp
    // rounded.
    return crt::FloatToInt(FloatOp(float(a), float(b), aPresent, bPresent));
}

float CInstAllMaths::R2L_GetFloat(CallId id, int16_t output)
{
    return FloatAnswer(id, output,
                       [this](float a, float b) { return FloatOp(a, b, true, true); });
}

int CInstAllMaths::R2L_GetInt(CallId id, int16_t output)
{
    // The count check covers both connector lookups below, which are used without a null test.
    if (!OutputIs(output, ctInt) || GetInputCount() < 2)
        return 0;
    const int a = GetInputConnector(0)->R2L_GetInt(id);
    const int b = GetInputConnector(1)->R2L_GetInt(id);
    return IntOp(a, b, true, true);
}

CString CInstAllMaths::R2L_GetString(CallId id, int16_t output)
{
    if (!OutputIs(output, ctString) || GetInputCount() < 2)
        return CString();
    CConnectorIn* in0 = GetInputConnector(0);
    CConnectorIn* in1 = GetInputConnector(1);
    // The String operand is read before the Int operand, input 1's text before input 0's.
    if (in0->GetType() == ctInt) {
        const CString s = in1->R2L_GetString(id);
        return StringOp1(in0->R2L_GetInt(id), s, true, true);
    }
    if (in1->GetType() == ctInt) {
        const CString s = in0->R2L_GetString(id);
        return StringOp1(in1->R2L_GetInt(id), s, true, true);
    }
    const CString b = in1->R2L_GetString(id);
    const CString a = in0->R2L_GetString(id);
    return StringOp2(a, b, true, true);
}

template <class T>
std::vector<T>* CInstAllMaths::CachedResult(CallId id, int16_t output, int type)
{
    if (!OutputIs(output, type) || GetInputCount() < 2)
        return nullptr;
    // Repeated pulls under one id share the result. A pull for another element type computes again
    // even under the same id, because m_result holds a single type at a time.
    if (id != m_resultCallId || !std::holds_alternative<std::vector<T>>(m_result)) {
        // Noted before the inputs are read: a pull that loops back under this id then gets the
        // earlier result, if m_result already has the type, and does not compute again.
        m_resultCallId = id;
        if constexpr (std::is_same_v<T, float>) {
            ComputeFloatArray(id);
        } else if constexpr (std::is_same_v<T, int>) {
            ComputeIntArray(id);
        } else {
            const int t0 = InputType(0);
            const int t1 = InputType(1);
            // The side holding numbers selects the computation: Int with a String array gives side
            // 0, a String array with Int gives side 1, and two text inputs go to
            // ComputeStringArray.
            if (t0 == ctInt || t0 == ctIntArray)
                ComputeStringIntArray(id, 0);
            else if (t1 == ctInt || t1 == ctIntArray)
                ComputeStringIntArray(id, 1);
            else
                ComputeStringArray(id);
        }
    }
    // The caller gets a pointer into m_result, which the next computation overwrites or, for
    // another element type, destroys.
    return std::get_if<std::vector<T>>(&m_result);
}

std::vector<float>* CInstAllMaths::R2L_GetFloatArray(CallId id, int16_t output)
{
    return CachedResult<float>(id, output, ctFloatArray);
}

std::vector<int>* CInstAllMaths::R2L_GetIntArray(CallId id, int16_t output)
{
    return CachedResult<int>(id, output, ctIntArray);
}

std::vector<CString>* CInstAllMaths::R2L_GetStringArray(CallId id, int16_t output)
{
    return CachedResult<CString>(id, output, ctStringArray);
}

void CInstAllMaths::ComputeFloatArray(CallId id)
{
    // The lock spans the reading of the inputs as well as the computation.
    ComputationLock lock(Engine() != nullptr);
    Operand<float> operands[2];
    for (int k = 0; k < 2; ++k) {
        CConnectorIn* in = GetInputConnector(int16_t(k));
        switch (in->GetType()) {
        case ctFloatArray: TakeArray(operands[k], in->R2L_GetFloatArray(id)); break;
        case ctIntArray: TakeConverted(operands[k], in->R2L_GetIntArray(id)); break;
        case ctFloat: operands[k].scalar = in->R2L_GetFloat(id); break;
        case ctInt: operands[k].scalar = float(in->R2L_GetInt(id)); break;
        // An input of another type stays a scalar 0 that counts as present.
        default: break;
        }
    }
    // A vector of the right type is kept and reused; Combine resizes it and writes every element,
    // so nothing of the old result remains.
    if (!std::holds_alternative<std::vector<float>>(m_result))
        m_result.emplace<std::vector<float>>();
    Combine(std::get<std::vector<float>>(m_result), operands[0], operands[1],
            [this](float a, float b, bool ap, bool bp) { return FloatOp(a, b, ap, bp); });
}

void CInstAllMaths::ComputeIntArray(CallId id)
{
    ComputationLock lock(Engine() != nullptr);
    Operand<int> operands[2];
    for (int k = 0; k < 2; ++k) {
        CConnectorIn* in = GetInputConnector(int16_t(k));
        if (in->GetType() == ctIntArray)
            TakeArray(operands[k], in->R2L_GetIntArray(id));
        else if (in->GetType() == ctInt)
            operands[k].scalar = in->R2L_GetInt(id);
    }
    if (!std::holds_alternative<std::vector<int>>(m_result))
        m_result.emplace<std::vector<int>>();
    Combine(std::get<std::vector<int>>(m_result), operands[0], operands[1],
            [this](int a, int b, bool ap, bool bp) { return IntOp(a, b, ap, bp); });
}

void CInstAllMaths::ComputeStringArray(CallId id)
{
    ComputationLock lock(Engine() != nullptr);
    Operand<CString> operands[2];
    for (int k = 0; k < 2; ++k) {
        CConnectorIn* in = GetInputConnector(int16_t(k));
        if (in->GetType() == ctStringArray)
            TakeArray(operands[k], in->R2L_GetStringArray(id));
        else if (in->GetType() == ctString)
            operands[k].scalar = in->R2L_GetString(id);
    }
    if (!std::holds_alternative<std::vector<CString>>(m_result))
        m_result.emplace<std::vector<CString>>();
    Combine(std::get<std::vector<CString>>(m_result), operands[0], operands[1],
            [this](const CString& a, const CString& b, bool ap, bool bp) {
                return StringOp2(a, b, ap, bp);
            });
}

void CInstAllMaths::ComputeStringIntArray(CallId id, int intSide)
{
    ComputationLock lock(Engine() != nullptr);
    CConnectorIn* intIn = GetInputConnector(int16_t(intSide));
    CConnectorIn* textIn = GetInputConnector(int16_t(1 - intSide));
    Operand<int> numbers;
    Operand<CString> texts;
    // The null test stands here because TakeArray would mark even a null as an array, and At would
    // then ignore the scalar read below.
    if (const std::vector<int>* values = intIn->R2L_GetIntArray(id))
        TakeArray(numbers, values);
    if (const std::vector<CString>* values = textIn->R2L_GetStringArray(id))
        TakeArray(texts, values);
    if (intIn->GetType() == ctInt)
        numbers.scalar = intIn->R2L_GetInt(id);
    if (textIn->GetType() == ctString)
        texts.scalar = textIn->R2L_GetString(id);
    if (!std::holds_alternative<std::vector<CString>>(m_result))
        m_result.emplace<std::vector<CString>>();
    // Numbers are passed first for either side, matching StringOp1; the result is as long as the
    // longer array.
    Combine(std::get<std::vector<CString>>(m_result), numbers, texts,
            [this](int n, const CString& s, bool np, bool sp) { return StringOp1(n, s, np, sp); });
}

void CInstAllMaths::L2R_TriggerId(CallId id, int16_t)
{
    // This id is kept apart from m_resultCallId, so passing a trigger does not mark the array
    // result as computed.
    if (CheckNewCallId(id, &m_lastCallId))
        FireOutput(id);
}
