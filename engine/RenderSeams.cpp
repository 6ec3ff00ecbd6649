/*
 * Forwards two poly-to-mono calls to their end point and answers the preset, audio device and view
 * calls with fixed results, mostly after telling the seam observer which call was made.
 */
#include "engine/RenderSeams.h"

#include "engine/EngineSeams.h"
#include "stream/CInstStreamPolyToMonoBase.h"

// Both reach the end point through its virtual operations, so the engine library needs
// no code of the stream library.
void PolyToMonoRequestDataSize(CInstStreamPolyToMonoBase* endPoint, CallId id, int* dataSize)
{
    // Without an end point the caller's dataSize keeps its value, so it must be set beforehand.
    if (endPoint)
        endPoint->RequestDataSize(id, dataSize);
}

void PolyToMonoReLink(CInstStreamPolyToMonoBase* endPoint, CallId id)
{
    if (endPoint)
        endPoint->L2R_ReLink(id, 0);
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
    // Null whatever the index, so a caller has to cope with having no main output.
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
    // Reports success for any rate; the rate itself is neither stored nor passed to the observer.
    return true;
}

float AudioDeviceSampleRate(CSynth*)
{
    // Zero is no usable rate, so a caller must check it before dividing by it.
    return 0.0f;
}

void ViewRedrawAfterProgramChange(CSynth* synth)
{
    NotifyEngineSeam("CSchematicWnd::RedrawAfterProgramChange", synth);
}
