/*
 * Ties each type id to a short assembler text that compares two streams lane by lane, in a table
 * for floats and one for doubles. The constructors pass the matching table to the base
 * CInstStreamPrimitive and add nothing else, so a change of behaviour is a change of a row or of
 * the two macros.
 */
#include "stream/primitives/CInstStreamCompare.h"

namespace {

// p is the compare instruction's predicate: 0 equal, 1 less, 2 less or equal, 5 not less, 6 not
// less or equal. With 5 and 6, in0 stays the first operand for "gte" and "gt" too. Example for
// "gt": with 3 against 2, "3 <= 2" is false, so its negation sets all 32 bits of the lane.
#define FLOAT_COMPARE(p) "movaps xmm0,in0;cmpps xmm0,in1," p ";movaps out0,xmm0;"
// The shuffle keeps the low half of each 64-bit result, so out0 gets four 32-bit masks.
#define DOUBLE_COMPARE(p)                                                                    \
    "streamdoublein in0;streamdoublein in1;streamdoubleout out0;movapd xmm0,in0[0]; "        \
    "movapd xmm1,in0[2];cmppd xmm0,in1[0]," p "; cmppd xmm1,in1[2]," p ";"                   \
    "shufps xmm0,xmm1,136;movaps out0,xmm0;"

constexpr PrimitiveVariant kFloatRows[] = {
    {318, 0, "lt", FLOAT_COMPARE("1")},
    {322, 318, "lt", FLOAT_COMPARE("1")},
    {319, 0, "lte", FLOAT_COMPARE("2")},
    {323, 319, "lte", FLOAT_COMPARE("2")},
    {320, 0, "gt", FLOAT_COMPARE("6")},
    {324, 320, "gt", FLOAT_COMPARE("6")},
    {321, 0, "gte", FLOAT_COMPARE("5")},
    {325, 321, "gte", FLOAT_COMPARE("5")},
    {1123, 0, "eq", FLOAT_COMPARE("0")},
};
constexpr PrimitiveVariant kFloatDefault = {0, 0, "eq", FLOAT_COMPARE("0")};

constexpr PrimitiveVariant kDoubleRows[] = {
    {1125, 0, "lt", DOUBLE_COMPARE("1")},
    {1126, 0, "lte", DOUBLE_COMPARE("2")},
    {1127, 0, "gt", DOUBLE_COMPARE("6")},
    {1128, 0, "gte", DOUBLE_COMPARE("5")},
    {1124, 0, "eq", DOUBLE_COMPARE("0")},
};
constexpr PrimitiveVariant kDoubleDefault = {0, 0, "eq", DOUBLE_COMPARE("0")};

#undef DOUBLE_COMPARE
#undef FLOAT_COMPARE

constexpr PrimitiveFamily kFloatFamily{"CInstStreamCompare", kFloatRows, kFloatDefault};
constexpr PrimitiveFamily kDoubleFamily{"CInstStreamCompareDouble", kDoubleRows, kDoubleDefault};

} // namespace

const PrimitiveFamily& CInstStreamCompare::Family()
{
    return kFloatFamily;
}

CInstStreamCompare::CInstStreamCompare(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInstStreamPrimitive(Family(), typeId, synth, parent, x, y)
{
}

const PrimitiveFamily& CInstStreamCompareDouble::Family()
{
    return kDoubleFamily;
}

CInstStreamCompareDouble::CInstStreamCompareDouble(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInstStreamPrimitive(Family(), typeId, synth, parent, x, y)
{
}
