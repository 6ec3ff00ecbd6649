/*
 * Assembles the code texts that mix the voices of a poly section into one mono stream, and gives
 * each component class the text for its type. The texts share one frame: save registers, walk the
 * voice blocks from last to first, run each block's code, fold its lanes into outMono, restore
 * registers. The variants differ in how they fold, in whether the four lanes are merged at the
 * end, and in which samples or blocks count. CodeText picks by variant and target, and the
 * constructors pass the result to the base under a key of its own.
 */
#include "stream/voices/CInstStreamPolyToMono.h"

#include "codegen/asm/image/CCodeImage.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/services/EngineLock.h"

#include <string>

namespace {

// The register work of the mono code for one target: the saves, the walk over the voice
// blocks' table (8-byte entries in x86-64, 4-byte ones in 32-bit x86) and the swap that
// makes a block the data block while its slots are read.
struct PolyRegisters {
    const char* push;
    const char* pop;
    const char* pushSelective; // the selective variant keeps the chosen index in edi
    const char* popSelective;
    // The running result is parked in outMono because the called voice code may overwrite xmm0.
    // The count in ebx is lowered before use, so three blocks are visited as 2, 1, 0, and zero
    // blocks jump straight to the end. The called code must leave the counter, code address and
    // table registers intact.
    const char* loop;
    const char* selectiveLoop;
    // Applied in pairs: the first exchange makes the voice block the base, the second brings back
    // the mono data, without which outMono could not be reached.
    const char* swap;
    const char* hopTest;
};

constexpr PolyRegisters kRegisters64 = {
    "push rbx;push rdi;push rsi;push rax;push rdx;",
    "pop rdx;pop rax;pop rsi;pop rdi;pop rbx;",
    "push rbx;push rdi;push rsi;push rax;push rdx;",
    "pop rdx;pop rax;pop rsi;pop rdi;pop rbx;",
    "mov rax,p_codeMem;mov rsi,[rax];mov rax,p_nProcesses;mov ebx,[rax];mov rdi,p_dataMems;"
    "cmp ebx,0;jz end;start:movaps outMono,xmm0;dec ebx;mov rdx,[rdi+rbx*8];call rsi;",
    "mov rax,p_codeMem;mov rsi,[rax];mov rax,p_nProcesses;mov ebx,[rax];cmp ebx,0;jz end;"
    "start:movaps outMono,xmm0;dec ebx;mov rax,p_dataMems;mov rdx,[rax+rbx*8];call rsi;",
    "xchg rbp,rdx;",
    "mov rbx,p_hopSamples;mov eax,[rbx];and eax,ecx;jnz hop;",
};

// The plain loop addresses the table directly and leaves edi alone, so only the selective variant
// saves it.
constexpr PolyRegisters kRegisters32 = {
    "push ebx;push esi;push eax;push edx;",
    "pop edx;pop eax;pop esi;pop ebx;",
    "push ebx;push edi;push esi;push eax;push edx;",
    "pop edx;pop eax;pop esi;pop edi;pop ebx;",
    "mov esi,[p_codeMem];mov ebx,[p_nProcesses];cmp ebx,0;jz end;"
    "start:movaps outMono,xmm0;dec ebx;mov edx,[p_dataMems+ebx*4];call esi;",
    "mov esi,[p_codeMem];mov ebx,[p_nProcesses];cmp ebx,0;jz end;"
    "start:movaps outMono,xmm0;dec ebx;mov edx,[p_dataMems+ebx*4];call esi;",
    "xchg ebp,edx;",
    "mov eax,[p_hopSamples];and eax,ecx;jnz hop;",
};

const PolyRegisters& RegistersFor(int target)
{
    return target == 1 ? kRegisters32 : kRegisters64;
}

constexpr const char* kConsts = "__const p_codeMem;__const p_nProcesses;__const p_dataMems;";
// The counter is compared again because the voice code and the folding have long since changed the
// flags left by dec.
constexpr const char* kLoopEnd = "cmp ebx,0;jnz start;end:";

// The masked lanes of the block's "inPoly".
std::string SumStep(const PolyRegisters& r)
{
    return std::string(r.swap) + "movaps xmm0,_CHANNEL_MASK_OFFSET;andps xmm0,inPoly;" + r.swap +
           "addps xmm0,outMono;" + kLoopEnd;
}

// Lanes not in use give the reset value: an all-bits mask reads as NaN, so "not ordered
// with itself" is false exactly for lanes in use.
std::string ExtremeStep(const PolyRegisters& r, const char* op)
{
    // Zero in an unused lane would be wrong here: with the only voice at -0.5, a maximum over
    // zeros would give 0. Minus infinity in those lanes lets -0.5 win.
    return std::string(r.swap) + "movaps xmm0,_CHANNEL_MASK_OFFSET;movaps xmm1,xmm0;cmpps xmm0,xmm0,7;"
           "andps xmm1,inPoly;" + r.swap + "andps xmm0,reset;orps xmm0,xmm1;" + op + " xmm0,outMono;" +
           kLoopEnd;
}

// Puts op(lanes) into every lane.
std::string Combine(const char* op)
{
    // Lanes 1, 2, 3, 4 with addps become 4, 6, 4, 6 after the first step. Shuffle 57 rotates them
    // to 6, 4, 6, 4, and the second step leaves 10 in every lane.
    return std::string("movaps xmm1,xmm0;movhlps xmm1,xmm1;movlhps xmm0,xmm0;") + op +
           " xmm0,xmm1;movaps xmm1,xmm0;shufps xmm1,xmm1,57;" + op + " xmm0,xmm1;";
}

std::string SumText(const PolyRegisters& r, bool packed)
{
    // The packed form leaves out the merge, so each lane keeps its own sum over the blocks.
    return std::string(kConsts) + r.push + "xorps xmm0,xmm0;" + r.loop + SumStep(r) +
           (packed ? "" : Combine("addps")) + "movaps outMono,xmm0;" + r.pop;
}

std::string HopText(const PolyRegisters& r, bool packed)
{
    // The hop label stands after the store and before the restores. A skipped sample thus runs no
    // voice code, keeps the previous outMono and still leaves the stack balanced.
    return std::string(kConsts) + "__const p_hopSamples;" + r.push + r.hopTest + "xorps xmm0,xmm0;" +
           r.loop + SumStep(r) + (packed ? "" : Combine("addps")) + "movaps outMono,xmm0;hop:" + r.pop;
}

std::string ExtremeText(const PolyRegisters& r, bool maximum, bool packed)
{
    // The reset values are minus infinity for the maximum and plus infinity for the minimum, so
    // that any ordinary voice value replaces them.
    const char* op = maximum ? "maxps" : "minps";
    return std::string(kConsts) + (maximum ? "float reset=0xff800000;" : "float reset=0x7f800000;") +
           r.push + "movaps xmm0,reset;" + r.loop + ExtremeStep(r, op) + (packed ? "" : Combine(op)) +
           "movaps outMono,xmm0;" + r.pop;
}

std::string SelectiveText(const PolyRegisters& r)
{
    // The select value is rounded to an integer and names a block, not a lane. Every block still
    // runs, but those that do not match add zero, so an index outside the table gives silence. The
    // lanes are not merged.
    return std::string(kConsts) + r.pushSelective + "cvtss2si edi,inSelect;xorps xmm0,xmm0;" +
           r.selectiveLoop + "xorps xmm0,xmm0;cmp ebx,edi;jne ignoreoutput;" + r.swap +
           "movaps xmm0,_CHANNEL_MASK_OFFSET;andps xmm0,inPoly;" + r.swap +
           "ignoreoutput:addps xmm0,outMono;" + kLoopEnd + "movaps outMono,xmm0;" + r.popSelective;
}

} // namespace

std::string CInstStreamPolyToMono::CodeText(int variant, int target)
{
    const PolyRegisters& r = RegistersFor(target);
    switch (variant) {
    case kSum: return SumText(r, false);
    case kPackedSum: return SumText(r, true);
    case kHop: return HopText(r, false);
    case kPackedHop: return HopText(r, true);
    case kMaximum: return ExtremeText(r, true, false);
    case kPackedMaximum: return ExtremeText(r, true, true);
    case kMinimum: return ExtremeText(r, false, false);
    case kPackedMinimum: return ExtremeText(r, false, true);
    // Any number without a case of its own also gets the selective text.
    default: return SelectiveText(r);
    }
}

namespace {

using Poly = CInstStreamPolyToMono;

// The text this build's own code runs.
std::string OwnText(int variant)
{
    return Poly::CodeText(variant, kAsmBuildTarget);
}

} // namespace

CInstStreamPolyToMono::CInstStreamPolyToMono(int typeId, CSynth* synth, CInstCustom* parent,
                                             int16_t x, int16_t y)
    : CInstStreamPolyToMonoBase(typeId, synth, parent, x, y)
{
    const bool packed = typeId == kPackedTypeId;
    UseMonoCode(packed ? "CInstStreamPolyToPackedMono" : "CInstStreamPolyToMono",
                OwnText(packed ? kPackedSum : kSum).c_str());
    UseSumLoop(!packed, nullptr);
}

CInstStreamPolyToMonoHop::CInstStreamPolyToMonoHop(int typeId, CSynth* synth,
                                                   CInstCustom* parent, int16_t x, int16_t y)
    : CInstStreamPolyToMonoBase(typeId, synth, parent, x, y)
{
    const bool packed = typeId == kPackedTypeId;
    UseMonoCode(packed ? "CInstStreamPolyToPackedMonoHop" : "CInstStreamPolyToMonoHop",
                OwnText(packed ? Poly::kPackedHop : Poly::kHop).c_str());
    // The sum loop gets the address of the mask, not its present value, because a trigger can
    // change it later.
    UseSumLoop(!packed, &m_hopMask);
}

// Turns a hop size into a mask of low one bits, so that the AND in the hop test acts as a
// remainder. Size 5 gives e = 8 and mask 7, one run in eight samples; size 5000 stops at 4096 and
// gives 4095. Sizes below 1 give 0, which runs on every sample.
int32_t CInstStreamPolyToMonoHop::HopMaskOf(int n)
{
    if (n < 1)
        return 0;
    if (n == 1)
        return 1;
    // The smallest power of two above n - 1, capped at 4096: sizes 1 and 2 both hop by 2.
    int32_t e = 1;
    while (e <= n - 1 && e < 4096)
        e <<= 1;
    return e - 1;
}

void CInstStreamPolyToMonoHop::L2R_TriggerId(CallId id, int16_t input)
{
    // Only the hop size input matters here, and the read below needs that second input to exist.
    if (input != 1 || GetInputCount() < 2)
        return;
    EngineLockScope lock;
    m_hopMask = HopMaskOf(GetInputConnector(1)->R2L_GetInt(id));
}

void CInstStreamPolyToMonoHop::BindHopMask(CCodeImage& image)
{
    // The code loads the mask through this address each time, so a new hop size takes effect
    // without compiling again.
    image.BindExternal("p_hopSamples", uint64_t(reinterpret_cast<uintptr_t>(&m_hopMask)));
}

CInstStreamPolyToMonoMax::CInstStreamPolyToMonoMax(int typeId, CSynth* synth,
                                                   CInstCustom* parent, int16_t x, int16_t y)
    : CInstStreamPolyToMonoBase(typeId, synth, parent, x, y)
{
    const bool packed = typeId == kPackedTypeId;
    UseMonoCode(packed ? "CInstStreamPolyToPackedMonoMax" : "CInstStreamPolyToMonoMax",
                OwnText(packed ? Poly::kPackedMaximum : Poly::kMaximum).c_str());
}

CInstStreamPolyToMonoMin::CInstStreamPolyToMonoMin(int typeId, CSynth* synth,
                                                   CInstCustom* parent, int16_t x, int16_t y)
    : CInstStreamPolyToMonoBase(typeId, synth, parent, x, y)
{
    const bool packed = typeId == kPackedTypeId;
    UseMonoCode(packed ? "CInstStreamPolyToPackedMonoMin" : "CInstStreamPolyToMonoMin",
                OwnText(packed ? Poly::kPackedMinimum : Poly::kMinimum).c_str());
}

CInstStreamPolyToMonoSelective::CInstStreamPolyToMonoSelective(int typeId, CSynth* synth,
                                                               CInstCustom* parent, int16_t x,
                                                               int16_t y)
    : CInstStreamPolyToMonoBase(typeId, synth, parent, x, y)
{
    UseMonoCode("CInstStreamPolyToMonoSelective", OwnText(Poly::kSelective).c_str());
}

void CInstStreamPolyToMonoSelective::BindExtraInputs(CallId id)
{
    // The selection is read from the input's stream slot, so its offset must be bound afresh when
    // the inputs are placed.
    if (GetMonoImage() && GetInputCount() > 1)
        GetMonoImage()->SetVariableAddress("inSelect", GetInputConnector(1)->R2L_GetOffset(id));
}

void CInstStreamPolyToMonoSelective::OnAttach()
{
    // The base attaches first; the relink then goes out under a new trigger id, and only if there
    // is a synth.
    CInstStreamPolyToMonoBase::OnAttach();
    if (GetSynth())
        L2R_ReLinkAll(NextTriggerId(), 1);
}
