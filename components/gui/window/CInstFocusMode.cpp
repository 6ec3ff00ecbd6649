#include "components/gui/window/CInstFocusMode.h"

void CInstFocusMode::L2R_TriggerId(CallId, int16_t)
{
    // Only a stand-alone application's window, with the device switch set, answers the
    // request; no deliverable of this build contains one, so a trigger does nothing.
}
