/*
 * Sets the alignment of one edge of a front-panel item to a stored state. The margin record is
 * called around the change in Do and after it in Undo. The old state is read from the item at
 * construction, so the action has to be made before the alignment changes.
 */
#include "editor/actions/CActionToggleGuiItemEdgeAlignement.h"

CActionToggleGuiItemEdgeAlignement::CActionToggleGuiItemEdgeAlignement(CSchematicModifier* modifier,
                                                                       const CGuiItemRef& item, int edge, bool on)
    : CActionToggleGuiItemEdgeAlignement(modifier, item, edge, on, item.IsEdgeAligned(edge))
{
}

CActionToggleGuiItemEdgeAlignement::CActionToggleGuiItemEdgeAlignement(CSchematicModifier* modifier,
                                                                       const CGuiItemRef& item, int edge, bool on,
                                                                       bool was)
    : CAction(modifier, false), m_item(item), m_edge(edge), m_newState(on), m_oldState(was)
{
}

void CActionToggleGuiItemEdgeAlignement::Apply(bool on) const
{
    if (m_pModifier)
        m_item.SetEdgeAligned(m_edge, on);
}

void CActionToggleGuiItemEdgeAlignement::Do()
{
    // Apply tests the modifier too, but testing here also keeps the record from noting a change
    // that never took place.
    if (!m_pModifier)
        return;
    // This has to precede Apply, which overwrites the margins to be kept.
    m_margins.BeforeDo({m_item});
    Apply(m_newState);
    m_margins.AfterDo({m_item});
}

void CActionToggleGuiItemEdgeAlignement::Undo()
{
    if (!m_pModifier)
        return;
    // Setting the old state stores margins as well, so AfterUndo comes last for its values to
    // stand.
    Apply(m_oldState);
    m_margins.AfterUndo({m_item});
}

// The copy keeps the old state recorded here.
std::unique_ptr<CAction> CActionToggleGuiItemEdgeAlignement::CloneForContext(const CInstHandle& from,
                                                                             const CInstHandle& to) const
{
    return std::unique_ptr<CAction>(new CActionToggleGuiItemEdgeAlignement(m_pModifier, m_item.MapToModule(from, to),
                                                                           m_edge, m_newState, m_oldState));
}
