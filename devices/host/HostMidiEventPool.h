#pragma once
// The timed events that carry the host's MIDI into the schematic. The host's process
// call must not allocate, so these events live in slots made once per process; the
// scheduler makes them and disposes of them with new and delete as it does every event,
// and their class's own operators take and return a slot. Only when every slot is in use
// does an event come from the heap. Slots are taken on the audio thread and returned on
// whichever thread disposes of the event; a slot's flag is its only shared state.
#include "engine/protocol/services/CTimedEventMIDI.h"

#include <cstddef>

class CHostMidiEvent : public CTimedEventMIDI {
public:
    static constexpr int kPoolSlots = 1024;

    using CTimedEventMIDI::CTimedEventMIDI;

    static void* operator new(std::size_t size);
    static void operator delete(void* pointer, std::size_t size);

    // Makes the process's slots now, off the audio thread, so that the first message
    // the host sends does not allocate them.
    static void PreparePool();

    // Slots in use now; for tests.
    static int CountSlotsInUse();
};
