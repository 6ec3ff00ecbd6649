/*
 * Turns a configuration text into a DaqConfig, starting from the current one and letting each
 * piece change its own field. ParseDaqConfig splits the text and hands each non-empty piece to the
 * reader of the board kind, which picks the meaning by the first character, so the same letter can
 * mean different things on two boards. The readers share the helpers for ranges, lines and scales,
 * which check lengths and numbers before they write, so a piece they reject leaves the
 * configuration as it was.
 */
#include "components/x86/daq/DaqConfig.h"

#include "base/StringUtils.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <optional>
#include <span>
#include <vector>

namespace {

constexpr int32_t kDefaultRange = 1; // BIP10VOLTS

struct NamedCode {
    std::string_view name;
    int32_t code;
};

// Each board has its own list, and a name outside it gets the default range: BIP20VOLTS is 15 on
// this board but 1 on the other two.
constexpr NamedCode kRanges1208FS[] = {
    {"BIP20VOLTS", 15}, {"BIP10VOLTS", 1}, {"BIP5VOLTS", 0},     {"BIP4VOLTS", 16},
    {"BIP2PT5VOLTS", 2}, {"BIP2VOLTS", 14}, {"BIP1PT25VOLTS", 3}, {"BIP1VOLTS", 4},
};
constexpr NamedCode kRanges1608FS[] = {{"BIP2VOLTS", 14}, {"BIP1VOLTS", 4}, {"BIPPT5VOLTS", 6}};
constexpr NamedCode kRangesUsbTemp[] = {
    {"BIP10VOLTS", 1}, {"BIP5VOLTS", 0}, {"BIP2PT5VOLTS", 2}, {"BIP1PT25VOLTS", 3}};

struct ScaleLetter {
    char letter;
    int32_t code;
};
// CELSIUS, FAHRENHEIT, KELVIN, VOLTS, NOSCALE; any other letter is CELSIUS.
constexpr ScaleLetter kScales[] = {{'C', 0}, {'F', 1}, {'K', 2}, {'V', 4}, {'N', 5}};

std::span<const NamedCode> RangesOf(DaqBoardKind kind)
{
    switch (kind) {
    case DaqBoardKind::usb1208FS: return kRanges1208FS;
    case DaqBoardKind::usb1608FS: return kRanges1608FS;
    case DaqBoardKind::usbTemp: return kRangesUsbTemp;
    }
    return {};
}

// A decimal number from the text's leading characters (a sign, then digits); 0 when it
// starts with neither; nothing when it does not fit an int.
std::optional<int> LeadingNumber(std::string_view text)
{
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    // Wider than int, so that the magnitude 2147483648 can be held until the sign is applied: with
    // a minus it is the lowest int, without one it is refused below.
    long long magnitude = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (error == std::errc::invalid_argument)
        return 0;
    if (error == std::errc::result_out_of_range || magnitude > 2147483648LL)
        return std::nullopt;
    const long long value = negative ? -magnitude : magnitude;
    if (value > 2147483647LL)
        return std::nullopt;
    return int(value);
}

// Channel or line numbers 0..7 only.
std::optional<size_t> IndexOf(std::optional<int> number)
{
    if (!number || *number < 0 || *number > 7)
        return std::nullopt;
    return size_t(*number);
}

// "R", channel character, one separator character, range name from the fourth on.
void ReadRangePiece(DaqBoardKind kind, std::string_view piece, DaqConfig& config)
{
    // In "R5=BIP5VOLTS" the channel is 5 and the name starts at index 3; the separator may be any
    // character.
    if (piece.size() < 2 || piece[1] < '0' || piece[1] > '7')
        return;
    const size_t channel = size_t(piece[1] - '0');
    // The first four channels of this board read temperatures, so a range has no use there.
    if (kind == DaqBoardKind::usbTemp && channel < 4)
        return;
    // substr throws when its start lies past the end, hence the length test. A piece without a
    // name, such as "R5", sets the default range.
    config.ranges[channel] = DaqRangeCode(kind, piece.size() > 3 ? piece.substr(3) : std::string_view());
}

// "D", direction character, line number from the third character on.
void ReadLinePiece(std::string_view piece, DaqConfig& config)
{
    if (piece.size() < 2)
        return;
    if (const std::optional<size_t> line = IndexOf(LeadingNumber(piece.substr(2))))
        config.bitIn[*line] = piece[1] == 'I';
}

void ReadScalePiece(std::string_view piece, DaqConfig& config)
{
    if (piece.size() < 2)
        return;
    const std::optional<size_t> channel = IndexOf(LeadingNumber(piece.substr(2)));
    if (!channel)
        return;
    // In "SF2" the letter F gives code 1 for channel 2.
    const auto* scale = std::find_if(std::begin(kScales), std::end(kScales),
                                     [&](const ScaleLetter& s) { return s.letter == piece[1]; });
    config.scales[*channel] = scale != std::end(kScales) ? scale->code : 0;
}

void Read1208FSPiece(std::string_view piece, DaqConfig& config)
{
    switch (piece[0]) {
    case 'A':
        if (piece.size() >= 2)
            config.portAIn = piece[1] == 'I';
        return;
    case 'B':
        if (piece.size() >= 2)
            config.portBIn = piece[1] == 'I';
        return;
    // Here D and S stand alone as the channel mode, and the rest of the piece is not looked at; on
    // the other two boards D starts a line direction.
    case 'D': config.singleEnded = false; return;
    case 'S': config.singleEnded = true; return;
    case 'R': ReadRangePiece(DaqBoardKind::usb1208FS, piece, config); return;
    default: return;
    }
}

void Read1608FSPiece(std::string_view piece, DaqConfig& config)
{
    switch (piece[0]) {
    case 'D': ReadLinePiece(piece, config); return;
    case 'R': ReadRangePiece(DaqBoardKind::usb1608FS, piece, config); return;
    default: return;
    }
}

void ReadUsbTempPiece(std::string_view piece, DaqConfig& config)
{
    switch (piece[0]) {
    case 'D': ReadLinePiece(piece, config); return;
    case 'V': config.voltsOnHighChannels = true; return;
    case 'S': ReadScalePiece(piece, config); return;
    case 'R': ReadRangePiece(DaqBoardKind::usbTemp, piece, config); return;
    default: return;
    }
}

} // namespace

// The comparison is exact, including case, and an empty name also ends at the default.
int32_t DaqRangeCode(DaqBoardKind kind, std::string_view name)
{
    for (const NamedCode& range : RangesOf(kind))
        if (range.name == name)
            return range.code;
    return kDefaultRange;
}

// Pieces apply in order, so the later one wins: "AI,AO" leaves port A an output. A text without
// pieces gives the plain defaults, not current. The reset of single-ended ranges waits until all
// pieces are read, so "R2=BIP5VOLTS,S" and "S,R2=BIP5VOLTS" both end with range 1 on the
// USB-1208FS.
DaqConfig ParseDaqConfig(DaqBoardKind kind, std::string_view text, const DaqConfig& current)
{
    std::vector<CString> pieces;
    // Texts of any bytes: the length is kept, so a zero byte is only a character.
    const size_t length = std::min<size_t>(text.size(), size_t(INT_MAX));
    SplitString(CString(text.data(), int(length)), pieces, ",", true, true);
    DaqConfig config = current;
    config.voltsOnHighChannels = false;
    config.anyPieces = !pieces.empty();
    if (!config.anyPieces)
        config = DaqConfig{};
    for (const CString& stored : pieces) {
        const std::string_view piece(stored.GetString(), size_t(stored.GetLength()));
        // The piece readers look at piece[0] without a check and rely on this test.
        if (piece.empty())
            continue;
        switch (kind) {
        case DaqBoardKind::usb1208FS: Read1208FSPiece(piece, config); break;
        case DaqBoardKind::usb1608FS: Read1608FSPiece(piece, config); break;
        case DaqBoardKind::usbTemp: ReadUsbTempPiece(piece, config); break;
        }
    }
    // Single-ended channels always read at the widest range: ranges are for differential ones.
    if (kind == DaqBoardKind::usb1208FS && config.singleEnded)
        config.ranges.fill(kDefaultRange);
    return config;
}
