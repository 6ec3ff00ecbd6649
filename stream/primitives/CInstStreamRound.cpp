/*
 * Supplies the rounding texts, two named variants for floats and two for doubles. The variants
 * differ only in the conversion instruction: the cvt forms follow the processor's rounding mode,
 * the cvtt forms always cut off the fraction.
 */
#include "stream/primitives/CInstStreamRound.h"

namespace {

// With the processor's default mode, 2.5 gives 2 and 3.5 gives 4.
constexpr const char* kFloatNearest = "cvtps2dq xmm0,in0;cvtdq2ps xmm0,xmm0;movaps out0,xmm0;";
// 2.7 gives 2 and -2.7 gives -2.
constexpr const char* kFloatFloor = "cvttps2dq xmm0,in0;cvtdq2ps xmm0,xmm0;movaps out0,xmm0;";
// The instruction name is pasted in as a literal. It leaves two integers in the low half of the
// register, just where cvtdq2pd reads them, so each lane pair needs its own register.
#define DOUBLE_ROUND(op)                                                                     \
    "streamdoublein in0;streamdoubleout out0;" op " xmm0,in0[0];" op " xmm1,in0[2];"         \
    "cvtdq2pd xmm0,xmm0;cvtdq2pd xmm1,xmm1;movapd out0[0],xmm0;movapd out0[2],xmm1;"

constexpr PrimitiveVariant kFloatRows[] = {
    {1121, 0, "nearest", kFloatNearest},
    {1122, 0, "floor", kFloatFloor},
};
// Shares its text with the nearest row, so the two cannot drift apart.
constexpr PrimitiveVariant kFloatDefault = {0, 0, "nearest", kFloatNearest};

constexpr PrimitiveVariant kDoubleRows[] = {
    {523, 0, "nearest", DOUBLE_ROUND("cvtpd2dq")},
    {1120, 0, "floor", DOUBLE_ROUND("cvttpd2dq")},
};
constexpr PrimitiveVariant kDoubleDefault = {0, 0, "nearest", DOUBLE_ROUND("cvtpd2dq")};

#undef DOUBLE_ROUND

constexpr PrimitiveFamily kFloatFamily{"CInstStreamRound", kFloatRows, kFloatDefault};
constexpr PrimitiveFamily kDoubleFamily{"CInstStreamRoundDouble", kDoubleRows, kDoubleDefault};

} // namespace

const PrimitiveFamily& CInstStreamRound::Family()
{
    return kFloatFamily;
}

CInstStreamRound::CInstStreamRound(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInstStreamPrimitive(Family(), typeId, synth, parent, x, y)
{
}

const PrimitiveFamily& CInstStreamRoundDouble::Family()
{
    return kDoubleFamily;
}

CInstStreamRoundDouble::CInstStreamRoundDouble(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInstStreamPrimitive(Family(), typeId, synth, parent, x, y)
{
}
