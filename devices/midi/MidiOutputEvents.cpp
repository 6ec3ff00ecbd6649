/*
 * Queues a copy of a MIDI message as a timed event on one of a component's outputs.
 */
#include "devices/midi/MidiOutputEvents.h"

#include "engine/protocol/services/CTimedEventMIDI.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/services/EngineServices.h"

void PostMidiOnOutput(CInst& component, int output, const CMidiMessage& message)
{
    IEngineServices* engine = component.Engine();
    // Both are checked before the event is allocated, so a missing one leaves nothing to clean up.
    CConnectorOut* connector = component.GetOutputConnector(int16_t(output));
    if (!engine || !connector)
        return;
    auto* event = new CTimedEventMIDI(&component);
    event->GetMessage().CopyFrom(message);
    event->SetTime(engine->GetEventTime());
    event->SetConnector(connector);
    engine->PostTimedEvent(event);
}
