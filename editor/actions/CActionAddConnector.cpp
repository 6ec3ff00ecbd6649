#include "editor/actions/CActionAddConnector.h"

#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"

CActionAddConnector::CActionAddConnector(CSchematicModifier* modifier, const CInstHandle& handle, int index)
    : CAction(modifier, false), m_handle(handle), m_index(index)
{
}

// Taken out by an Undo and not put back: nobody else holds it.
CActionAddConnector::~CActionAddConnector()
{
    if (!m_bApplied)
        DeleteRemoved();
}

void CActionAddConnector::DeleteRemoved()
{
    delete m_removedIn;
    delete m_removedOut;
    m_removedIn = nullptr;
    m_removedOut = nullptr;
}

void CActionAddConnector::Do()
{
    DeleteRemoved();
    if (m_index == -1 || m_handle.IsValidInputIndex(m_index))
        m_handle.AddInputAfter(m_index);
    else
        m_handle.AddOutputAfter(m_index);
}

void CActionAddConnector::Undo()
{
    const int added = m_index + 1;
    if (m_handle.IsValidInputIndex(added))
        m_removedIn = m_handle.RemoveInput(added);
    else
        m_removedOut = m_handle.RemoveOutput(added);
}

std::unique_ptr<CAction> CActionAddConnector::CloneForContext(const CInstHandle& from, const CInstHandle& to) const
{
    return std::make_unique<CActionAddConnector>(m_pModifier, m_handle.MapToModule(from, to), m_index);
}
