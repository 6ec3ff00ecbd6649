/*
 * Reads, sets or filters by the port tag of MIDI messages. The two components that pass messages
 * on do so through the scheduler and do nothing without an engine.
 */
#include "devices/midi/CInstMidiPorts.h"

#include "devices/midi/MidiOutputEvents.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/CMidiMessage.h"

void CInstMidiPort::L2R_Midi(CallId, CMidiMessage* message, int16_t)
{
    // System exclusive messages leave the shown port as it was.
    if (!message || message->m_sysex || message->m_sysexLength != 0)
        return;
    m_port = message->m_port;
    if (CConnectorOut* out = GetOutputConnector(0))
        out->L2R_TriggerId(NextTriggerId());
}

int CInstMidiPort::R2L_GetInt(CallId, int16_t output)
{
    return output == 0 ? m_port : 0;
}

void CInstMidiSetPort::L2R_Midi(CallId, CMidiMessage* message, int16_t)
{
    if (!message || !Engine())
        return;
    // The change is made on a copy, so the caller's message keeps its own port.
    CMidiMessage copy(*message);
    CConnectorIn* port = GetInputConnector(1);
    // Without a link the message keeps the port it came with.
    if (port && port->GetLinkCount() > 0)
        copy.m_port = int16_t(port->R2L_GetInt(NextTriggerId()));
    PostMidiOnOutput(*this, 0, copy);
}

void CInstMidiFilterPort::L2R_Midi(CallId, CMidiMessage* message, int16_t)
{
    if (!message || !Engine())
        return;
    CConnectorIn* port = GetInputConnector(1);
    // A missing connector selects port 0.
    const int wanted = port ? port->R2L_GetInt(NextTriggerId()) : 0;
    if (message->m_port == wanted)
        PostMidiOnOutput(*this, 0, *message);
}
