#include "editor/actions/CActionChangeConnectorType.h"

#include "editor/actions/ConnectorKinds.h"

CActionChangeConnectorType::CActionChangeConnectorType(CSchematicModifier* modifier, const CInstHandle& handle,
                                                       int index, int type)
    : CAction(modifier, false), m_handle(handle), m_index(index), m_oldType(handle.GetConnectorType(index)),
      m_newType(type)
{
}

void CActionChangeConnectorType::Do()
{
    m_handle.SetConnectorType(m_index, m_newType);
}

void CActionChangeConnectorType::Undo()
{
    m_handle.SetConnectorType(m_index, m_oldType);
}

std::unique_ptr<CAction> CActionChangeConnectorType::CloneForContext(const CInstHandle& from,
                                                                     const CInstHandle& to) const
{
    return std::make_unique<CActionChangeConnectorType>(m_pModifier, m_handle.MapToModule(from, to), m_index,
                                                        m_newType);
}

bool CActionChangeConnectorType::AffectsStreams() const
{
    return IsStreamLikeType(m_oldType) || IsStreamLikeType(m_newType);
}

void CActionChangeConnectorType::NotifyComponents(bool, bool, bool)
{
    if (m_handle.IsWireless())
        m_handle.ReattachWithoutRecompile();
}

bool CActionChangeConnectorType::UpdateWireless(bool, bool, bool afterUndo)
{
    if (m_handle.IsWireless())
        m_handle.RelinkWirelessAs(afterUndo ? m_newType : m_oldType);
    return true;
}
