#include "stream/voices/CInstStreamEnvelope.h"

#include "codegen/asm/image/CVar.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/sound/CSoundProcess.h"
#include "engine/sound/PolySectionRecord.h"

#include <cstring>
#include <string>

namespace {

constexpr const char* kKey = "CInstStreamEnvelope";
constexpr int kStageOutput = 1;
constexpr int kFastReleaseOutput = 2;
constexpr const char* kDeclarations =
    "float stage=1.0;float stageOn=0.5;float stageExecute=2.5;float two=2.0;float five=5.0;"
    "float fastRelease=0.0;";
constexpr const char* kFastReleaseCopy = "movaps xmm1,fastRelease;movaps out1,xmm1;";
constexpr const char* kStageLoad = "movaps xmm1,stage;";
constexpr const char* kStageCopy = "movaps out0,xmm1;";
constexpr const char* kStep =
    "movaps xmm2,xmm1;movaps xmm3,xmm1;cmpps xmm2,stageOn,5;"
    "cmpps xmm3,stageExecute,2;andps xmm3,xmm2;andps xmm3,two;addps xmm1,xmm3;"
    "movaps xmm2,five;subps xmm2,xmm1;andps xmm2,in0;addps xmm1,xmm2;movaps stage,xmm1;";

CString TextFor(int outputs)
{
    CString text = kDeclarations;
    if (outputs & kFastReleaseOutput)
        text += kFastReleaseCopy;
    text += kStageLoad;
    if (outputs & kStageOutput)
        text += kStageCopy;
    text += kStep;
    return text;
}

// The text writing both outputs keeps the key it always had.
CString KeyFor(int outputs)
{
    CString key = kKey;
    if (outputs != (kStageOutput | kFastReleaseOutput)) {
        key += ":";
        key += CString(std::to_string(outputs).c_str());
    }
    return key;
}

} // namespace

CInstStreamEnvelope::CInstStreamEnvelope(int typeId, CSynth* synth, CInstCustom* parent,
                                         int16_t x, int16_t y)
    : CInstStreamBase(typeId, synth, parent, x, y)
{
    for (int outputs = 0; outputs <= kBothOutputs; ++outputs) {
        if (!UseCachedCode(KeyFor(outputs)))
            CompileAndCacheCode(KeyFor(outputs), TextFor(outputs));
        m_idle[size_t(outputs)] = ExchangeCodeImage(nullptr);
    }
    SetCodeImage(std::move(m_idle[kBothOutputs]));
}

int CInstStreamEnvelope::LinkedOutputs() const
{
    int outputs = 0;
    if (m_outputs.size() > 0 && m_outputs[0]->GetLinkCount() > 0)
        outputs |= kStageOutput;
    if (m_outputs.size() > 1 && m_outputs[1]->GetLinkCount() > 0)
        outputs |= kFastReleaseOutput;
    return outputs;
}

void CInstStreamEnvelope::RunTextFor(int outputs)
{
    if (outputs == m_written || !m_idle[size_t(outputs)])
        return;
    std::unique_ptr<CCodeImage> previous = ExchangeCodeImage(std::move(m_idle[size_t(outputs)]));
    // The text leaving forgets the data block, as the whole component does on removal.
    for (int v = 0; previous && v < previous->GetVariableCount(); ++v) {
        if (CVar* var = previous->GetVariable(v))
            var->ClearStorage();
    }
    m_idle[size_t(m_written)] = std::move(previous);
    m_written = outputs;
}

// The walk that places the variables comes first in every compilation, so the text chosen
// here is the one compiled, initialised and registered with the voice blocks.
void CInstStreamEnvelope::R2L_AllocateOffsets(CallId id, int* nextOffset, int16_t output)
{
    RunTextFor(LinkedOutputs());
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
