#include "engine/synth/CSynth.h"

#include "engine/events/CTimedEventScheduler.h"
#include "engine/events/DeferredRedraw.h"
#include "engine/protocol/services/IKeyListener.h"
#include "engine/protocol/services/EngineSeams.h"

#include <vector>

namespace {

// A component told of the key may leave the list (its listen input went false) or make
// another join or leave: each component listed when the message came is told only while
// it is still listed, and one that joined meanwhile waits for the next message.
void TellKeyListeners(const RegistrationList<IKeyListener>& list, unsigned key, unsigned repeat,
                      unsigned flags)
{
    const std::vector<IKeyListener*> listed = list.Entries();
    for (IKeyListener* listener : listed)
        if (list.Contains(listener))
            listener->OnKeyEvent(key, repeat, flags);
}

} // namespace

void CSynth::PostTimedEvent(CTimedEventBase* event)
{
    m_scheduler->Post(event);
}

void CSynth::PostWindowEvent(CTimedEventBase* event)
{
    m_scheduler->PostWindowEvent(event);
}

bool CSynth::ReserveQueuedMidi()
{
    if (m_queuedMidi.fetch_add(1, std::memory_order_relaxed) >= kQueuedMidiLimit) {
        m_queuedMidi.fetch_sub(1, std::memory_order_relaxed);
        m_droppedQueuedMidi.fetch_add(1, std::memory_order_relaxed);
        return false;
    }
    return true;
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
    TellKeyListeners(m_keyDownListeners, key, repeat, flags);
    EngineKeyDown(this, key, repeat, flags);
}

void CSynth::OnKeyUp(unsigned key, unsigned repeat, unsigned flags)
{
    DeferredRedrawScope deferRedraws;
    TellKeyListeners(m_keyUpListeners, key, repeat, flags);
    EngineKeyUp(this, key, repeat, flags);
}
