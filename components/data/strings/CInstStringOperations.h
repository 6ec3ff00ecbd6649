#pragma once
// Components that compute a value from one text whenever they are pulled: a search, an
// overwrite, a split, a substring, the first character's code, hexadecimal forms and the
// line break. They hold nothing between pulls; a "character" is one byte.
#include "components/data/base/TriggerPassing.h"

// The byte position of a text inside another, from the start or the end; -1 when absent.
class CInstStringFind final : public CRelayInst {
public:
    using CRelayInst::CRelayInst;

    int R2L_GetInt(CallId id, int16_t output) override;
};

// The text with a part overwritten from a position, never longer than it was.
class CInstStringReplace final : public CRelayInst {
public:
    using CRelayInst::CRelayInst;

    CString R2L_GetString(CallId id, int16_t output) override;
};

// Output 0 the part before a position, output 1 the part from it.
class CInstStringSplit final : public CInst {
public:
    using CInst::CInst;

    void L2R_TriggerId(CallId id, int16_t input) override;
    CString R2L_GetString(CallId id, int16_t output) override;
};

class CInstStringSubStr final : public CRelayInst {
public:
    using CRelayInst::CRelayInst;

    CString R2L_GetString(CallId id, int16_t output) override;
};

class CInstStringToAscii final : public CRelayInst {
public:
    using CRelayInst::CRelayInst;

    int R2L_GetInt(CallId id, int16_t output) override;
};

// Two upper-case hexadecimal digits per character; fires once per call id.
class CInstStringToHex final : public COncePerCallInst {
public:
    using COncePerCallInst::COncePerCallInst;

    CString R2L_GetString(CallId id, int16_t output) override;
};

// Binary digits in groups of eight from the right, each group as hexadecimal; fires once
// per call id.
class CInstStringBinaryToHex final : public COncePerCallInst {
public:
    using COncePerCallInst::COncePerCallInst;

    CString R2L_GetString(CallId id, int16_t output) override;
};

// The constant CR LF.
class CInstStringNewLine final : public CInst {
public:
    using CInst::CInst;

    CString R2L_GetString(CallId, int16_t) override { return CString("\r\n"); }
    bool WantsValueOnLink(int16_t) override { return false; }
};
