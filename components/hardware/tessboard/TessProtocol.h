#pragma once
// The I/O board's wire protocol as text of hexadecimal digit pairs: the text functions,
// the commands and the walk over a reply. Pure functions; only the transports turn the
// texts into bytes and back. Every command and reply packet begins with '#' and a letter.
#include "platform/mfc/CString.h"

#include <span>
#include <string_view>

namespace tess {

// Two digits of the low 8 bits.
CString HexByte(int value);
// Four digits, high byte first; the value is clamped to 0..65535.
CString HexWord(int value);
// Every character as HexByte.
CString HexEncode(std::string_view text);
// Every whole digit pair as one character.
CString HexDecode(std::string_view hex);
// The value of a digit text as the "%X" scan reads it; 0 without digits.
int ParseHex(std::string_view hex);

inline constexpr std::string_view kEndMarker = "2345"; // '#' 'E': ends serial texts
inline constexpr std::string_view kMaskCommand = "234C";
inline constexpr std::string_view kValueCommand = "2350";
inline constexpr std::string_view kChannelCommand = "2353";
inline constexpr std::string_view kPeripheralCommand = "2343";
inline constexpr std::string_view kAttachCommand = "2358";
inline constexpr int kChannels = 8;
inline constexpr int kMaxChannelValue = 999;
inline constexpr int kMaxValue = 100;
// The value the value command carries while its input has no link.
inline constexpr int kUnlinkedValue = 99;

CString MaskCommand(int mask);
// value is clamped to 0..100.
CString ValueCommand(int value);
// The value command, then one channel command for each of the eight channels, values
// clamped to 0..999.
CString ChannelCommand(int value, std::span<const int, kChannels> channels);
CString PeripheralCommand(int spur, int type, std::string_view payloadHex);
CString AttachCommand(int spur, int type);
// Version query, registration and revision query: "#V", "#R", "#H".
CString VersionQuery();
CString RegisterCommand();
CString RevisionQuery();

// The integer a spur output gives: bits 0-15 the board number, bits 24-31 the spur
// (1-4 for the spur outputs, 5 for the status output).
int LinkCode(int boardNumber, int spur);
int LinkBoardNumber(int linkCode);
int LinkSpur(int linkCode);

// Payload bytes a "C" reply packet carries for a peripheral type; 0 for unknown types.
int PayloadBytes(int type);

// One reply packet: its letter and the digit text of its bytes after the letter.
struct ReplyPacket {
    char letter;
    std::string_view body;
};

// Calls visit for every known packet of the reply, in order. Bytes outside packets are
// skipped, a '#' with an unknown letter is skipped with its letter, and a packet cut by
// the end of the text ends the walk: nothing is read beyond the text.
template <class Visit>
void WalkReply(std::string_view reply, Visit&& visit);

// The digit characters of a packet's body after the letter: -1 for an unknown letter;
// for "C", those of spur and type (the payload follows, PayloadBytes of the type).
int FixedBodyLength(char letter);

} // namespace tess

template <class Visit>
void tess::WalkReply(std::string_view reply, Visit&& visit)
{
    size_t q = 0;
    while (q + 2 <= reply.size()) {
        const int byte = ParseHex(reply.substr(q, 2));
        q += 2;
        if (byte != '#')
            continue;
        if (q + 2 > reply.size())
            return;
        const char letter = char(ParseHex(reply.substr(q, 2)));
        q += 2;
        const int fixed = FixedBodyLength(letter);
        if (fixed < 0)
            continue;
        size_t length = size_t(fixed);
        if (letter == 'C' && q + length <= reply.size())
            length += 2 * size_t(PayloadBytes(ParseHex(reply.substr(q + 2, 2))));
        if (q + length > reply.size())
            return;
        visit(ReplyPacket{letter, reply.substr(q, length)});
        q += length;
    }
}
