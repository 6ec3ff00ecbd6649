#pragma once
// The process-wide MIDI device layer: 100 input and 100 output slots over the ports of one
// port system (the ALSA sequencer unless a test picks another before first use). The
// engine reaches it through the MidiDevices_* operations (engine/synth/MidiDeviceOperations.h),
// which InstallMidiDevices puts in place.
//
// Each slot has a lock that serialises its opens, sends and receiver changes. At first use
// the layer takes the counts and names of the ports there are; an open finds its port again
// by that name, since port systems renumber their ports as programs come and go.
#include "devices/midi/MidiBackend.h"

#include <cstdint>
#include <memory>

void InstallMidiDevices();

// For tests: closes every device, forgets the ports seen at first use and takes this back
// end (null: RtMidi on the ALSA sequencer); the next use looks at its ports.
void MidiDevices_ResetForTests(std::unique_ptr<IMidiBackend> backend);
// Messages of input slot index dropped because its ring was full; 0 for an empty slot.
uint64_t MidiDevices_InputDropCount(int index);
