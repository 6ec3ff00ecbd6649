#pragma once
// The four audio device end points as the engine's device paths drive them. The end
// points live above the engine (they are device components), so the engine knows them
// only through these interfaces. The block calls come on the device's thread under the
// engine lock and allocate nothing; the others run on the UI thread.
#include "engine/protocol/ProtocolTypes.h"

#include <cstdint>

class IAudioOutputProcessing;

// The ASIO driver's input channels.
class IAsioInputEndPoint {
public:
    // The selected driver row; -1 without one.
    virtual int SelectedDriver() const = 0;
    // Selects the driver's row without opening anything.
    virtual void SetDriverIndex(int index) = 0;
    // The selection is cleared and the channel buffers silenced.
    virtual void CloseDevice() = 0;
    virtual void CopyInputBuffers(const float* const* inputs, int frames, int channelCount) = 0;

protected:
    ~IAsioInputEndPoint() = default;
};

// The ASIO driver's output channels and the code that renders them.
class IAsioOutputEndPoint {
public:
    virtual int SelectedDriver() const = 0;
    virtual void SetDriverIndex(int index) = 0;
    virtual void CloseDevice() = 0;
    virtual IAudioOutputProcessing* Processing() = 0;
    virtual void CopyOutputBuffers(float* const* outputs, int channelCount, int frames) const = 0;
    // A trigger with the call id on the first output, whose text then reads the engine's
    // crash report.
    virtual void TriggerFirstOutput(CallId id) = 0;

protected:
    ~IAsioOutputEndPoint() = default;
};

// The DirectSound stream's capture side.
class IDirectSoundInputEndPoint {
public:
    // The capture device of the selected row; -1 without one.
    virtual int GetSelectedDeviceId() const = 0;
    virtual void CloseDevice() = 0;
    // Interleaved 16-bit stereo frames of the block about to render.
    virtual void ReceiveSamples(const int16_t* samples, int frames) = 0;

protected:
    ~IDirectSoundInputEndPoint() = default;
};

// The DirectSound stream's playback side and the code that renders it.
class IDirectSoundOutputEndPoint {
public:
    virtual int GetSelectedDeviceId() const = 0;
    virtual void CloseDevice() = 0;
    virtual IAudioOutputProcessing* Processing() = 0;
    // The rendered block as interleaved 16-bit stereo frames.
    virtual void FillSamples(int16_t* samples, int frames) const = 0;
    // Selects the row, or deselects it when it is the selected one (a loaded plug-in
    // output that became this end point plays through the first device).
    virtual void ToggleRow(int row) = 0;
    // A trigger with the call id on the first output, whose text then reads the engine's
    // crash report.
    virtual void TriggerFirstOutput(CallId id) = 0;

protected:
    ~IDirectSoundOutputEndPoint() = default;
};
