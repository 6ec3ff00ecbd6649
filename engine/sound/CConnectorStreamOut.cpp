// The stream side of output connectors: stream outputs pass the walks to their owner;
// green outputs that feed streams hold their owner's value in a constant slot.
#include "catalogue/types/ConnectorType.h"
#include "codegen/asm/image/CCodeImage.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/CInst.h"
#include "engine/sound/CSoundProcess.h"
#include "engine/protocol/services/EngineServices.h"
#include "engine/sound/IPolyStreamStartPoint.h"
#include "engine/sound/PolySectionRecord.h"

#include <cstring>

namespace {

// Four equal floats.
constexpr int kConstantSlotSize = 16;

// Copies bytes, as the block is raw memory. A value of 0.5 fills 16 bytes with four 0.5s, so each
// lane reads the same constant.
void WriteFourFloats(BYTE* at, float value)
{
    for (int lane = 0; lane < 4; ++lane)
        std::memcpy(at + 4 * lane, &value, sizeof value);
}

} // namespace

bool CConnectorOut::IsGreenType(int type)
{
    return type == ctString || type == ctFloat || type == ctInt || type == ctBoolean ||
           type == ctValue;
}

bool CConnectorOut::NotifyingCompile() const
{
    IEngineServices* engine = m_owner ? m_owner->Engine() : nullptr;
    return engine && engine->IsNotifyingCompile();
}

CConnectorOut::ConstantSlot& CConnectorOut::EnsureConstantSlot()
{
    if (!m_constantSlot) {
        m_constantSlot = std::make_unique<ConstantSlot>();
        // Read at once under a fresh id, so that a new slot holds its owner's value before any
        // init walk.
        m_constantSlot->value = R2L_GetFloat(NextTriggerId());
    }
    return *m_constantSlot;
}

void CConnectorOut::R2L_AllocateOffsets(CallId id, int* nextOffset)
{
    if (!nextOffset || !CInst::CheckNewCallId(id, &m_lastOffsetsId))
        return;
    m_lastGetOffsetId = CallId(-1);
    if (!IsGreenType(GetType())) {
        if (m_owner)
            m_owner->R2L_AllocateOffsets(id, nextOffset, Index());
        return;
    }
    ConstantSlot& slot = EnsureConstantSlot();
    slot.offset = *nextOffset;
    // The poly offset moves only in a notifying compile. If that gives 640 and a later ordinary
    // compile 800, offset is 800 while polyOffset stays 640, the place RefreshConstantSlot writes
    // in the voices.
    if (NotifyingCompile())
        slot.polyOffset = *nextOffset;
    *nextOffset += kConstantSlotSize;
}

int CConnectorOut::R2L_GetOffset(CallId id)
{
    if (!m_owner)
        return 0;
    if (id == m_lastGetOffsetId)
        return m_cachedOffset;
    int offset;
    if (IsGreenType(GetType())) {
        ConstantSlot& slot = EnsureConstantSlot();
        offset = NotifyingCompile() ? slot.polyOffset : slot.offset;
    } else {
        offset = m_owner->R2L_GetOffset(id, Index());
    }
    m_lastGetOffsetId = id;
    m_cachedOffset = offset;
    return offset;
}

void CConnectorOut::R2L_Compile(CallId id, CompileTarget* target, int section, CodeBuffer* buffer,
                                int* codeLength)
{
    if (!m_owner || section < 0 || section >= kCodeImageSectionCount ||
        !CInst::CheckNewCallId(id, &m_lastCompileIds[section]))
        return;
    m_owner->R2L_Compile(id, target, section, buffer, codeLength, Index());
}

void CConnectorOut::R2L_InitData(CallId id, CSoundProcess* process)
{
    if (!IsGreenType(GetType())) {
        if (m_owner)
            m_owner->R2L_InitData(id, process, Index());
        return;
    }
    // Without a slot no layout has reserved room here, so there is nothing to fill.
    if (!m_constantSlot || !CInst::CheckNewCallId(id, &m_constantSlot->lastInitId))
        return;
    ConstantSlot& slot = *m_constantSlot;
    slot.value = R2L_GetFloat(id);
    if (!process || process == slot.soundProcess)
        return;
    // The process lists this output and calls ForgetSoundProcess as it ends, which clears the
    // pointer before it can dangle.
    slot.soundProcess = process;
    process->AddOutput(this);
    // A slot from another layout must not write past this block.
    if (slot.offset >= 0 && slot.offset <= process->GetDataSize() - kConstantSlotSize)
        WriteFourFloats(process->GetData() + slot.offset, slot.value);
}

int CConnectorOut::R2L_InitSound(CallId id, PolySectionRecord* record)
{
    if (!IsGreenType(GetType()))
        return m_owner ? m_owner->R2L_InitSound(id, record, Index()) : 0;
    ConstantSlot& slot = EnsureConstantSlot();
    // The slot is already recorded if it last saw this id or the record's current one; without the
    // test the output could stand in greenOutputs twice for one walk.
    if (!record || id == slot.lastInitId || slot.lastInitId == record->currentId)
        return 0;
    slot.lastInitId = id;
    record->greenOutputs.push_back(this);
    slot.polyStartPoint = record->startPoint;
    return 0;
}

void CConnectorOut::FillConstantSlot(BYTE* dataBlock, bool poly)
{
    if (!m_constantSlot || !dataBlock)
        return;
    // No size is known here, so the caller must pass a block of the layout that the chosen offset
    // belongs to.
    WriteFourFloats(dataBlock + (poly ? m_constantSlot->polyOffset : m_constantSlot->offset),
                    m_constantSlot->value);
}

void CConnectorOut::ForgetSoundProcess(CSoundProcess* process)
{
    // The slot may have moved on to another process since the ending one listed this output; the
    // comparison keeps the newer pointer.
    if (m_constantSlot && m_constantSlot->soundProcess == process)
        m_constantSlot->soundProcess = nullptr;
}

// Carries a changed green value into running sound without a new compile: into the block of the
// slot's process and into the voices of its poly start point.
void CConnectorOut::RefreshConstantSlot(CallId id)
{
    IEngineServices* engine = m_owner ? m_owner->Engine() : nullptr;
    if (!engine || !m_constantSlot)
        return;
    ConstantSlot& slot = *m_constantSlot;
    slot.value = R2L_GetFloat(id);
    if (CSoundProcess* process = slot.soundProcess) {
        // In a block of 4096 bytes the last offset that passes is 4080, as all 16 bytes must fit.
        if (slot.offset >= 0 && slot.offset <= process->GetDataSize() - kConstantSlotSize)
            WriteFourFloats(process->GetData() + slot.offset, slot.value);
    }
    // The start point is not owned here, so the engine is asked whether it still has it before the
    // pointer is used.
    if (slot.polyOffset > 0 && slot.polyStartPoint &&
        engine->HasPolyStreamStartPoint(slot.polyStartPoint))
        slot.polyStartPoint->SetVoiceFloat(slot.polyOffset, slot.value);
}
