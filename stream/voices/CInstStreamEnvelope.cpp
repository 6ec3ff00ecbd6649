#include "stream/voices/CInstStreamEnvelope.h"

#include "codegen/asm/image/CVar.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/sound/CSoundProcess.h"
#include "engine/sound/PolySectionRecord.h"

#include <cstring>
#include <string>

namespace {

constexpr const char* kKey = "CInstStreamEnvelope";
constexpr const char* kDeclarations =
    "float stage=1.0;float stageOn=0.5;float stageExecute=2.5;float two=2.0;float five=5.0;"
    "float fastRelease=0.0;";
constexpr const char* kFastReleaseCopy = "movaps xmm1,fastRelease;movaps out1,xmm1;";
constexpr const char* kStageLoad = "movaps xmm1,stage;";
constexpr const char* kStageCopy = "movaps out0,xmm1;";
constexpr const char* kStep =
    "movaps xmm2,xmm1;movaps xmm3,xmm1;cmpps xmm2,stageOn,5;"
    "cmpps xmm3,stageExecute,2;andps xmm3,xmm2;andps xmm3,two;addps xmm1,xmm3;";
// Input 0 moves the lanes it sets to stage 5. Unlinked it reads zero, which adds +0 to a
// stage that is never -0: the step is left out, and the stage comes out the same.
constexpr const char* kEnd = "movaps xmm2,five;subps xmm2,xmm1;andps xmm2,in0;addps xmm1,xmm2;";
constexpr const char* kStageStore = "movaps stage,xmm1;";

CString TextFor(int form)
{
    CString text = kDeclarations;
    if (form & CInstStreamEnvelope::kFastReleaseOutput)
        text += kFastReleaseCopy;
    text += kStageLoad;
    if (form & CInstStreamEnvelope::kStageOutput)
        text += kStageCopy;
    text += kStep;
    if (form & CInstStreamEnvelope::kEndInput)
        text += kEnd;
    text += kStageStore;
    return text;
}

// The text writing both outputs with its input linked keeps the key it always had; the
// forms without their input keep the numbers of their outputs and add "u".
CString KeyFor(int form)
{
    CString key = kKey;
    const int outputs = form & CInstStreamEnvelope::kBothOutputs;
    const bool readsEnd = form & CInstStreamEnvelope::kEndInput;
    if (outputs != CInstStreamEnvelope::kBothOutputs || !readsEnd) {
        key += ":";
        key += CString(std::to_string(outputs).c_str());
        if (!readsEnd)
            key += "u";
    }
    return key;
}

} // namespace

CInstStreamEnvelope::CInstStreamEnvelope(int typeId, CSynth* synth, CInstCustom* parent,
                                         int16_t x, int16_t y)
    : CInstStreamBase(typeId, synth, parent, x, y)
{
    for (int form = 0; form < kFormCount; ++form) {
        if (!UseCachedCode(KeyFor(form)))
            CompileAndCacheCode(KeyFor(form), TextFor(form));
        m_idle[size_t(form)] = ExchangeCodeImage(nullptr);
    }
    SetCodeImage(std::move(m_idle[kFullForm]));
}

int CInstStreamEnvelope::LinkedForm() const
{
    int form = 0;
    if (m_outputs.size() > 0 && m_outputs[0]->GetLinkCount() > 0)
        form |= kStageOutput;
    if (m_outputs.size() > 1 && m_outputs[1]->GetLinkCount() > 0)
        form |= kFastReleaseOutput;
    if (m_inputs.size() > 0 && m_inputs[0]->GetLinkCount() > 0)
        form |= kEndInput;
    return form;
}

void CInstStreamEnvelope::RunTextFor(int form)
{
    if (form == m_running || !m_idle[size_t(form)])
        return;
    std::unique_ptr<CCodeImage> other = std::move(m_idle[size_t(form)]);
    RunOtherCodeImage(other);
    m_idle[size_t(m_running)] = std::move(other);
    m_running = form;
}

// The walk that places the variables comes first in every compilation, so the text chosen
// here is the one compiled, initialised and registered with the voice blocks.
void CInstStreamEnvelope::R2L_AllocateOffsets(CallId id, int* nextOffset, int16_t output)
{
    RunTextFor(LinkedForm());
    CInstStreamBase::R2L_AllocateOffsets(id, nextOffset, output);
}

// Every request, without a call-id guard: the section record holds each hook once.
int CInstStreamEnvelope::R2L_InitSound(CallId id, PolySectionRecord* record, int16_t)
{
    if (GetInputCount() > 0)
        GetInputConnector(0)->R2L_InitSound(id, record);
    if (!record || !record->AddHook(this) || !GetCodeImage())
        return 0;
    for (int v = 0; v < GetCodeImage()->GetVariableCount(); ++v) {
        CVar* var = GetCodeImage()->GetVariable(v);
        if (var && !IsInName(var->GetName()))
            record->variables.push_back(var);
    }
    return 0;
}

void CInstStreamEnvelope::InitLane(CallId id, CSoundProcess* block, int lane, int16_t)
{
    if (!GetCodeImage() || !block || lane < 0 || lane >= CSoundProcess::kLaneCount)
        return;
    const bool waits = GetInputCount() > 1 && GetInputConnector(1)->R2L_GetBoolean(id);
    CVar* stage = GetCodeImage()->FindVariable("stage");
    if (!stage || stage->GetDataOffset() < 0 ||
        stage->GetDataOffset() + 16 > block->GetDataSize())
        return;
    CVar* fast = GetCodeImage()->FindVariable("fastRelease");
    BYTE* data = block->GetData();
    float* stageAt = reinterpret_cast<float*>(data + stage->GetDataOffset() + 4 * lane);
    float* fastAt = nullptr;
    if (fast && fast->GetDataOffset() >= 0 && fast->GetDataOffset() + 16 <= block->GetDataSize())
        fastAt = reinterpret_cast<float*>(data + fast->GetDataOffset() + 4 * lane);
    block->AddReleaseAddress(stageAt, lane, waits, fastAt);
}
