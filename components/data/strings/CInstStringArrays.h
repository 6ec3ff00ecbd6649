#pragma once
// Components that read string arrays: an element picked and held, the index of a text,
// an array cut in two, joined into a text, and a text cut into an array (by character,
// or at a separator and into chunks). Arrays handed out stay valid until the same output
// is pulled again.
#include "components/data/base/TriggerPassing.h"

#include <vector>

// The element at an index, picked on a trigger at input 2 and held; stored with the
// schematic.
class CInstStringGetAt final : public CInst {
public:
    using CInst::CInst;

    void L2R_TriggerId(CallId id, int16_t input) override;
    CString R2L_GetString(CallId, int16_t) override { return m_value; }
    void OnAttach() override;
    void SaveBin(CArchive& ar) override;
    void LoadBin(CArchive& ar, int16_t fileVersion) override;

private:
    void Pick();

    CString m_value;
    // Schematics older than the stored element pick it once they are attached.
    bool m_refreshOnAttach = false;
};

class CInstStringArrayFind final : public CRelayInst {
public:
    using CRelayInst::CRelayInst;

    int R2L_GetInt(CallId id, int16_t output) override;
};

// Output 0 the first n elements, output 1 the rest.
class CInstStringArraySplit final : public CInst {
public:
    using CInst::CInst;

    void L2R_TriggerId(CallId id, int16_t input) override;
    std::vector<CString>* R2L_GetStringArray(CallId id, int16_t output) override;

private:
    std::vector<CString> m_head;
    std::vector<CString> m_tail;
};

class CInstStringArrayToString final : public CRelayInst {
public:
    using CRelayInst::CRelayInst;

    CString R2L_GetString(CallId id, int16_t output) override;
};

// The elements with a separator between them; fires once per call id.
class CInstStringArrayToString2 final : public COncePerCallInst {
public:
    using COncePerCallInst::COncePerCallInst;

    CString R2L_GetString(CallId id, int16_t output) override;
};

class CInstStringToStringArray final : public CRelayInst {
public:
    using CRelayInst::CRelayInst;

    std::vector<CString>* R2L_GetStringArray(CallId id, int16_t output) override;

private:
    std::vector<CString> m_result;
};

// Pieces between separators, each cut into chunks of a length; fires once per call id.
class CInstStringToStringArray2 final : public COncePerCallInst {
public:
    using COncePerCallInst::COncePerCallInst;

    std::vector<CString>* R2L_GetStringArray(CallId id, int16_t output) override;

private:
    void AppendChunks(const CString& piece, int length);

    std::vector<CString> m_result;
};
