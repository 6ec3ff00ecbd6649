/*
 * Changes a connector's type and can reverse it together with the damage a type change may do to
 * the component's state. Do saves the state and Undo consumes it, so each Do starts with a fresh
 * copy. The two wireless steps act only on wireless components.
 */
#include "editor/actions/CActionChangeConnectorType.h"

#include "editor/actions/ConnectorKinds.h"
#include "engine/protocol/CInst.h"
#include "engine/protocol/CStateData.h"

#include <utility>

// The old type is read from the component here, so the action must be made before the type is
// changed. A clone likewise reads the old type of its own mapped component.
CActionChangeConnectorType::CActionChangeConnectorType(CSchematicModifier* modifier, const CInstHandle& handle,
                                                       int index, int type)
    : CAction(modifier, false), m_handle(handle), m_index(index), m_oldType(handle.GetConnectorType(index)),
      m_newType(type)
{
}

CActionChangeConnectorType::~CActionChangeConnectorType() = default;

void CActionChangeConnectorType::Do()
{
    m_savedState.reset();
    CInst* component = m_handle.Get();
    if (!component)
        return;
    const int before = m_handle.GetConnectorType(m_index);
    // The state has to be fetched before the type is set, since setting it may rewrite the state.
    // Components that need no such care give null.
    std::unique_ptr<CStateData> state(KeepsStateAcrossLinks(m_handle.GetTypeId()) ? component->GetData() : nullptr);
    m_handle.SetConnectorType(m_index, m_newType);
    // A type the component refused changed nothing, so Undo has nothing to give back.
    if (m_handle.GetConnectorType(m_index) != before)
        m_savedState = std::move(state);
}

void CActionChangeConnectorType::Undo()
{
    // The type goes back first and the state second; the other way round, the type change could
    // rewrite the state just restored.
    m_handle.SetConnectorType(m_index, m_oldType);
    if (m_savedState)
        m_handle.Get()->SetData(m_savedState.get());
    m_savedState.reset();
}

std::unique_ptr<CAction> CActionChangeConnectorType::CloneForContext(const CInstHandle& from,
                                                                     const CInstHandle& to) const
{
    return std::make_unique<CActionChangeConnectorType>(m_pModifier, m_handle.MapToModule(from, to), m_index,
                                                        m_newType);
}

bool CActionChangeConnectorType::AffectsStreams() const
{
    // Either side counts, as changing away from a stream-like type affects the streams as much as
    // changing to one.
    return IsStreamLikeType(m_oldType) || IsStreamLikeType(m_newType);
}

void CActionChangeConnectorType::NotifyComponents(bool, bool, bool)
{
    if (m_handle.IsWireless())
        m_handle.ReattachWithoutRecompile();
}

bool CActionChangeConnectorType::UpdateWireless(bool, bool, bool afterUndo)
{
    // After an Undo the connector has just left the new type; after a Do or Redo it has just left
    // the old one.
    if (m_handle.IsWireless())
        m_handle.RelinkWirelessAs(afterUndo ? m_newType : m_oldType);
    return true;
}
