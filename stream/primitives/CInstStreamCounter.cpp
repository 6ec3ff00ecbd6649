/*
 * Builds a per-lane sample counter from an assembler text that loads, outputs and increments a
 * block reached through the bound constant p_counter. The double class reuses the float class's
 * constructor, block and reset and swaps in its own family.
 */
#include "stream/primitives/CInstStreamCounter.h"

#include <atomic>

namespace {

// out0 is written before the addition, so a cleared block gives 0 first, then 1. The aligned moves
// through rax fault on an address that is not a multiple of 16, hence the block's alignas(16).
constexpr PrimitiveVariant kFloatRow = {
    343, 0, nullptr,
    "float f_increment = 1;__const p_counter;mov rax,p_counter;movaps xmm0,[rax];"
    "movaps out0,xmm0;addps xmm0,f_increment;movaps [rax],xmm0;"};
constexpr PrimitiveVariant kDoubleRow = {
    1144, 0, nullptr,
    "streamdoubleout out0;double f_increment = 1;__const p_counter;mov rax,p_counter;"
    "movapd xmm0,[rax];movapd xmm1,[rax+16];movapd out0[0],xmm0;movapd out0[2],xmm1;"
    "addpd xmm0,f_increment[0];addpd xmm1,f_increment[2];movapd [rax],xmm0;"
    "movapd [rax+16],xmm1;"};

constexpr PrimitiveFamily kFloatFamily{"CInstStreamCounter", {&kFloatRow, 1}, kFloatRow};
constexpr PrimitiveFamily kDoubleFamily{"CInstStreamCounterDouble", {&kDoubleRow, 1}, kDoubleRow};

} // namespace

const PrimitiveFamily& CInstStreamCounter::Family()
{
    return kFloatFamily;
}

const PrimitiveFamily& CInstStreamCounterDouble::Family()
{
    return kDoubleFamily;
}

CInstStreamCounter::CInstStreamCounter(int typeId, CSynth* synth, CInstCustom* parent,
                                       int16_t x, int16_t y)
    : CInstStreamCounter(Family(), typeId, synth, parent, x, y)
{
}

CInstStreamCounter::CInstStreamCounter(const PrimitiveFamily& family, int typeId, CSynth* synth,
                                       CInstCustom* parent, int16_t x, int16_t y)
    : CInstStreamPrimitive(family, typeId, synth, parent, x, y)
{
    // The member initialiser has already made the block here. m_count is not replaced afterwards,
    // so the bound address holds for the component's life.
    BindConst("p_counter", m_count.get());
}

CInstStreamCounterDouble::CInstStreamCounterDouble(int typeId, CSynth* synth,
                                                   CInstCustom* parent, int16_t x, int16_t y)
    : CInstStreamCounter(Family(), typeId, synth, parent, x, y)
{
}

// All-zero bits mean 0.0 in both formats, so one loop serves both classes; the float code uses
// just the first two words.
void CInstStreamCounter::L2R_TriggerId(CallId, int16_t input)
{
    if (input != 0)
        return;
    // The audio thread reads the block meanwhile: whole words, never torn.
    for (uint64_t& word : m_count->words)
        std::atomic_ref<uint64_t>(word).store(0, std::memory_order_relaxed);
}
