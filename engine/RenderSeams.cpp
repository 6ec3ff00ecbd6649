#include "engine/RenderSeams.h"

#include "engine/EngineSeams.h"

void PolyToMonoRequestDataSize(CInstStreamPolyToMonoBase* endPoint, CallId, int*)
{
    NotifyEngineSeam("IPolyStreamEndPoint::RequestDataSize", endPoint);
}

void PolyToMonoReLink(CInstStreamPolyToMonoBase* endPoint, CallId)
{
    NotifyEngineSeam("CInstStreamPolyToMonoBase::L2R_ReLink", endPoint);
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
}
