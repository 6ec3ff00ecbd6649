#pragma once
// MIDI ports over RtMidi: the ALSA sequencer, or a JACK server (which the tests run).
#include "devices/midi/MidiBackend.h"

enum class MidiPortSystem { AlsaSequencer, Jack };

// The ports of that system. Our own ports carry a client name of this process and are
// left out of every list.
std::unique_ptr<IMidiBackend> MakeRtMidiBackend(MidiPortSystem system);
