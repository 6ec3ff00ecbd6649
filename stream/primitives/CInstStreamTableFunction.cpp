/*
 * Supplies the assembly texts for sine, cosine and tangent by table lookup, in float and double
 * form. The macros build them from shared pieces: a head that turns the phase into entry indices,
 * one load per lane onto the x87 stack, and stores that take the results off again. The macros are
 * needed only until the rows are defined and are then undefined.
 */
#include "stream/primitives/CInstStreamTableFunction.h"

namespace {

// Phase 0.25 scales to entry 16384; -0.25 scales to -16384, which the mask turns into 49152. From
// 32768 cycles up the product no longer fits a 32-bit integer, and the conversion result masks to
// entry 0.
#define FLOAT_HEAD "float fTABLESIZE=65536;int iTABLEMASK=65535;int tmp=0;movaps xmm0,in0;"
// The rounded, masked entry index of each lane into tmp.
#define FLOAT_INDEX "mulps xmm0,fTABLESIZE;cvtps2dq xmm0,xmm0;pand xmm0,iTABLEMASK;movaps tmp,xmm0;"
// Writing eax clears the upper half of rax, so the masked index can be used directly in a 64-bit
// address.
#define LOAD_LANE(n, table, scale) "mov eax,tmp[" n "];fld [" table "+rax" scale "];"
// Takes no scale, because tmp already holds byte offsets here.
#define DLOAD_LANE(n, table) "mov eax,tmp[" n "];dfld [" table "+rax];"

// The loads leave lane 3 on top of the x87 stack, so the stores must run from lane 3 down to lane
// 0. rcx is saved and restored around its use as the table pointer.
#define FLOAT_READ(table)                                                                    \
    FLOAT_HEAD FLOAT_INDEX "push rcx;mov rcx," table ";" LOAD_LANE("0", "rcx", "*4")            \
        LOAD_LANE("1", "rcx", "*4") LOAD_LANE("2", "rcx", "*4") LOAD_LANE("3", "rcx", "*4")     \
    "pop rcx;fstp out0[3];fstp out0[2];fstp out0[1];fstp out0[0];"

// cosoffset is declared nowhere, so it reads 0 and leaves the phase as it is.
#define TAN_LANE(n) LOAD_LANE(n, "rcx", "*4") "fld [rdx+rax*4];"
// Sine is pushed before cosine, so fdivp yields sine over cosine and pops one value. Four lanes of
// two values fill all eight x87 registers, so the stack must be empty on entry.
constexpr const char* kTan =
    FLOAT_HEAD "addps xmm0,cosoffset;" FLOAT_INDEX
    "push rcx;push rdx;mov rcx,sine;mov rdx,cosine;" TAN_LANE("0") TAN_LANE("1") TAN_LANE("2")
        TAN_LANE("3")
    "pop rdx;pop rcx;fdivp;fstp out0[3];fdivp;fstp out0[2];fdivp;fstp out0[1];fdivp;"
    "fstp out0[0];";

// The double texts round each lane pair, join the indices and make them byte offsets.
#define DOUBLE_HEAD                                                                          \
    "streamdoublein in0;streamdoubleout out0;double dTABLESIZE=65536;int iTABLEMASK=65535;"   \
    "int tmp=0;movapd xmm0,in0[0];mulpd xmm0,dTABLESIZE;cvtpd2dq xmm0,xmm0;movapd xmm1,in0[2];" \
    "mulpd xmm1,dTABLESIZE;cvtpd2dq xmm1,xmm1;shufps xmm0,xmm1,68;pand xmm0,iTABLEMASK;"       \
    "pslld xmm0,3;movaps tmp,xmm0;"
// The shuffle by 68 puts the two indices of each pair side by side. The mask has to come before
// the shift by 3, which multiplies by the 8 bytes of a double: entry 16384 becomes offset 131072.
#define DOUBLE_READ(table)                                                                   \
    DOUBLE_HEAD "push rcx;mov rcx," table ";" DLOAD_LANE("0", "rcx") DLOAD_LANE("1", "rcx")    \
        DLOAD_LANE("2", "rcx") DLOAD_LANE("3", "rcx")                                         \
    "pop rcx;dfstp out0[3];dfstp out0[2];dfstp out0[1];dfstp out0[0];"

#define DTAN_LANE(n) DLOAD_LANE(n, "rcx") "dfld [rdx+rax];"
// Uses the same stack order as the float text, again with all eight registers taken.
constexpr const char* kTanDouble =
    DOUBLE_HEAD "push rcx;push rdx;mov rcx,dsine;mov rdx,dcosine;" DTAN_LANE("0") DTAN_LANE("1")
        DTAN_LANE("2") DTAN_LANE("3")
    "pop rdx;pop rcx;dfdivp;dfstp out0[3];dfdivp;dfstp out0[2];dfdivp;dfstp out0[1];dfdivp;"
    "dfstp out0[0];";

constexpr PrimitiveVariant kSin = {42, 0, nullptr, FLOAT_READ("sine")};
constexpr PrimitiveVariant kCos = {43, 0, nullptr, FLOAT_READ("cosine")};
constexpr PrimitiveVariant kTanRow = {44, 0, nullptr, kTan};
constexpr PrimitiveVariant kSinDouble = {1145, 0, nullptr, DOUBLE_READ("dsine")};
constexpr PrimitiveVariant kCosDouble = {1146, 0, nullptr, DOUBLE_READ("dcosine")};
constexpr PrimitiveVariant kTanDoubleRow = {1147, 0, nullptr, kTanDouble};

#undef DTAN_LANE
#undef DOUBLE_READ
#undef DOUBLE_HEAD
#undef TAN_LANE
#undef FLOAT_READ
#undef DLOAD_LANE
#undef LOAD_LANE
#undef FLOAT_INDEX
#undef FLOAT_HEAD

constexpr PrimitiveFamily kSinFamily{"CInstStreamSin1", {&kSin, 1}, kSin};
constexpr PrimitiveFamily kCosFamily{"CInstStreamCos1", {&kCos, 1}, kCos};
constexpr PrimitiveFamily kTanFamily{"CInstStreamTan1", {&kTanRow, 1}, kTanRow};
constexpr PrimitiveFamily kSinDoubleFamily{"CInstStreamSin1Double", {&kSinDouble, 1}, kSinDouble};
constexpr PrimitiveFamily kCosDoubleFamily{"CInstStreamCos1Double", {&kCosDouble, 1}, kCosDouble};
constexpr PrimitiveFamily kTanDoubleFamily{"CInstStreamTan1Double", {&kTanDoubleRow, 1},
                                           kTanDoubleRow};

} // namespace

DEFINE_STREAM_PRIMITIVE(CInstStreamSin1, kSinFamily)
DEFINE_STREAM_PRIMITIVE(CInstStreamSin1Double, kSinDoubleFamily)
DEFINE_STREAM_PRIMITIVE(CInstStreamCos1, kCosFamily)
DEFINE_STREAM_PRIMITIVE(CInstStreamCos1Double, kCosDoubleFamily)
DEFINE_STREAM_PRIMITIVE(CInstStreamTan1, kTanFamily)
DEFINE_STREAM_PRIMITIVE(CInstStreamTan1Double, kTanDoubleFamily)
