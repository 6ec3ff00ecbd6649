#include "components/gui/window/CInstFullScreen.h"

#include "engine/protocol/services/EngineServices.h"
#include "engine/protocol/services/ExecutableWindowHook.h"

void CInstFullScreen::L2R_TriggerId(CallId, int16_t)
{
    IEngineServices* engine = Engine();
    if (!engine)
        return;
    if (IExecutableWindowHook* hook = engine->GetExecutableWindowHook())
        hook->ToggleFullScreen();
    // Without a hook only a stand-alone application's window with the device switch set
    // could answer, and no deliverable of this build contains one.
}
