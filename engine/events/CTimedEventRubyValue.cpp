/*
 * Delivers Ruby values and method calls when they fall due. A value takes one of three routes,
 * chosen by what the event holds: to the target, through a Value connector, or as a new trigger
 * event on the engine's window queue. Scheduled methods go to the target's interpreter.
 */
#include "engine/events/CTimedEventRubyValue.h"

#include "catalogue/types/ConnectorType.h"
#include "engine/events/CTimedEventGuiActions.h"
#include "platform/gdiplus/Font.h"
#include "engine/protocol/CConnectorBase.h"
#include "engine/protocol/CInst.h"
#include "engine/protocol/services/EngineServices.h"

namespace {

constexpr int kRubyEditTypeId = 1110;

} // namespace

void CTimedEventValue::Execute()
{
    CConnectorBase* connector = GetConnector();
    if (!connector) {
        // A null connector has two meanings: none was ever set, so the target gets the value, or
        // the one set has gone, so the value is dropped rather than sent to the target.
        if (HasConnector())
            return; // its owner is gone
        CTimedEventBase::Execute();
        // The target is looked up only after the delivery, which may have destroyed it.
        if (m_pendingKey != 0)
            if (CInst* target = GetTarget())
                RubyEditReleasePendingValue(target, m_pendingKey);
        return;
    }
    CInst* owner = connector->GetOwner();
    if (connector->GetType() == ctValue) {
        // Owners of another type skip the interpreter step, and the event just passes their
        // connector.
        if (owner && owner->GetTypeId() == kRubyEditTypeId) {
            if (m_isFloat)
                RubyEditPostSetOutFloat(owner, m_float, connector->GetIndex(), m_pendingKey);
            else
                RubyEditPostSetOutValue(owner, m_value, connector->GetIndex(), m_pendingKey);
        }
        // The job may have let the interpreter remove the component.
        if ((connector = GetConnector()))
            connector->T_Event(this);
        return;
    }
    IEngineServices* engine = owner ? owner->Engine() : nullptr;
    if (!engine)
        return;
    // Both value forms are copied along with m_isFloat, which decides the one the trigger sends.
    // The due time stays the same, and the pending key becomes the trigger's call id.
    auto* trigger = new CTimedEventTrigger;
    trigger->SetTime(GetTime());
    trigger->SetConnector(connector);
    trigger->m_value = m_value;
    trigger->m_isFloat = m_isFloat;
    trigger->m_float = m_float;
    trigger->m_callId = m_pendingKey;
    trigger->SetForRubyThread(true);
    engine->PostWindowEvent(trigger);
}

void CTimedEventScheduledMethod::Execute()
{
    if (CInst* target = GetTarget())
        RubyEditPostScheduledMethod(target, m_method, m_arguments, m_pendingKey);
}
