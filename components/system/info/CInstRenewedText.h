#pragma once
// CInstRenewedText: the base of the components that tell one fact of the machine as a
// text on output 0, asked again on every trigger: the call id is renewed, the text
// computed, then the trigger passed on.
#include "engine/protocol/CInst.h"

class CInstRenewedText : public CInst {
public:
    using CInst::CInst;

    void L2R_TriggerId(CallId id, int16_t input) override;
    CString R2L_GetString(CallId id, int16_t output) override;

protected:
    virtual CString ComputeText() = 0;

private:
    CString m_text;
};
