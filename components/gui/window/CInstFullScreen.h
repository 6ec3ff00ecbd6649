#pragma once
// Asks the application window that shows the schematic to toggle full screen: through
// the engine's executable-window hook when a stand-alone application registered one;
// otherwise nothing happens in the plug-ins, where the device switch is never set.
// Linking a trigger source to it fires it once, as any input does.
#include "engine/protocol/CInst.h"

class CInstFullScreen : public CInst {
public:
    using CInst::CInst;

    void L2R_TriggerId(CallId id, int16_t input) override;
};
