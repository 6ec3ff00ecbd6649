// The commands of the schematic editor's context menus for a front-panel item (its place in
// the drawing order) and for a link (its bend points, its straight end, deleting it). Each
// becomes an undoable action, except the straight-end toggle, which changes the link itself.
#include "view/CSchematicWnd.h"

#include "editor/actions/CActionChangeLinkPoints.h"
#include "editor/actions/CActionDeleteLink.h"
#include "editor/actions/CActionReorderGuiItem.h"
#include "engine/modules/LinkGeom.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/CInst.h"
#include "engine/protocol/CLink.h"

#include <algorithm>

namespace {

// A change of the link's bend points, made now, as the action that records it.
template <class Change>
std::unique_ptr<CAction> ChangePoints(CSchematicModifier* modifier, CLink* link, float zoom, Change change)
{
    std::vector<Gdiplus::PointF> before = LinkGeom_GetScaledPoints(CLinkHandle(link), zoom);
    change();
    return std::make_unique<CActionChangeLinkPoints>(modifier, CLinkHandle(link), std::move(before),
                                                     LinkGeom_GetScaledPoints(CLinkHandle(link), zoom));
}

} // namespace

LRESULT CSchematicWnd::OnCommand(WPARAM id, LPARAM)
{
    const int order = m_modifier.GetMenuItemOrder();
    switch (UINT(LOWORD(id))) {
    case kCommandGuiItemForward: ReorderGuiItem(order + 1); return 0;
    case kCommandGuiItemToFront:
        ReorderGuiItem(order < 0 ? 0 : m_modifier.GetMenuItemOwnerCount() - 1);
        return 0;
    case kCommandGuiItemBackward: ReorderGuiItem(order - 1); return 0;
    case kCommandGuiItemToBack: ReorderGuiItem(0); return 0;
    case kCommandLinkAddPoint: OnLinkAddPoint(); return 0;
    case kCommandLinkToggleStraightEnd: OnLinkToggleStraightEnd(); return 0;
    case kCommandLinkDelete:
        DeleteHoveredLink(m_contextLink);
        LinkRefresh();
        return 0;
    case kCommandLinkRemovePoint: OnLinkRemovePoint(); return 0;
    case kCommandLinkStraighten: OnLinkStraighten(); return 0;
    default:
        // The toolbox's recent items and favourites the canvas menu lists; a command of a
        // popup handler that waits is the handler's.
        if (m_toolbox && !m_menuHandler && m_toolbox->RunItemCommand(int(LOWORD(id)))) {
            m_menuShown = false;
            return 0;
        }
        return Default();
    }
}

void CSchematicWnd::ReorderGuiItem(int order)
{
    // Without an item the action finds nothing to move.
    PerformAction(std::make_unique<CActionReorderGuiItem>(&m_modifier, m_panelEditor.m_currentGroup, order));
}

void CSchematicWnd::OnLinkAddPoint()
{
    if (!m_contextLink)
        return;
    const float z = m_modifier.GetCurrentZoom();
    POINT p = m_modifier.IntPointFromModule(m_lastPoint);
    // Within the canvas and the client area.
    const RECT client = GetClientRect();
    const Gdiplus::PointF o = m_modifier.GetCurrentOrigin();
    const LONG extent = LONG(CSchematicModifier::kCanvasSquares * z);
    p.x = std::clamp(p.x, std::max(LONG(0), LONG(o.X)), std::min(extent, LONG(o.X) + client.right));
    p.y = std::clamp(p.y, std::max(LONG(0), LONG(o.Y)), std::min(extent, LONG(o.Y) + client.bottom));
    CLink* link = m_contextLink;
    const Gdiplus::PointF at(float(p.x), float(p.y));
    PerformAction(ChangePoints(&m_modifier, link, z, [&] { LinkGeom_InsertPoint(CLinkHandle(link), at, z); }));
    LinkRefresh();
}

void CSchematicWnd::OnLinkToggleStraightEnd()
{
    if (!LinkGeom_HasPoints(CLinkHandle(m_contextLink)))
        return;
    m_contextLink->SetStraightEnd(!m_contextLink->HasStraightEnd());
    LinkRefresh();
}

void CSchematicWnd::OnLinkRemovePoint()
{
    if (!m_contextLink)
        return;
    const float z = m_modifier.GetCurrentZoom();
    const POINT p = m_modifier.IntPointFromModule(m_lastPoint);
    const int i =
        LinkGeom_HitTestPoint(CLinkHandle(m_contextLink), Gdiplus::PointF(float(p.x), float(p.y)), z * 0.5f, z);
    if (i < 0)
        return;
    CLink* link = m_contextLink;
    PerformAction(ChangePoints(&m_modifier, link, z, [&] { LinkGeom_RemovePoint(CLinkHandle(link), i); }));
    LinkRefresh();
}

void CSchematicWnd::OnLinkStraighten()
{
    if (!LinkGeom_HasPoints(CLinkHandle(m_contextLink)))
        return;
    const float z = m_modifier.GetCurrentZoom();
    PerformAction(std::make_unique<CActionChangeLinkPoints>(&m_modifier, CLinkHandle(m_contextLink),
                                                            LinkGeom_GetScaledPoints(CLinkHandle(m_contextLink), z),
                                                            std::vector<Gdiplus::PointF>()));
    LinkRefresh();
}

void CSchematicWnd::DeleteHoveredLink(CLink* link)
{
    m_hover.linkHovering = false;
    m_hover.hoveredLink = nullptr;
    if (!link)
        return;
    CInst* from = link->GetStart() ? link->GetStart()->GetOwner() : nullptr;
    CInst* to = link->GetEnd() ? link->GetEnd()->GetOwner() : nullptr;
    if (!from || !to)
        return;
    PerformAction(std::make_unique<CActionDeleteLink>(&m_modifier, CInstHandle(from), link->GetStartConnectorNumber(),
                                                      CInstHandle(to), link->GetEndIndex()));
}

void CSchematicWnd::LinkRefresh()
{
    Redraw();
    m_modifier.RefreshPathBar(true);
}
