// The configuration text of the measurement boards: each piece by its first character
// over the board's current state, malformed pieces ignored one by one.
#include "components/x86/daq/DaqConfig.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Ranges = std::array<int32_t, 8>;
using Lines = std::array<bool, 8>;

// Range code 1 is both the default and the result for an unknown name, so a 1 in an expected list
// can't tell an ignored piece from an unknown range.
constexpr Ranges kAllWide{1, 1, 1, 1, 1, 1, 1, 1};
// True makes a line an input, the default for all eight.
constexpr Lines kAllIn{true, true, true, true, true, true, true, true};

// A text and the whole state expected from it when it is parsed over the defaults.
struct Case1208 {
    const char* text;
    bool portAIn;
    bool portBIn;
    bool singleEnded;
    Ranges ranges;
};

// Commas and line breaks separate the pieces, blanks around them are dropped and empty ones
// skipped. The character after the channel digit isn't checked: R3xBIP1VOLTS sets channel 3 to
// code 4 just as an equals sign would. The first letter decides alone, so Differential works as D,
// but case counts and r1 is ignored.
TEST(DaqConfig, The1208FSPiecesSetPortsModeAndDifferentialRanges)
{
    const Case1208 cases[] = {
        {"", true, true, true, kAllWide},
        {"D,R1=BIP5VOLTS", true, true, false, {1, 0, 1, 1, 1, 1, 1, 1}},
        {"S,R1=BIP5VOLTS", true, true, true, kAllWide},
        {"AO,BI", false, true, true, kAllWide},
        {"BO\r\nAO", false, false, true, kAllWide},
        {" D , R0=BIP20VOLTS ,, R3xBIP1VOLTS", true, true, false, {15, 1, 1, 4, 1, 1, 1, 1}},
        // Any name the board does not know, or none, is the widest range.
        {"D,R2=BIPPT5VOLTS,R3=", true, true, false, kAllWide},
        {"D,R0=BIP5VOLTS,R2", true, true, false, {0, 1, 1, 1, 1, 1, 1, 1}},
        // Channels beyond 7 and pieces too short to name a channel or port are ignored.
        {"D,R8=BIP5VOLTS,R,A,B,r1=BIP5VOLTS,x", true, true, false, kAllWide},
        {"Differential", true, true, false, kAllWide},
    };
    for (const Case1208& c : cases) {
        SCOPED_TRACE(c.text);
        const DaqConfig config = ParseDaqConfig(DaqBoardKind::usb1208FS, c.text, DaqConfig{});
        EXPECT_EQ(config.portAIn, c.portAIn);
        EXPECT_EQ(config.portBIn, c.portBIn);
        EXPECT_EQ(config.singleEnded, c.singleEnded);
        EXPECT_EQ(config.ranges, c.ranges);
    }
}

TEST(DaqConfig, PiecesStartFromTheBoardsStateAndNoPiecesAtAllFromTheDefaults)
{
    DaqConfig current;
    current.portAIn = false;
    current.singleEnded = false;
    // A mix of codes, so that a reset to the defaults would show in the comparison below.
    current.ranges = {0, 0, 0, 0, 1, 1, 1, 1};
    const DaqConfig kept = ParseDaqConfig(DaqBoardKind::usb1208FS, "BO", current);
    EXPECT_FALSE(kept.portAIn);
    EXPECT_FALSE(kept.portBIn);
    EXPECT_FALSE(kept.singleEnded);
    EXPECT_EQ(kept.ranges, current.ranges);
    EXPECT_TRUE(kept.anyPieces);
    // A text with no piece in it drops the current state and gives the defaults, where BO above
    // changed one field and kept the rest.
    for (const char* blank : {"", "   ", "\r\n"}) {
        const DaqConfig none = ParseDaqConfig(DaqBoardKind::usb1208FS, blank, current);
        EXPECT_EQ(none, DaqConfig{}) << '"' << blank << '"';
        EXPECT_FALSE(none.anyPieces);
    }
}

struct CaseLines {
    const char* text;
    Lines bitIn;
    Ranges ranges;
};

TEST(DaqConfig, The1608FSPiecesSetLinesAndItsOwnRangeNames)
{
    const CaseLines cases[] = {
        {"DO2", {true, true, false, true, true, true, true, true}, kAllWide},
        {"DI-1,DI9,DO8,DO", {false, true, true, true, true, true, true, true}, kAllWide},
        {"DO+3,DO-0", {false, true, true, false, true, true, true, true}, kAllWide},
        // Numbers beyond every integer type, and the text after the digits, change nothing.
        {"DO99999999999999999999,DO2147483648,DX5abc", {true, true, true, true, true, false, true, true}, kAllWide},
        {"R0=BIP2VOLTS,R1=BIP1VOLTS,R2=BIPPT5VOLTS,R3=BIP10VOLTS,R4=BIP5VOLTS",
         kAllIn, {14, 4, 6, 1, 1, 1, 1, 1}},
    };
    for (const CaseLines& c : cases) {
        SCOPED_TRACE(c.text);
        const DaqConfig config = ParseDaqConfig(DaqBoardKind::usb1608FS, c.text, DaqConfig{});
        EXPECT_EQ(config.bitIn, c.bitIn);
        EXPECT_EQ(config.ranges, c.ranges);
        EXPECT_TRUE(config.singleEnded);
    }
}

TEST(DaqConfig, TheUsbTempPiecesSetScalesVoltageChannelsAndTheirRanges)
{
    const DaqConfig config =
        ParseDaqConfig(DaqBoardKind::usbTemp, "V,R5=BIP5VOLTS,SK0,R2=BIP5VOLTS,SF3,SV4,SN5,SX6,SC7,SK9",
                       DaqConfig{});
    EXPECT_TRUE(config.voltsOnHighChannels);
    // K, F, V and N give codes 2, 1, 4 and 5. C gives 0, as does the unknown X, and SK9 names no
    // channel.
    EXPECT_EQ(config.scales, (std::array<int32_t, 8>{2, 0, 0, 1, 4, 5, 0, 0}));
    // Only channels 4 to 7 take a range here: R5 becomes 0 while R2 stays at 1.
    EXPECT_EQ(config.ranges, (Ranges{1, 1, 1, 1, 1, 0, 1, 1}));
    DaqConfig on = config;
    // Only the text turns the voltage channels on.
    EXPECT_FALSE(ParseDaqConfig(DaqBoardKind::usbTemp, "SC0", on).voltsOnHighChannels);
    // Channel 5 keeps its 0 from the earlier text, and BIP20VOLTS, unknown to this board, gives 1.
    EXPECT_EQ(ParseDaqConfig(DaqBoardKind::usbTemp, "R4=BIP2PT5VOLTS,R6=BIP1PT25VOLTS,R7=BIP20VOLTS", on).ranges,
              (Ranges{1, 1, 1, 1, 2, 0, 3, 1}));
}

TEST(DaqConfig, AnyBytesAndAnyLengthAreReadWithinTheText)
{
    // One piece of 100000 letters, longer than any fixed buffer is likely to be.
    std::string text(100000, 'R');
    // The explicit length keeps the NUL byte in the string. The D after it belongs to the long
    // piece that starts with R, so it must not switch the mode.
    text += std::string("\0D,", 3) + "\xff\xfe,R1=" + std::string(5000, 'B');
    const DaqConfig config = ParseDaqConfig(DaqBoardKind::usb1208FS, text, DaqConfig{});
    EXPECT_TRUE(config.singleEnded);
    EXPECT_EQ(config.ranges, kAllWide);
    // A NUL after the letter doesn't stop D from being recognised.
    EXPECT_FALSE(ParseDaqConfig(DaqBoardKind::usb1208FS, std::string("D\0", 2), DaqConfig{}).singleEnded);
}

} // namespace
