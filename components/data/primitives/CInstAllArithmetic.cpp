/*
 * Supplies what differs between the two-operand components: the type rows each accepts, the
 * presets of its older ids and the operation on one pair of operands. The constructors hand a
 * fixed id to CInstAllMathsOf, so typeId serves only to find a preset and, for the divider, to
 * choose how its types settle. The two flags passed with the operands tell whether each is
 * present, and only maximum and minimum look at them.
 */
#include "components/data/primitives/CInstAllArithmetic.h"

#include "components/data/base/WrappingIntMaths.h"

#include <cmath>
#include <limits>

namespace {

// Rows: input 0, input 1, output.
constexpr int kNumericTypes[][3] = {
    {20, 20, 20}, {2, 2, 2},    {2, 23, 23},  {2, 24, 23},  {3, 3, 3},
    {3, 24, 24},  {3, 23, 23},  {23, 23, 23}, {23, 2, 23},  {23, 24, 23},
    {23, 3, 23},  {24, 24, 24}, {24, 3, 24},  {24, 2, 23},  {24, 23, 23},
};
// The numeric rows with strings and string arrays among them.
constexpr int kAddTypes[][3] = {
    {20, 20, 20}, {2, 2, 2},    {2, 23, 23},  {2, 24, 23},  {3, 3, 3},
    {3, 24, 24},  {3, 23, 23},  {1, 1, 1},    {1, 33, 33},  {23, 23, 23},
    {23, 2, 23},  {23, 24, 23}, {23, 3, 23},  {24, 24, 24}, {24, 3, 24},
    {24, 2, 23},  {24, 23, 23}, {33, 33, 33}, {33, 1, 33},
};
// Rows as above, but none holds 3 (I). {2, 23, 23} pairs a single float with a float array and
// yields a float array.
constexpr int kFloatOnlyTypes[][3] = {
    {20, 20, 20}, {2, 2, 2}, {2, 23, 23}, {23, 23, 23}, {23, 2, 23},
};

// Shorthand for the presets below. The values must occur in the matching column of the type
// tables, because FixInputType sets them without consulting a table.
constexpr int F = 2, I = 3, FA = 23;

// Each entry gives the older id, the types of inputs 0 and 1, and whether loading reads stored
// types. Id 359 fixes input 0 to 23 and input 1 to 2 and reads nothing; the zeros of id 127 fix
// neither input, yet its stored types are read.
constexpr LegacyTypePreset kAddPresets[] = {
    {59, {F, F}, true},    {128, {1, 1}, false}, {292, {I, I}, true},
    {359, {FA, F}, false}, {360, {FA, FA}, true}, {127, {0, 0}, true},
};
constexpr LegacyTypePreset kSubtractPresets[] = {
    {63, {F, F}, true}, {291, {I, I}, true}, {548, {FA, F}, false}, {549, {FA, FA}, true},
};
constexpr LegacyTypePreset kMultiplyPresets[] = {
    {56, {F, F}, true},    {289, {I, I}, true}, {358, {FA, F}, false},
    {502, {FA, FA}, true}, {164, {0, 0}, true},
};
constexpr LegacyTypePreset kDividePresets[] = {
    {66, {F, F}, false}, {290, {I, I}, false}, {174, {0, 0}, false},
};
constexpr LegacyTypePreset kModuloPresets[] = {{173, {0, 0}, false}, {301, {I, I}, false}};
constexpr LegacyTypePreset kMaxPresets[] = {{58, {F, F}, true}, {299, {I, I}, true}};
constexpr LegacyTypePreset kMinPresets[] = {{57, {F, F}, true}, {300, {I, I}, true}};

constexpr int kDivideAdaptingOnAttachId = 174;

} // namespace

CInstAllAdd::CInstAllAdd(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInstAllMathsOf(1042, synth, parent, x, y)
{
    ApplyLegacyPreset(typeId, kAddPresets);
}

TypeCombinationTable CInstAllAdd::GetTypeCombinations() const
{
    return MakeTypeTable(kAddTypes);
}

int CInstAllAdd::IntOp(int a, int b, bool, bool)
{
    // Plain signed addition is undefined on overflow, hence the helper; subtraction and
    // multiplication do the same.
    return wrapping::Add(a, b);
}

CInstAllSubtract::CInstAllSubtract(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInstAllMathsOf(1043, synth, parent, x, y)
{
    ApplyLegacyPreset(typeId, kSubtractPresets);
}

TypeCombinationTable CInstAllSubtract::GetTypeCombinations() const
{
    return MakeTypeTable(kNumericTypes);
}

int CInstAllSubtract::IntOp(int a, int b, bool, bool)
{
    return wrapping::Subtract(a, b);
}

CInstAllMultiply::CInstAllMultiply(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInstAllMathsOf(1044, synth, parent, x, y)
{
    ApplyLegacyPreset(typeId, kMultiplyPresets);
}

TypeCombinationTable CInstAllMultiply::GetTypeCombinations() const
{
    return MakeTypeTable(kNumericTypes);
}

int CInstAllMultiply::IntOp(int a, int b, bool, bool)
{
    return wrapping::Multiply(a, b);
}

CInstAllDivide::CInstAllDivide(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInstAllMathsOf(1045, synth, parent, x, y)
{
    ApplyLegacyPreset(typeId, kDividePresets);
    // Steers both OnAttach and LoadBin; the two must agree, since LoadBin leaves the types alone
    // when OnAttach is going to settle them.
    m_adaptOnAttach = typeId == kDivideAdaptingOnAttachId;
}

TypeCombinationTable CInstAllDivide::GetTypeCombinations() const
{
    return MakeTypeTable(kNumericTypes);
}

float CInstAllDivide::FloatOp(float a, float b, bool, bool)
{
    // A zero divisor gives positive infinity whatever the dividend: -4 / 0 would be negative
    // infinity and 0 / 0 NaN in plain float division. Negative zero compares equal to 0.0f and
    // takes this path too.
    if (b == 0.0f)
        return std::numeric_limits<float>::infinity();
    return a / b;
}

int CInstAllDivide::IntOp(int a, int b, bool, bool)
{
    // Plain integer division is undefined for a zero divisor and for INT_MIN / -1, so both this
    // and the remainder below go through helpers.
    return wrapping::Divide(a, b);
}

void CInstAllDivide::OnAttach()
{
    // The preset of id 174 fixes no input, so adopting lets the connectors take the types of their
    // links. The base version would only settle the types already held.
    if (m_adaptOnAttach)
        AdaptConnectorTypes(true, -1);
    else
        CInstAllBase::OnAttach();
}

void CInstAllDivide::LoadBin(CArchive& ar, int16_t fileVersion)
{
    // Ids 66 and 290 read nothing and settle at once from their fixed inputs. Id 174 also reads
    // nothing, but waits for OnAttach.
    if (m_loadsTypes)
        LoadConnectorTypes(ar, fileVersion);
    else if (!m_adaptOnAttach)
        AdaptConnectorTypes(false, -1);
}

CInstAllModulo::CInstAllModulo(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInstAllMathsOf(1170, synth, parent, x, y)
{
    ApplyLegacyPreset(typeId, kModuloPresets);
}

TypeCombinationTable CInstAllModulo::GetTypeCombinations() const
{
    return MakeTypeTable(kNumericTypes);
}

float CInstAllModulo::FloatOp(float a, float b, bool, bool)
{
    // std::fmod would return NaN for a zero divisor. Otherwise the result has the sign of the
    // dividend: -7 and 3 give -1.
    return b == 0.0f ? 0.0f : std::fmod(a, b);
}

int CInstAllModulo::IntOp(int a, int b, bool, bool)
{
    return wrapping::Remainder(a, b);
}

CInstAllMax::CInstAllMax(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInstAllMathsOf(1046, synth, parent, x, y)
{
    ApplyLegacyPreset(typeId, kMaxPresets);
}

TypeCombinationTable CInstAllMax::GetTypeCombinations() const
{
    return MakeTypeTable(kNumericTypes);
}

float CInstAllMax::FloatOp(float a, float b, bool aPresent, bool bPresent)
{
    if (!aPresent)
        return b;
    if (!bPresent)
        return a;
    // A comparison with NaN is false, so a is kept: (NaN, 1) gives NaN while (1, NaN) gives 1.
    return b > a ? b : a;
}

int CInstAllMax::IntOp(int a, int b, bool aPresent, bool bPresent)
{
    if (!aPresent)
        return b;
    if (!bPresent)
        return a;
    return a >= b ? a : b;
}

CInstAllMin::CInstAllMin(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInstAllMathsOf(1047, synth, parent, x, y)
{
    ApplyLegacyPreset(typeId, kMinPresets);
}

TypeCombinationTable CInstAllMin::GetTypeCombinations() const
{
    return MakeTypeTable(kNumericTypes);
}

float CInstAllMin::FloatOp(float a, float b, bool aPresent, bool bPresent)
{
    if (!aPresent)
        return b;
    if (!bPresent)
        return a;
    // NaN is treated as in the maximum: the first operand stays unless b is strictly smaller.
    return b < a ? b : a;
}

int CInstAllMin::IntOp(int a, int b, bool aPresent, bool bPresent)
{
    if (!aPresent)
        return b;
    if (!bPresent)
        return a;
    return a <= b ? a : b;
}

CInstAllAtan2::CInstAllAtan2(int, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInstAllMathsOf(1194, synth, parent, x, y)
{
}

TypeCombinationTable CInstAllAtan2::GetTypeCombinations() const
{
    return MakeTypeTable(kFloatOnlyTypes);
}

float CInstAllAtan2::FloatOp(float a, float b, bool, bool)
{
    // std::atan2 takes y first, hence the swapped operands: a = 0, b = 1 gives about 1.571
    // radians, where the other order would give 0.
    return std::atan2(b, a);
}

CInstAllHypot::CInstAllHypot(int, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInstAllMathsOf(1199, synth, parent, x, y)
{
}

TypeCombinationTable CInstAllHypot::GetTypeCombinations() const
{
    return MakeTypeTable(kFloatOnlyTypes);
}

float CInstAllHypot::FloatOp(float a, float b, bool, bool)
{
    // Squaring by hand could overflow: for 3e20 and 4e20 the squares exceed the float range,
    // though the result, 5e20, fits.
    return std::hypot(a, b);
}
