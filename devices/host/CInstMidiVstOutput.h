#pragma once
// CInstMidiVstOutput (type 331): the schematic's MIDI back to the host. Whatever MIDI
// reaches its input goes to the plug-in shell, which turns note-on, note-off and
// control-change messages into host events.
#include "engine/protocol/CInst.h"
#include "engine/sound/IHostEndPoints.h"

class CInstMidiVstOutput : public CInst, public IHostMidiOutput {
public:
    static constexpr int kTypeId = 331;

    CInstMidiVstOutput(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    ~CInstMidiVstOutput() override;

    CInst* AsInst() override { return this; }
    CString GetTypeName() override;
    CString GetTypeDescription() override;
    void L2R_Midi(CallId id, CMidiMessage* message, int16_t input) override;
};
