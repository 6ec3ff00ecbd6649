/*
 * Takes one connector off a component and keeps it in m_removedIn or m_removedOut, by its kind. At
 * most one is set; with both null, Undo and the destructor have nothing to handle.
 */
#include "editor/actions/CActionDeleteConnector.h"

#include "editor/actions/FixedConnectors.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"

CActionDeleteConnector::CActionDeleteConnector(CSchematicModifier* modifier, const CInstHandle& handle, int index)
    : CAction(modifier, false), m_handle(handle), m_index(index)
{
}

CActionDeleteConnector::~CActionDeleteConnector()
{
    delete m_removedIn;
    delete m_removedOut;
}

void CActionDeleteConnector::Do()
{
    if (m_removedIn || m_removedOut || fixed_connectors::IsFixed(m_handle, m_index))
        return;
    // Inputs and outputs share the combined index, so whatever is no valid input is tried as an
    // output.
    if (m_handle.IsValidInputIndex(m_index))
        m_removedIn = m_handle.RemoveInput(m_index);
    else
        m_removedOut = m_handle.RemoveOutput(m_index);
}

void CActionDeleteConnector::Undo()
{
    if (m_removedIn)
        m_handle.ReinsertInput(m_removedIn);
    if (m_removedOut)
        m_handle.ReinsertOutput(m_removedOut);
    // Cleared so that the destructor does not delete a connector the component has back, and a
    // later Do can run.
    m_removedIn = nullptr;
    m_removedOut = nullptr;
}

std::unique_ptr<CAction> CActionDeleteConnector::CloneForContext(const CInstHandle& from, const CInstHandle& to) const
{
    return std::make_unique<CActionDeleteConnector>(m_pModifier, m_handle.MapToModule(from, to), m_index);
}
