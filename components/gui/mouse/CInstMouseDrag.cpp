/*
 * Reports drag points in two ways: one component takes the capture itself at a left-down, the
 * other rides on a capture taken elsewhere. Both store the point before they fire, so a read
 * during the trigger finds the current one.
 */
#include "components/gui/mouse/CInstMouseDrag.h"

#include "components/shared/mouse/MouseComponentSteps.h"
#include "engine/protocol/CMouseEvent.h"

using mouse_steps::FireFresh;

void CInstMouseDrag::L2R_Mouse(CallId, CMouseEvent* event, int16_t)
{
    if (!event)
        return;
    if (event->kind == mouseLDown && !m_dragging) {
        m_x = event->x;
        m_y = event->y;
        event->claimed = true;
        mouse_steps::TakeCapture(*this);
        // Set before the outputs fire, so that a boolean read during those triggers already gives
        // true; the left-up clears it before firing for the same reason.
        m_dragging = true;
        for (int16_t output = 0; output < 4; ++output)
            FireFresh(*this, output);
        BeginPointer(mouse_steps::PullInt(*this, 1, NextTriggerId()));
    } else if (event->kind == mouseMoveCaptured && m_dragging) {
        m_x = event->x;
        m_y = event->y;
        event->claimed = true;
        FireFresh(*this, 0);
        FireFresh(*this, 1);
        FireFresh(*this, 3);
    } else if (event->kind == mouseLUpCaptured) {
        mouse_steps::ReleaseCapture(*this);
        m_dragging = false;
        FireFresh(*this, 2);
        FireFresh(*this, 3);
        EndPointer();
    }
}

float CInstMouseDrag::R2L_GetFloat(CallId, int16_t output)
{
    return output == 0 ? m_x : output == 1 ? m_y : 0.0f;
}

void CInstMouseDragAbs::L2R_Mouse(CallId, CMouseEvent* event, int16_t)
{
    if (!event)
        return;
    IEngineServices* engine = Engine();
    // The press is left unclaimed. This component has to see it before another one takes the
    // capture, since an existing holder keeps it from arming.
    if (event->kind == mouseLDown && !m_armed && !(engine && engine->GetMouseCaptureHolder())) {
        m_armed = true;
    } else if (event->kind == mouseMoveCaptured && m_armed) {
        KeepPoint(*event);
        FireFresh(*this, 0);
        FireFresh(*this, 1);
        if (CConnectorIn* in = GetInputConnector(0))
            in->R2L_Redraw(NextTriggerId());
    } else if (event->kind == mouseLUpCaptured) {
        m_armed = false;
    }
}
