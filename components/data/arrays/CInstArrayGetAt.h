#pragma once
// The element readers: on a trigger at input 2, the element of the upstream array at the
// index input (0 outside it or without an array), then both outputs fire.
#include "engine/protocol/CInst.h"

template <class T> class CArrayElementReader : public CInst {
public:
    using CInst::CInst;

    void L2R_TriggerId(CallId id, int16_t input) override;
    void OnAttach() override;
    void SaveBin(CArchive& ar) override;
    void LoadBin(CArchive& ar, int16_t fileVersion) override;

protected:
    T m_element = T();

private:
    void ReadElement();

    bool m_refreshOnAttach = false;
};

class CInstFloatGetAt final : public CArrayElementReader<float> {
public:
    using CArrayElementReader<float>::CArrayElementReader;
    float R2L_GetFloat(CallId, int16_t) override { return m_element; }
};

class CInstIntGetAt final : public CArrayElementReader<int> {
public:
    using CArrayElementReader<int>::CArrayElementReader;
    int R2L_GetInt(CallId, int16_t) override { return m_element; }
};
