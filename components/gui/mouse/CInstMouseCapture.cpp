/*
 * Turns two trigger inputs into taking and releasing the mouse capture, and uses the resulting
 * flag to decide whether a passing mouse event has its kind rewritten before it leaves through
 * output 0.
 */
#include "components/gui/mouse/CInstMouseCapture.h"

#include "components/shared/mouse/MouseComponentSteps.h"
#include "engine/protocol/CMouseEvent.h"

void CInstMouseCapture::L2R_TriggerId(CallId id, int16_t input)
{
    if (!CheckNewCallId(id, &m_lastId))
        return;
    IEngineServices* engine = Engine();
    if (input == 1) {
        m_captured = true;
        if (engine)
            engine->SetMouseCapture();
        mouse_steps::TakeCapture(*this);
    } else if (input == 2) {
        if (engine)
            engine->ReleaseMouseCapture();
        mouse_steps::ReleaseCapture(*this);
        m_captured = false;
    }
}

void CInstMouseCapture::L2R_Mouse(CallId id, CMouseEvent* event, int16_t)
{
    if (!event)
        return;
    // The kind is changed in the event itself, so whoever holds the same event afterwards also
    // sees the plain kind. Without a capture the captured kinds go on unchanged.
    if (m_captured && event->kind == mouseMoveCaptured)
        event->kind = mouseMove;
    else if (m_captured && event->kind == mouseLUpCaptured)
        event->kind = mouseLUp;
    if (CConnectorOut* out = GetOutputConnector(0))
        out->L2R_Mouse(id, event);
}
