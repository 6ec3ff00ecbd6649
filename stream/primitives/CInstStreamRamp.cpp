/*
 * Supplies the assembly text of the phasor, whose phase and previous sync input live in variables
 * that the text itself declares.
 */
#include "stream/primitives/CInstStreamRamp.h"

namespace {

// The first andnps leaves a mask only where in1 is set and prev was not; the second clears cnt
// there. Predicate 5 means not less than, so a phase of exactly 1 drops to 0.
constexpr PrimitiveVariant kRow = {
    32, 0, nullptr,
    "float cnt=0.0;float one=1.0;float half=0.5;float prev=0.0;movaps xmm2,in1;"
    "movaps xmm1,prev;movaps prev,xmm2;andnps xmm1,xmm2;andnps xmm1,cnt;movaps out0,xmm1;"
    "movaps xmm0,in0;mulps xmm0,half;addps xmm0,xmm1;movaps xmm1,xmm0;cmpps xmm1,one,5;"
    "andps xmm1,one;subps xmm0,xmm1;movaps cnt,xmm0;"};

constexpr PrimitiveFamily kFamily{"CInstStreamRamp", {&kRow, 1}, kRow};

} // namespace

DEFINE_STREAM_PRIMITIVE(CInstStreamRamp, kFamily)
