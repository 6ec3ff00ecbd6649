#pragma once
// The engine's audio device paths: opening and closing the process-wide ASIO driver or
// DirectSound stream for the selection of the engine's device end points, and the
// blocks those devices call back with. The layers are process-wide, so only one engine
// drives a device at a time: the one the layer hands its blocks to.
//
// Opening and closing run on the UI thread. A close marks the device silent under the
// engine lock and only stops it once the lock is released, so no close waits on a
// callback that waits on the lock. The block callbacks try the engine lock and play
// silence while another thread holds it; each block runs in one locked section that
// takes the end points from the engine's own slots (cleared under the lock before an end
// point goes), and allocates nothing.
//
// The paths do nothing in the plug-in run modes (2 to 5) unless the process-wide device
// switch is set.
#include "engine/sound/IAudioDeviceClient.h"
#include "engine/sound/IAudioDevicePaths.h"

class CSynth;
class IAudioDeviceLayers;
class IAudioOutputProcessing;

class CAudioDevicePaths final : public IAudioDevicePaths, public IAudioDeviceClient {
public:
    // The process-wide device states.
    static constexpr int kNoDevice = 0;
    static constexpr int kDirectSoundRunning = 1;
    static constexpr int kAsioRunning = 2;

    CAudioDevicePaths(CSynth& synth, IAudioDeviceLayers& layers);
    CAudioDevicePaths(const CAudioDevicePaths&) = delete;
    CAudioDevicePaths& operator=(const CAudioDevicePaths&) = delete;
    ~CAudioDevicePaths();

    // ---- IAudioDevicePaths -------------------------------------------------------------
    void OpenAsio(AsioIndexFrom from) override;
    void CloseAsio(bool deselect) override;
    bool IsAsioSelected() override;
    void OpenDirectSound() override;
    void CloseDirectSound(bool deselect) override;
    bool IsDirectSoundSelected() override;
    void RefreshSampleRate() override;
    void ResetCpuMeter() override;
    void NotifyAudioDevicesChanged() override;

    // ---- What the rest of the engine asks ------------------------------------------------
    // The process-wide state: kNoDevice, kDirectSoundRunning or kAsioRunning.
    int DeviceState() const;
    // The output end point of the running device with a selection; null.
    IAudioOutputProcessing* MainOutput(int deviceState) const;
    // A program change: DirectSound plays silence and ASIO stops, until Resume.
    void Pause();
    void Resume();
    // The running device follows the engine's new rate; false when it refused.
    bool SwitchRate(float rate);
    // The running device's rate; 0 without one.
    float DeviceRate() const;
    // The engine is going: a device it drives closes (its components are not touched).
    void OnSynthDestroyed();
    // The engine's window took the focus: the devices follow this engine.
    void TakeDirectSound();
    void TakeAsio();

    // ---- IAudioDeviceClient (the device's thread) -----------------------------------------
    void AsioProcessBlock(float* const* inputs, float* const* outputs, int frames, int inputChannels,
                          int outputChannels) override;
    void RenderDirectSoundBlock(int16_t* samples, int frames) override;
    void PassDirectSoundInput(const int16_t* samples, int frames) override;

private:
    // False in the plug-in run modes with the device switch clear.
    static bool DevicesAllowed();
    // The paths of the engine that drives the device now; these without one.
    CAudioDevicePaths& AsioDriver();
    CAudioDevicePaths& DirectSoundDriver();
    bool DrivesAsio() const;
    bool DrivesDirectSound() const;
    void ClearFaultAndReport();
    // Step 4 of an open: under the engine lock, for what the end points select.
    void StartAsioLocked(AsioIndexFrom from);
    void StartDirectSound();
    // The stream closes without touching the components and without a restart.
    void StopDirectSound();
    // After the stream started: the output's code, when it has none yet.
    void CompileStartedDirectSoundOutput();
    // After the driver started: the output's channels, code and rate, when it has no code.
    void FollowStartedAsioOutput();
    void TellStateChanged();
    void AddToCpuMeter(double busySeconds, int frames);

    CSynth& m_synth;
    IAudioDeviceLayers& m_layers;
};
