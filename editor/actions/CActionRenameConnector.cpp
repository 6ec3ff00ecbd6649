/*
 * Gives one connector the new name on Do and, on Undo, the label read at construction, so the
 * action has to be made before the connector is renamed.
 */
#include "editor/actions/CActionRenameConnector.h"

CActionRenameConnector::CActionRenameConnector(CSchematicModifier* modifier, const CInstHandle& handle, int index,
                                               const CString& name)
    : CAction(modifier, false), m_handle(handle), m_index(index), m_newName(name),
      m_oldName(handle.GetConnectorLabel(index))
{
}

void CActionRenameConnector::Do()
{
    m_handle.RenameConnector(m_index, m_newName);
}

void CActionRenameConnector::Undo()
{
    m_handle.RenameConnector(m_index, m_oldName);
}

// The copy's old name is its own component's.
std::unique_ptr<CAction> CActionRenameConnector::CloneForContext(const CInstHandle& from, const CInstHandle& to) const
{
    // Only the handle is mapped; the combined index is carried over unchanged.
    return std::make_unique<CActionRenameConnector>(m_pModifier, m_handle.MapToModule(from, to), m_index, m_newName);
}
