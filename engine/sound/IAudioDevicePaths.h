#pragma once
// The engine's audio device paths as the device end points ask for them: opening and
// closing the ASIO driver or the DirectSound stream for the selection of the engine's
// end points, the sample rate that follows an open device, and the listeners of the
// device state. The end points live above the engine and reach the paths only through
// this interface; an engine without device paths (every deliverable whose device
// switch is clear) answers none, and selecting a row then opens nothing.
//
// UI thread only: a path may close a device, which must never happen inside the
// device's own callback.
class IAudioDevicePaths {
public:
    // Which end point's selection gives the driver to open.
    enum class AsioIndexFrom { Input, Output };

    virtual void OpenAsio(AsioIndexFrom from) = 0;
    // With deselect, both ASIO end points lose their selection too.
    virtual void CloseAsio(bool deselect) = 0;
    virtual bool IsAsioSelected() = 0;
    virtual void OpenDirectSound() = 0;
    // Without deselect, DirectSound opens again for what remains selected.
    virtual void CloseDirectSound(bool deselect) = 0;
    virtual bool IsDirectSoundSelected() = 0;
    // The engine's rate follows the open device's (or its own again with none open).
    virtual void RefreshSampleRate() = 0;
    virtual void ResetCpuMeter() = 0;
    // End points of audio devices were built, registered or unregistered.
    virtual void NotifyAudioDevicesChanged() = 0;

protected:
    ~IAudioDevicePaths() = default;
};
