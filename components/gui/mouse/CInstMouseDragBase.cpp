/*
 * Runs the life of a drag for the derived components: it picks the handler for a mouse event,
 * hides and restores the pointer, and ends a drag that is cut short. Removal, clean-up and
 * destruction all go through AbandonDrag, which does nothing once the dragging flag is down.
 */
#include "components/gui/mouse/CInstMouseDragBase.h"

#include "components/shared/mouse/MouseComponentSteps.h"
#include "engine/protocol/CMouseEvent.h"

CInstMouseDragBase::~CInstMouseDragBase()
{
    AbandonDrag();
}

void CInstMouseDragBase::L2R_Mouse(CallId id, CMouseEvent* event, int16_t)
{
    if (!event)
        return;
    if (event->kind == mouseLDown && !m_dragging)
        Start(id, event);
    else if (event->kind == mouseMoveCaptured && m_dragging)
        Drag(event);
    else if (event->kind == mouseLUpCaptured && m_dragging)
        End(id, event);
}

void CInstMouseDragBase::OnRemove()
{
    AbandonDrag();
    CInst::OnRemove();
}

void CInstMouseDragBase::ClearConnectorsAndCleanup()
{
    // Runs ahead of the base class clean-up, so the capture is let go before that clean-up starts.
    AbandonDrag();
    CInst::ClearConnectorsAndCleanup();
}

void CInstMouseDragBase::AbandonDrag()
{
    if (!m_dragging)
        return;
    // Cleared first, so a further call on the way out ends at the check above.
    m_dragging = false;
    IEngineServices* engine = Engine();
    // While the engine is closing, the component asks it directly to drop the capture instead of
    // taking the usual release step.
    if (engine && !engine->IsClosing())
        mouse_steps::ReleaseCapture(*this);
    else if (engine)
        engine->DropMouseCapture(this);
    EndPointer();
}

void CInstMouseDragBase::ReadPointer(int* x, int* y)
{
    *x = 0;
    *y = 0;
    if (IEngineServices* engine = Engine())
        engine->GetPointerPos(x, y);
}

void CInstMouseDragBase::BeginPointer(int mode)
{
    ReadPointer(&m_startX, &m_startY);
    m_mode = mode;
    IEngineServices* engine = Engine();
    // m_hidden pairs each hide with one show, so a second begin without an end does not hide the
    // pointer twice.
    if (mode != 0 && engine && !m_hidden) {
        engine->ShowPointer(false);
        m_hidden = true;
    }
}

void CInstMouseDragBase::ReturnPointer()
{
    if (IEngineServices* engine = Engine())
        engine->SetPointerPos(m_startX, m_startY);
}

void CInstMouseDragBase::EndPointer()
{
    IEngineServices* engine = Engine();
    if (m_hidden && engine) {
        engine->ShowPointer(true);
        m_hidden = false;
    }
    // The mode has to survive until this test; resetting it earlier would leave the pointer where
    // the drag ended.
    if (m_mode == 1)
        ReturnPointer();
    m_mode = 0;
}
