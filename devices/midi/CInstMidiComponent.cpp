/*
 * Hands timed MIDI events to OnMidi once the filter lets them through, and gives derived
 * components connector access that tolerates a missing connector.
 */
#include "devices/midi/CInstMidiComponent.h"

#include "engine/protocol/services/CTimedEventMIDI.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"

void CInstMidiComponent::T_Event(CTimedEventBase* event, int16_t input)
{
    if (!event || event->GetKind() != CTimedEventBase::kindMidi)
        return;
    // The kind check above is what makes this downcast valid.
    CMidiMessage& message = static_cast<CTimedEventMIDI*>(event)->GetMessage();
    // Events at kQueuedMidiInput skip the filter.
    if (input == kQueuedMidiInput || AcceptsTimedMidi(message))
        OnMidi(&message, input);
}

void CInstMidiComponent::Fire(int output, CallId id)
{
    if (CConnectorOut* out = GetOutputConnector(int16_t(output)))
        out->L2R_TriggerId(id);
}

void CInstMidiComponent::Send(int output, CallId id, CMidiMessage& message)
{
    if (CConnectorOut* out = GetOutputConnector(int16_t(output)))
        out->L2R_Midi(id, &message);
}

int CInstMidiComponent::ReadInt(int input, CallId id)
{
    CConnectorIn* in = GetInputConnector(int16_t(input));
    // A missing connector reads as 0, the same as a real 0; callers that need the difference ask
    // IsLinked.
    return in ? in->R2L_GetInt(id) : 0;
}

bool CInstMidiComponent::IsLinked(int input)
{
    CConnectorIn* in = GetInputConnector(int16_t(input));
    return in && in->GetLinkCount() > 0;
}
