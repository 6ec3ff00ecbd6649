/*
 * Answers pulls with the absolute value of input 0. Scalars are computed afresh at every pull,
 * while both array getters go through CachedResult, which fills m_result and returns a pointer
 * into it. A trigger computes nothing and only passes its id on, so the work happens when the
 * output is pulled.
 */
#include "components/data/primitives/CInstAllAbs.h"

#include "catalogue/types/ConnectorType.h"
#include "components/data/base/ComputationLock.h"
#include "components/data/base/WrappingIntMaths.h"
#include "engine/protocol/CConnectorIn.h"

#include <cmath>

namespace {

// Rows: input, output. Both cells are equal in each row, so the result keeps the operand's type.
constexpr int kAbsTypes[][2] = {{20, 20}, {2, 2}, {3, 3}, {23, 23}, {24, 24}};
constexpr LegacyTypePreset kAbsPresets[] = {
    {302, {3, 0}, false}, {304, {2, 0}, false}, {547, {23, 0}, false},
};

} // namespace

CInstAllAbs::CInstAllAbs(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInstAllBase(1166, synth, parent, x, y)
{
    ApplyLegacyPreset(typeId, kAbsPresets);
}

TypeCombinationTable CInstAllAbs::GetTypeCombinations() const
{
    return MakeTypeTable(kAbsTypes);
}

float CInstAllAbs::R2L_GetFloat(CallId id, int16_t output)
{
    if (!OutputIs(output, ctFloat) || GetInputCount() < 1)
        return 0.0f;
    return std::fabs(GetInputConnector(0)->R2L_GetFloat(id));
}

int CInstAllAbs::R2L_GetInt(CallId id, int16_t output)
{
    if (!OutputIs(output, ctInt) || GetInputCount() < 1)
        return 0;
    return wrapping::Abs(GetInputConnector(0)->R2L_GetInt(id));
}

template <class T>
std::vector<T>* CInstAllAbs::CachedResult(CallId id, int16_t output, int type)
{
    // Null means a wrong output type or no input; an input that yields no array gives an empty
    // vector instead.
    if (!OutputIs(output, type) || GetInputCount() < 1)
        return nullptr;
    if (id == m_resultCallId && std::holds_alternative<std::vector<T>>(m_result))
        return &std::get<std::vector<T>>(m_result);
    // The id is stored, and the vector put in place, before the input is pulled. A pull that comes
    // back round a link with the same id then gets the cleared vector instead of recursing.
    m_resultCallId = id;
    ComputationLock lock(Engine() != nullptr);
    if (!std::holds_alternative<std::vector<T>>(m_result))
        m_result.template emplace<std::vector<T>>();
    std::vector<T>& result = std::get<std::vector<T>>(m_result);
    result.clear();
    const std::vector<T>* source = nullptr;
    if constexpr (std::is_same_v<T, float>)
        source = GetInputConnector(0)->R2L_GetFloatArray(id);
    else
        source = GetInputConnector(0)->R2L_GetIntArray(id);
    if (source) {
        result.reserve(source->size());
        for (T value : *source) {
            if constexpr (std::is_same_v<T, float>)
                result.push_back(std::fabs(value));
            else
                result.push_back(wrapping::Abs(value));
        }
    }
    return &result;
}

std::vector<float>* CInstAllAbs::R2L_GetFloatArray(CallId id, int16_t output)
{
    return CachedResult<float>(id, output, ctFloatArray);
}

std::vector<int>* CInstAllAbs::R2L_GetIntArray(CallId id, int16_t output)
{
    return CachedResult<int>(id, output, ctIntArray);
}

void CInstAllAbs::L2R_TriggerId(CallId id, int16_t)
{
    // Triggers have their own id, so an earlier pull with the same id does not hold the trigger
    // back.
    if (CheckNewCallId(id, &m_lastCallId))
        FireOutput(id);
}
