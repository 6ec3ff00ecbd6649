/*
 * Wraps each MIDI message from the host in an event aimed at the component's first output and
 * posts it to the engine, which the destructor tells to drop this input.
 */
#include "devices/host/CInstMidiVstInput.h"

#include "catalogue/StringResources.h"
#include "devices/host/HostMidiEventPool.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/services/EngineServices.h"

CInstMidiVstInput::CInstMidiVstInput(int typeId, CSynth* synth, CInstCustom* parent, int16_t x,
                                     int16_t y)
    : CInst(typeId, synth, parent, x, y)
{
    // Runs on construction, so the pool is prepared before ReceiveMidi creates its first event.
    CHostMidiEvent::PreparePool();
}

CInstMidiVstInput::~CInstMidiVstInput()
{
    if (IEngineServices* synth = Engine())
        synth->ClearHostMidiInput(this);
}

CString CInstMidiVstInput::GetTypeName()
{
    return LoadStringResource(23434);
}

CString CInstMidiVstInput::GetTypeDescription()
{
    return LoadStringResource(23433);
}

void CInstMidiVstInput::ReceiveMidi(const CMidiMessage& message)
{
    IEngineServices* synth = Engine();
    if (!synth)
        return;
    // Created only once an engine is known, since nothing here would post or delete it otherwise.
    auto* event = new CHostMidiEvent(this);
    event->GetMessage() = message;
    event->SetTime(synth->GetEventTime());
    event->SetConnector(GetOutputConnector(0));
    synth->PostTimedEvent(event);
}
