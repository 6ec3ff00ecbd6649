/*
 * Hands typed pulls of the output straight to input 0 and decides separately what happens to
 * triggers. Each getter asks SourceFor for the connector and forwards the call, so no value is
 * held here and a pull sees the input as it is at that moment. The switch's gate governs triggers
 * only: its value can be pulled while the gate is false. The two constructors also translate
 * legacy type ids into a fixed input type.
 */
#include "components/data/primitives/CInstAllTriggerGates.h"

#include "catalogue/types/ConnectorType.h"
#include "engine/protocol/CConnectorIn.h"

namespace {

// Each row is one allowed pairing of input and output type; the columns are equal because the
// value is handed on unconverted.
constexpr int kBlockerTypes[][2] = {
    {20, 20}, {2, 2},   {3, 3},   {1, 1},   {15, 15}, {8, 8},   {13, 13},
    {14, 14}, {17, 17}, {18, 18}, {16, 16}, {23, 23}, {24, 24}, {33, 33},
};
// Value input, gate input, output: the gate column stays 15 while the outer two match. Type 9 has
// a row here and none in the blocker's table.
constexpr int kSwitchTypes[][3] = {
    {20, 15, 20}, {9, 15, 9},   {2, 15, 2},   {3, 15, 3},   {1, 15, 1},
    {15, 15, 15}, {8, 15, 8},   {13, 15, 13}, {14, 15, 14}, {17, 15, 17},
    {18, 15, 18}, {16, 15, 16}, {23, 15, 23}, {24, 15, 24}, {33, 15, 33},
};

struct LegacyGateId {
    int typeId;
    int inputType;
};
constexpr LegacyGateId kBlockerIds[] = {{67, ctFloat}, {561, ctString}, {562, ctInt}, {563, ctBoolean}};
constexpr LegacyGateId kSwitchIds[] = {{259, ctTrigger}};

// Looks up the input type that a legacy type id stands for. 562 gives ctInt; an id outside the
// list, such as 1056, gives 0, which the constructors take as nothing to fix.
template <size_t N> int PresetOf(int typeId, const LegacyGateId (&ids)[N])
{
    for (const LegacyGateId& legacy : ids) {
        if (legacy.typeId == typeId)
            return legacy.inputType;
    }
    return 0;
}

} // namespace

// The type check keeps a pull of another type from reaching the input. The getters turn the null
// into an empty answer: 0, false, an empty string or a null pointer.
CConnectorIn* CInstAllValueGate::SourceFor(int16_t output, int type)
{
    return OutputIs(output, type) ? GetInputConnector(0) : nullptr;
}

float CInstAllValueGate::R2L_GetFloat(CallId id, int16_t output)
{
    CConnectorIn* in = SourceFor(output, ctFloat);
    return in ? in->R2L_GetFloat(id) : 0.0f;
}

int CInstAllValueGate::R2L_GetInt(CallId id, int16_t output)
{
    CConnectorIn* in = SourceFor(output, ctInt);
    return in ? in->R2L_GetInt(id) : 0;
}

CString CInstAllValueGate::R2L_GetString(CallId id, int16_t output)
{
    CConnectorIn* in = SourceFor(output, ctString);
    return in ? in->R2L_GetString(id) : CString();
}

bool CInstAllValueGate::R2L_GetBoolean(CallId id, int16_t output)
{
    CConnectorIn* in = SourceFor(output, ctBoolean);
    return in ? in->R2L_GetBoolean(id) : false;
}

Gdiplus::ARGB* CInstAllValueGate::R2L_GetColor(CallId id, int16_t output)
{
    CConnectorIn* in = SourceFor(output, ctColour);
    return in ? in->R2L_GetColor(id) : nullptr;
}

Gdiplus::RectF* CInstAllValueGate::R2L_GetArea(CallId id, int16_t output)
{
    CConnectorIn* in = SourceFor(output, ctArea);
    return in ? in->R2L_GetArea(id) : nullptr;
}

Gdiplus::Pen* CInstAllValueGate::R2L_GetPen(CallId id, float scale, int16_t output)
{
    CConnectorIn* in = SourceFor(output, ctPen);
    return in ? in->R2L_GetPen(id, scale) : nullptr;
}

Gdiplus::Font* CInstAllValueGate::R2L_GetFont(CallId id, float scale, int16_t output)
{
    CConnectorIn* in = SourceFor(output, ctFont);
    return in ? in->R2L_GetFont(id, scale) : nullptr;
}

Gdiplus::StringFormat* CInstAllValueGate::R2L_GetStringFormat(CallId id, int16_t output)
{
    CConnectorIn* in = SourceFor(output, ctStringFormat);
    return in ? in->R2L_GetStringFormat(id) : nullptr;
}

Gdiplus::Bitmap* CInstAllValueGate::R2L_GetBitmap(CallId id, int16_t output)
{
    CConnectorIn* in = SourceFor(output, ctBitmap);
    return in ? in->R2L_GetBitmap(id) : nullptr;
}

// The pointer is the one the input returned: the gate neither copies nor owns the array, so a
// write through it would reach the source's data.
std::vector<float>* CInstAllValueGate::R2L_GetFloatArray(CallId id, int16_t output)
{
    CConnectorIn* in = SourceFor(output, ctFloatArray);
    return in ? in->R2L_GetFloatArray(id) : nullptr;
}

std::vector<int>* CInstAllValueGate::R2L_GetIntArray(CallId id, int16_t output)
{
    CConnectorIn* in = SourceFor(output, ctIntArray);
    return in ? in->R2L_GetIntArray(id) : nullptr;
}

std::vector<CString>* CInstAllValueGate::R2L_GetStringArray(CallId id, int16_t output)
{
    CConnectorIn* in = SourceFor(output, ctStringArray);
    return in ? in->R2L_GetStringArray(id) : nullptr;
}

CInstAllTriggerBlocker::CInstAllTriggerBlocker(int typeId, CSynth* synth, CInstCustom* parent,
                                               int16_t x, int16_t y)
    : CInstAllValueGate(1056, synth, parent, x, y)
{
    // The base was given 1056 whatever id came in, so typeId serves only to find the preset.
    if (const int type = PresetOf(typeId, kBlockerIds))
        FixInputType(0, type);
}

TypeCombinationTable CInstAllTriggerBlocker::GetTypeCombinations() const
{
    return MakeTypeTable(kBlockerTypes);
}

CInstAllTriggerSwitch::CInstAllTriggerSwitch(int typeId, CSynth* synth, CInstCustom* parent,
                                             int16_t x, int16_t y)
    : CInstAllValueGate(1060, synth, parent, x, y)
{
    if (const int type = PresetOf(typeId, kSwitchIds))
        FixInputType(0, type);
}

TypeCombinationTable CInstAllTriggerSwitch::GetTypeCombinations() const
{
    return MakeTypeTable(kSwitchTypes);
}

void CInstAllTriggerSwitch::L2R_TriggerId(CallId id, int16_t input)
{
    // Triggers at the gate input stop here, so a change of the gate sends nothing on by itself.
    if (input != 0 || GetInputCount() < 2)
        return;
    // The gate is pulled afresh at every trigger, under that trigger's id, and not remembered.
    if (GetInputConnector(1)->R2L_GetBoolean(id))
        FireOutput(id);
}
