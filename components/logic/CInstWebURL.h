#pragma once
// Opens a web or mail link with the desktop's default handler when input 1 fires; input 0
// is the link. Only http, https and mailto links are opened (the scheme in any case),
// each as one argument of the desktop's opener; any other text (a path, another scheme,
// an option word) is not opened. Nothing fires.
#include "engine/protocol/CInst.h"

class CInstWebURL final : public CInst {
public:
    using CInst::CInst;
    // Link changes never open a link.
    bool WantsValueOnLink(int16_t) override { return false; }
    void L2R_TriggerId(CallId id, int16_t input) override;

    // The link has a scheme that may be handed to the desktop's opener.
    static bool IsOpenableLink(const CString& link);
};
