#pragma once
// Audio devices over RtAudio: a JACK server (the ASIO layer, and every test), or the
// first of the PulseAudio server, ALSA and a JACK server that offers a device (the
// DirectSound layer).
#include "devices/audio/AudioBackend.h"

enum class AudioSystem { Jack, PulseOrAlsa };

// Streams carry the client name streamName and this process's id. Every client whose name
// starts with kOwnClientPrefix is one of ours (the ASIO and DirectSound streams, the MIDI
// ports, the probes) and is left out of every list.
inline constexpr const char* kOwnClientPrefix = "Corvane";
std::unique_ptr<IAudioBackend> MakeRtAudioBackend(AudioSystem system, const std::string& streamName);
