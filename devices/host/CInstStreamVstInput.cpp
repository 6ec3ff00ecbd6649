#include "devices/host/CInstStreamVstInput.h"

#include "catalogue/StringResources.h"
#include "devices/code/FieldAddress.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/services/EngineServices.h"
#include "engine/protocol/services/EngineLock.h"
#include "engine/sound/CodeBuffer.h"

#include <algorithm>

namespace {

constexpr int kMonoType = 6;
constexpr int kOutputX = 4;

// The host sample at the current index of every channel, from the last channel down,
// into all four lanes of the channel's output; then the next index. Nothing before the
// first buffers arrive, and nothing at or beyond the end of the current run of samples,
// so no read ever leaves the host's buffers.
const char kCodeText[] =
    "__const p_channels,p_curIndex,p_lastIndex,p_buffers,p_outOffsetArray;"
    "x86_64;"
    "mov rax,p_buffers;mov rax,[rax];cmp rax,0;je done64;"
    "mov rdx,p_curIndex;mov ecx,[rdx];mov rdx,p_lastIndex;cmp ecx,[rdx];jge done64;"
    "mov rdx,p_channels;mov esi,[rdx];mov rdi,p_outOffsetArray;"
    "channel64:dec esi;jl copied64;"
    "mov rbx,[rax+rsi*8];movss xmm0,[rbx+rcx*4];shufps xmm0,xmm0,0;"
    "movsxd rdx,[rdi+rsi*4];movaps [rbp+rdx],xmm0;jmp channel64;"
    "copied64:inc ecx;mov rdx,p_curIndex;mov [rdx],ecx;"
    "done64:"
    "x86_32;"
    "mov eax,p_buffers;mov eax,[eax];cmp eax,0;je done32;"
    "mov edx,p_curIndex;mov ecx,[edx];mov edx,p_lastIndex;cmp ecx,[edx];jge done32;"
    "mov edx,p_channels;mov esi,[edx];mov edi,p_outOffsetArray;"
    "channel32:dec esi;jl copied32;"
    "mov ebx,[eax+esi*4];movss xmm0,[ebx+ecx*4];shufps xmm0,xmm0,0;"
    "mov edx,[edi+esi*4];movaps [ebp+edx],xmm0;jmp channel32;"
    "copied32:inc ecx;mov edx,p_curIndex;mov [edx],ecx;"
    "done32:";

// The same for a pass of four consecutive samples: the four host samples from the
// current index of every channel, one a lane, then the index four on; nothing unless all
// four lie inside the current run.
const char kFourSampleText[] =
    "__const p_channels,p_curIndex,p_lastIndex,p_buffers,p_outOffsetArray;"
    "x86_64;"
    "mov rax,p_buffers;mov rax,[rax];cmp rax,0;je done64;"
    "mov rdx,p_curIndex;mov ecx,[rdx];add ecx,4;mov rdx,p_lastIndex;cmp ecx,[rdx];jg done64;"
    "mov rdx,p_channels;mov esi,[rdx];mov rdi,p_outOffsetArray;"
    "channel64:dec esi;jl copied64;"
    "mov rbx,[rax+rsi*8];movups xmm0,[rbx+rcx*4-16];"
    "movsxd rdx,[rdi+rsi*4];movaps [rbp+rdx],xmm0;jmp channel64;"
    "copied64:mov rdx,p_curIndex;mov [rdx],ecx;"
    "done64:"
    "x86_32;"
    "mov eax,p_buffers;mov eax,[eax];cmp eax,0;je done32;"
    "mov edx,p_curIndex;mov ecx,[edx];add ecx,4;mov edx,p_lastIndex;cmp ecx,[edx];jg done32;"
    "mov edx,p_channels;mov esi,[edx];mov edi,p_outOffsetArray;"
    "channel32:dec esi;jl copied32;"
    "mov ebx,[eax+esi*4];movups xmm0,[ebx+ecx*4-16];"
    "mov edx,[edi+esi*4];movaps [ebp+edx],xmm0;jmp channel32;"
    "copied32:mov edx,p_curIndex;mov [edx],ecx;"
    "done32:";

} // namespace

const char* CInstStreamVstInput::GetCodeText()
{
    return kCodeText;
}

CInstStreamVstInput::CInstStreamVstInput(int typeId, CSynth* synth, CInstCustom* parent,
                                         int16_t x, int16_t y)
    : CInstStreamBase(typeId, synth, parent, x, y)
{
    const CString key("CInstStreamVstInput");
    if (!UseCachedCode(key))
        CompileAndCacheCode(key, kCodeText);
    m_fourSampleImage = CloneCodeOf(CString("CInstStreamVstInput:4"), kFourSampleText);
    BindFields(GetCodeImage());
    BindFields(m_fourSampleImage.get());
    if (CCodeImage* image = GetCodeImage()) {
        // Each sample's values are that sample's host samples: its index is where the run
        // stands, which a pass of four consecutive samples moves on by four.
        image->SetCarriesNothing(true);
        image->SetFourSampleForm(m_fourSampleImage.get());
    }
    if (synth)
        EngineServicesOf(synth)->SetPluginInput(this);
}

void CInstStreamVstInput::BindFields(CCodeImage* image)
{
    if (!image)
        return;
    image->BindExternal("p_channels", FieldAddress(&m_channelCount));
    image->BindExternal("p_curIndex", FieldAddress(&m_currentIndex));
    image->BindExternal("p_lastIndex", FieldAddress(&m_lastIndex));
    image->BindExternal("p_buffers", FieldAddress(&m_hostInputs));
    image->BindExternal("p_outOffsetArray", FieldAddress(m_outputOffsets));
}

void CInstStreamVstInput::R2L_Compile(CallId id, CompileTarget* target, int section, CodeBuffer* buffer,
                                      int* codeLength, int16_t output)
{
    CInstStreamBase::R2L_Compile(id, target, section, buffer, codeLength, output);
    if (buffer)
        buffer->NoteFormWrites(GetOutputOffsets(), codeLength);
}

CInstStreamVstInput::~CInstStreamVstInput()
{
    if (IEngineServices* synth = Engine())
        synth->ClearPluginInput(this);
}

CString CInstStreamVstInput::GetTypeName()
{
    return LoadStringResource(26004);
}

CString CInstStreamVstInput::GetTypeDescription()
{
    return LoadStringResource(26005);
}

CConnectorOut* CInstStreamVstInput::AddOutput()
{
    if (!GetSynth())
        return nullptr;
    const int index = GetOutputCount();
    auto* output = new CConnectorOut(this, index, kOutputX, int16_t(2 * index + 2));
    output->SetType(kMonoType);
    EngineLockScope lock; // rendering copies the outputs' offsets
    m_outputs.push_back(output);
    return output;
}

void CInstStreamVstInput::SetInputBuffers(float** buffers, int first, int count)
{
    const std::vector<int>& offsets = GetOutputOffsets();
    const int channels = std::min({GetOutputCount(), m_hostChannelLimit, int(offsets.size())});
    std::copy(offsets.begin(), offsets.begin() + channels, m_outputOffsets);
    m_channelCount = channels;
    m_currentIndex = first;
    m_lastIndex = first + std::max(count, 0);
    m_hostInputs = buffers;
}

void CInstStreamVstInput::Register()
{
    CInstStreamBase::Register();
    if (IEngineServices* synth = Engine())
        synth->SetPluginInput(this);
}

void CInstStreamVstInput::Unregister()
{
    CInstStreamBase::Unregister();
    if (IEngineServices* synth = Engine())
        synth->ClearPluginInput(this);
}
