/*
 * Forwards small queries and changes to the scheduler and the registry; except for the trigger
 * limit mode, each tolerates its target being null and then does nothing or answers false or null.
 */
#include "engine/synth/CSynth.h"

#include "engine/events/CTimedEventScheduler.h"
#include "engine/synth/CEngineRegistry.h"

// The operations the engine's lower floors ask through the engine services, where they
// need the scheduler or the registry.

int CSynth::GetTriggerLimitMode() const
{
    return m_registry->GetTriggerLimitMode();
}

void CSynth::ForgetTimedEventTarget(CInst* component, bool cancelQueued)
{
    if (!m_scheduler)
        return;
    // The false is deleteNow; the scheduler hears of the destroyed target below whether or not
    // cancelling was asked for.
    if (cancelQueued)
        m_scheduler->CancelEventsFor(component, false);
    m_scheduler->OnTargetDestroyed(component);
}

bool CSynth::IsRegistryCounting() const
{
    return m_registry && m_registry->m_counting;
}

// Answers the earlier value, so a caller can put it back afterwards; false can also mean there is
// no registry and nothing was stored.
bool CSynth::SetRegistryCounting(bool on)
{
    if (!m_registry)
        return false;
    const bool previous = m_registry->m_counting;
    m_registry->m_counting = on;
    return previous;
}

CInst* CSynth::GetFocusComponent() const
{
    return m_registry ? m_registry->m_focusComponent : nullptr;
}

CInst* CSynth::GetSecondFocusComponent() const
{
    return m_registry ? m_registry->m_secondFocusComponent : nullptr;
}
