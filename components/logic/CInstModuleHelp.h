#pragma once
// The help text of the module it stands in: input 0's text, where each backslash followed
// by n starts a new line, so that a text typed on one line shows on several.
#include "engine/modules/IModuleHelpText.h"
#include "engine/protocol/CInst.h"

class CInstMHelp : public CInst, public IModuleHelpText {
public:
    using CInst::CInst;
    bool WantsValueOnLink(int16_t) override { return false; }
    CString GetHelpText() override;
};
