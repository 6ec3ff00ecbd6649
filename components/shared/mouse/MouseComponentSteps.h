#pragma once
// Steps the mouse components share: firing outputs, the capture road up input 0, and the
// area tests of clicks (right and bottom edges outside).
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/CInst.h"
#include "engine/protocol/services/EngineServices.h"
#include "platform/gdiplus/Gdiplus.h"

namespace mouse_steps {

inline void Fire(CInst& component, int16_t output, CallId id)
{
    if (CConnectorOut* out = component.GetOutputConnector(output))
        out->L2R_TriggerId(id);
}

inline void FireFresh(CInst& component, int16_t output)
{
    Fire(component, output, component.NextTriggerId());
}

inline float PullFloat(CInst& component, int16_t input, CallId id)
{
    CConnectorIn* in = component.GetInputConnector(input);
    return in ? in->R2L_GetFloat(id) : 0.0f;
}

inline int PullInt(CInst& component, int16_t input, CallId id)
{
    CConnectorIn* in = component.GetInputConnector(input);
    return in ? in->R2L_GetInt(id) : 0;
}

inline const Gdiplus::RectF* PullArea(CInst& component, int16_t input, CallId id)
{
    CConnectorIn* in = component.GetInputConnector(input);
    return in ? in->R2L_GetArea(id) : nullptr;
}

inline bool InsideClickArea(const Gdiplus::RectF& a, float x, float y)
{
    return x >= a.X && x < a.X + a.Width && y >= a.Y && y < a.Y + a.Height;
}

// A point in grid units of the view on an area of the component's body (relative to its
// position); no point is on none.
inline bool OnBodyArea(CInst& component, const Gdiplus::PointF* point, const Gdiplus::RectF& area)
{
    return point && InsideClickArea(area, point->X - float(component.GetX()), point->Y - float(component.GetY()));
}

// The component holds the capture and marks the road up its first input.
inline void TakeCapture(CInst& component)
{
    if (IEngineServices* engine = component.Engine())
        engine->HoldMouseCapture(&component);
    if (CConnectorIn* in = component.GetInputConnector(0))
        in->R2L_SetMouseCapture(component.NextTriggerId());
}

inline void ReleaseCapture(CInst& component)
{
    if (IEngineServices* engine = component.Engine())
        engine->DropMouseCapture(&component);
    if (CConnectorIn* in = component.GetInputConnector(0))
        in->R2L_ReleaseMouseCapture(component.NextTriggerId());
}

} // namespace mouse_steps
