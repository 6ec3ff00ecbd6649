#pragma once
// The base of the audio device selection components that follow their engine's device
// events: listed while part of the schematic (registered when made and on joining the
// engine, taken out on leaving it and when destroyed).
#include "engine/protocol/CInst.h"
#include "engine/protocol/services/EngineListeners.h"

class CInstAudioDeviceListener : public CInst, public IAudioDeviceListener {
public:
    CInstAudioDeviceListener(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    ~CInstAudioDeviceListener() override;
    void Unregister() override;
    void Register() override;

protected:
    // A trigger with a fresh call id on every output.
    void FireOutputs();
    // Whether lists may be rebuilt here: on the UI side (the UI thread or a host entry
    // that holds the UI lock), never on the audio thread, which only reads them.
    static bool OnUiSide();
};
