/*
 * Turns a trigger into a repaint of the linked view, either at once or through a deferred request.
 * The boolean at kImmediateInput decides which; it is cached in m_immediate and pulled again on
 * attach, on a property change and on a trigger at that input. The area component also pulls a
 * rectangle, and an area stored while a repaint is deferred is merged with the one pulled when the
 * repaint runs.
 */
#include "components/gui/CInstDrawInvalidate.h"

#include "engine/events/DeferredRedraw.h"
#include "engine/protocol/CConnectorIn.h"

namespace {

bool PullBoolean(CInst& component, int16_t input, CallId id)
{
    // A missing connector counts as false, which selects the deferred repaint.
    CConnectorIn* in = component.GetInputConnector(input);
    return in && in->R2L_GetBoolean(id);
}

} // namespace

// ---- CInstDrawInvalidate ------------------------------------------------------------

void CInstDrawInvalidate::OnAttach()
{
    CInstDrawRedraw::OnAttach();
    m_immediate = PullBoolean(*this, kImmediateInput, NextTriggerId());
}

void CInstDrawInvalidate::UpdateInputProperties(int16_t input)
{
    if (input == kImmediateInput)
        m_immediate = PullBoolean(*this, kImmediateInput, NextTriggerId());
}

void CInstDrawInvalidate::L2R_TriggerId(CallId id, int16_t input)
{
    // A trigger here only refreshes the cached choice; the test below returns before any repaint.
    if (input == kImmediateInput)
        m_immediate = PullBoolean(*this, kImmediateInput, id);
    if (input != kTriggerInput)
        return;
    if (m_immediate)
        RedrawNow();
    else
        RequestRedraw();
}

void CInstDrawInvalidate::RedrawNow()
{
    RedrawGuard guard(*this);
    if (CConnectorIn* in = ViewInput())
        in->R2L_Redraw(NextTriggerId());
}

// ---- CInstDrawInvalidateArea --------------------------------------------------------

void CInstDrawInvalidateArea::OnAttach()
{
    CInstDrawRedraw::OnAttach();
    m_immediate = PullBoolean(*this, kImmediateInput, NextTriggerId());
}

void CInstDrawInvalidateArea::UpdateInputProperties(int16_t input)
{
    if (input == kImmediateInput)
        m_immediate = PullBoolean(*this, kImmediateInput, NextTriggerId());
}

bool CInstDrawInvalidateArea::PullArea(CallId id, Gdiplus::RectF* area)
{
    CConnectorIn* in = GetInputConnector(kAreaInput);
    const Gdiplus::RectF* answer = in ? in->R2L_GetArea(id) : nullptr;
    if (!answer)
        return false;
    *area = *answer;
    return true;
}

void CInstDrawInvalidateArea::L2R_TriggerId(CallId id, int16_t input)
{
    if (input == kImmediateInput)
        m_immediate = PullBoolean(*this, kImmediateInput, id);
    if (input != kTriggerInput)
        return;
    if (m_immediate) {
        RedrawNow();
        return;
    }
    if (IsRedrawPending())
        return; // the pending repaint covers this one
    if (IsRedrawDeferred()) {
        // The area is pulled before the lock is taken, so upstream code does not run under
        // m_areaMutex. If the pull fails, an area stored earlier stays valid.
        Gdiplus::RectF area;
        if (PullArea(id, &area)) {
            std::lock_guard lock(m_areaMutex);
            m_storedArea = area;
            m_areaStored = true;
        }
    }
    RequestRedraw();
}

Gdiplus::RectF CInstDrawInvalidateArea::TakeRedrawArea(const Gdiplus::RectF* current)
{
    std::lock_guard lock(m_areaMutex);
    if (current) {
        // A stored area (0, 0, 10, 10) and a current one (20, 0, 10, 10) give (0, 0, 30, 10), so
        // both places are repainted. Without a stored area the current one replaces the old
        // rectangle.
        if (m_areaStored)
            Gdiplus::RectF::Union(m_storedArea, m_storedArea, *current);
        else
            m_storedArea = *current;
    }
    // Only the flag is cleared. The rectangle stays, and a later call without a current area
    // returns it again.
    m_areaStored = false;
    return m_storedArea;
}

void CInstDrawInvalidateArea::RedrawNow()
{
    RedrawGuard guard(*this);
    Gdiplus::RectF current;
    const bool hasCurrent = PullArea(NextTriggerId(), &current);
    Gdiplus::RectF area = TakeRedrawArea(hasCurrent ? &current : nullptr);
    if (CConnectorIn* in = ViewInput())
        in->R2L_RedrawArea(NextTriggerId(), &area);
}
