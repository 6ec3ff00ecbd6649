/*
 * Delivers an event through its connector or straight to its target, looking up the component's
 * liveness at delivery, not at posting.
 */
#include "engine/protocol/services/CTimedEventBase.h"

#include "engine/protocol/CConnectorBase.h"
#include "engine/protocol/CInst.h"

#include <atomic>

namespace {

// Shared by every event class of the process; wraps without check.
std::atomic<uint32_t> g_nextSequence{0};

} // namespace

CTimedEventBase::CTimedEventBase(CInst* target, double time)
    : m_sequence(int32_t(g_nextSequence.fetch_add(1, std::memory_order_relaxed))), m_target(target), m_time(time)
{
}

void CTimedEventBase::RenewSequence()
{
    m_sequence = int32_t(g_nextSequence.fetch_add(1, std::memory_order_relaxed));
}

CConnectorBase* CTimedEventBase::GetConnector() const
{
    // IsSet tells a connector that never had an owner, which passes unchecked, from one whose
    // owner has died.
    if (!m_connector || (m_connectorOwner.IsSet() && !m_connectorOwner.Get()))
        return nullptr;
    return m_connector;
}

void CTimedEventBase::SetConnector(CConnectorBase* connector)
{
    m_connector = connector;
    m_connectorOwner = CInstRef(connector ? connector->GetOwner() : nullptr);
}

bool CTimedEventBase::IsAimedAt(const CInst* component)
{
    // GetTarget is virtual, so a derived event may name a target other than m_target.
    return m_target.Refers(component) || m_connectorOwner.Refers(component) ||
           (component && GetTarget() == component);
}

void CTimedEventBase::Execute()
{
    // Tests the raw pointer, so an event whose connector's owner died ends here and never falls
    // through to the target.
    if (m_connector) {
        if (CConnectorBase* connector = GetConnector())
            connector->T_Event(this);
        return;
    }
    if (CInst* target = GetTarget())
        target->T_Event(this, int16_t(m_inputIndex));
}
