#pragma once
// The process-wide ASIO and DirectSound layers as the engine's device paths use them
// (engine/sound/IAudioDeviceLayers.h), with the process-wide device state. Whoever makes
// an engine that may drive devices hands it these layers.
#include "engine/sound/IAudioDeviceLayers.h"

IAudioDeviceLayers& ProcessAudioDeviceLayers();

// Lets components read the open ASIO driver's buffer sizes (engine/synth/AsioSizeOperations.h).
void InstallAsioSizes();
