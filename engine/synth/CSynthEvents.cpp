#include "engine/synth/CSynth.h"

#include "engine/events/CTimedEventScheduler.h"
#include "engine/events/DeferredRedraw.h"
#include "engine/synth/EngineSeams.h"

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

void CSynth::OnKeyDown(unsigned key, unsigned repeat, unsigned flags)
{
    DeferredRedrawScope deferRedraws;
    EngineKeyDown(this, key, repeat, flags);
}

void CSynth::OnKeyUp(unsigned key, unsigned repeat, unsigned flags)
{
    DeferredRedrawScope deferRedraws;
    EngineKeyUp(this, key, repeat, flags);
}
