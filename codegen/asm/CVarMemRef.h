#pragma once
// Variables through which code reaches memory blocks of a memory input: one block
// (48-byte slot: data pointer, byte size, size / 4, channel count, last frame index in
// four lanes) or a list of up to 256 blocks (64-byte slot: the count in four lanes, the
// last index in four lanes, pointers to four lists the variable owns). Pointers take
// 8 bytes in every build.
#include "codegen/asm/CVar.h"

// What the two memory variables share: the index of their connector declaration, their
// stored record, and the fill from the connector on every lane's initialisation.
class CVarRef : public CVar {
public:
    // The position of the variable's connector declaration among the image's inputs.
    int32_t GetConnectorIndex() const { return m_connectorIndex; }
    void SetConnectorIndex(int32_t index) { m_connectorIndex = index; }

    void InitLane(IVarOwner* owner, BYTE* dataBlock, int lane) override;
    void Save(CArchive& ar) const override;
    void Load(CArchive& ar, int version) override;
    int ElementSize() const override { return 8; }
    CString PrintDeclaration() const override;

protected:
    using CVar::CVar;
    void CopyRefTo(CVarRef& clone) const;

private:
    int32_t m_connectorIndex = -1;
};

class CVarMemRef final : public CVarRef {
public:
    explicit CVarMemRef(const CString& name) : CVarRef(vtMemRef, name) {}

    void UpdateFromConnector(uint32_t callId) override;
    std::unique_ptr<CVar> Clone() const override;
    int64_t SizeInBytes() const override { return 48; }
};

class CVarMemArrayRef final : public CVarRef {
public:
    static constexpr int kMaxBlocks = 256;

    explicit CVarMemArrayRef(const CString& name) : CVarRef(vtMemArrayRef, name) {}

    void UpdateFromConnector(uint32_t callId) override;
    std::unique_ptr<CVar> Clone() const override;
    int64_t SizeInBytes() const override { return 64; }

private:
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
};
