#pragma once
// Audio devices over RtAudio: a JACK server (the ASIO layer, and every test), or the
// PulseAudio server when one answers and else ALSA (the DirectSound layer).
#include "devices/AudioBackend.h"

enum class AudioSystem { Jack, PulseOrAlsa };

// Streams carry a client name that starts with streamPrefix and this process's id; such
// devices are left out of every list.
std::unique_ptr<IAudioBackend> MakeRtAudioBackend(AudioSystem system, const std::string& streamPrefix);
