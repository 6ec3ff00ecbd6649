#pragma once
// A MIDI message on its way to a component: made with a target, time 0 and an empty
// message; the creator fills the message, the time and, for MIDI that leaves through an
// output, the connector. The message (and any system-exclusive bytes) goes with the event.
#include "engine/protocol/CMidiMessage.h"
#include "engine/protocol/services/CTimedEventBase.h"

class CTimedEventMIDI : public CTimedEventBase {
public:
    explicit CTimedEventMIDI(CInst* target) : CTimedEventBase(target, 0.0) {}

    int GetKind() override { return kindMidi; }
    CString GetName() override { return CString("MIDI"); }

    CMidiMessage& GetMessage() { return m_message; }

private:
    CMidiMessage m_message;
};
