/*
 * Holds the margins from either side of the first Do and replays them later. The first AfterDo
 * sets m_taken, which turns later calls from recording to restoring.
 */
#include "editor/CGuiItemMarginRecord.h"

void CGuiItemMarginRecord::BeforeDo(const std::vector<CGuiItemRef>& items)
{
    if (!m_taken)
        m_before = CGuiItemRef::GetAnchorMargins(items);
}

void CGuiItemMarginRecord::AfterDo(const std::vector<CGuiItemRef>& items)
{
    if (m_taken) {
        CGuiItemRef::SetAnchorMargins(items, m_after);
        return;
    }
    m_after = CGuiItemRef::GetAnchorMargins(items);
    m_taken = true;
}

void CGuiItemMarginRecord::AfterUndo(const std::vector<CGuiItemRef>& items) const
{
    if (m_taken)
        CGuiItemRef::SetAnchorMargins(items, m_before);
}
