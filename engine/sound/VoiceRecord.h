#pragma once
// The note record of the MIDI-to-voices components: the voice id announced downstream,
// the note it plays, its velocity and the key and velocity range it serves.
#include <atomic>
#include <cstdint>

struct VoiceRecord {
    int32_t id;
    uint8_t note;
    float velocity;  // the MIDI value
    int32_t layer;   // 0 unless the component has several ranges
};

// Stores the four values in field order and returns the record.
VoiceRecord* VoiceRecord_Init(VoiceRecord* record, int32_t id, uint8_t note, float velocity,
                              int32_t layer);

// Voice ids: 1, 2, 3 ... shared by every component of one class in every engine of the
// process, never reset; 32 bits, wrapping.
class VoiceIdCounter {
public:
    int32_t Next() { return int32_t(m_next.fetch_add(1, std::memory_order_relaxed)); }

private:
    std::atomic<uint32_t> m_next{1};
};

// The process-wide counters of the two MIDI-to-voices classes (types 365 and 492).
VoiceIdCounter& MidiToVoicesIds();
VoiceIdCounter& MidiToMultiVoiceIds();
