#include "engine/synth/RenderSeams.h"

#include "engine/synth/EngineSeams.h"
#include "engine/synth/CSynth.h"

namespace {

PolyToMonoOperations& PolyOperations()
{
    static PolyToMonoOperations operations;
    return operations;
}

} // namespace

void InstallPolyToMonoOperations(const PolyToMonoOperations& operations)
{
    PolyOperations() = operations;
}

void PolyToMonoRequestDataSize(CInstStreamPolyToMonoBase* endPoint, CallId id, int* dataSize)
{
    NotifyEngineSeam("IPolyStreamEndPoint::RequestDataSize", endPoint);
    if (endPoint && PolyOperations().requestDataSize)
        PolyOperations().requestDataSize(endPoint, id, dataSize);
}

void PolyToMonoReLink(CInstStreamPolyToMonoBase* endPoint, CallId id)
{
    NotifyEngineSeam("CInstStreamPolyToMonoBase::L2R_ReLink", endPoint);
    if (endPoint && PolyOperations().reLink)
        PolyOperations().reLink(endPoint, id);
}

void PresetManagerApplyProgramInputs(CInstPresetManager* manager)
{
    NotifyEngineSeam("CInstPresetManager::ApplyProgramInputs", manager);
}

void PresetStorageRefresh(CSynth* synth)
{
    NotifyEngineSeam("CInstPresetStorage::NumberParameters", synth);
}

int AudioDeviceState()
{
    return 0;
}

IAudioOutputProcessing* DeviceMainAudioOutput(CSynth* synth, int)
{
    NotifyEngineSeam("DeviceMainAudioOutput", synth);
    return nullptr;
}

void AudioDevicesPause(CSynth* synth)
{
    NotifyEngineSeam("AudioDevicesPause", synth);
}

void AudioDevicesResume(CSynth* synth)
{
    NotifyEngineSeam("AudioDevicesResume", synth);
}

bool AudioDeviceSwitchRate(CSynth* synth, float)
{
    NotifyEngineSeam("AudioDeviceSwitchRate", synth);
    return true;
}

float AudioDeviceSampleRate(CSynth*)
{
    return 0.0f;
}

void ViewRedrawAfterProgramChange(CSynth* synth)
{
    NotifyEngineSeam("CSchematicWnd::RedrawAfterProgramChange", synth);
    // The caller holds the GUI mutex (recursive) on the window thread.
    synth->InvalidateView(nullptr, false, Gdiplus::Rect(), true, false);
}
