/*
 * Sorts each repaint request into dropped, marked or immediate. The atomic mark carries a
 * postponed request from the asking thread to Tick, which clears it whether or not the repaint
 * then happens.
 */
#include "engine/events/CInstDrawRedraw.h"

#include "base/RunMode.h"
#include "engine/events/DeferredRedraw.h"
#include "engine/protocol/services/EngineServices.h"
#include "platform/mfc/CMutex.h"
#include "platform/window/WindowThread.h"

CInstDrawRedraw::RedrawGuard::RedrawGuard(CInstDrawRedraw& component)
{
    IEngineServices* engine = component.Engine();
    if (engine && IsWindowThread()) {
        m_mutex = &engine->GetGuiMutex();
        m_mutex->Lock();
    }
}

CInstDrawRedraw::RedrawGuard::~RedrawGuard()
{
    if (m_mutex)
        m_mutex->Unlock();
}

bool CInstDrawRedraw::RedrawsSuspended()
{
    IEngineServices* engine = Engine();
    return !engine || engine->GetRepaintSuspendCount() > 0;
}

void CInstDrawRedraw::RequestRedraw()
{
    if (RedrawsSuspended()) {
        m_redrawPending = false;
        return;
    }
    if (IsRedrawDeferred()) {
        m_redrawPending = true;
        return;
    }
    m_redrawPending = false;
    RedrawNow();
}

void CInstDrawRedraw::Tick()
{
    // Cleared before the repaint, so a mark set while RedrawNow runs is kept for the next tick.
    if (!m_redrawPending.exchange(false))
        return;
    IEngineServices* engine = Engine();
    // A missing engine counts as suspended, so engine is not null once the first test passes.
    if (!RedrawsSuspended() && (GetRunMode() < kRunModeVst2 || engine->IsEditorOpen()))
        RedrawNow();
}
