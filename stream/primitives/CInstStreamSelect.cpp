/*
 * Supplies the assembly texts that choose between two inputs lane by lane without a jump. The
 * condition becomes a mask of all ones or all zeros, and both inputs are masked and joined with
 * or.
 */
#include "stream/primitives/CInstStreamSelect.h"

namespace {

// Predicate 4 is not equal and also holds for a NaN. A condition of 0.0 or -0.0 gives an empty
// mask, whose inverse lets in0 through; 0.5 gives a full one and lets in1 through.
constexpr PrimitiveVariant kFloatRow = {
    1139, 0, nullptr,
    "float mask=0xffffffff;xorps xmm2,xmm2;cmpps xmm2,in2,4;movaps xmm0,mask;xorps xmm0,xmm2;"
    "andps xmm0,in0; movaps xmm1,xmm2;andps xmm1,in1;orps xmm1,xmm0;movaps out0,xmm1;"};

// Lanes 0 and 1, then lanes 2 and 3 moved down; each condition lane is widened first.
constexpr PrimitiveVariant kDoubleRow = {
    1140, 0, nullptr,
    "streamdoublein in0;streamdoublein in1;streamboolin in2;streamdoubleout out0;"
    "float mask=0xffffffff;xorpd xmm3,xmm3;cvtps2pd xmm2,in2;cmppd xmm2,xmm3,4;"
    "movapd xmm0,mask;xorpd xmm0,xmm2;andpd xmm0,in0[0]; movapd xmm1,xmm2;andpd xmm1,in1[0];"
    "orpd xmm1,xmm0;movapd out0[0],xmm1;"
    "movaps xmm2,in2;shufps xmm2,xmm2,14;xorpd xmm3,xmm3;cvtps2pd xmm2,xmm2;cmppd xmm2,xmm3,4;"
    "movapd xmm0,mask;xorpd xmm0,xmm2;andpd xmm0,in0[2]; movapd xmm1,xmm2;andpd xmm1,in1[2];"
    "orpd xmm1,xmm0;movapd out0[2],xmm1;"};

constexpr PrimitiveFamily kFloatFamily{"CInstStreamSelect", {&kFloatRow, 1}, kFloatRow};
// The conditions are floats, so they are widened before the compare to get masks that cover all 64
// bits of a double. The shuffle by 14 brings condition lanes 2 and 3 down to 0 and 1, where
// cvtps2pd reads them.
constexpr PrimitiveFamily kDoubleFamily{"CInstStreamSelectDouble", {&kDoubleRow, 1}, kDoubleRow};

} // namespace

const PrimitiveFamily& CInstStreamSelect::Family()
{
    return kFloatFamily;
}

CInstStreamSelect::CInstStreamSelect(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInstStreamPrimitive(Family(), typeId, synth, parent, x, y)
{
}

const PrimitiveFamily& CInstStreamSelectDouble::Family()
{
    return kDoubleFamily;
}

CInstStreamSelectDouble::CInstStreamSelectDouble(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInstStreamPrimitive(Family(), typeId, synth, parent, x, y)
{
}
