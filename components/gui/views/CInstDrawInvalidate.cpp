/*
 * Turns triggers into repaint requests for a whole view or for one area of it. A shared template
 * caches the immediate flag and sorts incoming triggers; the subclasses then either repaint on the
 * spot or leave the timing to the redraw base. For a postponed repaint the area variant stores
 * where things were at the trigger, under a mutex, and merges that with the area found when the
 * repaint runs.
 */
#include "components/gui/views/CInstDrawInvalidate.h"

#include "engine/events/DeferredRedraw.h"
#include "engine/protocol/CConnectorIn.h"
#include "platform/win/UiThread.h"

// ---- The common part ----------------------------------------------------------------

template <int16_t TriggerInput, int16_t ImmediateInput>
void CInstRedrawRequest<TriggerInput, ImmediateInput>::ReadImmediate(CallId id)
{
    CConnectorIn* in = GetInputConnector(ImmediateInput);
    m_immediate = in && in->R2L_GetBoolean(id);
}

template <int16_t TriggerInput, int16_t ImmediateInput>
void CInstRedrawRequest<TriggerInput, ImmediateInput>::OnAttach()
{
    CInstDrawRedraw::OnAttach();
    ReadImmediate(NextTriggerId());
}

template <int16_t TriggerInput, int16_t ImmediateInput>
void CInstRedrawRequest<TriggerInput, ImmediateInput>::UpdateInputProperties(int16_t input)
{
    if (input == ImmediateInput)
        ReadImmediate(NextTriggerId());
}

template <int16_t TriggerInput, int16_t ImmediateInput>
void CInstRedrawRequest<TriggerInput, ImmediateInput>::L2R_TriggerId(CallId id, int16_t input)
{
    if (input == ImmediateInput)
        ReadImmediate(id);
    else if (input == TriggerInput)
        OnTrigger(id);
}

// The template's bodies live in this source file, so every pair of inputs in use needs an
// instantiation here and its extern declaration in the header.
template class CInstRedrawRequest<1, 2>;
template class CInstRedrawRequest<2, 3>;

// ---- CInstDrawInvalidate ------------------------------------------------------------

void CInstDrawInvalidate::OnTrigger(CallId)
{
    if (IsImmediate())
        RedrawNow();
    else
        RequestRedraw();
}

void CInstDrawInvalidate::RedrawNow()
{
    // The guard lives until the function returns and so spans the whole redraw call.
    RedrawGuard guard(*this);
    if (CConnectorIn* in = ViewInput())
        in->R2L_Redraw(NextTriggerId());
}

// ---- CInstDrawInvalidateArea --------------------------------------------------------

bool CInstDrawInvalidateArea::PullArea(CallId id, Gdiplus::RectF* area)
{
    CConnectorIn* in = GetInputConnector(kAreaInput);
    const Gdiplus::RectF* answer = in ? in->R2L_GetArea(id) : nullptr;
    if (!answer)
        return false;
    *area = *answer;
    return true;
}

void CInstDrawInvalidateArea::OnTrigger(CallId id)
{
    if (IsImmediate()) {
        RedrawNow();
        return;
    }
    if (IsRedrawPending())
        return; // the pending repaint covers this one
    // The area is asked along the view chain, whose answers the UI thread's paint also
    // writes: from another thread (automation on the audio thread) only the request is
    // posted, and the repaint asks the area on the UI thread.
    if (IsRedrawDeferred() && !(UiThread::IsRunning() && !UiThread::IsUiThread())) {
        Gdiplus::RectF area;
        // The area is pulled before the lock is taken, so no other component runs while the mutex
        // is held.
        if (PullArea(id, &area)) {
            std::lock_guard lock(m_areaMutex);
            m_storedArea = area;
            m_areaStored = true;
        }
    }
    // Requested only after the area is stored, so the repaint this leads to can find it.
    RequestRedraw();
}

// A stored area (0, 0, 10, 10) and a current one (5, 0, 10, 10) give (0, 0, 15, 10). Clearing the
// flag lets a stored area count for one redraw only. With neither, the rectangle last kept in the
// field is returned.
Gdiplus::RectF CInstDrawInvalidateArea::TakeRedrawArea(const Gdiplus::RectF* current)
{
    std::lock_guard lock(m_areaMutex);
    if (current) {
        if (m_areaStored)
            Gdiplus::RectF::Union(m_storedArea, m_storedArea, *current);
        else
            m_storedArea = *current;
    }
    m_areaStored = false;
    return m_storedArea;
}

void CInstDrawInvalidateArea::RedrawNow()
{
    RedrawGuard guard(*this);
    Gdiplus::RectF current;
    const bool hasCurrent = PullArea(NextTriggerId(), &current);
    // A local copy goes down the chain, so a view that alters the rectangle does not touch the
    // stored one.
    Gdiplus::RectF area = TakeRedrawArea(hasCurrent ? &current : nullptr);
    if (CConnectorIn* in = ViewInput())
        in->R2L_RedrawArea(NextTriggerId(), &area);
}
