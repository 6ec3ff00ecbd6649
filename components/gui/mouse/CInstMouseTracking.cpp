/*
 * Keeps the latest point, hover state or wheel movement and fires outputs when a matching event
 * arrives. The state is stored before the trigger, so a read made in response finds the new value.
 */
#include "components/gui/mouse/CInstMouseTracking.h"

#include "components/shared/mouse/MouseComponentSteps.h"
#include "engine/protocol/CMouseEvent.h"

namespace {

bool IsMoveKind(const CMouseEvent* event)
{
    return event && (event->kind == mouseMove || event->kind == mouseMoveCaptured);
}

} // namespace

void CInstMouseMove::L2R_Mouse(CallId, CMouseEvent* event, int16_t)
{
    if (!IsMoveKind(event))
        return;
    KeepPoint(*event);
    mouse_steps::FireFresh(*this, 0);
    mouse_steps::FireFresh(*this, 1);
}

void CInstMouseOver::L2R_Mouse(CallId, CMouseEvent* event, int16_t)
{
    if (!IsMoveKind(event))
        return;
    const Gdiplus::RectF* area = mouse_steps::PullArea(*this, 1, NextTriggerId());
    if (!area)
        return;
    const bool inside = mouse_steps::InsideClickArea(*area, event->x, event->y);
    // Moves that stay on the same side of the edge fire nothing. As the state starts as false, a
    // first move outside the area is silent too.
    if (inside == m_inside)
        return;
    m_inside = inside;
    mouse_steps::FireFresh(*this, 0);
}

void CInstMouseWheel::L2R_Mouse(CallId, CMouseEvent* event, int16_t)
{
    if (!event || (event->kind != mouseWheel && event->kind != mouseWheelCaptured))
        return;
    m_notches = event->wheel;
    event->claimed = true;
    mouse_steps::FireFresh(*this, 0);
}
