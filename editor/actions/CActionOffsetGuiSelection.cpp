/*
 * Shifts a list of front-panel items by one settled amount and back by its negation. Do brackets
 * the shift with the margin record's BeforeDo and AfterDo, and Undo ends with AfterUndo, so the
 * order of these calls matters.
 */
#include "editor/actions/CActionOffsetGuiSelection.h"

#include "editor/CSchematicModifier.h"

CActionOffsetGuiSelection::CActionOffsetGuiSelection(CSchematicModifier* modifier, std::vector<CGuiItemRef> items,
                                                     const Gdiplus::PointF& offset)
    : CActionOffsetGuiSelection(modifier, std::move(items), offset, std::nullopt)
{
}

CActionOffsetGuiSelection::CActionOffsetGuiSelection(CSchematicModifier* modifier, std::vector<CGuiItemRef> items,
                                                     const Gdiplus::PointF& offset,
                                                     std::optional<Gdiplus::PointF> grid)
    : CAction(modifier, false), m_offset(offset), m_items(std::move(items)), m_grid(grid)
{
}

void CActionOffsetGuiSelection::Do()
{
    if (!m_pModifier)
        return;
    // At zoom 15 an offset of 30 pixels gives 2 units and one of 20 about 1.33, as fractions are
    // kept.
    if (!m_grid) {
        const float z = m_pModifier->GetCurrentZoom();
        m_grid = Gdiplus::PointF(m_offset.X / z, m_offset.Y / z);
    }
    // The record has to see the items before they move, because the shift stores new margins.
    m_margins.BeforeDo(m_items);
    CGuiItemRef::OffsetGuiItems(m_items, *m_grid);
    m_margins.AfterDo(m_items);
}

void CActionOffsetGuiSelection::Undo()
{
    // An empty m_grid means that no Do has moved the items yet.
    if (!m_pModifier || !m_grid)
        return;
    CGuiItemRef::OffsetGuiItems(m_items, Gdiplus::PointF(-m_grid->X, -m_grid->Y));
    m_margins.AfterUndo(m_items);
}

// The copy's items are the mapped panel components themselves, seen through nothing.
std::unique_ptr<CAction> CActionOffsetGuiSelection::CloneForContext(const CInstHandle& from,
                                                                    const CInstHandle& to) const
{
    std::vector<CGuiItemRef> mapped;
    mapped.reserve(m_items.size());
    for (const CGuiItemRef& item : m_items)
        mapped.push_back(item.MapToModule(from, to));
    // m_grid goes along as it stands; if still empty, the copy's first Do settles it. The
    // constructor is private, so make_unique could not call it.
    return std::unique_ptr<CAction>(new CActionOffsetGuiSelection(m_pModifier, std::move(mapped), m_offset, m_grid));
}
