/*
 * Supplies the assembly texts that convert between float and double streams, one lane at a time
 * through the x87 stack. The load and store instructions do the conversion by their operand sizes
 * alone, so neither text needs constants or state.
 */
#include "stream/primitives/CInstStreamToDouble.h"

namespace {

constexpr PrimitiveVariant kWiden = {
    520, 0, nullptr,
    "streamin in0;streamdoubleout out0;fld in0[0];dfstp out0[0];fld in0[1];dfstp out0[1];"
    "fld in0[2];dfstp out0[2];fld in0[3];dfstp out0[3];"};
// A double 0.1 comes out as the nearest float, about 0.1000000015.
constexpr PrimitiveVariant kNarrow = {
    521, 0, nullptr,
    "streamdoublein in0;streamout out0;dfld in0[0];fstp out0[0];dfld in0[1];fstp out0[1];"
    "dfld in0[2];fstp out0[2];dfld in0[3];fstp out0[3];"};

// Both families repeat their only row as the default.
constexpr PrimitiveFamily kWidenFamily{"CInstStreamToDouble", {&kWiden, 1}, kWiden};
constexpr PrimitiveFamily kNarrowFamily{"CInstStreamDoubleToStream", {&kNarrow, 1}, kNarrow};

} // namespace

const PrimitiveFamily& CInstStreamToDouble::Family()
{
    return kWidenFamily;
}

CInstStreamToDouble::CInstStreamToDouble(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInstStreamPrimitive(Family(), typeId, synth, parent, x, y)
{
}

const PrimitiveFamily& CInstStreamDoubleToStream::Family()
{
    return kNarrowFamily;
}

CInstStreamDoubleToStream::CInstStreamDoubleToStream(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInstStreamPrimitive(Family(), typeId, synth, parent, x, y)
{
}
