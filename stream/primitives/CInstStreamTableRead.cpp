/*
 * Supplies the assembly text of the wave table oscillator and the geometry it reads. SetGeometry
 * derives multiplier, masks, limit and shift from a memory's byte count; it is reached through
 * UpdateMemory when the memory input changes and through InitLane when a data block is
 * initialised. The text reads these blocks through the names bound in the constructor.
 */
#include "stream/primitives/CInstStreamTableRead.h"

#include "codegen/asm/image/CVarMemRef.h"
#include "engine/sound/CSoundProcess.h"
#include "engine/protocol/services/EngineLock.h"

#include <cmath>
#include <cstring>

namespace {

// tmp counts in floats from the start of the memory, hence the scale of 4.
#define LOAD_LANE(n) "mov eax,tmp[" n "];fld [rcx+rax*4];"
#define LOAD4 LOAD_LANE("0") LOAD_LANE("1") LOAD_LANE("2") LOAD_LANE("3")
// Lane 3 was loaded last and comes off the stack first.
#define STORE4(name) "fstp " name "[3];fstp " name "[2];fstp " name "[1];fstp " name "[0];"

// Sync edge, then (with a memory of at least one wave pair) the wave from the estimated
// reciprocal, the phase advance, the two entries around the rounded position and the
// weight round(pos) - pos - 0.5.
constexpr PrimitiveVariant kRow = {
    1184, 0, nullptr,
    "memrefin mem;__const p_floatSampleMul;__const p_floatWaveLimit;__const p_intSampleMask;"
    "__const p_intWaveMask;__const p_intBits;int iONE=1;float fNEGHALF=-0.5;float fHALF=0.5;"
    "float ramp=0.0;float fRest=0.0;float fUpper=0.0;float fLower=0.0;float prev=0.0;float tmp;"
    "movaps xmm0,in3;movaps xmm1,prev;movaps prev,xmm0;andnps xmm1,xmm0;andnps xmm1,ramp;"
    "mov rax,mem[0];cmp rax,0;je end;mov rax,mem[1];cmp rax,8;jl end;"
    "movaps xmm0,in1;rcpps xmm4,xmm0;mov rax,p_floatWaveLimit;minps xmm4,[rax];"
    "addps xmm4,fNEGHALF;cvtps2dq xmm7,xmm4;mov rax,p_intWaveMask;pand xmm7,[rax];"
    "mov rax,p_intBits;movaps xmm6,[rax];pslld xmm7,xmm6;"
    "mulps xmm0,fHALF;addps xmm0,xmm1;cvttps2dq xmm2,xmm0;cvtdq2ps xmm2,xmm2;subps xmm0,xmm2;"
    "movaps ramp,xmm0;addps xmm1,in2;mov rax,p_floatSampleMul;mulps xmm1,[rax];"
    "cvtps2dq xmm2,xmm1;cvtdq2ps xmm3,xmm2;subps xmm3,xmm1;addps xmm3,fNEGHALF;"
    "mov rax,p_intSampleMask;movaps xmm5,xmm2;pand xmm5,[rax];paddd xmm5,xmm7;movaps tmp,xmm5;"
    "paddd xmm2,iONE;pand xmm2,[rax];paddd xmm2,xmm7;"
    "push rcx;mov rcx,mem[0];" LOAD4 STORE4("fLower") "movaps tmp,xmm2;" LOAD4 STORE4("fUpper")
    "pop rcx;movaps xmm4,fLower;subps xmm4,fUpper;mulps xmm3,xmm4;addps xmm3,fLower;"
    "movaps out0,xmm3;end:"};

#undef STORE4
#undef LOAD4
#undef LOAD_LANE

constexpr PrimitiveFamily kFamily{"CInstStreamTableRead", {&kRow, 1}, kRow};

// The number of halvings that bring b to 0.
int32_t SignificantBits(int32_t b)
{
    // Gives 9 for 256 and 0 for 0.
    int32_t bits = 0;
    for (; b > 0; b >>= 1)
        ++bits;
    return bits;
}

} // namespace

const PrimitiveFamily& CInstStreamTableRead::Family()
{
    return kFamily;
}

CInstStreamTableRead::CInstStreamTableRead(int typeId, CSynth* synth, CInstCustom* parent,
                                           int16_t x, int16_t y)
    : CInstStreamWaveAccess(Family(), typeId, synth, parent, x, y)
{
    // The names must match the __const declarations in kRow. The blocks sit in one heap object
    // that the component keeps for life, so the bound addresses stay valid.
    BindConst("p_floatSampleMul", m_geometry->sampleMultiplier);
    BindConst("p_floatWaveLimit", m_geometry->waveLimit);
    BindConst("p_intSampleMask", m_geometry->sampleMask);
    BindConst("p_intWaveMask", m_geometry->waveMask);
    BindConst("p_intBits", m_geometry->shift);
}

void CInstStreamTableRead::SetGeometry(int64_t bytes)
{
    // A memory of 524288 bytes gives sqrt(65536) = 256 waves of 512 floats: multiplier 512, masks
    // 511 and 255, limit 255, shift 9. Fewer than 8 bytes give b = 0 and a geometry of zeros.
    const int32_t b = bytes > 0 ? int32_t(std::sqrt(float(bytes) * 0.125f)) : 0;
    Geometry& g = *m_geometry;
    for (int lane = 0; lane < 4; ++lane) {
        g.sampleMultiplier[lane] = float(2 * b);
        // The masks act as a remainder, and the shift as a product with 2b, when b is a power of
        // two.
        g.sampleMask[lane] = b > 0 ? 2 * b - 1 : 0;
        g.waveMask[lane] = b > 0 ? b - 1 : 0;
        g.waveLimit[lane] = float(b > 0 ? b - 1 : 0);
    }
    // pslld takes its count from the low 64 bits, so shift[1] has to stay 0; otherwise the count
    // would exceed 31 and clear every wave offset.
    g.shift[0] = SignificantBits(b);
}

void CInstStreamTableRead::UpdateMemory(CVar& mem, CallId id)
{
    auto* ref = dynamic_cast<CVarMemRef*>(&mem);
    if (!ref)
        return;
    ref->UpdateFromConnector(id, [this](const AsmMemBlock* block) {
        // Without a block the old geometry stays, which does no harm because the text jumps to its
        // end on a null memory pointer.
        if (block)
            SetGeometry(block->byteSize);
    });
}

void CInstStreamTableRead::InitLane(CallId, CSoundProcess*, int lane, int16_t)
{
    // The slot was just filled from the memory the block starts with.
    if (lane != 0 || !GetCodeImage())
        return;
    const CVar* mem = GetCodeImage()->FindVariable("mem");
    if (!mem || !mem->GetStorage())
        return;
    int64_t bytes = 0;
    // Offset 8 is the byte count, which the text reads as mem[1], after the pointer in mem[0].
    std::memcpy(&bytes, mem->GetStorage() + 8, sizeof bytes);
    // SetGeometry takes no lock itself, so the caller must hold it during the write.
    EngineLockScope lock;
    SetGeometry(bytes);
}
