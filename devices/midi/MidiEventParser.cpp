/*
 * Translates between raw port bytes and the engine's messages. ParseMidiEvent sorts an incoming
 * event by its first byte and calls the sink during the call, while ShortMessageBytes lays out an
 * outgoing short message.
 */
#include "devices/midi/MidiEventParser.h"

#include <algorithm>
#include <cstring>

namespace {

void DeliverSysex(const uint8_t* bytes, size_t size, IMidiEventSink& sink)
{
    // The last byte of the whole event decides for every piece: 2500 bytes without a final F7 give
    // pieces of 1000, 1000 and 500, all marked as errors. The size must not be zero, which
    // ParseMidiEvent ensures.
    const bool complete = bytes[size - 1] == 0xF7;
    for (size_t at = 0; at < size; at += kSysexPieceBytes) {
        const size_t length = std::min(kSysexPieceBytes, size - at);
        auto* piece = new BYTE[length];
        std::memcpy(piece, bytes + at, length);
        CMidiMessage message;
        message.InitSysex(piece, DWORD(length));
        sink.OnMidiEvent(message, !complete);
    }
}

size_t DataBytesOf(uint8_t status)
{
    switch (status & 0xF0) {
    case 0xC0:
    case 0xD0:
        return 1;
    case 0xF0:
        if (status == 0xF1 || status == 0xF3)
            return 1;
        return status == 0xF2 ? 2 : 0;
    default:
        return 2;
    }
}

} // namespace

void ParseMidiEvent(const uint8_t* bytes, size_t size, IMidiEventSink& sink)
{
    if (size == 0 || bytes[0] < 0x80)
        return;
    if (bytes[0] == 0xF0) {
        DeliverSysex(bytes, size, sink);
        return;
    }
    CMidiMessage message;
    // Data bytes that did not arrive are taken as 0.
    message.InitShort(bytes[0], size > 1 ? bytes[1] : 0, size > 2 ? bytes[2] : 0);
    sink.OnMidiEvent(message, false);
}

size_t ShortMessageBytes(const CMidiMessage& message, uint8_t out[3])
{
    out[0] = message.GetStatusByte();
    const size_t data = DataBytesOf(out[0]);
    // All three bytes are written whatever the count.
    out[1] = message.m_data1;
    out[2] = message.m_data2;
    return 1 + data;
}
