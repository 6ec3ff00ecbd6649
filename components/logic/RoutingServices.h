#pragma once
// What the routing components ask of their engine after a change of the route.
#include "catalogue/types/CInOutSymbol.h"
#include "catalogue/types/ConnectorType.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/CInst.h"
#include "engine/protocol/services/EngineServices.h"
#include "platform/gdiplus/Graphics.h"

#include <span>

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

// A concrete stream type asked from downstream is taken only within its kind: float
// streams for float streams, boolean streams for boolean streams.
inline bool IsSameStreamKind(int current, int asked)
{
    return (ConnectorTypeIs(current, ctkSingleStream) && ConnectorTypeIs(asked, ctkSingleStream)) ||
           (ConnectorTypeIs(current, ctkBooleanStream) && ConnectorTypeIs(asked, ctkBooleanStream));
}

// The poly stream end points on both sides of a routing component: along its outputs and
// up its data inputs, the outputs first when the collection travels downstream.
inline void CollectRoutedEndPoints(std::span<CConnectorOut* const> outputs,
                                   std::span<CConnectorIn* const> inputs, CallId id,
                                   PolyEndPointList* list, bool outputsFirst)
{
    auto alongOutputs = [&] {
        for (CConnectorOut* output : outputs)
            output->L2R_GetPolyStreamEndPoints(id, list);
    };
    if (outputsFirst)
        alongOutputs();
    for (CConnectorIn* input : inputs)
        input->R2L_GetPolyStreamEndPoints(id, list);
    if (!outputsFirst)
        alongOutputs();
}
