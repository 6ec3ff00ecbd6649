#pragma once
// The base of the ASIO and DirectSound outputs: a device selector that is also an audio
// output end point. What both answer towards the schematic lives here: the trigger that
// announces their code listing on their String output, the relink that rebuilds their
// code on the same data block while a row is selected, the Mono announcement of their
// inputs, the listing itself and the value addresses of their channel inputs.
#include "devices/audio/CInstAudioDeviceSelector.h"
#include "engine/protocol/services/IAudioOutputProcessing.h"

#include <span>

class CInstAudioDeviceOutput : public CInstAudioDeviceSelector, public IAudioOutputProcessing {
public:
    static constexpr int kListingLines = 400;

    // Releases the code under the engine lock.
    ~CInstAudioDeviceOutput() override;

    CInst* GetInst() override { return this; }
    using IAudioOutputProcessing::GetSoundProcess; // the same process as the component's

    void OnAttach() override;
    // With an engine, a selected row, compiling not suspended and a new id: the code
    // rebuilt under the engine lock, then the listing's trigger.
    void L2R_ReLink(CallId id, int16_t input) override;
    // Once per id every input tells what is linked to it that it carries Mono.
    void L2R_ReLinkAll(CallId id, int16_t input) override;
    bool L2R_StreamIsActive(CallId, int16_t) override { return GetSelectedIndex() != -1; }
    // The engine's crash report; else "No audio code compiled" without a selected row;
    // else the code listing.
    CString R2L_GetString(CallId id, int16_t output) override;

protected:
    using CInstAudioDeviceSelector::CInstAudioDeviceSelector;

    // A trigger with the call id on output 0 (the listing), when there is one.
    void SendListingTrigger(CallId id);
    // The hosts' own run modes (4 and 5) never start a device from an output, nor an
    // engine the plug-in shell loaded while "ADV Allow Start Audio" is off.
    bool RefusesDeviceStart();
    // After the base compile: the value address of each of the first pointers.size()
    // inputs in the data block; null for an untyped input or an offset outside it.
    void BindChannelPointers(CallId id, std::span<const float*> pointers);

private:
    CallId m_lastRelinkId = CallId(-1);
    CallId m_reLinkAllId = CallId(-1);
};
