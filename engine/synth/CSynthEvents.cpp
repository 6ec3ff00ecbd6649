#include "engine/synth/CSynth.h"

#include "engine/events/CTimedEventScheduler.h"

void CSynth::PostTimedEvent(CTimedEventBase* event)
{
    m_scheduler->Post(event);
}

void CSynth::PostWindowEvent(CTimedEventBase* event)
{
    m_scheduler->PostWindowEvent(event);
}

double CSynth::GetEventTime() const
{
    return m_scheduler->GetNow();
}

void CSynth::CancelTimedEvents(CInst* component, bool deleteNow)
{
    m_scheduler->CancelEventsFor(component, deleteNow);
}

void CSynth::SetAudioRunning(bool running)
{
    m_scheduler->SetAudioRunning(running);
}
