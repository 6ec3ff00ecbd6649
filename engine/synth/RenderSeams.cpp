/*
 * Passes engine requests on to two targets: poly-to-mono requests go through a process-wide table
 * of function pointers that starts empty, and audio device requests go to the device paths object
 * the engine holds. A request whose target is absent does nothing or gets a neutral answer. The
 * operations, unlike the device state and rate queries, tell the seam observer before they test
 * for a target, so the observer also hears of requests that reach nothing.
 */
#include "engine/synth/RenderSeams.h"

#include "engine/protocol/services/EngineSeams.h"
#include "engine/synth/CAudioDevicePaths.h"
#include "engine/synth/CSynth.h"

namespace {

// Built at the first call, so an install that runs during static initialisation still finds a
// constructed table.
PolyToMonoOperations& PolyOperations()
{
    static PolyToMonoOperations operations;
    return operations;
}

} // namespace

void InstallPolyToMonoOperations(const PolyToMonoOperations& operations)
{
    // The table is copied whole: a repeated install overwrites both pointers, and the argument
    // need not outlive the call.
    PolyOperations() = operations;
}

void PolyToMonoRequestDataSize(CInstStreamPolyToMonoBase* endPoint, CallId id, int* dataSize)
{
    NotifyEngineSeam("IPolyStreamEndPoint::RequestDataSize", endPoint);
    // When nothing is called, *dataSize keeps the value it came with, so the caller has to
    // initialise it.
    if (endPoint && PolyOperations().requestDataSize)
        PolyOperations().requestDataSize(endPoint, id, dataSize);
}

void PolyToMonoReLink(CInstStreamPolyToMonoBase* endPoint, CallId id)
{
    NotifyEngineSeam("CInstStreamPolyToMonoBase::L2R_ReLink", endPoint);
    if (endPoint && PolyOperations().reLink)
        PolyOperations().reLink(endPoint, id);
}

int AudioDeviceState(CSynth* synth)
{
    CAudioDevicePaths* devices = synth ? synth->GetAudioDevices() : nullptr;
    return devices ? devices->DeviceState() : CAudioDevicePaths::kNoDevice;
}

IAudioOutputProcessing* DeviceMainAudioOutput(CSynth* synth, int deviceState)
{
    NotifyEngineSeam("DeviceMainAudioOutput", synth);
    CAudioDevicePaths* devices = synth ? synth->GetAudioDevices() : nullptr;
    return devices ? devices->MainOutput(deviceState) : nullptr;
}

void AudioDevicesPause(CSynth* synth)
{
    NotifyEngineSeam("AudioDevicesPause", synth);
    if (CAudioDevicePaths* devices = synth ? synth->GetAudioDevices() : nullptr)
        devices->Pause();
}

void AudioDevicesResume(CSynth* synth)
{
    NotifyEngineSeam("AudioDevicesResume", synth);
    if (CAudioDevicePaths* devices = synth ? synth->GetAudioDevices() : nullptr)
        devices->Resume();
}

bool AudioDeviceSwitchRate(CSynth* synth, float rate)
{
    NotifyEngineSeam("AudioDeviceSwitchRate", synth);
    CAudioDevicePaths* devices = synth ? synth->GetAudioDevices() : nullptr;
    return devices ? devices->SwitchRate(rate) : true;
}

float AudioDeviceSampleRate(CSynth* synth)
{
    CAudioDevicePaths* devices = synth ? synth->GetAudioDevices() : nullptr;
    return devices ? devices->DeviceRate() : 0.0f;
}

void ViewRedrawAfterProgramChange(CSynth* synth)
{
    NotifyEngineSeam("CSchematicWnd::RedrawAfterProgramChange", synth);
    // The caller holds the GUI mutex (recursive) on the window thread.
    synth->InvalidateView(nullptr, false, Gdiplus::Rect(), true, false);
}
