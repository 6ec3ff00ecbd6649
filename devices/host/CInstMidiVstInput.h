#pragma once
// CInstMidiVstInput (type 6): the host's MIDI in the schematic. Each message of the
// host's block is queued as a timed MIDI event for its output, stamped with the engine's
// event time; the shell renders the block up to each event first, so the event falls due
// at the sample where the host placed it. The events come from a pool made once, so the
// host's process call allocates nothing for them.
#include "engine/protocol/CInst.h"
#include "engine/sound/IHostEndPoints.h"

class CInstMidiVstInput : public CInst, public IHostMidiInput {
public:
    static constexpr int kTypeId = 6;

    CInstMidiVstInput(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    ~CInstMidiVstInput() override;

    // Audio thread, inside the host's process call. Nothing without an engine.
    void ReceiveMidi(const CMidiMessage& message) override;
    CInst* AsInst() override { return this; }

    CString GetTypeName() override;
    CString GetTypeDescription() override;
};
