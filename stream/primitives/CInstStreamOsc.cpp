#include "stream/primitives/CInstStreamOsc.h"

#include "stream/primitives/WaveTableGather.h"

namespace {

// The sync edge of the float masks: xmm1 = in2 AND NOT lastsync, lastsync = in2.
#define SYNC_EDGE "movaps xmm1,lastsync;movaps lastsync,xmm0;andnps xmm1,xmm0;"

// The float oscillators' phase inputs, in the form with sync (1) or the unlinked one (0):
// the sync edge into xmm1 (by way of reg); the phase before the advance into xmm1; the
// phase offset added.
#define SYNC_START(sync, reg) SYNC_START_##sync(reg)
#define SYNC_START_1(reg)                                                                   \
    "movaps " reg ",in2;movaps xmm1,lastsync;movaps lastsync," reg ";andnps xmm1," reg ";"
#define SYNC_START_0(reg) ""
#define PHASE_BEFORE(sync) PHASE_BEFORE_##sync
#define PHASE_BEFORE_1 "andnps xmm1,ramp;"
#define PHASE_BEFORE_0 "movaps xmm1,ramp;"
#define PHASE_OFFSET(sync) PHASE_OFFSET_##sync
#define PHASE_OFFSET_1 "addps xmm1,in1;"
#define PHASE_OFFSET_0 ""

// Four x87 loads of table entries at the indices in tmp (element size 4, or byte offsets).
#define LOAD4(load, table, scale)                                                            \
    "mov rcx," table ";mov eax,tmp[0];" load " [rcx+rax" scale "];mov eax,tmp[1];" load          \
    " [rcx+rax" scale "];mov eax,tmp[2];" load " [rcx+rax" scale "];mov eax,tmp[3];" load        \
    " [rcx+rax" scale "];"
#define STORE4(op, name) op " " name "[3];" op " " name "[2];" op " " name "[1];" op " " name "[0];"

// Wave number from the estimated reciprocal of the frequency, as a row offset in xmm7;
// the phase advance (ramp) from the phase before it; the read position with the phase
// offset, rounded to the entry i; entries i (into xmm4) and i + 1 (into xmm0) of the row
// read and the pair interpolated with round(pos) - pos.
//
// Each lane's two entries come in one 8-byte read, and the four pairs are then sorted
// into the two registers. At a row's last entry, where i + 1 wraps to the row's first,
// that read finds the next row's first entry (after the last row, the table's guard
// entry): the tables keep all of those equal to the row's own first entry to the bit
// (WaveTables.h), so the pair is the wrapped one.
//
// Both forms: with `sync` the phase restarts on the sync edge and the phase offset (in1)
// is added to the read position; without, for the unlinked form, the phase before the
// advance is the ramp itself and nothing is added. The phase offset and the sync input
// read zero when unlinked, and the ramp is never -0 (every ramp is a difference, which
// rounds a zero to +0, and starts at +0), so ramp + 0 and ramp AND NOT 0 are the ramp to
// the bit: the forms agree on every sample.
#define BAND_LIMITED_FLOAT_FORM(table, sync)                                                 \
    "float fLASTWAVE=1023;int iWAVEMASK=1023;float fSAMPLES=2048;int iSAMPLEMASK=2047;"      \
    "int iONE=1;float fHALF=0.5;float ramp=0;float lastsync=0;int tmp=0;"                    \
    SYNC_START(sync, "xmm0")                                                                  \
    "movaps xmm0,in0;rcpps xmm4,xmm0;minps xmm4,fLASTWAVE;cvttps2dq xmm7,xmm4;"               \
    "pand xmm7,iWAVEMASK;pslld xmm7,11;"                                                      \
    PHASE_BEFORE(sync) "mulps xmm0,fHALF;addps xmm0,xmm1;cvttps2dq xmm2,xmm0;"                \
    "cvtdq2ps xmm2,xmm2;subps xmm0,xmm2;movaps ramp,xmm0;" PHASE_OFFSET(sync)                 \
    "mulps xmm1,fSAMPLES;cvtps2dq xmm2,xmm1;cvtdq2ps xmm3,xmm2;subps xmm3,xmm1;"             \
    "movaps xmm5,xmm2;pand xmm5,iSAMPLEMASK;paddd xmm5,xmm7;"                                 \
    "push rcx;mov rcx," table ";" GATHER4_PAIRS_FROM("xmm5", "xmm4", "xmm0", "xmm1") "pop rcx;" \
    "movaps xmm1,xmm4;subps xmm1,xmm0;mulps xmm3,xmm1;addps xmm3,xmm4;movaps out0,xmm3;"

#define BAND_LIMITED_FLOAT(table) BAND_LIMITED_FLOAT_FORM(table, 1)
#define BAND_LIMITED_FLOAT_UNLINKED(table) BAND_LIMITED_FLOAT_FORM(table, 0)

// One lane pair (element offset x) of the double saw or triangle: the pair's sync edge
// widened by duplicating each lane's mask (unpack), the phase advance, the read position,
// the two entries of each lane as byte offsets, the interpolation. xmm5 holds the pair's
// row offsets in its low two lanes.
#define BAND_LIMITED_PAIR(unpack, x, table)                                                  \
    "movaps xmm6,xmm1;" unpack " xmm6,xmm6;andnpd xmm6,ramp[" x "];movapd xmm0,in0[" x "];"   \
    "mulpd xmm0,dHALF;addpd xmm0,xmm6;cvttpd2dq xmm2,xmm0;cvtdq2pd xmm2,xmm2;subpd xmm0,xmm2;" \
    "movapd ramp[" x "],xmm0;addpd xmm6,in1[" x "];mulpd xmm6,dSAMPLES;cvtpd2dq xmm2,xmm6;"   \
    "cvtdq2pd xmm3,xmm2;subpd xmm3,xmm6;movaps xmm4,xmm2;pand xmm4,iSAMPLEMASK;"              \
    "paddd xmm4,xmm5;pslld xmm4,3;movaps tmp,xmm4;paddd xmm2,iONE;pand xmm2,iSAMPLEMASK;"     \
    "paddd xmm2,xmm5;pslld xmm2,3;push rcx;mov rcx," table ";mov eax,tmp[0];dfld [rcx+rax];"  \
    "mov eax,tmp[1];dfld [rcx+rax];movaps tmp,xmm2;mov eax,tmp[0];dfld [rcx+rax];"            \
    "mov eax,tmp[1];dfld [rcx+rax];pop rcx;dfstp sample2[1];dfstp sample2[0];"                \
    "dfstp sample1[1];dfstp sample1[0];movapd xmm4,sample1[0];subpd xmm4,sample2[0];"         \
    "mulpd xmm3,xmm4;addpd xmm3,sample1[0];movapd out0[" x "],xmm3;"

// The wave number of a pair from an exact reciprocal, into the low lanes of reg.
#define WAVE_NUMBER_PAIR(reg, x)                                                             \
    "movapd " reg ",dONE;divpd " reg ",in0[" x "];minpd " reg ",dLASTWAVE;cvttpd2dq " reg "," reg ";"

#define DOUBLE_OSC_CONNECTORS                                                                \
    "streamdoublein in0;streamdoublein in1;streamboolin in2;streamdoubleout out0;"

#define BAND_LIMITED_DOUBLE(table)                                                           \
    DOUBLE_OSC_CONNECTORS                                                                     \
    "double dLASTWAVE=1023;int iWAVEMASK=1023;double dSAMPLES=2048;int iSAMPLEMASK=2047;"    \
    "double dONE=1.0;int iONE=1;double dHALF=0.5;double ramp=0;float lastsync=0;int tmp=0;"   \
    "double sample1=0.0;double sample2=0.0;movaps xmm0,in2;" SYNC_EDGE                        \
    WAVE_NUMBER_PAIR("xmm5", "0") WAVE_NUMBER_PAIR("xmm6", "2")                               \
    "shufps xmm5,xmm6,68;pand xmm5,iWAVEMASK;pslld xmm5,11;"                                  \
    BAND_LIMITED_PAIR("unpcklps", "0", table) "shufps xmm5,xmm5,14;"                          \
    BAND_LIMITED_PAIR("unpckhps", "2", table)

// The phase offset (input 1) and the sync (input 2).
constexpr uint32_t kPhaseInputs = 0b110;
constexpr PrimitiveUnlinkedForm kSawUnlinked = {kPhaseInputs, "free",
                                                BAND_LIMITED_FLOAT_UNLINKED("sawtooth")};
constexpr PrimitiveVariant kSaw = {27, 0, nullptr, BAND_LIMITED_FLOAT("sawtooth"), nullptr,
                                   &kSawUnlinked};
constexpr PrimitiveVariant kSawRows[] = {
    kSaw,
    {72, 27, nullptr, BAND_LIMITED_FLOAT("sawtooth"), nullptr, &kSawUnlinked},
    {157, 27, nullptr, BAND_LIMITED_FLOAT("sawtooth"), nullptr, &kSawUnlinked},
    {196, 27, nullptr, BAND_LIMITED_FLOAT("sawtooth"), nullptr, &kSawUnlinked},
};
// Every id builds and stores the one double saw.
constexpr PrimitiveVariant kSawDouble = {1149, 1149, nullptr, BAND_LIMITED_DOUBLE("dsawtooth")};
constexpr PrimitiveUnlinkedForm kTriangleUnlinked = {kPhaseInputs, "free",
                                                     BAND_LIMITED_FLOAT_UNLINKED("triangle")};
constexpr PrimitiveVariant kTriangle = {165, 0, nullptr, BAND_LIMITED_FLOAT("triangle"), nullptr,
                                        &kTriangleUnlinked};
constexpr PrimitiveVariant kTriangleDouble = {1150, 0, nullptr,
                                              BAND_LIMITED_DOUBLE("dtriangle")};

// The float sine in the form with sync or the unlinked one, as the saw's.
#define SINE_FLOAT_FORM(sync)                                                                \
    "float fTABLESIZE=65536;int iTABLEMASK=65535;float fHALF=0.5;float ramp=0;float lastsync=0;" \
    "int tmp=0;" SYNC_START(sync, "xmm2") PHASE_BEFORE(sync) "movaps xmm0,in0;mulps xmm0,fHALF;"     \
    "addps xmm0,xmm1;cvttps2dq xmm2,xmm0;cvtdq2ps xmm2,xmm2;subps xmm0,xmm2;movaps ramp,xmm0;" \
    PHASE_OFFSET(sync) "mulps xmm1,fTABLESIZE;cvtps2dq xmm1,xmm1;pand xmm1,iTABLEMASK;"       \
    "movaps tmp,xmm1;push rcx;" LOAD4("fld", "sine", "*4") "pop rcx;" STORE4("fstp", "out0")

constexpr PrimitiveUnlinkedForm kSineUnlinked = {kPhaseInputs, "free", SINE_FLOAT_FORM(0)};
constexpr PrimitiveVariant kSine = {33, 0, nullptr, SINE_FLOAT_FORM(1), nullptr, &kSineUnlinked};

// One lane pair of the double sine: the widened sync edge, the wrapped phase advance and
// the rounded read position, its index into the low lanes of reg.
#define SINE_PAIR(unpack, x, reg)                                                            \
    "movaps xmm6,xmm1;" unpack " xmm6,xmm6;andnpd xmm6,ramp[" x "];movapd xmm0,in0[" x "];"   \
    "mulpd xmm0,dHALF;addpd xmm0,xmm6;cvttpd2dq xmm2,xmm0;cvtdq2pd xmm2,xmm2;subpd xmm0,xmm2;" \
    "movapd ramp[" x "],xmm0;addpd xmm6,in1[" x "];mulpd xmm6,dTABLESIZE;cvtpd2dq " reg ",xmm6;"

constexpr PrimitiveVariant kSineDouble = {
    1148, 0, nullptr,
    DOUBLE_OSC_CONNECTORS
    "double dTABLESIZE=65536;int iTABLEMASK=65535;double dHALF=0.5;double ramp=0;"
    "float lastsync=0;int tmp=0;movaps xmm0,in2;" SYNC_EDGE SINE_PAIR("unpcklps", "0", "xmm4")
        SINE_PAIR("unpckhps", "2", "xmm5")
    "shufps xmm4,xmm5,68;pand xmm4,iTABLEMASK;pslld xmm4,3;movaps tmp,xmm4;"
    "push rcx;" LOAD4("dfld", "dsine", "") "pop rcx;" STORE4("dfstp", "out0")};

#undef SINE_FLOAT_FORM
#undef PHASE_OFFSET_0
#undef PHASE_OFFSET_1
#undef PHASE_OFFSET
#undef PHASE_BEFORE_0
#undef PHASE_BEFORE_1
#undef PHASE_BEFORE
#undef SYNC_START_0
#undef SYNC_START_1
#undef SYNC_START
#undef BAND_LIMITED_FLOAT_UNLINKED
#undef BAND_LIMITED_FLOAT_FORM
#undef SINE_PAIR
#undef BAND_LIMITED_DOUBLE
#undef DOUBLE_OSC_CONNECTORS
#undef WAVE_NUMBER_PAIR
#undef BAND_LIMITED_PAIR
#undef BAND_LIMITED_FLOAT
#undef STORE4
#undef LOAD4
#undef SYNC_EDGE

constexpr PrimitiveFamily kSawFamily{"CInstStreamOscSaw", kSawRows, kSaw};
constexpr PrimitiveFamily kSawDoubleFamily{"CInstStreamOscSawDouble", {&kSawDouble, 1}, kSawDouble};
constexpr PrimitiveFamily kTriangleFamily{"CInstStreamOscTriangle", {&kTriangle, 1}, kTriangle};
constexpr PrimitiveFamily kTriangleDoubleFamily{"CInstStreamOscTriangleDouble",
                                                {&kTriangleDouble, 1}, kTriangleDouble};
constexpr PrimitiveFamily kSineFamily{"CInstStreamOscSine", {&kSine, 1}, kSine};
constexpr PrimitiveFamily kSineDoubleFamily{"CInstStreamOscSineDouble", {&kSineDouble, 1},
                                            kSineDouble};

} // namespace

DEFINE_STREAM_PRIMITIVE(CInstStreamOscSaw, kSawFamily)
DEFINE_STREAM_PRIMITIVE(CInstStreamOscSawDouble, kSawDoubleFamily)
DEFINE_STREAM_PRIMITIVE(CInstStreamOscTriangle, kTriangleFamily)
DEFINE_STREAM_PRIMITIVE(CInstStreamOscTriangleDouble, kTriangleDoubleFamily)
DEFINE_STREAM_PRIMITIVE(CInstStreamOscSine, kSineFamily)
DEFINE_STREAM_PRIMITIVE(CInstStreamOscSineDouble, kSineDoubleFamily)
