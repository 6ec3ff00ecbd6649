#pragma once
// CInstStreamDirectSoundOut (type 169): the DirectSound stream's playback side, two Mono
// inputs (left, right), and the audio output end point that runs the schematic's code
// for every sample of a DirectSound block. Lane 0 of each input goes into an
// interleaved stereo buffer that the engine's block routine turns into the stream's
// 16-bit samples. Its String output carries the listing of the compiled code.
#include "devices/audio/CInstAudioDeviceOutput.h"
#include "engine/protocol/services/IAudioDeviceEndPoints.h"

#include <array>
#include <cstdint>
#include <vector>

class CInstStreamDirectSoundOut final : public CInstAudioDeviceOutput, public IDirectSoundOutputEndPoint {
public:
    static constexpr int kTypeId = 169;
    static constexpr int kMaxFrames = 8192;
    // The data block of the first sound process, made with the component.
    static constexpr int kFirstDataSize = 120000;

    CInstStreamDirectSoundOut(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    // Clears the engine's reference under the engine lock.
    ~CInstStreamDirectSoundOut() override;

    CString GetTypeName() override;
    CString GetTypeDescription() override;

    // ---- What the engine's DirectSound path calls ------------------------------------------
    // The playback device of the selected row; -1 without one.
    int GetSelectedDeviceId() const override;
    void CloseDevice() override;
    IAudioOutputProcessing* Processing() override { return this; }
    // After each block: frames interleaved stereo frames (at most 8192) as 16-bit samples,
    // each float × 32767 toward zero, held to the 16-bit range (NaN plays as 0).
    void FillSamples(int16_t* samples, int frames) const override;
    void ToggleRow(int row) override { ToggleOption(row); }
    void TriggerFirstOutput(CallId id) override { SendListingTrigger(id); }

    // ---- The selector -----------------------------------------------------------------------
    // Refused in the hosts' own run modes (4 and 5); every request, accepted or not, sends
    // the listing's trigger.
    void SelectOption(int row, bool byUser) override;
    void DeselectOption(int row) override;
    int GetRequiredRows() override;

    // ---- IAudioOutputProcessing -----------------------------------------------------------
    // The base compile, then the value addresses of the two inputs.
    void Compile(CallId id) override;
    // The base recompile, then the listing's trigger.
    void Recompile() override;
    void WriteOutputSample(int index, int channelCount) override;
    // Plain copies into the interleaved frames while the run lies inside them.
    bool PlanOutputRun(int first, int count, int channelCount, OutputRunPlan& plan) override;

    // ---- CInst ----------------------------------------------------------------------------
    // The selection as stored: the stream opens when the component joins the engine.
    void LoadBin(CArchive& ar, int16_t fileVersion) override;
    void Register() override;
    void Unregister() override;

private:
    static constexpr int kChannels = 2;

    std::vector<int> m_deviceIds;
    std::vector<float> m_samples; // interleaved stereo, made with the component
    std::array<const float*, kChannels> m_channelPointers{}; // null: the channel plays 0
};
