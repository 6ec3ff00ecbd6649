/*
 * Gives a device input a private clone of a cached code image and answers the compile walks from
 * it: variables receive offsets, sections go into the code buffer, and the lanes get their initial
 * values. Offsets are written into the clone, so components sharing one text keep separate
 * addresses. Each walk compares the call id with one it has stored, so reaching the component
 * along several paths adds its code once.
 */
#include "devices/code/DeviceInputCode.h"

#include "codegen/asm/image/CVar.h"
#include "codegen/asm/text/SnippetCache.h"
#include "engine/protocol/CInst.h"
#include "engine/sound/CSoundProcess.h"
#include "engine/sound/CodeBuffer.h"
#include "engine/sound/DataOffset.h"
#include "engine/protocol/services/EngineLock.h"

namespace {

constexpr int kOutputSlotBytes = 16;

CString OutputName(int index)
{
    CString name;
    name.Format("out%d", index);
    return name;
}

} // namespace

uint32_t DeviceInputCode::VarOwner::NextTriggerId()
{
    return m_owner->NextTriggerId();
}

void DeviceInputCode::Load(const CString& key, const CString& text)
{
    if (!m_owner->GetSynth())
        return;
    EngineLockScope lock;
    // The lock spans both the lookup and the assembling, so the cache cannot change between them
    // under another holder of the lock.
    if (std::unique_ptr<CCodeImage> clone = CloneCachedCodeImage(key)) {
        m_image = std::move(clone);
        return;
    }
    // A null result leaves m_image as it was; after a first load that means no image.
    if (const CCodeImage* cached = AssembleIntoCache(key, text))
        m_image = cached->Clone();
}

int DeviceInputCode::AllocateAll(CallId id, int* nextOffset, const char* remembered)
{
    // The id is checked last, so a call turned back for a null offset or a missing image does not
    // use it up.
    if (!nextOffset || !m_image || !CInst::CheckNewCallId(id, &m_offsetsId))
        return -1;
    int rememberedOffset = -1;
    for (int v = 0; v < m_image->GetVariableCount(); ++v) {
        CVar* var = m_image->GetVariable(v);
        if (!var)
            continue;
        if (var->GetName() == remembered)
            rememberedOffset = *nextOffset;
        m_image->SetVariableAddress(var->GetName(), *nextOffset);
        AdvanceOffset(nextOffset, var->SizeInBytes());
    }
    return rememberedOffset;
}

void DeviceInputCode::AllocateOutputsFirst(CallId id, int* nextOffset, int outputs, std::vector<int>& offsets)
{
    // Shares m_offsetsId with AllocateAll, so one call id admits only one of the two. A repeated
    // id leaves offsets as the caller passed it.
    if (!nextOffset || !CInst::CheckNewCallId(id, &m_offsetsId))
        return;
    offsets.clear();
    for (int i = 0; i < outputs; ++i) {
        // Outputs take their slots even without an image. With two outputs and a running offset of
        // 64, out0 gets 64, out1 gets 80 and the other variables start at 96.
        if (m_image)
            m_image->SetVariableAddress(OutputName(i), *nextOffset);
        offsets.push_back(*nextOffset);
        AdvanceOffset(nextOffset, kOutputSlotBytes);
    }
    if (!m_image)
        return;
    for (int v = 0; v < m_image->GetVariableCount(); ++v) {
        CVar* var = m_image->GetVariable(v);
        // Any name beginning with "out" counts as already placed, so no other variable in such an
        // image may begin that way.
        if (!var || var->GetName().Left(3) == "out")
            continue;
        m_image->SetVariableAddress(var->GetName(), *nextOffset);
        AdvanceOffset(nextOffset, var->SizeInBytes());
    }
}

void DeviceInputCode::Compile(CallId id, int section, CodeBuffer* buffer, int* codeLength)
{
    // The range check also guards the index into m_compileIds. Each section has its own stored id,
    // because one walk may ask for several sections under the same id.
    if (section < 1 || section >= kCodeImageSectionCount || !CInst::CheckNewCallId(id, &m_compileIds[section]))
        return;
    if (m_image && buffer && codeLength)
        buffer->AppendSection(*m_image, section, codeLength);
}

void DeviceInputCode::InitData(CallId id, CSoundProcess* process)
{
    if (!process || !m_image || !CInst::CheckNewCallId(id, &m_initDataId))
        return;
    for (int v = 0; v < m_image->GetVariableCount(); ++v) {
        if (CVar* var = m_image->GetVariable(v)) {
            for (int lane = 0; lane < CSoundProcess::kLaneCount; ++lane)
                var->InitLane(&m_varOwner, process->GetData(), lane);
        }
    }
}

void DeviceInputCode::ForgetData()
{
    // The stored call ids stay, so filling a new data block takes a fresh id.
    if (!m_image)
        return;
    for (int v = 0; v < m_image->GetVariableCount(); ++v) {
        if (CVar* var = m_image->GetVariable(v))
            var->ClearStorage();
    }
}
