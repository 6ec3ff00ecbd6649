#pragma once
// The array variables: `length` elements of four lanes, element k of lane i at
// (4k + i) times the value's size. They start zeroed, with one value per lane, with
// random values in a range, or filled from the input connector bound to them.
#include "codegen/asm/image/CVar.h"

// How an array starts.
enum VarInitMode : int {
    vimZero = 0,
    vimList = 1,      // every element takes its lane's value
    vimRandom = 2,    // a fresh random value in [min, max] per element
    vimConnector = 3, // filled from the bound input connector
};

template <class T, int Code>
class CVarArray : public CVar {
public:
    using Value = T;

    CVarArray(const CString& name, int32_t length);

    int32_t GetLength() const { return m_length; }
    int GetInitMode() const { return m_mode; }
    void SetInitMode(int mode) { m_mode = mode; }
    T GetListValue(int lane) const { return m_list[lane & 3]; }
    void SetListValue(int lane, T value) { m_list[lane & 3] = value; }
    T GetRandomMin() const { return m_randomMin; }
    T GetRandomMax() const { return m_randomMax; }
    void SetRandomRange(T min, T max)
    {
        m_randomMin = min;
        m_randomMax = max;
    }
    // The position of the variable's connector declaration among the image's inputs;
    // -1 when none.
    int32_t GetConnectorIndex() const { return m_connectorIndex; }
    void SetConnectorIndex(int32_t index) { m_connectorIndex = index; }

    void InitLane(IVarOwner* owner, BYTE* dataBlock, int lane) override;
    void UpdateFromConnector(uint32_t callId) override;
    // One lane from the bound connector; zeros when it has nothing.
    void UpdateLaneFromConnector(int lane, uint32_t callId);

    void Save(CArchive& ar) const override;
    void Load(CArchive& ar, int version) override;
    std::unique_ptr<CVar> Clone() const override;
    int ElementSize() const override { return int(sizeof(T)); }
    int64_t SizeInBytes() const override;
    CString PrintDeclaration() const override;

private:
    void WriteElement(int64_t element, int lane, T value) const;
    T RandomValue() const;
    template <class S> void CopyLane(int lane, const S* values, int64_t count);

    int32_t m_length;
    int32_t m_mode = vimZero;
    T m_list[4] = {};
    T m_randomMin;
    T m_randomMax;
    int32_t m_connectorIndex = -1;
};

class CVarFloatArray final : public CVarArray<float, vtFloatArray> {
public:
    explicit CVarFloatArray(const CString& name, int32_t length = 1) : CVarArray(name, length) {}
};

class CVarDoubleArray final : public CVarArray<double, vtDoubleArray> {
public:
    explicit CVarDoubleArray(const CString& name, int32_t length = 1) : CVarArray(name, length) {}
};

class CVarIntArray final : public CVarArray<int32_t, vtIntArray> {
public:
    explicit CVarIntArray(const CString& name, int32_t length = 1) : CVarArray(name, length) {}
};
