#include "editor/actions/CActionAddConnector.h"

#include "editor/actions/FixedConnectors.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"

#include <utility>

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
    // Again after an Undo: the very connector goes back, so the links later edits made to
    // it and keep for their Redo find it again.
    if (m_removedIn || m_removedOut) {
        m_handle.ReinsertInput(m_removedIn);
        m_handle.ReinsertOutput(m_removedOut);
        m_addedIn = std::exchange(m_removedIn, nullptr);
        m_addedOut = std::exchange(m_removedOut, nullptr);
        return;
    }
    m_addedIn = nullptr;
    m_addedOut = nullptr;
    if (fixed_connectors::AddingGoesAmongThem(m_handle, m_index))
        return;
    if (m_index == -1 || m_handle.IsValidInputIndex(m_index))
        m_addedIn = m_handle.AddInputAfter(m_index);
    else
        m_addedOut = m_handle.AddOutputAfter(m_index);
}

void CActionAddConnector::Undo()
{
    // The connector goes from where it stands now, which is where Do put it.
    if (m_addedIn)
        m_removedIn = m_handle.RemoveInput(m_addedIn->GetIndex());
    if (m_addedOut)
        m_removedOut = m_handle.RemoveOutput(m_handle.GetInputCount() + m_addedOut->GetIndex());
    m_addedIn = nullptr;
    m_addedOut = nullptr;
}

std::unique_ptr<CAction> CActionAddConnector::CloneForContext(const CInstHandle& from, const CInstHandle& to) const
{
    return std::make_unique<CActionAddConnector>(m_pModifier, m_handle.MapToModule(from, to), m_index);
}
