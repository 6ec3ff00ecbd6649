/*
 * Holds the assembly text of a one-sample delay in single and double precision, which each class
 * passes to its base through Family(). In both, the state variable prev carries the input from
 * stage 3 of one sample to stage 1 of the next.
 */
#include "stream/primitives/CInstStreamDelaySample.h"

namespace {

// Stage 3 is written first but runs last, so stage 1 still finds the previous sample in prev:
// inputs 5, 7, 9 give outputs 0, 5, 7.
constexpr PrimitiveVariant kFloatRow = {
    30, 0, nullptr,
    "float prev=0;stage 3;movaps xmm0,in0;movaps prev,xmm0;stage 1;movaps xmm0,prev;"
    "movaps out0,xmm0;"};
// Four doubles need two registers, so offsets 0 and 2 each move two lanes.
constexpr PrimitiveVariant kDoubleRow = {
    1143, 0, nullptr,
    "streamdoublein in0;streamdoubleout out0;double prev=0;stage 3;movapd xmm0,in0[0];"
    "movapd xmm1,in0[2];movapd prev[0],xmm0;movapd prev[2],xmm1;stage 1;movapd xmm0,prev[0];"
    "movapd xmm1,prev[2];movapd out0[0],xmm0;movapd out0[2],xmm1;"};

constexpr PrimitiveFamily kFloatFamily{"CInstStreamDelaySample", {&kFloatRow, 1}, kFloatRow};
constexpr PrimitiveFamily kDoubleFamily{"CInstStreamDelaySampleDouble", {&kDoubleRow, 1},
                                        kDoubleRow};

} // namespace

const PrimitiveFamily& CInstStreamDelaySample::Family()
{
    return kFloatFamily;
}

CInstStreamDelaySample::CInstStreamDelaySample(int typeId, CSynth* synth, CInstCustom* parent,
                                               int16_t x, int16_t y)
    : CInstStreamPrimitive(Family(), typeId, synth, parent, x, y)
{
}

const PrimitiveFamily& CInstStreamDelaySampleDouble::Family()
{
    return kDoubleFamily;
}

CInstStreamDelaySampleDouble::CInstStreamDelaySampleDouble(int typeId, CSynth* synth,
                                                           CInstCustom* parent, int16_t x,
                                                           int16_t y)
    : CInstStreamPrimitive(Family(), typeId, synth, parent, x, y)
{
}
