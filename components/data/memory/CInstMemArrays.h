#pragma once
// Lists of memory blocks: a block cut into equal slices without copying, a saved list of
// wave slots filled with converted copies of blocks, and two ways to pick one element.
#include "engine/protocol/CInst.h"
#include "engine/protocol/CMemBlock.h"

#include <vector>

// The most entries a list built here holds; longer lists are refused as if empty.
inline constexpr int64_t kMaxMemListEntries = int64_t(1) << 20;

// A user lets go of its source block: every entry naming it leaves the block's user
// list, and source becomes null.
void LeaveSourceBlock(CMemBlock*& source, CInst* user);

// Inputs: 0 source block, 1 slice length in samples. The slices point into the source,
// which this component joins as a user; when the source goes first the slices are
// dropped and output 0 fires, so that no reader keeps an address into freed memory.
class CInstMemToMemArray final : public CInst, public IMemBlockUser {
public:
    CInstMemToMemArray(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    ~CInstMemToMemArray() override;

    void OnRemove() override;
    void OnReinsert() override;
    void OnAttach() override;
    MemArray* R2L_GetMemArray(CallId id, int16_t output) override;
    void L2R_TriggerId(CallId id, int16_t input) override;
    void OnMemBlockDeleted(CMemBlock* block) override;

private:
    void Rebuild(CallId id);
    void BuildSlices(CallId id);
    void LeaveSource();

    MemArray m_slices;
    MemArray m_oldSlices;
    CMemBlock* m_source = nullptr;
};

// Inputs: 0 size, 1 resize, 2 clear slot, 3 index, 4 wave, 5 set slot, 6 mono. Outputs:
// 0 the slots, 1 frames per slot, 2 the channel mode (1 mono, 2 stereo). Every filled
// slot holds a copy converted to the channel mode; the slots are saved.
class CInstMemArraySetAt final : public CInst {
public:
    CInstMemArraySetAt(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    ~CInstMemArraySetAt() override;

    void OnAttach() override;
    int R2L_GetInt(CallId id, int16_t output) override;
    CString R2L_GetString(CallId id, int16_t output) override;
    std::vector<int>* R2L_GetIntArray(CallId id, int16_t output) override;
    MemArray* R2L_GetMemArray(CallId, int16_t) override { return &m_blocks; }
    void L2R_TriggerId(CallId id, int16_t input) override;
    void LoadBin(CArchive& ar, int16_t fileVersion) override;
    void SaveBin(CArchive& ar) override;

private:
    void SetSlot(CallId id);
    void Resize(CallId id);
    void ClearSlot(CallId id);
    void SetMono(CallId id);
    // The slot of input 3, or -1 outside the list.
    int SlotIndex(CallId id);

    MemArray m_blocks;
    std::vector<float*> m_buffers;
    std::vector<int> m_frames;
    int32_t m_channelMode = 2;
};

// Inputs: 0 list, 1 index, 2 get. Latches the element on a trigger at input 0 or 2 and
// drops it when the list input loses its last link.
class CInstMemGetAt final : public CInst {
public:
    using CInst::CInst;

    CMemBlock* R2L_GetMem(CallId, int16_t) override { return m_latched; }
    void L2R_TriggerId(CallId id, int16_t input) override;
    void UpdateInputProperties(int16_t input) override;

private:
    CMemBlock* m_latched = nullptr;
};

// Inputs: 0 list, 1 index; the element is looked up on every pull.
class CInstMemArrayGetAt final : public CInst {
public:
    using CInst::CInst;

    CMemBlock* R2L_GetMem(CallId id, int16_t output) override;
    void L2R_TriggerId(CallId id, int16_t input) override;
};
