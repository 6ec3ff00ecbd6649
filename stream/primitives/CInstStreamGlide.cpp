/*
 * Supplies the assembly text of a linear glide whose slope is recomputed every 128 samples and
 * added to the output on each sample.
 */
#include "stream/primitives/CInstStreamGlide.h"

namespace {

// Masks replace branches so that each lane restarts by itself. With length 256 and a target going
// from 0 to 1, the step is 1/256, the count then falls to 128 at output 0.5, and at count 1 the
// output is set to the target, removing rounding drift.
constexpr PrimitiveVariant kRow = {
    533, 0, nullptr,
    "float cnt=0;float prevIn=0;float step=0;float fZERO=0;float fONE=1;float fHOP=128;"
    "movaps xmm7,out0;mov eax,ecx;and eax,127;cmp eax,0;jnz endCalcStep;movaps xmm0,cnt;"
    "movaps xmm2,xmm0;movaps xmm3,xmm0;subps xmm0,fHOP;movaps xmm6,in0;movaps xmm1,prevIn;"
    "cmpps xmm1,xmm6,4;movaps xmm4,in1;addps xmm4,fHOP;cmpps xmm2,fZERO,6;subps xmm4,xmm3;"
    "andps xmm1,xmm2;andps xmm1,xmm4;addps xmm0,xmm1;maxps xmm0,fONE;movaps cnt,xmm0;"
    "movaps xmm3,xmm0;cmpps xmm0,fONE,6;movaps xmm4,xmm6;subps xmm6,xmm7;movaps xmm2,xmm6;"
    "divps xmm2,xmm3;andps xmm0,xmm2;movaps step,xmm0;movaps xmm2,xmm0;cmpps xmm0,fZERO,4;"
    "andps xmm7,xmm0;cmpps xmm2,fZERO,0;andps xmm2,xmm4;addps xmm7,xmm2;movaps out0,xmm7;"
    "movaps prevIn,xmm4;endCalcStep:addps xmm7,step;movaps out0,xmm7;"};

constexpr PrimitiveFamily kFamily{"CInstStreamGlide", {&kRow, 1}, kRow};

} // namespace

DEFINE_STREAM_PRIMITIVE(CInstStreamGlide, kFamily)
