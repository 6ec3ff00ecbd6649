#pragma once
// What compilation, program changes and rendering call of parts that join later: the
// audio device layers, poly-to-mono end points and the schematic window. Each function
// stands for the operation named in its comment; until that code takes its place it
// only tells the seam observer (EngineSeams.h) and answers as a schematic without such
// parts would.
#include "engine/protocol/ProtocolTypes.h"

class CInstStreamPolyToMonoBase;
class IAudioOutputProcessing;

// IPolyStreamEndPoint::RequestDataSize of the end point's poly section.
void PolyToMonoRequestDataSize(CInstStreamPolyToMonoBase* endPoint, CallId id, int* dataSize);
// L2R_ReLink (id, 0) sent to the poly-to-mono end point.
void PolyToMonoReLink(CInstStreamPolyToMonoBase* endPoint, CallId id);
// The two operations above as the stream library gives them: every end point installs
// them when it is made, so the engine library needs no code of the stream library.
struct PolyToMonoOperations {
    void (*requestDataSize)(CInstStreamPolyToMonoBase*, CallId, int*) = nullptr;
    void (*reLink)(CInstStreamPolyToMonoBase*, CallId) = nullptr;
};
void InstallPolyToMonoOperations(const PolyToMonoOperations& operations);
// The process-wide audio device state: 0 none, 1 DirectSound, 2 ASIO; none for an
// engine without device paths.
int AudioDeviceState(CSynth* synth);
// The ASIO output with a driver selected (state 2) or the DirectSound output with a
// device selected (state 1) of the engine; null.
IAudioOutputProcessing* DeviceMainAudioOutput(CSynth* synth, int deviceState);
// Pause DirectSound and stop ASIO; resume DirectSound and restart ASIO.
void AudioDevicesPause(CSynth* synth);
void AudioDevicesResume(CSynth* synth);
// Asks the running device to switch to the rate (ASIO), or reopens it at the rate
// (DirectSound); false when the device refused. True without a device.
bool AudioDeviceSwitchRate(CSynth* synth, float rate);
// The rate of the running device; 0 without one.
float AudioDeviceSampleRate(CSynth* synth);
// The view window redraws completely after a program change, and its action panel
// follows the option "Navigator Updates".
void ViewRedrawAfterProgramChange(CSynth* synth);
