/*
 * Adds up the array at input 0 when a receiver pulls the result, and passes triggers on without
 * computing anything. Both pulls go through one cached total keyed by call id, so a further pull
 * under the same id does not read the input again.
 */
#include "components/data/primitives/CInstAllSum.h"

#include "components/data/base/ComputationLock.h"
#include "engine/protocol/CConnectorIn.h"
#include "platform/win/Crt.h"


namespace {

constexpr int kSumTypes[][2] = {{20, 20}, {23, 2}, {24, 3}};
constexpr LegacyTypePreset kSumPresets[] = {{148, {23, 0}, false}};

} // namespace

CInstAllSum::CInstAllSum(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInstAllBase(1168, synth, parent, x, y)
{
    ApplyLegacyPreset(typeId, kSumPresets);
}

TypeCombinationTable CInstAllSum::GetTypeCombinations() const
{
    return MakeTypeTable(kSumTypes);
}

float CInstAllSum::Sum(CallId id, bool ofInts)
{
    if (id == m_sumCallId || GetInputCount() < 1)
        return m_sum;
    // Stored before the pull, so a null array leaves this id with a total of 0 and is not asked
    // for again.
    m_sumCallId = id;
    m_sum = 0.0f;
    ComputationLock lock(Engine() != nullptr);
    CConnectorIn* in = GetInputConnector(0);
    // Each int is rounded to float before it is added, so 16777217 counts as 16777216.
    if (ofInts) {
        if (const std::vector<int>* values = in->R2L_GetIntArray(id))
            for (int v : *values)
                m_sum += float(v);
    } else if (const std::vector<float>* values = in->R2L_GetFloatArray(id)) {
        for (float v : *values)
            m_sum += v;
    }
    return m_sum;
}

float CInstAllSum::R2L_GetFloat(CallId id, int16_t)
{
    return Sum(id, false);
}

int CInstAllSum::R2L_GetInt(CallId id, int16_t)
{
    return crt::FloatToInt(Sum(id, true));
}

void CInstAllSum::L2R_TriggerId(CallId id, int16_t)
{
    if (CheckNewCallId(id, &m_lastCallId))
        FireOutput(id);
}
