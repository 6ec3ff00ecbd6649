/*
 * Forwards MIDI arriving at the component to the engine's host output, and withdraws itself from
 * the engine on destruction.
 */
#include "devices/host/CInstMidiVstOutput.h"

#include "catalogue/StringResources.h"
#include "engine/protocol/services/EngineServices.h"

CInstMidiVstOutput::CInstMidiVstOutput(int typeId, CSynth* synth, CInstCustom* parent, int16_t x,
                                       int16_t y)
    : CInst(typeId, synth, parent, x, y)
{
}

CInstMidiVstOutput::~CInstMidiVstOutput()
{
    if (IEngineServices* synth = Engine())
        synth->ClearHostMidiOutput(this);
}

CString CInstMidiVstOutput::GetTypeName()
{
    return LoadStringResource(23436);
}

CString CInstMidiVstOutput::GetTypeDescription()
{
    return LoadStringResource(23435);
}

void CInstMidiVstOutput::L2R_Midi(CallId, CMidiMessage* message, int16_t)
{
    // The call id and input index are ignored, so a message delivered twice is sent twice. A null
    // message or a missing engine sends nothing.
    if (IEngineServices* synth = Engine(); synth && message)
        synth->SendHostMidiOut(message);
}
