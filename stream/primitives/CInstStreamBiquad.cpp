#include "stream/primitives/CInstStreamBiquad.h"

#include "stream/primitives/WaveTableGather.h"

namespace {

constexpr PrimitiveVariant kBiquad = {
    40, 0, nullptr,
    "float d1=0;float d2=0;float DENORM=1e-18;movaps xmm6,d1;movaps xmm7,d2;movaps xmm0,in0;"
    "movaps xmm4,in4;mulps xmm4,xmm6;subps xmm0,xmm4;movaps xmm5,in5;mulps xmm5,xmm7;"
    "subps xmm0,xmm5;movaps d1,xmm0;mulps xmm0,in1;movaps xmm2,in2;mulps xmm2,xmm6;"
    "addps xmm0,xmm2;movaps xmm3,in3;mulps xmm3,xmm7;addps xmm0,xmm3;movaps out0,xmm0;"
    "addps xmm6,DENORM;subps xmm6,DENORM;movaps d2,xmm6;"};

// One lane pair of the double section: the old d1 and d2 in d1reg and d2reg, the node w
// stored as the new d1, the output in w; t is scratch. d2 takes the old d1 unchanged.
#define BIQUAD_PAIR(x, w, t, d1reg, d2reg)                                                   \
    "movapd " d1reg ",d1[" x "];movapd " d2reg ",d2[" x "];movapd " w ",in0[" x "];"          \
    "movapd " t ",in4[" x "];mulpd " t "," d1reg ";subpd " w "," t ";movapd " t ",in5[" x "];" \
    "mulpd " t "," d2reg ";subpd " w "," t ";movapd d1[" x "]," w ";mulpd " w ",in1[" x "];"   \
    "movapd " t ",in2[" x "];mulpd " t "," d1reg ";addpd " w "," t ";movapd " t ",in3[" x "];" \
    "mulpd " t "," d2reg ";addpd " w "," t ";"

constexpr PrimitiveVariant kBiquadDouble = {
    1157, 0, nullptr,
    "streamdoublein in0;streamdoublein in1;streamdoublein in2;streamdoublein in3;"
    "streamdoublein in4;streamdoublein in5;streamdoubleout out0;double d1=0;double d2=0;"
    BIQUAD_PAIR("0", "xmm0", "xmm1", "xmm2", "xmm3") BIQUAD_PAIR("2", "xmm4", "xmm5", "xmm6", "xmm7")
    "movapd out0[0],xmm0;movapd out0[2],xmm4;movapd d2[0],xmm2;movapd d2[2],xmm6;"};

#undef BIQUAD_PAIR

// Four table loads at the indices in tmp, stored to name lanes 3 .. 0.
#define LOAD4_INTO(load, store, table, scale, name)                                          \
    "mov rcx," table ";mov eax,tmp[0];" load " [rcx+rax" scale "];mov eax,tmp[1];" load        \
    " [rcx+rax" scale "];mov eax,tmp[2];" load " [rcx+rax" scale "];mov eax,tmp[3];" load      \
    " [rcx+rax" scale "];" store " " name "[3];" store " " name "[2];" store " " name "[1];"     \
    store " " name "[0];"

// Runs only on samples whose counter is a multiple of 4: clamp, round to the quarter
// table, K = tan(cutoff x pi / 2) from the tables (sine into xmm1, cosine into xmm5; the
// cosine table is the sine table from a quarter period on, 65536 bytes further),
// then the normalised coefficients with n the estimated reciprocal of s + 1 + q. It
// never writes xmm3, where an oscillator before it leaves its output: the filter after
// it then takes that from the register rather than from the slot just stored.
constexpr PrimitiveVariant kCoefs = {
    41, 0, nullptr,
    "float fQUARTERTABLESIZE=16384;float fONE=1.0;float fMAXCUTOFF=0.997;float fMINCUTOFF=0.01;"
    "int tmp=0;mov eax,ecx;and eax,3;cmp eax,0;jnz end;"
    "movaps xmm0,in0;minps xmm0,fMAXCUTOFF;maxps xmm0,fMINCUTOFF;mulps xmm0,fQUARTERTABLESIZE;"
    "cvtps2dq xmm0,xmm0;push rcx;mov rcx,sine;"
    GATHER4_FLOATS_TWICE_FROM("xmm0", "xmm1", "xmm6", "xmm7", "65536", "xmm5", "xmm2", "xmm4")
    "pop rcx;divps xmm1,xmm5;movaps xmm2,xmm1;divps xmm2,in1;mulps xmm1,xmm1;"
    "movaps xmm0,xmm1;addps xmm0,fONE;movaps xmm4,xmm0;addps xmm4,xmm2;rcpps xmm4,xmm4;"
    "subps xmm0,xmm2;mulps xmm0,xmm4;movaps out4,xmm0;mulps xmm1,xmm4;movaps out0,xmm1;"
    "movaps out2,xmm1;addps xmm1,xmm1;movaps out1,xmm1;subps xmm1,xmm4;subps xmm1,xmm4;"
    "movaps out3,xmm1;end:"};

// One lane pair of the double coefficients, n an exact division.
#define COEFS_PAIR(x)                                                                        \
    "movapd xmm1,sin[" x "];divpd xmm1,cos[" x "];movapd xmm2,xmm1;divpd xmm2,in1[" x "];"    \
    "mulpd xmm1,xmm1;movapd xmm3,xmm1;addpd xmm3,dONE;movapd xmm4,xmm3;addpd xmm4,xmm2;"      \
    "movapd xmm5,dONE;divpd xmm5,xmm4;subpd xmm3,xmm2;mulpd xmm3,xmm5;movapd out4[" x "],xmm3;" \
    "mulpd xmm1,xmm5;movapd out0[" x "],xmm1;movapd out2[" x "],xmm1;addpd xmm1,xmm1;"         \
    "movapd out1[" x "],xmm1;subpd xmm1,xmm5;subpd xmm1,xmm5;movapd out3[" x "],xmm1;"
#define CUTOFF_PAIR(x, reg)                                                                  \
    "movapd " reg ",in0[" x "];minpd " reg ",dMAXCUTOFF;maxpd " reg ",dMINCUTOFF;mulpd " reg     \
    ",dQUARTERTABLESIZE;cvtpd2dq " reg "," reg ";"

constexpr PrimitiveVariant kCoefsDouble = {
    1158, 0, nullptr,
    "streamdoublein in0;streamdoublein in1;streamdoubleout out0;streamdoubleout out1;"
    "streamdoubleout out2;streamdoubleout out3;streamdoubleout out4;"
    "double dQUARTERTABLESIZE=16384;double dONE=1.0;double dMAXCUTOFF=0.997;"
    "double dMINCUTOFF=0.01;double sin;double cos;int tmp=0;"
    "mov eax,ecx;and eax,3;cmp eax,0;jnz end;" CUTOFF_PAIR("0", "xmm0") CUTOFF_PAIR("2", "xmm1")
    "shufps xmm0,xmm1,68;pslld xmm0,3;movaps tmp,xmm0;push rcx;"
    LOAD4_INTO("dfld", "dfstp", "dsine", "", "sin") LOAD4_INTO("dfld", "dfstp", "dcosine", "", "cos")
    "pop rcx;" COEFS_PAIR("0") COEFS_PAIR("2") "end:"};

#undef CUTOFF_PAIR
#undef COEFS_PAIR
#undef LOAD4_INTO

constexpr PrimitiveFamily kBiquadFamily{"CInstStreamBiquad", {&kBiquad, 1}, kBiquad};
constexpr PrimitiveFamily kBiquadDoubleFamily{"CInstStreamBiquadDouble", {&kBiquadDouble, 1},
                                              kBiquadDouble};
constexpr PrimitiveFamily kCoefsFamily{"CInstStreamBiquadCoefs", {&kCoefs, 1}, kCoefs};
constexpr PrimitiveFamily kCoefsDoubleFamily{"CInstStreamBiquadCoefsDouble", {&kCoefsDouble, 1},
                                             kCoefsDouble};

} // namespace

DEFINE_STREAM_PRIMITIVE(CInstStreamBiquad, kBiquadFamily)
DEFINE_STREAM_PRIMITIVE(CInstStreamBiquadDouble, kBiquadDoubleFamily)
DEFINE_STREAM_PRIMITIVE(CInstStreamBiquadCoefs, kCoefsFamily)
DEFINE_STREAM_PRIMITIVE(CInstStreamBiquadCoefsDouble, kCoefsDoubleFamily)
