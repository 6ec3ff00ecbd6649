#pragma once
// The scalar variables: four lane values in a 16-byte (float, int) or 32-byte (double)
// slot, lane i at i times the value's size.
#include "codegen/asm/image/CVar.h"

template <class T, int Code>
class CVarScalar : public CVar {
public:
    using Value = T;

    CVarScalar(const CString& name, T lane0, T lane1, T lane2, T lane3)
        : CVar(Code, name), m_lanes{lane0, lane1, lane2, lane3}
    {
    }

    T GetLane(int lane) const { return m_lanes[lane & 3]; }
    void SetLane(int lane, T value) { m_lanes[lane & 3] = value; }

    void InitLane(IVarOwner* owner, BYTE* dataBlock, int lane) override;
    void Save(CArchive& ar) const override;
    void Load(CArchive& ar, int version) override;
    std::unique_ptr<CVar> Clone() const override;
    int ElementSize() const override { return int(sizeof(T)); }
    int64_t SizeInBytes() const override { return 4 * int64_t(sizeof(T)); }
    CString PrintDeclaration() const override;

private:
    T m_lanes[4];
};

class CVarFloat final : public CVarScalar<float, vtFloat> {
public:
    explicit CVarFloat(const CString& name, float l0 = 0, float l1 = 0, float l2 = 0, float l3 = 0)
        : CVarScalar(name, l0, l1, l2, l3)
    {
    }
};

class CVarInt final : public CVarScalar<int32_t, vtInt> {
public:
    explicit CVarInt(const CString& name, int32_t l0 = 0, int32_t l1 = 0, int32_t l2 = 0,
                     int32_t l3 = 0)
        : CVarScalar(name, l0, l1, l2, l3)
    {
    }
};

class CVarDouble final : public CVarScalar<double, vtDouble> {
public:
    explicit CVarDouble(const CString& name, double l0 = 0, double l1 = 0, double l2 = 0,
                        double l3 = 0)
        : CVarScalar(name, l0, l1, l2, l3)
    {
    }
};
