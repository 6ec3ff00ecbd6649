#pragma once
// The port tag of MIDI messages: MIDI Port (516) shows the port of each short message,
// MIDI Set Port (518) passes messages on with the port input's value as their port, MIDI
// Filter Port (517) passes only the messages of the port input's port. Both pass their
// copies on from the scheduler, one scheduler step later.
#include "engine/protocol/CInst.h"

class CInstMidiPort final : public CInst {
public:
    using CInst::CInst;
    void L2R_Midi(CallId id, CMidiMessage* message, int16_t input) override;
    int R2L_GetInt(CallId id, int16_t output) override;

private:
    int m_port = -1;
};

class CInstMidiSetPort final : public CInst {
public:
    using CInst::CInst;
    void L2R_Midi(CallId id, CMidiMessage* message, int16_t input) override;
};

class CInstMidiFilterPort final : public CInst {
public:
    using CInst::CInst;
    void L2R_Midi(CallId id, CMidiMessage* message, int16_t input) override;
};
