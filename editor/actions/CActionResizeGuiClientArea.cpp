/*
 * Switches a module's panel area between two stored rectangles, handing over the one recorded zoom
 * with either of them.
 */
#include "editor/actions/CActionResizeGuiClientArea.h"

#include "editor/CSchematicModifier.h"

CActionResizeGuiClientArea::CActionResizeGuiClientArea(CSchematicModifier* modifier, const CInstHandle& module,
                                                       const Gdiplus::RectF& oldRect, const Gdiplus::RectF& newRect)
    : CAction(modifier, false), m_handle(module), m_oldRect(oldRect), m_newRect(newRect)
{
}

void CActionResizeGuiClientArea::Do()
{
    if (!m_pModifier)
        return;
    // Recorded once: if it was 15 and the view now shows 30, the rectangles are still read at 15.
    if (m_zoom == 0)
        m_zoom = m_pModifier->GetCurrentZoom();
    SetArea(m_newRect);
}

void CActionResizeGuiClientArea::Undo()
{
    // A zoom of 0 means that no Do has set the area, so nothing is taken back.
    if (m_pModifier && m_zoom != 0)
        SetArea(m_oldRect);
}

void CActionResizeGuiClientArea::SetArea(const Gdiplus::RectF& rect)
{
    m_handle.SetPanelClientArea(rect, m_zoom);
}

std::unique_ptr<CAction> CActionResizeGuiClientArea::CloneForContext(const CInstHandle& from,
                                                                     const CInstHandle& to) const
{
    // The copy starts without a zoom and records the one shown at its own first Do.
    return std::make_unique<CActionResizeGuiClientArea>(m_pModifier, m_handle.MapToModule(from, to), m_oldRect,
                                                        m_newRect);
}
