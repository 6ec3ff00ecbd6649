/*
 * Opens a named output port and sends it short or SysEx messages one at a time. Errors of the port
 * library are rethrown as CMIDIOutException with their text kept.
 */
#include "devices/midi/CMIDIOutDevice.h"

#include "devices/midi/MidiDeviceExceptions.h"
#include "devices/midi/MidiEventParser.h"

void CMIDIOutDevice::Open(IMidiBackend& backend, const std::string& portName)
{
    // The old port is released first, so a failed open leaves none and later sends do nothing.
    m_port.reset();
    try {
        m_port = backend.OpenOutput(portName);
    } catch (const MidiBackendError& e) {
        throw CMIDIOutException(e.what());
    }
    if (!m_port)
        throw CMIDIOutException("The MIDI output port \"" + portName + "\" is no longer there.");
}

void CMIDIOutDevice::SendMsg(const CMidiMessage& message)
{
    if (!m_port)
        return;
    const bool sysex = message.m_sysex != nullptr;
    // Exactly one of the two must be present: a status for a short message, or bytes for a SysEx
    // with status 0.
    if ((message.m_status == 0) != sysex)
        return; // neither a short message nor a SysEx one
    try {
        if (sysex) {
            if (message.m_sysexLength == 0)
                return;
            if (message.m_sysexLength > m_port->MaxSysexBytes())
                throw CMIDIOutException("The SysEx message of " + std::to_string(message.m_sysexLength) +
                                        " bytes is longer than the MIDI port carries.");
            m_port->Send(message.m_sysex, message.m_sysexLength);
            return;
        }
        // Three bytes hold the longest short message; ShortMessageBytes returns how many count.
        uint8_t bytes[3];
        m_port->Send(bytes, ShortMessageBytes(message, bytes));
    } catch (const MidiBackendError& e) {
        throw CMIDIOutException(e.what());
    }
}
