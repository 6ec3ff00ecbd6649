/*
 * Moves one connector a single place and back, with m_index following it.
 */
#include "editor/actions/CActionMoveConnector.h"

#include "editor/actions/FixedConnectors.h"

CActionMoveConnector::CActionMoveConnector(CSchematicModifier* modifier, const CInstHandle& handle, int index, bool up)
    : CAction(modifier, false), m_handle(handle), m_index(index), m_up(up)
{
}

void CActionMoveConnector::Step(bool up)
{
    m_handle.MoveConnector(m_index, up);
    // Connector 2 moved up becomes 1; Undo then steps down from 1 and ends at 2 again.
    m_index += up ? -1 : 1;
}

void CActionMoveConnector::Do()
{
    // Checked before the move, because Step changes the index without testing its range.
    m_moved = !m_moved && m_handle.CanMoveConnector(m_index, m_up) &&
              !fixed_connectors::MovingTouchesThem(m_handle, m_index, m_up);
    if (m_moved)
        Step(m_up);
}

void CActionMoveConnector::Undo()
{
    if (!m_moved)
        return;
    Step(!m_up);
    m_moved = false;
}

std::unique_ptr<CAction> CActionMoveConnector::CloneForContext(const CInstHandle& from, const CInstHandle& to) const
{
    return std::make_unique<CActionMoveConnector>(m_pModifier, m_handle.MapToModule(from, to), m_index, m_up);
}
