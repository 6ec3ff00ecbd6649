/*
 * Packs every kind of event into one fixed-size record, so a block's events can be passed by index
 * through IEventList. The sender sets Event::type and fills the matching union member; the
 * receiver must check type before it reads the union. Each record also says which bus it belongs
 * to and at which sample of the block it takes effect. Longer contents, such as texts and
 * system-exclusive bytes, stay outside the record behind a pointer.
 */
#pragma once
// Events on an event bus: notes, poly pressure, system-exclusive data and the others a
// host may send, and the list that carries one block's events in either direction.
#include "platform/vst3/FUnknown.h"

namespace vst3 {

struct NoteOnEvent {
    int16 channel; // 0 to 15
    int16 pitch;   // 0 to 127
    float tuning;  // cents
    float velocity; // 0 to 1
    int32 length;   // samples, 0 when unknown
    int32 noteId;   // -1 when unknown
};

// The field order differs from NoteOnEvent: tuning is at byte 12 here but at 4 there, and noteId
// at 8 instead of 16. Only channel and pitch share their places, so read the member that matches
// the type.
struct NoteOffEvent {
    int16 channel;
    int16 pitch;
    float velocity;
    int32 noteId;
    float tuning;
};

// Copying the event copies the pointer, not the bytes behind it. Code that keeps the event beyond
// the block must copy size bytes for itself.
struct DataEvent {
    enum DataTypes : uint32 { kMidiSysEx = 0 };

    uint32 size;
    uint32 type;
    const uint8* bytes;
};

struct PolyPressureEvent {
    int16 channel;
    int16 pitch;
    float pressure;
    int32 noteId;
};

// The text lies outside the event, and textLen gives its length.
struct ChordEvent {
    int16 root;
    int16 bassNote;
    int16 mask;
    uint16 textLen;
    const TChar* text;
};

struct ScaleEvent {
    int16 root;
    int16 mask;
    uint16 textLen;
    const TChar* text;
};

struct NoteExpressionValueEvent {
    uint32 typeId;
    int32 noteId;
    double value;
};

struct NoteExpressionIntValueEvent {
    uint32 typeId;
    int32 noteId;
    uint64 value;
};

struct NoteExpressionTextEvent {
    uint32 typeId;
    int32 noteId;
    uint32 textLen;
    const TChar* text;
};

// A MIDI controller message a plug-in sends back to the host.
struct LegacyMIDICCOutEvent {
    uint8 controlNumber;
    int8 channel;
    int8 value;
    int8 value2;
};

struct Event {
    enum EventFlags : uint16 {
        kIsLive = 1 << 0,
        kUserReserved1 = 1 << 14,
        kUserReserved2 = 1 << 15,
    };
    enum EventTypes : uint16 {
        kNoteOnEvent = 0,
        kNoteOffEvent = 1,
        kDataEvent = 2,
        kPolyPressureEvent = 3,
        kNoteExpressionValueEvent = 4,
        kNoteExpressionTextEvent = 5,
        kChordEvent = 6,
        kScaleEvent = 7,
        kNoteExpressionIntValueEvent = 8,
        // The highest value a uint16 can hold, far from the consecutive numbers above; a table
        // indexed by type must treat it separately.
        kLegacyMIDICCOutEvent = 65535,
    };

    int32 busIndex;
    int32 sampleOffset; // from the start of the block
    TQuarterNotes ppqPosition;
    uint16 flags;
    uint16 type;
    union {
        NoteOnEvent noteOn;
        NoteOffEvent noteOff;
        DataEvent data;
        PolyPressureEvent polyPressure;
        NoteExpressionValueEvent noteExpressionValue;
        NoteExpressionTextEvent noteExpressionText;
        NoteExpressionIntValueEvent noteExpressionIntValue;
        ChordEvent chord;
        ScaleEvent scale;
        LegacyMIDICCOutEvent midiCCOut;
    };
};

class IEventList : public FUnknown {
public:
    using Base = FUnknown;
    static constexpr Uid iid = MakeUid(0x3A2C4214, 0x346349FE, 0xB2C4F397, 0xB9695A44);

    virtual int32 getEventCount() = 0;
    // Fills the caller's Event; valid indices run from 0 to getEventCount() - 1.
    virtual tresult getEvent(int32 index, Event& e) = 0;
    virtual tresult addEvent(Event& e) = 0;

protected:
    ~IEventList() = default;
};

static_assert(sizeof(NoteOnEvent) == 20);
static_assert(sizeof(NoteOffEvent) == 16);
static_assert(offsetof(NoteOffEvent, tuning) == 12);
static_assert(sizeof(DataEvent) == ByBits(16, 12));
static_assert(sizeof(PolyPressureEvent) == 12);
static_assert(sizeof(LegacyMIDICCOutEvent) == 4);
static_assert(offsetof(Event, ppqPosition) == 8);
static_assert(offsetof(Event, flags) == 16);
static_assert(offsetof(Event, type) == 18);
static_assert(offsetof(Event, noteOn) == ByBits(24, 20));
// The largest union member sets the size. With 64-bit pointers that is NoteExpressionTextEvent, 24
// + 24 = 48; with 32-bit pointers it is NoteOnEvent, 20 + 20 = 40.
static_assert(sizeof(Event) == ByBits(48, 40));

} // namespace vst3
