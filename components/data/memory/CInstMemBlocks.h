#pragma once
// The components that make memory blocks and answer them at their Mem output: an empty
// block of a given size (saved with the schematic), blocks converted from Float and Int
// arrays, and a copied section of another block. Each owns its block and buffer and
// replaces them as COwnedMemBlock does.
#include "components/data/memory/COwnedMemBlock.h"
#include "engine/protocol/CInst.h"

#include <vector>

// A block owner: answers its block at every output index and fires output 0 with a
// renewed call id when it replaces it.
class CMemBlockOwner : public CInst {
public:
    using CInst::CInst;

    CMemBlock* R2L_GetMem(CallId, int16_t) override { return m_owned.Block(); }
    CMemBlock* Current() const { return m_owned.Block(); }

protected:
    void Install(COwnedMemBlock&& next, CallId id);

    COwnedMemBlock m_owned;
};

// Inputs: 0 size in bytes, 1 create, 2 free, 3 stereo.
class CInstMemCreate final : public CMemBlockOwner {
public:
    // Joins the components attached after a schematic load (its loaded block then fires).
    CInstMemCreate(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);

    void L2R_TriggerId(CallId id, int16_t input) override;
    void OnAttach() override;
    void LoadBin(CArchive& ar, int16_t fileVersion) override;
    void SaveBin(CArchive& ar) override;

private:
    int32_t PullChannels(CallId id);
};

// One converter per element rule: a block of 4 bytes per element, mono; none for an
// empty or missing array. Rebuilds once attached.
class CMemFromArray : public CMemBlockOwner {
public:
    // Joins the components attached after a schematic load.
    CMemFromArray(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);

    void L2R_TriggerId(CallId id, int16_t input) override;
    void OnAttach() override;

protected:
    // Fills the block from the input pulled with id; false when there is nothing.
    virtual bool Convert(CallId id, COwnedMemBlock& block) = 0;
};

class CInstFloatArrayToFloatMem final : public CMemFromArray {
public:
    using CMemFromArray::CMemFromArray;

private:
    bool Convert(CallId id, COwnedMemBlock& block) override;
};

// Each integer as the nearest float.
class CInstIntArrayToFloatMem final : public CMemFromArray {
public:
    using CMemFromArray::CMemFromArray;

private:
    bool Convert(CallId id, COwnedMemBlock& block) override;
};

// The integers bit for bit.
class CInstIntArrayToIntMem final : public CMemFromArray {
public:
    using CMemFromArray::CMemFromArray;

private:
    bool Convert(CallId id, COwnedMemBlock& block) override;
};

// Inputs: 0 block, 1 offset in bytes, 2 length in bytes (below 1: to the end), 3 go.
class CInstMemSection final : public CMemBlockOwner {
public:
    using CMemBlockOwner::CMemBlockOwner;

    void L2R_TriggerId(CallId id, int16_t input) override;
};
