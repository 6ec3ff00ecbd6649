/*
 * Declares components that take triggers through L2R_TriggerId and answer pulls through the R2L
 * getters. The array getters of append and sort share a private Answer template per class, which
 * returns a pointer into the component's own ArrayResult. Such a pointer stays usable only while
 * the element type stays the same, and its contents change with the next computation.
 */
#pragma once
// Whole-array operations of any array type: append (computed when triggered, cached),
// length (computed at every pull) and sort (computed once per call id).
#include "components/data/primitives/CInstAllBase.h"
#include "platform/mfc/CString.h"

#include <variant>
#include <vector>

// An owned array result of one of the three array types, reused while the type stays.
class ArrayResult {
public:
    // Returns the stored vector with its old contents if the type matches, so the caller must
    // clear or overwrite it. Otherwise the old vector is destroyed and an empty one takes its
    // place.
    template <class T> std::vector<T>& Use()
    {
        if (!std::holds_alternative<std::vector<T>>(m_value))
            m_value.template emplace<std::vector<T>>();
        return std::get<std::vector<T>>(m_value);
    }
    // Null unless a vector of exactly this type is held; unlike Use it never switches the type.
    template <class T> std::vector<T>* Get() { return std::get_if<std::vector<T>>(&m_value); }
    template <class T> bool Holds() const { return std::holds_alternative<std::vector<T>>(m_value); }
    void Release() { m_value = std::monostate(); }

private:
    // The monostate means that no result exists, which differs from an empty array.
    std::variant<std::monostate, std::vector<float>, std::vector<int>, std::vector<CString>> m_value;
};

class CInstAllArrayAppend : public CInstAllBase {
public:
    CInstAllArrayAppend(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    TypeCombinationTable GetTypeCombinations() const override;
    bool IsInputTypeSettable(int index) override { return index >= 0 && index < GetInputCount(); }

    void L2R_TriggerId(CallId id, int16_t input) override;
    std::vector<float>* R2L_GetFloatArray(CallId id, int16_t output) override;
    std::vector<int>* R2L_GetIntArray(CallId id, int16_t output) override;
    std::vector<CString>* R2L_GetStringArray(CallId id, int16_t output) override;
    void LoadBin(CArchive& ar, int16_t fileVersion) override;

private:
    // Replaces m_result with the joined inputs, pulled under the given id.
    void Compute(CallId id);
    template <class T> std::vector<T>* Answer(CallId id, int16_t output, int type);

    ArrayResult m_result;
    // Holds the id that the last trigger passed on, so pulls made in response can be told from
    // others.
    CallId m_lastCallId = CallId(-1);
    CallId m_lastPullId = CallId(-1);
};

class CInstAllLength : public CInstAllBase {
public:
    CInstAllLength(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    TypeCombinationTable GetTypeCombinations() const override;
    bool IsInputTypeSettable(int index) override { return index == 0; }

    void L2R_TriggerId(CallId id, int16_t input) override;
    int R2L_GetInt(CallId id, int16_t output) override;
    void LoadBin(CArchive& ar, int16_t fileVersion) override;
};

// Sorts ascending; NaN elements of a float array go last.
class CInstAllSort : public CInstAllBase {
public:
    CInstAllSort(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    TypeCombinationTable GetTypeCombinations() const override;
    bool IsInputTypeSettable(int index) override { return index == 0; }

    void L2R_TriggerId(CallId id, int16_t input) override;
    std::vector<float>* R2L_GetFloatArray(CallId id, int16_t output) override;
    std::vector<int>* R2L_GetIntArray(CallId id, int16_t output) override;
    std::vector<CString>* R2L_GetStringArray(CallId id, int16_t output) override;

private:
    // Null for a wrong output type or a missing input, otherwise the sorted vector, which may be
    // empty.
    template <class T> std::vector<T>* Answer(CallId id, int16_t output, int type);

    ArrayResult m_result;
    CallId m_lastCallId = CallId(-1);
    // Kept apart from the trigger id, so a pull does not make a following trigger look repeated.
    CallId m_lastPullId = CallId(-1);
};
