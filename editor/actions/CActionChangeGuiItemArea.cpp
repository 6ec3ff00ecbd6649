/*
 * Moves or resizes a front-panel item by setting its whole rectangle, with a margin record kept
 * alongside. Do and Undo both do nothing without a modifier.
 */
#include "editor/actions/CActionChangeGuiItemArea.h"

CActionChangeGuiItemArea::CActionChangeGuiItemArea(CSchematicModifier* modifier, const CGuiItemRef& item,
                                                   const Gdiplus::RectF& rect)
    : CActionChangeGuiItemArea(modifier, item, item.GetItemRect(), rect)
{
}

// Takes the old rectangle as given instead of reading it from the item, so that a clone undoes to
// the same rectangle as its source.
CActionChangeGuiItemArea::CActionChangeGuiItemArea(CSchematicModifier* modifier, const CGuiItemRef& item,
                                                   const Gdiplus::RectF& oldRect, const Gdiplus::RectF& newRect)
    : CAction(modifier, false), m_item(item), m_newRect(newRect), m_oldRect(oldRect)
{
}

void CActionChangeGuiItemArea::Apply(const Gdiplus::RectF& rect) const
{
    if (m_pModifier)
        m_item.SetItemRect(rect);
}

void CActionChangeGuiItemArea::Do()
{
    if (!m_pModifier)
        return;
    // The record must see the item before the rectangle changes, as Undo relies on it for the
    // earlier margins.
    m_margins.BeforeDo({m_item});
    Apply(m_newRect);
    m_margins.AfterDo({m_item});
}

void CActionChangeGuiItemArea::Undo()
{
    if (!m_pModifier)
        return;
    Apply(m_oldRect);
    m_margins.AfterUndo({m_item});
}

// The copy names the mapped panel component itself, seen through nothing.
std::unique_ptr<CAction> CActionChangeGuiItemArea::CloneForContext(const CInstHandle& from,
                                                                   const CInstHandle& to) const
{
    // The constructor used is private, out of make_unique's reach. The clone's margin record
    // starts empty and is filled by its own Do.
    return std::unique_ptr<CAction>(
        new CActionChangeGuiItemArea(m_pModifier, m_item.MapToModule(from, to), m_oldRect, m_newRect));
}
