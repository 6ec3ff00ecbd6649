/*
 * Supplies the assembly texts that gather and spread stream lanes, in float and double form. A
 * constructor passes its class's family to CInstStreamPrimitive, and the family points at a
 * constexpr row holding the text. Rows and families have static storage, so the references
 * returned by Family() stay valid for the whole run. The texts do no arithmetic and declare no
 * variables, so nothing carries over from one sample to the next.
 */
#include "stream/primitives/CInstStreamPack.h"

namespace {

// A store follows directly on its load, so the text holds one x87 stack slot at a time and leaves
// the stack as it found it. Inputs with 1, 2, 3 and 4 in lane 0 give out0 = {1, 2, 3, 4}.
constexpr PrimitiveVariant kPack = {
    205, 0, nullptr,
    "fld in0[0];fstp out0[0];fld in1[0];fstp out0[1];fld in2[0];fstp out0[2];fld in3[0];"
    "fstp out0[3];"};
constexpr PrimitiveVariant kPackDouble = {
    1130, 0, nullptr,
    "streamdoublein in0;streamdoublein in1;streamdoublein in2;streamdoublein in3;"
    "streamdoubleout out0;dfld in0[0];dfstp out0[0];dfld in1[0];dfstp out0[1];dfld in2[0];"
    "dfstp out0[2];dfld in3[0];dfstp out0[3];"};
constexpr PrimitiveVariant kUnpack = {
    206, 0, nullptr,
    "fld in0[0];fstp out0[0];fld in0[1];fstp out1[0];fld in0[2];fstp out2[0];fld in0[3];"
    "fstp out3[0];"};
constexpr PrimitiveVariant kUnpackDouble = {
    1131, 0, nullptr,
    "streamdoublein in0;streamdoubleout out0;streamdoubleout out1;streamdoubleout out2;"
    "streamdoubleout out3;dfld in0[0];dfstp out0[0];dfld in0[1];dfstp out1[0];dfld in0[2];"
    "dfstp out2[0];dfld in0[3];dfstp out3[0];"};

// The family has one row and repeats it as its default, so both lead to the same text.
constexpr PrimitiveFamily kPackFamily{"CInstStreamPack", {&kPack, 1}, kPack};
constexpr PrimitiveFamily kPackDoubleFamily{"CInstStreamPackDouble", {&kPackDouble, 1}, kPackDouble};
constexpr PrimitiveFamily kUnpackFamily{"CInstStreamUnpack", {&kUnpack, 1}, kUnpack};
constexpr PrimitiveFamily kUnpackDoubleFamily{"CInstStreamUnpackDouble", {&kUnpackDouble, 1},
                                              kUnpackDouble};

} // namespace

const PrimitiveFamily& CInstStreamPack::Family()
{
    return kPackFamily;
}

// Family() is static, which lets the initialiser list call it before the base exists.
CInstStreamPack::CInstStreamPack(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInstStreamPrimitive(Family(), typeId, synth, parent, x, y)
{
}

const PrimitiveFamily& CInstStreamPackDouble::Family()
{
    return kPackDoubleFamily;
}

CInstStreamPackDouble::CInstStreamPackDouble(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInstStreamPrimitive(Family(), typeId, synth, parent, x, y)
{
}

const PrimitiveFamily& CInstStreamUnpack::Family()
{
    return kUnpackFamily;
}

CInstStreamUnpack::CInstStreamUnpack(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInstStreamPrimitive(Family(), typeId, synth, parent, x, y)
{
}

const PrimitiveFamily& CInstStreamUnpackDouble::Family()
{
    return kUnpackDoubleFamily;
}

CInstStreamUnpackDouble::CInstStreamUnpackDouble(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInstStreamPrimitive(Family(), typeId, synth, parent, x, y)
{
}
