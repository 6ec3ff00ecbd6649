#pragma once
// CInputVarFeed: an input connector of a stream component as the feed of the code
// variables bound to it (memory, memory array, float and int array inputs). A refresh of
// a memory variable reaches the variable's slot in every data block the component's code
// runs on, under the engine lock: the main block for a component outside the poly
// sections, every sounding voice block for one inside (all sections share the voice-block
// layout), so no block keeps the pointer of a memory its owner has released.
#include "codegen/asm/image/CVarFeed.h"

class CConnectorIn;
class CInst;

class CInputVarFeed : public IVarFeed {
public:
    CInputVarFeed(CInst* component, CConnectorIn* input) : m_component(component), m_input(input) {}

    int GetConnectorType() const override;
    bool GetMem(uint32_t callId, AsmMemBlock& block) override;
    bool GetFloatArray(uint32_t callId, std::span<const float>& values) override;
    bool GetIntArray(uint32_t callId, std::span<const int32_t>& values) override;
    bool GetMemArray(uint32_t callId, std::vector<const AsmMemBlock*>& blocks) override;
    bool StoreInEveryBlock(const CVar& var, const std::function<void()>& prepare,
                           const std::function<void(uint8_t* slot)>& store) override;

private:
    CInst* m_component;
    CConnectorIn* m_input;
    AsmMemBlock m_block;
    std::vector<AsmMemBlock> m_blocks;
};
