/*
 * Joins, counts and sorts arrays of floats, ints or strings pulled from the inputs. Append and
 * sort keep their result in an ArrayResult and return a pointer into it, so a later computation
 * changes what an earlier caller sees. Append works mainly when triggered and lets pulls read the
 * stored value, sort works when a pull brings a new call id, and length stores nothing.
 */
#include "components/data/primitives/CInstAllArrayOps.h"

#include "catalogue/types/ConnectorType.h"
#include "components/data/base/ComputationLock.h"
#include "engine/protocol/CConnectorIn.h"

#include <algorithm>
#include <cmath>

namespace {

// Both inputs and the output share one type in each row, so append never converts elements.
constexpr int kAppendTypes[][3] = {{20, 20, 20}, {23, 23, 23}, {24, 24, 24}, {33, 33, 33}};
constexpr int kLengthTypes[][2] = {{20, 3}, {1, 3}, {23, 3}, {24, 3}, {33, 3}};
constexpr int kSortTypes[][2] = {{20, 20}, {23, 23}, {24, 24}, {33, 33}};

// Only input 0 is fixed. For id 1010 the row {23, 23, 23} gains 10 from that input, more than the
// 3 that each of the other two connectors can add to another row, so all three settle on 23.
constexpr LegacyTypePreset kAppendPresets[] = {
    {1010, {23, 0}, true}, {1011, {33, 0}, true}, {1012, {24, 0}, true},
};
constexpr LegacyTypePreset kLengthPresets[] = {{434, {1, 0}, true}};
constexpr LegacyTypePreset kSortPresets[] = {{147, {23, 0}, false}, {277, {33, 0}, false}};

// The stored connector types of append and length arrived after version 151.
constexpr int16_t kLastVersionWithoutArrayTypes = 151;

// The pointer belongs to the component that answers and may be null; callers here treat null as an
// empty array.
template <class T> const std::vector<T>* PullArray(CConnectorIn* in, CallId id)
{
    if constexpr (std::is_same_v<T, float>)
        return in->R2L_GetFloatArray(id);
    else if constexpr (std::is_same_v<T, int>)
        return in->R2L_GetIntArray(id);
    else
        return in->R2L_GetStringArray(id);
}

template <class T> void Appended(ArrayResult& result, CConnectorIn* a, CConnectorIn* b, CallId id)
{
    // Built apart: an input may answer with this very result (a link from the output).
    std::vector<T> joined;
    // The first array is copied before b is pulled, because that pull may recompute the very
    // vector the pointer refers to.
    if (const std::vector<T>* first = PullArray<T>(a, id))
        joined = *first;
    if (const std::vector<T>* second = PullArray<T>(b, id))
        joined.insert(joined.end(), second->begin(), second->end());
    // Stored only after both pulls, since Use may destroy a vector of another type that an input
    // is still reading.
    result.Use<T>() = std::move(joined);
}

// A strict weak order for floats: NaNs are equal to each other and after every number.
bool FloatBefore(float a, float b)
{
    // With a plain a < b, NaN would seem equivalent to every number, which breaks the ordering
    // std::sort relies on. Here (1, NaN) is true, while (NaN, 1) and (NaN, NaN) are false.
    if (std::isnan(a))
        return false;
    return std::isnan(b) || a < b;
}

template <class T> void SortAscending(std::vector<T>& values)
{
    if constexpr (std::is_same_v<T, float>)
        std::sort(values.begin(), values.end(), FloatBefore);
    else if constexpr (std::is_same_v<T, int>)
        std::sort(values.begin(), values.end());
    else
        std::sort(values.begin(), values.end(), [](const CString& a, const CString& b) {
            // The comparison must be strict: with <= two equal strings would each come before the
            // other, which std::sort does not allow.
            return a.Compare(b.GetString()) < 0;
        });
}

} // namespace

CInstAllArrayAppend::CInstAllArrayAppend(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInstAllBase(1171, synth, parent, x, y)
{
    ApplyLegacyPreset(typeId, kAppendPresets);
}

TypeCombinationTable CInstAllArrayAppend::GetTypeCombinations() const
{
    return MakeTypeTable(kAppendTypes);
}

void CInstAllArrayAppend::Compute(CallId id)
{
    // The previous result stays in place when an input is missing.
    if (GetInputCount() < 2)
        return;
    ComputationLock lock(Engine() != nullptr);
    CConnectorIn* a = GetInputConnector(0);
    CConnectorIn* b = GetInputConnector(1);
    // Input 0 decides the element type for both pulls. Any other type releases the result, so a
    // later Get returns null.
    switch (a->GetType()) {
    case ctFloatArray: Appended<float>(m_result, a, b, id); break;
    case ctIntArray: Appended<int>(m_result, a, b, id); break;
    case ctStringArray: Appended<CString>(m_result, a, b, id); break;
    default: m_result.Release(); break;
    }
}

void CInstAllArrayAppend::L2R_TriggerId(CallId id, int16_t)
{
    if (!CheckNewCallId(id, &m_lastCallId))
        return;
    Compute(id);
    // The id may change here, so it is stored again before firing. Pulls that answer the trigger
    // carry the forwarded id, and Answer must recognise it to return the value just computed.
    RenewCallId(&id);
    m_lastCallId = id;
    FireOutput(id);
}

template <class T>
std::vector<T>* CInstAllArrayAppend::Answer(CallId id, int16_t output, int type)
{
    if (!OutputIs(output, type))
        return nullptr;
    // True before the first computation and also after the connectors changed type, when the
    // stored vector is of the old one.
    if (!m_result.Holds<T>()) {
        m_lastPullId = id;
        Compute(id);
    } else if (id != m_lastPullId) {
        // Recorded before Compute, so a pull that returns through a link from the output with the
        // same id gets the stored value and does not recurse.
        m_lastPullId = id;
        // Outside a fan-out the value of the last trigger answers; during one, a pull may
        // arrive before the trigger and must see the current inputs.
        if (id != m_lastCallId && IsFanOutActive())
            Compute(id);
    }
    return m_result.Get<T>();
}

std::vector<float>* CInstAllArrayAppend::R2L_GetFloatArray(CallId id, int16_t output)
{
    return Answer<float>(id, output, ctFloatArray);
}

std::vector<int>* CInstAllArrayAppend::R2L_GetIntArray(CallId id, int16_t output)
{
    return Answer<int>(id, output, ctIntArray);
}

std::vector<CString>* CInstAllArrayAppend::R2L_GetStringArray(CallId id, int16_t output)
{
    return Answer<CString>(id, output, ctStringArray);
}

void CInstAllArrayAppend::LoadBin(CArchive& ar, int16_t fileVersion)
{
    // Version 151 only settles the held types and version 152 reads the stored ones; m_loadsTypes
    // is not consulted.
    LoadConnectorTypesAfter(ar, fileVersion, kLastVersionWithoutArrayTypes);
}

CInstAllLength::CInstAllLength(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInstAllBase(1172, synth, parent, x, y)
{
    ApplyLegacyPreset(typeId, kLengthPresets);
}

TypeCombinationTable CInstAllLength::GetTypeCombinations() const
{
    return MakeTypeTable(kLengthTypes);
}

void CInstAllLength::L2R_TriggerId(CallId id, int16_t)
{
    FireOutput(id);
}

int CInstAllLength::R2L_GetInt(CallId id, int16_t)
{
    CConnectorIn* in = GetInputConnector(0);
    if (!in)
        return 0;
    // An input that answers with null counts as length 0.
    auto count = [](const auto* values) { return values ? int(values->size()) : 0; };
    switch (in->GetType()) {
    case ctString: return in->R2L_GetString(id).GetLength();
    case ctFloatArray: return count(in->R2L_GetFloatArray(id));
    case ctIntArray: return count(in->R2L_GetIntArray(id));
    case ctStringArray: return count(in->R2L_GetStringArray(id));
    default: return 0;
    }
}

void CInstAllLength::LoadBin(CArchive& ar, int16_t fileVersion)
{
    LoadConnectorTypesAfter(ar, fileVersion, kLastVersionWithoutArrayTypes);
}

CInstAllSort::CInstAllSort(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInstAllBase(1169, synth, parent, x, y)
{
    ApplyLegacyPreset(typeId, kSortPresets);
}

TypeCombinationTable CInstAllSort::GetTypeCombinations() const
{
    return MakeTypeTable(kSortTypes);
}

void CInstAllSort::L2R_TriggerId(CallId id, int16_t)
{
    if (CheckNewCallId(id, &m_lastCallId))
        FireOutput(id);
}

template <class T>
std::vector<T>* CInstAllSort::Answer(CallId id, int16_t output, int type)
{
    if (!OutputIs(output, type) || GetInputCount() < 1)
        return nullptr;
    // A repeated id returns the sorted vector without pulling the input again, unless the element
    // type has changed.
    if (id == m_lastPullId && m_result.Holds<T>())
        return m_result.Get<T>();
    m_lastPullId = id;
    ComputationLock lock(Engine() != nullptr);
    std::vector<T>& sorted = m_result.Use<T>();
    // Cleared before the pull: a link from the output back to the input then finds an empty array
    // under this id, and the recursion ends.
    sorted.clear();
    // Sorting works on a copy, so the array of the answering component keeps its order.
    if (const std::vector<T>* source = PullArray<T>(GetInputConnector(0), id))
        sorted = *source;
    SortAscending(sorted);
    return &sorted;
}

std::vector<float>* CInstAllSort::R2L_GetFloatArray(CallId id, int16_t output)
{
    return Answer<float>(id, output, ctFloatArray);
}

std::vector<int>* CInstAllSort::R2L_GetIntArray(CallId id, int16_t output)
{
    return Answer<int>(id, output, ctIntArray);
}

std::vector<CString>* CInstAllSort::R2L_GetStringArray(CallId id, int16_t output)
{
    return Answer<CString>(id, output, ctStringArray);
}
