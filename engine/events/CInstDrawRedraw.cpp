#include "engine/events/CInstDrawRedraw.h"

#include "base/RunMode.h"
#include "engine/events/DeferredRedraw.h"
#include "engine/synth/CSynth.h"
#include "platform/window/WindowThread.h"

CInstDrawRedraw::RedrawGuard::RedrawGuard(CInstDrawRedraw& component)
{
    CSynth* synth = component.GetSynth();
    if (synth && IsWindowThread()) {
        m_mutex = &synth->GetGuiMutex();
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
    CSynth* synth = GetSynth();
    return !synth || synth->m_suspendCount > 0;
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
    if (!m_redrawPending.exchange(false))
        return;
    CSynth* synth = GetSynth();
    if (!RedrawsSuspended() && (GetRunMode() < kRunModeVst2 || synth->IsEditorOpen()))
        RedrawNow();
}
