/*
 * Moves the last link of one input to another input and back, with m_moved recording whether the
 * move took place.
 */
#include "editor/actions/CActionMoveLink.h"

#include "editor/actions/ConnectorKinds.h"

CActionMoveLink::CActionMoveLink(CSchematicModifier* modifier, const CInstHandle& from, int fromInput,
                                 const CInstHandle& to, int toInput)
    : CAction(modifier, false), m_from(from), m_to(to), m_fromIndex(fromInput), m_toIndex(toInput)
{
}

void CActionMoveLink::Do()
{
    // A move that fails leaves the flag false, so Undo does not pull some other link back.
    if (!m_moved)
        m_moved = m_from.MoveLastLink(m_fromIndex, m_to, m_toIndex);
}

void CActionMoveLink::Undo()
{
    // This takes whichever link is last at the destination, so it relies on the moved link still
    // being last there.
    if (m_moved)
        m_to.MoveLastLink(m_toIndex, m_from, m_fromIndex);
    m_moved = false;
}

std::unique_ptr<CAction> CActionMoveLink::CloneForContext(const CInstHandle& from, const CInstHandle& to) const
{
    return std::make_unique<CActionMoveLink>(m_pModifier, m_from.MapToModule(from, to), m_fromIndex,
                                             m_to.MapToModule(from, to), m_toIndex);
}

bool CActionMoveLink::AffectsStreams() const
{
    // Both inputs are asked, since one loses the link and the other gains it.
    return IsStreamLikeType(m_from.GetInputType(m_fromIndex)) || IsStreamLikeType(m_to.GetInputType(m_toIndex));
}

void CActionMoveLink::NotifyComponents(bool, bool, bool)
{
    m_from.RefireWirelessOut();
    m_to.RefireWirelessOut();
}

bool CActionMoveLink::UpdateWireless(bool, bool, bool)
{
    for (const CInstHandle& h : {m_from, m_to}) {
        if (h.IsWireless())
            h.RelinkWireless();
    }
    return true;
}
