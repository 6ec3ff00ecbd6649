/*
 * Asks input 0 for the view on each request, so no size is remembered from the last change.
 */
#include "components/gui/views/CInstViewArea.h"

#include "components/shared/mouse/MouseComponentSteps.h"

Gdiplus::RectF* CInstViewArea::R2L_GetArea(CallId id, int16_t)
{
    CConnectorIn* in = GetInputConnector(0);
    const Gdiplus::RectF* view = in ? in->R2L_GetViewArea(id) : nullptr;
    if (!view)
        return nullptr;
    // Kept in a member because the caller gets a pointer to it; the next request overwrites it.
    m_area = Gdiplus::RectF(0, 0, view->Width, view->Height);
    return &m_area;
}

void CInstViewArea::L2R_ViewAreaChanged(CallId, int16_t)
{
    mouse_steps::FireFresh(*this, 0);
}
