#pragma once
// Asks the application window that shows the schematic for its focus mode. Only a
// stand-alone application with its device switch set has such a window; in the plug-ins
// (where the switch is never set) a trigger does nothing. Linking a trigger source to it
// does not fire it.
#include "engine/protocol/CInst.h"

class CInstFocusMode : public CInst {
public:
    using CInst::CInst;

    void L2R_TriggerId(CallId id, int16_t input) override;
    bool WantsValueOnLink(int16_t) override { return false; }
};
