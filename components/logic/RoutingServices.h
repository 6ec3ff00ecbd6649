#pragma once
// What the routing components ask of their engine after a change of the route.
#include "engine/protocol/CInst.h"
#include "engine/protocol/EngineServices.h"
#include "platform/gdiplus/Graphics.h"

// A repaint of the component when its module is the one shown (the engine records it
// when asked off the UI thread).
inline void RequestRoutingRepaint(CInst& component)
{
    IEngineServices* engine = component.Engine();
    if (engine && component.IsInViewedModule())
        engine->InvalidateView(&component, false, Gdiplus::Rect(), true, false);
}

// The stream code may be relinked now: an engine, and no program change under way.
inline bool MayRelinkNow(CInst& component)
{
    IEngineServices* engine = component.Engine();
    return engine && !engine->IsCompileSuspended() && engine->GetSilentProgramChanges() == 0;
}
