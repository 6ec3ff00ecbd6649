/*
 * Fills caller-owned note records in place and holds two separate function-local static id
 * counters, each built on first use, so both sequences start at 1.
 */
#include "engine/sound/VoiceRecord.h"

VoiceRecord* VoiceRecord_Init(VoiceRecord* record, int32_t id, uint8_t note, float velocity,
                              int32_t layer)
{
    record->id = id;
    record->note = note;
    record->velocity = velocity;
    record->layer = layer;
    return record;
}

VoiceIdCounter& MidiToVoicesIds()
{
    static VoiceIdCounter counter;
    return counter;
}

VoiceIdCounter& MidiToMultiVoiceIds()
{
    static VoiceIdCounter counter;
    return counter;
}
