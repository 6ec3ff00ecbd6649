/*
 * Lends the values behind an input connector to code variables and writes refreshed variables into
 * the data blocks the code reads. The getters hand out views of the connector's data, not copies,
 * and return false with the result untouched when the input gives null. StoreInEveryBlock picks
 * either the main block or the voice blocks and calls back for each slot found.
 */
#include "stream/primitives/CInputVarFeed.h"

#include "codegen/asm/image/CVar.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CMemBlock.h"
#include "engine/protocol/services/EngineServices.h"
#include "engine/sound/CSoundProcess.h"
#include "engine/protocol/services/EngineLock.h"
#include "stream/voices/CInstStreamPolyToMonoBase.h"

#include <algorithm>

namespace {

// The variable's slot in a block, or null when the block is too small to hold it.
uint8_t* SlotIn(CSoundProcess* block, const CVar& var)
{
    // The sum is taken in 64 bits so it cannot overflow. An offset of 60 with 8 bytes needs 68, so
    // a block of 64 gives null.
    if (!block || var.GetDataOffset() < 0 ||
        int64_t(var.GetDataOffset()) + var.SizeInBytes() > int64_t(block->GetDataSize()))
        return nullptr;
    return block->GetData() + var.GetDataOffset();
}

} // namespace

int CInputVarFeed::GetConnectorType() const
{
    return m_input->GetType();
}

bool CInputVarFeed::GetMem(uint32_t callId, AsmMemBlock& block)
{
    CMemBlock* mem = m_input->R2L_GetMem(callId);
    if (!mem)
        return false;
    block = AsmMemBlock{mem->GetData(), mem->GetSize(), mem->GetChannels()};
    return true;
}

bool CInputVarFeed::GetFloatArray(uint32_t callId, std::span<const float>& values)
{
    std::vector<float>* array = m_input->R2L_GetFloatArray(callId);
    if (!array)
        return false;
    values = std::span<const float>(array->data(), array->size());
    return true;
}

bool CInputVarFeed::GetIntArray(uint32_t callId, std::span<const int32_t>& values)
{
    std::vector<int>* array = m_input->R2L_GetIntArray(callId);
    if (!array)
        return false;
    values = std::span<const int32_t>(array->data(), array->size());
    return true;
}

bool CInputVarFeed::GetMemArray(uint32_t callId, std::vector<const AsmMemBlock*>& blocks)
{
    MemArray* array = m_input->R2L_GetMemArray(callId);
    if (!array)
        return false;
    // Sized in full before an address is taken, since later growth would move the elements. Null
    // entries keep their place: {A, null, B} gives a pointer, nullptr, a pointer. The pointers
    // last until the next call on this feed.
    m_blocks.assign(array->size(), AsmMemBlock());
    blocks.assign(array->size(), nullptr);
    for (size_t i = 0; i < array->size(); ++i) {
        if (CMemBlock* mem = (*array)[i]) {
            m_blocks[i] = AsmMemBlock{mem->GetData(), mem->GetSize(), mem->GetChannels()};
            blocks[i] = &m_blocks[i];
        }
    }
    return true;
}

bool CInputVarFeed::StoreInEveryBlock(const CVar& var, const std::function<void()>& prepare,
                                      const std::function<void(uint8_t* slot)>& store)
{
    IEngineServices* engine = m_component->Engine();
    if (!engine)
        return false;
    EngineLockScope lock;
    // Runs once, under the same lock as the stores, even if no block turns out to have a slot.
    // Without an engine neither callback runs.
    prepare();
    const auto& endPoints = engine->GetPolyToMonoEndPoints();
    const bool inVoices = std::any_of(endPoints.begin(), endPoints.end(), [&](auto* endPoint) {
        return endPoint->HoldsVariable(&var);
    });
    if (!inVoices) {
        if (uint8_t* slot = SlotIn(engine->GetMainSoundProcess(), var))
            store(slot);
        return true;
    }
    // A voice block sounding in two sections is written twice: the same bytes.
    for (CInstStreamPolyToMonoBase* endPoint : endPoints)
        for (CSoundProcess* block : endPoint->GetVoiceBlocks())
            if (uint8_t* slot = SlotIn(block, var))
                store(slot);
    return true;
}
