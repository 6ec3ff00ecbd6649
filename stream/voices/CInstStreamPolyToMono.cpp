#include "stream/voices/CInstStreamPolyToMono.h"

#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/services/EngineLock.h"

#include <string>

namespace {

constexpr const char* kHead =
    "__const p_codeMem;__const p_nProcesses;__const p_dataMems;push rbx;push rdi;push rsi;"
    "push rax;push rdx;";
constexpr const char* kLoop =
    "mov rax,p_codeMem;mov rsi,[rax];mov rax,p_nProcesses;mov ebx,[rax];mov rdi,p_dataMems;"
    "cmp ebx,0;jz end;start:movaps outMono,xmm0;dec ebx;mov rdx,[rdi+rbx*8];call rsi;";
constexpr const char* kSumStep =
    "xchg rbp,rdx;movaps xmm0,_CHANNEL_MASK_OFFSET;andps xmm0,inPoly;xchg rbp,rdx;"
    "addps xmm0,outMono;cmp ebx,0;jnz start;end:";
// Lanes not in use give the reset value: an all-bits mask reads as NaN, so "not ordered
// with itself" is false exactly for lanes in use.
constexpr const char* kExtremeStep =
    "xchg rbp,rdx;movaps xmm0,_CHANNEL_MASK_OFFSET;movaps xmm1,xmm0;cmpps xmm0,xmm0,7;"
    "andps xmm1,inPoly;xchg rbp,rdx;andps xmm0,reset;orps xmm0,xmm1;";
constexpr const char* kExtremeTail = ",outMono;cmp ebx,0;jnz start;end:";
constexpr const char* kPop = "pop rdx;pop rax;pop rsi;pop rdi;pop rbx;";

// Puts op(lanes) into every lane.
std::string Combine(const char* op)
{
    return std::string("movaps xmm1,xmm0;movhlps xmm1,xmm1;movlhps xmm0,xmm0;") + op +
           " xmm0,xmm1;movaps xmm1,xmm0;shufps xmm1,xmm1,57;" + op + " xmm0,xmm1;";
}

std::string SumText(bool packed)
{
    return std::string(kHead) + "xorps xmm0,xmm0;" + kLoop + kSumStep +
           (packed ? "" : Combine("addps")) + "movaps outMono,xmm0;" + kPop;
}

std::string HopText(bool packed)
{
    return std::string("__const p_codeMem;__const p_nProcesses;__const p_dataMems;"
                       "__const p_hopSamples;push rbx;push rdi;push rsi;push rax;push rdx;"
                       "mov rbx,p_hopSamples;mov eax,[rbx];and eax,ecx;jnz hop;") +
           "xorps xmm0,xmm0;" + kLoop + kSumStep + (packed ? "" : Combine("addps")) +
           "movaps outMono,xmm0;hop:" + kPop;
}

std::string ExtremeText(bool maximum, bool packed)
{
    const char* op = maximum ? "maxps" : "minps";
    return std::string("__const p_codeMem;__const p_nProcesses;__const p_dataMems;") +
           (maximum ? "float reset=0xff800000;" : "float reset=0x7f800000;") +
           "push rbx;push rdi;push rsi;push rax;push rdx;movaps xmm0,reset;" + kLoop + kExtremeStep + op + " xmm0" + kExtremeTail +
           (packed ? "" : Combine(op)) + "movaps outMono,xmm0;" + kPop;
}

std::string SelectiveText()
{
    return std::string(kHead) +
           "cvtss2si edi,inSelect;xorps xmm0,xmm0;mov rax,p_codeMem;mov rsi,[rax];"
           "mov rax,p_nProcesses;mov ebx,[rax];cmp ebx,0;jz end;start:movaps outMono,xmm0;"
           "dec ebx;mov rax,p_dataMems;mov rdx,[rax+rbx*8];call rsi;xorps xmm0,xmm0;"
           "cmp ebx,edi;jne ignoreoutput;xchg rbp,rdx;movaps xmm0,_CHANNEL_MASK_OFFSET;"
           "andps xmm0,inPoly;xchg rbp,rdx;ignoreoutput:addps xmm0,outMono;cmp ebx,0;"
           "jnz start;end:movaps outMono,xmm0;" +
           kPop;
}

} // namespace

CInstStreamPolyToMono::CInstStreamPolyToMono(int typeId, CSynth* synth, CInstCustom* parent,
                                             int16_t x, int16_t y)
    : CInstStreamPolyToMonoBase(typeId, synth, parent, x, y)
{
    const bool packed = typeId == kPackedTypeId;
    UseMonoCode(packed ? "CInstStreamPolyToPackedMono" : "CInstStreamPolyToMono",
                SumText(packed).c_str());
    UseSumLoop(!packed, nullptr);
}

CInstStreamPolyToMonoHop::CInstStreamPolyToMonoHop(int typeId, CSynth* synth,
                                                   CInstCustom* parent, int16_t x, int16_t y)
    : CInstStreamPolyToMonoBase(typeId, synth, parent, x, y)
{
    const bool packed = typeId == kPackedTypeId;
    UseMonoCode(packed ? "CInstStreamPolyToPackedMonoHop" : "CInstStreamPolyToMonoHop",
                HopText(packed).c_str());
    UseSumLoop(!packed, &m_hopMask);
}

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
    if (input != 1 || GetInputCount() < 2)
        return;
    EngineLockScope lock;
    m_hopMask = HopMaskOf(GetInputConnector(1)->R2L_GetInt(id));
}

void CInstStreamPolyToMonoHop::BindHopMask(CCodeImage& image)
{
    image.BindExternal("p_hopSamples", uint64_t(reinterpret_cast<uintptr_t>(&m_hopMask)));
}

CInstStreamPolyToMonoMax::CInstStreamPolyToMonoMax(int typeId, CSynth* synth,
                                                   CInstCustom* parent, int16_t x, int16_t y)
    : CInstStreamPolyToMonoBase(typeId, synth, parent, x, y)
{
    const bool packed = typeId == kPackedTypeId;
    UseMonoCode(packed ? "CInstStreamPolyToPackedMonoMax" : "CInstStreamPolyToMonoMax",
                ExtremeText(true, packed).c_str());
}

CInstStreamPolyToMonoMin::CInstStreamPolyToMonoMin(int typeId, CSynth* synth,
                                                   CInstCustom* parent, int16_t x, int16_t y)
    : CInstStreamPolyToMonoBase(typeId, synth, parent, x, y)
{
    const bool packed = typeId == kPackedTypeId;
    UseMonoCode(packed ? "CInstStreamPolyToPackedMonoMin" : "CInstStreamPolyToMonoMin",
                ExtremeText(false, packed).c_str());
}

CInstStreamPolyToMonoSelective::CInstStreamPolyToMonoSelective(int typeId, CSynth* synth,
                                                               CInstCustom* parent, int16_t x,
                                                               int16_t y)
    : CInstStreamPolyToMonoBase(typeId, synth, parent, x, y)
{
    UseMonoCode("CInstStreamPolyToMonoSelective", SelectiveText().c_str());
}

void CInstStreamPolyToMonoSelective::BindExtraInputs(CallId id)
{
    if (GetMonoImage() && GetInputCount() > 1)
        GetMonoImage()->SetVariableAddress("inSelect", GetInputConnector(1)->R2L_GetOffset(id));
}

void CInstStreamPolyToMonoSelective::OnAttach()
{
    CInstStreamPolyToMonoBase::OnAttach();
    if (GetSynth())
        L2R_ReLinkAll(NextTriggerId(), 1);
}
