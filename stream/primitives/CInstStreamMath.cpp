/*
 * Maps type ids to short assembly texts for stream arithmetic, one table for floats and one for
 * doubles. Each class passes its family and type id to the base constructor. Family() is static,
 * so it can be called there before the object exists.
 */
#include "stream/primitives/CInstStreamMath.h"

namespace {

// The operator's first operand is in0 and its second in1, which matters for sub and div, and for
// min and max: minps and maxps return the second operand when either is NaN.
#define FLOAT_BINARY(op) "movaps xmm0,in0;" op " xmm0,in1;movaps out0,xmm0;"

// The second field is the id a retired type is stored as, or 0 for a current one: 298 carries the
// same text as 15. Here rcp uses rcpps, an estimate good to about 12 bits, so it is not equal to
// dividing 1 by the input. abs clears the sign bit with its mask, and inv subtracts from zero, so
// an input of +0 gives +0, not -0.
constexpr PrimitiveVariant kFloatRows[] = {
    {15, 0, "add", FLOAT_BINARY("addps")},
    {298, 15, "add", FLOAT_BINARY("addps")},
    {295, 0, "sub", FLOAT_BINARY("subps")},
    {297, 295, "sub", FLOAT_BINARY("subps")},
    {20, 0, "mul", FLOAT_BINARY("mulps")},
    {78, 20, "mul", FLOAT_BINARY("mulps")},
    {294, 0, "div", FLOAT_BINARY("divps")},
    {296, 294, "div", FLOAT_BINARY("divps")},
    {86, 0, "min", FLOAT_BINARY("minps")},
    {307, 86, "min", FLOAT_BINARY("minps")},
    {85, 0, "max", FLOAT_BINARY("maxps")},
    {308, 85, "max", FLOAT_BINARY("maxps")},
    {38, 0, "rcp", "rcpps xmm0,in0;movaps out0,xmm0;"},
    {1133, 0, "abs", "float mask=0x7fffffff;movaps xmm0,mask;andps xmm0,in0;movaps out0,xmm0;"},
    {1135, 0, "inv", "xorps xmm0,xmm0;subps xmm0,in0;movaps out0,xmm0;"},
    {1137, 0, "sqrt", "sqrtps xmm0,in0;movaps out0,xmm0;"},
};
// Passes input 0 through unchanged and, having id 0, matches none of the ids in the table.
constexpr PrimitiveVariant kFloatDefault = {0, 0, "default", "movaps xmm0,in0;movaps out0,xmm0;"};

#undef FLOAT_BINARY

// A double stream takes two registers, lanes 0 and 1 at offset 0 and lanes 2 and 3 at offset 2, so
// op is pasted twice. The connector declarations must come before the code that uses them.
#define DOUBLE_BINARY(op)                                                                    \
    "streamdoublein in0;streamdoublein in1;streamdoubleout out0;"                            \
    "movapd xmm0,in0[0];movapd xmm1,in0[2];" op " xmm0,in1[0];" op " xmm1,in1[2];"           \
    "movapd out0[0],xmm0;movapd out0[2],xmm1;"
// Declares the connectors only; each row using it adds its own body for both lane pairs.
#define DOUBLE_UNARY "streamdoublein in0;streamdoubleout out0;"

// Unlike the float table, rcp here is a true division of 1 by the input, at full double precision.
// No row stands for a retired id, so the second field is 0 throughout.
constexpr PrimitiveVariant kDoubleRows[] = {
    {522, 0, "add", DOUBLE_BINARY("addpd")},
    {524, 0, "sub", DOUBLE_BINARY("subpd")},
    {525, 0, "mul", DOUBLE_BINARY("mulpd")},
    {1114, 0, "div", DOUBLE_BINARY("divpd")},
    {1118, 0, "min", DOUBLE_BINARY("minpd")},
    {1119, 0, "max", DOUBLE_BINARY("maxpd")},
    {1132, 0, "rcp",
     DOUBLE_UNARY "double f1=1;movapd xmm0,f1;movapd xmm1,xmm0;divpd xmm0,in0[0];"
                  "divpd xmm1,in0[2];movapd out0[0],xmm0;movapd out0[2],xmm1;"},
    {1134, 0, "abs",
     DOUBLE_UNARY "double mask=0x7fffffffffffffff;movapd xmm0,mask;movapd xmm1,xmm0;"
                  "andpd xmm0,in0[0];andpd xmm1,in0[2];movapd out0[0],xmm0;movapd out0[2],xmm1;"},
    {1136, 0, "inv",
     DOUBLE_UNARY "xorpd xmm0,xmm0;xorpd xmm1,xmm1;subpd xmm0,in0[0];subpd xmm1,in0[2];"
                  "movapd out0[0],xmm0;movapd out0[2],xmm1;"},
    {1138, 0, "sqrt",
     DOUBLE_UNARY "sqrtpd xmm0,in0[0];sqrtpd xmm1,in0[2];movapd out0[0],xmm0;"
                  "movapd out0[2],xmm1;"},
};
// The double form of the pass-through, copying both lane pairs.
constexpr PrimitiveVariant kDoubleDefault = {
    0, 0, "default",
    DOUBLE_UNARY "movapd xmm0,in0[0];movapd xmm1,in0[2];movapd out0[0],xmm0;movapd out0[2],xmm1;"};

#undef DOUBLE_UNARY
#undef DOUBLE_BINARY

constexpr PrimitiveFamily kFloatFamily{"CInstStreamMath", kFloatRows, kFloatDefault};
constexpr PrimitiveFamily kDoubleFamily{"CInstStreamMathDouble", kDoubleRows, kDoubleDefault};

} // namespace

const PrimitiveFamily& CInstStreamMath::Family()
{
    return kFloatFamily;
}

const PrimitiveFamily& CInstStreamMathDouble::Family()
{
    return kDoubleFamily;
}

CInstStreamMath::CInstStreamMath(int typeId, CSynth* synth, CInstCustom* parent, int16_t x,
                                 int16_t y)
    : CInstStreamPrimitive(Family(), typeId, synth, parent, x, y)
{
}

CInstStreamMathDouble::CInstStreamMathDouble(int typeId, CSynth* synth, CInstCustom* parent,
                                             int16_t x, int16_t y)
    : CInstStreamPrimitive(Family(), typeId, synth, parent, x, y)
{
}
