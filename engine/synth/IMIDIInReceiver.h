#pragma once
// The interface through which the MIDI device manager hands the messages of an input
// port to the engine that opened it, on the manager's own thread.
class CMidiMessage;

class IMIDIInReceiver {
public:
    virtual ~IMIDIInReceiver() = default;
    // A message of input port `device`; the message stays the caller's.
    virtual void ReceiveMidi(int device, CMidiMessage* message) = 0;
    // A message that came in broken (a SysEx without its end); nothing by default.
    virtual void ReceiveMidiError(int, CMidiMessage*) {}
};
