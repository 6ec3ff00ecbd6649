/*
 * Finds the position and value of a Float array's largest or smallest element, and scales a Float
 * array so that its largest magnitude becomes 1. Both kinds of component pull input 0 when
 * triggered, keep the result, renew the call id and fire; pulls then read the kept result without
 * computing. The scaled array is saved too, and for schematics too old to hold it, loading sets a
 * flag that makes attaching compute it.
 */
#include "components/data/arrays/CInstArrayStatistics.h"

#include "components/data/base/GreenRoad.h"
#include "components/data/base/GuardedChange.h"
#include "components/data/base/StoredArray.h"
#include "platform/win/Crt.h"

#include <cmath>

namespace {

// Schematics before this version store no result: it is computed once after loading.
constexpr int16_t kFirstNormStoringVersion = 102;

// The index of the extreme element: a later element wins only when strictly beyond.
template <Extreme Kind> size_t ExtremeIndex(const std::vector<float>& values)
{
    // An empty array also gives 0, so callers check for elements before indexing. Comparisons with
    // NaN are false: a later NaN is skipped, but one at index 0 stays the answer.
    size_t best = 0;
    for (size_t i = 1; i < values.size(); ++i) {
        const bool beyond = Kind == Extreme::Largest ? values[i] > values[best] : values[i] < values[best];
        if (beyond)
            best = i;
    }
    return best;
}

} // namespace

template <Extreme Kind> void CArrayExtreme<Kind>::L2R_TriggerId(CallId id, int16_t)
{
    // Reset first, so that a missing or empty array answers 0 on both outputs, which fire all the
    // same.
    m_index = 0;
    m_value = 0;
    const std::vector<float>* values = PullNumberArray<float>(GetInputConnector(0), id);
    if (values && !values->empty()) {
        const size_t best = ExtremeIndex<Kind>(*values);
        m_index = int(best);
        m_value = (*values)[best];
    }
    RenewCallId(&id);
    FireOutputs(*this, id, {0, 1});
}

template <Extreme Kind> int CArrayExtreme<Kind>::R2L_GetInt(CallId, int16_t output)
{
    if (output == 0)
        return m_index;
    return output == 1 ? crt::FloatToInt(m_value) : 0;
}

template <Extreme Kind> float CArrayExtreme<Kind>::R2L_GetFloat(CallId, int16_t output)
{
    if (output == 0)
        return float(m_index);
    return output == 1 ? m_value : 0.0f;
}

// The member bodies are visible only in this source file, so both kinds must be instantiated here
// for other files to link.
template class CArrayExtreme<Extreme::Largest>;
template class CArrayExtreme<Extreme::Smallest>;

CInstFloatArrayNorm::CInstFloatArrayNorm(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInst(typeId, synth, parent, x, y)
{
    TrackNewInstance();
}

// The peak is the larger magnitude of the largest and the smallest element.
void CInstFloatArrayNorm::Compute(CallId id)
{
    m_values.clear();
    const std::vector<float>* input = PullNumberArray<float>(GetInputConnector(0), id);
    if (!input || input->empty())
        return;
    const float largest = (*input)[ExtremeIndex<Extreme::Largest>(*input)];
    const float smallest = (*input)[ExtremeIndex<Extreme::Smallest>(*input)];
    // For {2, -4} the peak is max(2, 4) = 4 and the result {0.5, -1}: signs are kept.
    const float peak = std::fmax(std::fabs(largest), std::fabs(smallest));
    std::vector<float> scaled;
    if (!TryChange([&] { scaled.assign(input->size(), 0.0f); }))
        return;
    // An all-zero array stays zero instead of being divided by 0.
    if (peak != 0) {
        const float r = 1.0f / peak;
        for (size_t i = 0; i < scaled.size(); ++i)
            scaled[i] = r * (*input)[i];
    }
    m_values = std::move(scaled);
}

void CInstFloatArrayNorm::L2R_TriggerId(CallId id, int16_t)
{
    if (!CheckNewCallId(id, &m_lastCallId))
        return;
    Compute(id);
    RenewCallId(&id);
    m_lastCallId = id;
    FireOutputs(*this, id, {0});
}

void CInstFloatArrayNorm::OnAttach()
{
    CInst::OnAttach();
    if (!m_refreshOnAttach)
        return;
    m_refreshOnAttach = false;
    Compute(NextTriggerId());
}

void CInstFloatArrayNorm::SaveBin(CArchive& ar)
{
    WriteStoredArray(ar, m_values);
}

void CInstFloatArrayNorm::LoadBin(CArchive& ar, int16_t fileVersion)
{
    if (fileVersion < kFirstNormStoringVersion) {
        // No array is read here, since such an archive holds none; OnAttach computes it from the
        // input.
        m_refreshOnAttach = true;
        return;
    }
    std::vector<float> loaded = ReadStoredArray<float>(ar);
    m_values.insert(m_values.end(), loaded.begin(), loaded.end());
}
