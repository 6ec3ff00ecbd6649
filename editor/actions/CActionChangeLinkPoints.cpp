/*
 * Swaps a link's whole list of bend points between an old and a new version. The lists are kept
 * with the zoom they belong to, and the three go together to LinkGeom_SetPoints each time.
 */
#include "editor/actions/CActionChangeLinkPoints.h"

#include "editor/CSchematicModifier.h"
#include "engine/modules/LinkGeom.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/CLink.h"

// The zoom is taken once, when the action is made, so the user may zoom between Do and Undo
// without the stored points changing their meaning. Without a modifier it is 1.
CActionChangeLinkPoints::CActionChangeLinkPoints(CSchematicModifier* modifier, CLinkHandle link,
                                                 std::vector<Gdiplus::PointF> oldPoints,
                                                 std::vector<Gdiplus::PointF> newPoints)
    : CActionChangeLinkPoints(modifier, link, std::move(oldPoints), std::move(newPoints),
                              modifier ? modifier->GetCurrentZoom() : 1.0f)
{
}

// Takes the zoom from the caller, for clones: reading the modifier's current zoom again could pair
// the old points with a different one.
CActionChangeLinkPoints::CActionChangeLinkPoints(CSchematicModifier* modifier, CLinkHandle link,
                                                 std::vector<Gdiplus::PointF> oldPoints,
                                                 std::vector<Gdiplus::PointF> newPoints, float zoom)
    : CAction(modifier, false), m_link(link), m_oldPoints(std::move(oldPoints)), m_newPoints(std::move(newPoints)),
      m_zoom(zoom)
{
}

void CActionChangeLinkPoints::Do()
{
    LinkGeom_SetPoints(m_link, m_newPoints, m_zoom);
}

void CActionChangeLinkPoints::Undo()
{
    LinkGeom_SetPoints(m_link, m_oldPoints, m_zoom);
}

// The copy's link runs between the mapped ends, by the same connectors; none where the
// copy has no such link, and its steps then do nothing.
std::unique_ptr<CAction> CActionChangeLinkPoints::CloneForContext(const CInstHandle& from,
                                                                  const CInstHandle& to) const
{
    const CLink* link = m_link.Get();
    CInstHandle start, end;
    CInstHandle::GetLinkEnds(link, start, end);
    CLink* mapped = nullptr;
    // The link is looked up from its end component, by the input it enters, the mapped start
    // component and the connector it leaves from. Both ends have to be mapped, or the search would
    // mix components of the two modules.
    if (link)
        mapped = end.MapToModule(from, to).FindLink(link->GetEndIndex(), start.MapToModule(from, to),
                                                    link->GetStartConnectorNumber());
    // The clone is made even when no matching link was found, so the caller gets an action either
    // way.
    return std::unique_ptr<CAction>(
        new CActionChangeLinkPoints(m_pModifier, CLinkHandle(mapped), m_oldPoints, m_newPoints, m_zoom));
}
