#pragma once
// Variables through which code reaches memory blocks of a memory input: one block
// (48-byte slot: data pointer, byte size, size / 4, channel count, last frame index in
// four lanes) or a list of up to 256 blocks (64-byte slot: the count in four lanes, the
// last index in four lanes, pointers to four lists the variable owns). Pointers take
// 8 bytes in every build.
#include "codegen/asm/image/CVar.h"

#include <array>
#include <optional>

// What the two memory variables share: the index of their connector declaration, their
// stored record, and the fill from the connector on every lane's initialisation.
class CVarRef : public CVar {
public:
    // The position of the variable's connector declaration among the image's inputs.
    int32_t GetConnectorIndex() const { return m_connectorIndex; }
    void SetConnectorIndex(int32_t index) { m_connectorIndex = index; }

    // A lane of a block starts: the block's own slot is filled from the connector.
    void InitLane(IVarOwner* owner, BYTE* dataBlock, int lane) override;
    void Save(CArchive& ar) const override;
    void Load(CArchive& ar, int version) override;
    int ElementSize() const override { return 8; }
    CString PrintDeclaration() const override;

protected:
    using CVar::CVar;
    void CopyRefTo(CVarRef& clone) const;
    // Fills the last slot only (the block being initialised).
    virtual void FillOwnSlot(uint32_t callId) = 0;
    // Runs prepare and store through the feed for every block, or on the last slot.
    void Publish(const std::function<void()>& prepare, const std::function<void(BYTE*)>& store);

private:
    int32_t m_connectorIndex = -1;
};

class CVarMemRef final : public CVarRef {
public:
    explicit CVarMemRef(const CString& name) : CVarRef(vtMemRef, name) {}

    // Re-reads the memory and writes it into every block (see IVarFeed).
    void UpdateFromConnector(uint32_t callId) override;
    // The same, running `alongside` with the memory read (null: none) under the lock of
    // the stores, so that what it writes for the memory changes together with the slots.
    void UpdateFromConnector(uint32_t callId,
                             const std::function<void(const AsmMemBlock* block)>& alongside);
    std::unique_ptr<CVar> Clone() const override;
    int64_t SizeInBytes() const override { return 48; }

private:
    using Slot = std::array<BYTE, 48>;
    Slot Pull(uint32_t callId, std::optional<AsmMemBlock>* read = nullptr) const;
    void FillOwnSlot(uint32_t callId) override;
};

class CVarMemArrayRef final : public CVarRef {
public:
    static constexpr int kMaxBlocks = 256;

    explicit CVarMemArrayRef(const CString& name) : CVarRef(vtMemArrayRef, name) {}

    // Re-reads the array; the lists and every block's slot are written together.
    void UpdateFromConnector(uint32_t callId) override;
    std::unique_ptr<CVar> Clone() const override;
    int64_t SizeInBytes() const override { return 64; }

private:
    // The blocks of the array, copied, or nothing when the connector has no array.
    bool Pull(uint32_t callId, std::vector<AsmMemBlock>& blocks, std::vector<bool>& present) const;
    void Fill(const std::vector<AsmMemBlock>& blocks, const std::vector<bool>& present);
    void PutSlot(BYTE* slot, bool connected) const;
    void FillOwnSlot(uint32_t callId) override;

    struct AlignedFree {
        void operator()(void* p) const;
    };
    using List = std::unique_ptr<BYTE, AlignedFree>;
    static List NewList(size_t bytes);
    void AllocateLists();

    List m_dataPointers;  // 256 x 8 bytes
    List m_channelCounts; // 256 x int32
    List m_byteSizes;     // 256 x int32
    List m_lastFrames;    // 256 x float
    int m_count = 0;
};
