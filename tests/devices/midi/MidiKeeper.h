#pragma once
// A component for the MIDI tests that keeps the MIDI reaching its input, whether as timed
// events (taken as components take them, through OnMidi) or straight through L2R_Midi.
#include "engine/protocol/services/CTimedEventMIDI.h"
#include "engine/protocol/CInst.h"
#include "engine/protocol/CMidiMessage.h"

#include <vector>

class CMidiKeeper : public CInst {
public:
    using CInst::CInst;
    void T_Event(CTimedEventBase* event, int16_t input) override
    {
        if (event->GetKind() == CTimedEventBase::kindMidi)
            OnMidi(&static_cast<CTimedEventMIDI*>(event)->GetMessage(), input);
    }
    void L2R_Midi(CallId, CMidiMessage* message, int16_t) override { messages.push_back(*message); }
    std::vector<CMidiMessage> messages;
};
