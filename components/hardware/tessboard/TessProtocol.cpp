/*
 * Builds the board's command texts and link codes and holds the length tables that the reply walk
 * steps by. Commands are put together from a fixed head and fields written by HexByte and HexWord,
 * so their ranges follow from those two: a byte wraps while a word is clamped. The functions keep
 * no state and need no order of calls.
 */
#include "components/hardware/tessboard/TessProtocol.h"

#include "components/hardware/HexText.h"
#include "platform/win/Crt.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

// Payload bytes of a "C" packet by peripheral type, 0 to 13.
constexpr std::array<int, 14> kPayloadBytes = {0, 0, 2, 0, 4, 4, 0, 3, 1, 2, 6, 4, 2, 0};

// Lengths count digits, not bytes: the 10 of 'V' stands for five bytes.
struct BodyLength {
    char letter;
    int digits;
};
// Digits after the letter of every reply packet the board sends.
constexpr BodyLength kBodyLengths[] = {
    {'B', 2}, {'D', 2}, {'A', 20}, {'C', 4}, {'Z', 4}, {'V', 10}, {'H', 2},
};

CString Command(std::string_view head, const CString& tail = CString())
{
    return CString(head.data(), int(head.size())) + tail;
}

} // namespace

CString tess::HexByte(int value)
{
    // Keeps the low 8 bits without clamping: 256 gives "00" and -1 gives "FF".
    return ByteToHexText(uint8_t(value & 0xFF));
}

CString tess::HexWord(int value)
{
    const int word = std::clamp(value, 0, 0xFFFF);
    return HexByte(word >> 8) + HexByte(word);
}

CString tess::HexEncode(std::string_view text)
{
    CString hex;
    for (char c : text)
        hex += HexByte(uint8_t(c));
    return hex;
}

CString tess::HexDecode(std::string_view hex)
{
    CString text;
    for (uint8_t byte : HexTextToBytes(hex))
        text += char(byte);
    return text;
}

int tess::ParseHex(std::string_view hex)
{
    uint32_t value = 0;
    // The copy supplies the terminator the scan needs; a view into a longer text would let it read
    // on into the next digits. Without digits the preset 0 remains.
    crt::ScanHex(std::string(hex).c_str(), value);
    return int(value);
}

CString tess::MaskCommand(int mask) { return Command(kMaskCommand, HexByte(mask)); }

CString tess::ValueCommand(int value) { return Command(kValueCommand, HexWord(std::clamp(value, 0, kMaxValue))); }

CString tess::ChannelCommand(int value, std::span<const int, kChannels> channels)
{
    CString text = ValueCommand(value);
    // Channel 2 at 1500 is clamped to 999 and gives "2353", "02", "03E7".
    for (int n = 0; n < kChannels; ++n)
        text += Command(kChannelCommand, HexByte(n) + HexWord(std::clamp(channels[size_t(n)], 0, kMaxChannelValue)));
    return text;
}

CString tess::PeripheralCommand(int spur, int type, std::string_view payloadHex)
{
    return Command(kPeripheralCommand, HexByte(spur) + HexByte(type) + CString(payloadHex.data(), int(payloadHex.size())));
}

CString tess::AttachCommand(int spur, int type) { return Command(kAttachCommand, HexByte(spur) + HexByte(type)); }

CString tess::VersionQuery() { return HexEncode("#V"); }
CString tess::RegisterCommand() { return HexEncode("#R"); }
CString tess::RevisionQuery() { return HexEncode("#H"); }

int tess::LinkCode(int boardNumber, int spur)
{
    // Board 5 on spur 3 gives 0x03000005. Shifting as unsigned, here and in LinkSpur, keeps a spur
    // above 127 from disturbing the sign.
    return int((uint32_t(spur & 0xFF) << 24) | uint32_t(boardNumber & 0xFFFF));
}

int tess::LinkBoardNumber(int linkCode) { return linkCode & 0xFFFF; }
int tess::LinkSpur(int linkCode) { return int(uint32_t(linkCode) >> 24); }

int tess::PayloadBytes(int type)
{
    // With 0 for an unknown type, the walk treats the packet as ending after spur and type.
    return type >= 0 && size_t(type) < kPayloadBytes.size() ? kPayloadBytes[size_t(type)] : 0;
}

int tess::FixedBodyLength(char letter)
{
    for (const BodyLength& row : kBodyLengths)
        if (row.letter == letter)
            return row.digits;
    return -1;
}
