#pragma once
// Turns the bytes of one input event into the messages a receiver gets. Port bytes may be
// anything: an empty event or data without a status byte gives nothing; a SysEx message
// comes in pieces of at most kSysexPieceBytes, each delivered as a message of its own,
// and a SysEx without its final F7 goes to the error side, bytes and all.
#include "engine/protocol/CMidiMessage.h"

#include <cstddef>
#include <cstdint>

constexpr size_t kSysexPieceBytes = 1000;

class IMidiEventSink {
public:
    virtual ~IMidiEventSink() = default;
    // error: the message came in incomplete. The message stays the caller's.
    virtual void OnMidiEvent(CMidiMessage& message, bool error) = 0;
};

void ParseMidiEvent(const uint8_t* bytes, size_t size, IMidiEventSink& sink);

// The bytes of a short message on the wire: its status byte, then the data bytes that
// status carries (none for real-time messages, one for program change ...). Answers the
// count written to out[3].
size_t ShortMessageBytes(const CMidiMessage& message, uint8_t out[3]);
