#pragma once
// One MIDI output port of the device layer. The port library copies what it is given, so
// a sent SysEx needs no buffer of ours that lives on after the send.
#include "devices/midi/MidiBackend.h"

#include <memory>
#include <string>

class CMidiMessage;

class CMIDIOutDevice {
public:
    CMIDIOutDevice() = default;
    CMIDIOutDevice(const CMIDIOutDevice&) = delete;
    CMIDIOutDevice& operator=(const CMIDIOutDevice&) = delete;

    // Closes what is open, then opens the port of that name; throws CMIDIOutException
    // when it has gone or the port library refuses.
    void Open(IMidiBackend& backend, const std::string& portName);
    // Only while open. A SysEx longer than the port carries whole, and a failed send,
    // throw CMIDIOutException; a message without status and bytes sends nothing.
    void SendMsg(const CMidiMessage& message);

    int State() const { return m_port ? 1 : 0; }

private:
    std::unique_ptr<IMidiOutputPort> m_port;
};
