/*
 * Moves a group to a new or an old place in its drawing order; both directions run through MoveTo,
 * which redraws after the move. The old place is read from the group at construction, so the
 * action has to be made before the group moves.
 */
#include "editor/actions/CActionReorderGuiItem.h"

#include "editor/CSchematicModifier.h"
#include "engine/wireless/CInstWirelessIn.h"
#include "engine/wireless/CInstWirelessOut.h"

CActionReorderGuiItem::CActionReorderGuiItem(CSchematicModifier* modifier, const CGuiGroupRef& group, int newOrder)
    : CActionReorderGuiItem(modifier, group, newOrder, group.GetOrder())
{
}

// Both places are held in 16 bits, so they need to lie within -32768 to 32767.
CActionReorderGuiItem::CActionReorderGuiItem(CSchematicModifier* modifier, const CGuiGroupRef& group, int newOrder,
                                             int oldOrder)
    : CAction(modifier, false), m_newOrder(int16_t(newOrder)), m_oldOrder(int16_t(oldOrder)), m_group(group)
{
}

void CActionReorderGuiItem::MoveTo(int order) const
{
    if (!m_pModifier || m_group.IsEmpty())
        return;
    m_group.MoveTo(order);
    m_pModifier->RedrawViewsExcept(nullptr);
}

void CActionReorderGuiItem::Do()
{
    MoveTo(m_newOrder);
}

void CActionReorderGuiItem::Undo()
{
    MoveTo(m_oldOrder);
}

std::unique_ptr<CAction> CActionReorderGuiItem::CloneForContext(const CInstHandle& from, const CInstHandle& to) const
{
    // The two ends are mapped separately, and an end that is not of the expected class becomes
    // null.
    const CGuiGroupRef mapped(
        dynamic_cast<CInstWirelessIn*>(CInstHandle(m_group.m_pInput).MapToModule(from, to).Get()),
        dynamic_cast<CInstWirelessOut*>(CInstHandle(m_group.m_pOutput).MapToModule(from, to).Get()));
    return std::unique_ptr<CAction>(new CActionReorderGuiItem(m_pModifier, mapped, m_newOrder, m_oldOrder));
}
