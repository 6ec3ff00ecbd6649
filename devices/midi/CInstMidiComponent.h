#pragma once
// The base of the MIDI components: timed MIDI events that reach one pass the component's
// filter (AcceptsTimedMidi) and then go the way of CInst::OnMidi, at once or, for the
// components that take MIDI on the UI thread, through the window queue.
#include "engine/protocol/CInst.h"

class CInstMidiComponent : public CInst {
public:
    using CInst::CInst;
    void T_Event(CTimedEventBase* event, int16_t input) override;

protected:
    virtual bool AcceptsTimedMidi(const CMidiMessage&) { return true; }
    void Fire(int output, CallId id);
    void Fire(int output) { Fire(output, NextTriggerId()); }
    void Send(int output, CallId id, CMidiMessage& message);
    // The Int at an input, pulled with the id.
    int ReadInt(int input, CallId id);
    bool IsLinked(int input);
};
