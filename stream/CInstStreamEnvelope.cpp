/*
 * Keeps a stage number per voice lane, advanced by a short SSE program that is compiled once under
 * a key and then reused. R2L_InitSound enters the module and its variables in the section record,
 * and InitLane hands the block the addresses of a lane's stage and fast-release floats.
 */
#include "stream/CInstStreamEnvelope.h"

#include "codegen/asm/CVar.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/sound/CSoundProcess.h"
#include "engine/sound/PolySectionRecord.h"

#include <cstring>

namespace {

constexpr const char* kKey = "CInstStreamEnvelope";
// out0 gets the stage as it was before this pass's update. A stage from 0.5 to 2.5 then gains 2,
// so 1 reads as 1 once and as 3 afterwards, 2 becomes 4, and 0 stays. in0 is used as a bit mask: a
// lane with all bits set goes to 5 from whatever stage it had.
constexpr const char* kText =
    "float stage=1.0;float stageOn=0.5;float stageExecute=2.5;float two=2.0;float five=5.0;"
    "float fastRelease=0.0;movaps xmm1,fastRelease;movaps out1,xmm1;movaps xmm1,stage;"
    "movaps out0,xmm1;movaps xmm2,xmm1;movaps xmm3,xmm1;cmpps xmm2,stageOn,5;"
    "cmpps xmm3,stageExecute,2;andps xmm3,xmm2;andps xmm3,two;addps xmm1,xmm3;"
    "movaps xmm2,five;subps xmm2,xmm1;andps xmm2,in0;addps xmm1,xmm2;movaps stage,xmm1;";

} // namespace

CInstStreamEnvelope::CInstStreamEnvelope(int typeId, CSynth* synth, CInstCustom* parent,
                                         int16_t x, int16_t y)
    : CInstStreamBase(typeId, synth, parent, x, y)
{
    if (!UseCachedCode(kKey))
        CompileAndCacheCode(kKey, kText);
}

// Every request, without a call-id guard: the section record holds each hook once.
int CInstStreamEnvelope::R2L_InitSound(CallId id, PolySectionRecord* record, int16_t)
{
    if (GetInputCount() > 0)
        GetInputConnector(0)->R2L_InitSound(id, record);
    // A refused hook ends here, so a repeated request doesn't list the variables twice.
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
    // All four lane floats, 16 bytes, must fit in the block's data; lane 2 lies 8 bytes in.
    if (!stage || stage->GetDataOffset() < 0 ||
        stage->GetDataOffset() + 16 > block->GetDataSize())
        return;
    CVar* fast = GetCodeImage()->FindVariable("fastRelease");
    BYTE* data = block->GetData();
    float* stageAt = reinterpret_cast<float*>(data + stage->GetDataOffset() + 4 * lane);
    float* fastAt = nullptr;
    if (fast && fast->GetDataOffset() >= 0 && fast->GetDataOffset() + 16 <= block->GetDataSize())
        fastAt = reinterpret_cast<float*>(data + fast->GetDataOffset() + 4 * lane);
    // fastAt stays null when the variable is missing or out of bounds.
    block->AddReleaseAddress(stageAt, lane, waits, fastAt);
}
