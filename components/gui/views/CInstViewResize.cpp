/*
 * Parks the requested size in two atomics on the triggering thread and leaves the resizing to a
 * callback on the UI thread.
 */
#include "components/gui/views/CInstViewResize.h"

#include "components/shared/mouse/MouseComponentSteps.h"
#include "engine/modules/CInstModuleGui.h"

void CInstViewResize::L2R_TriggerId(CallId, int16_t input)
{
    if (input != kTriggerInput)
        return;
    const CallId id = NextTriggerId();
    m_width.store(mouse_steps::PullFloat(*this, 1, id), std::memory_order_relaxed);
    m_height.store(mouse_steps::PullFloat(*this, 2, id), std::memory_order_release);
    m_request.Ask();
}

void CInstViewResize::RunUiRequest()
{
    CConnectorIn* view = GetInputConnector(0);
    CInstModuleGui* panel = view ? view->R2L_GetModuleGui(NextTriggerId()) : nullptr;
    if (!panel)
        return;
    // Height is loaded first: its acquire pairs with the release store in L2R_TriggerId and makes
    // the width stored before it visible.
    const float height = m_height.load(std::memory_order_acquire);
    panel->ResizeInPlace(m_width.load(std::memory_order_relaxed), height, NextTriggerId());
}

void CInstViewResize::OnRemove()
{
    // Requests are switched off before the base class removes the component, and on again only
    // after it is reinserted.
    m_request.SetActive(false);
    CInstViewBase::OnRemove();
}

void CInstViewResize::OnReinsert()
{
    CInstViewBase::OnReinsert();
    m_request.SetActive(true);
}
