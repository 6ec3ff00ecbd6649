#pragma once
// Asks the application window that shows the schematic for a zoom by index, through the
// engine's executable-window hook; the plug-ins register none, so there it does nothing.
#include "engine/protocol/CInst.h"

class CInstExeZoom : public CInst {
public:
    using CInst::CInst;

    void L2R_TriggerId(CallId id, int16_t input) override;
    // 0.25 to 2.0 for indexes 0 to 6; 0 for any other.
    static float ZoomForIndex(int index);
};
