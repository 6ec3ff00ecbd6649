// Reading number literals: the quick reading of plain decimal texts gives the very bits
// the general decimal conversion gives, for the text as a whole and for a range of it,
// and hands every other text on to the general reading.
#include "codegen/asm/text/AsmLiterals.h"
#include "platform/win/Crt.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// The general readings, which every literal went through before the quick one.
float GeneralFloat(const std::string& text)
{
    if (text == "true")
        return std::bit_cast<float>(~uint32_t(0));
    if (text == "false")
        return 0.0f;
    if (IsHexLiteralText(text.c_str()))
        return std::bit_cast<float>(uint32_t(ScanCHex(text.c_str() + 2, 32)));
    return float(crt::atof(text.c_str()));
}

double GeneralDouble(const std::string& text)
{
    if (text == "true")
        return std::bit_cast<double>(~uint64_t(0));
    if (text == "false")
        return 0.0;
    if (IsHexLiteralText(text.c_str()))
        return std::bit_cast<double>(ScanCHex(text.c_str() + 2, 64));
    return crt::atof(text.c_str());
}

// Every reading of `text` has the bits of the general one.
void ExpectReadsAsGeneral(const std::string& text)
{
    const uint32_t floatBits = std::bit_cast<uint32_t>(GeneralFloat(text));
    const uint64_t doubleBits = std::bit_cast<uint64_t>(GeneralDouble(text));
    EXPECT_EQ(std::bit_cast<uint32_t>(ParseFloatLiteral(text.c_str())), floatBits) << text;
    EXPECT_EQ(std::bit_cast<uint64_t>(ParseDoubleLiteral(text.c_str())), doubleBits) << text;
    // The range is followed by characters that must not be read.
    const std::string padded = text + "9.5e3";
    const char* first = padded.data();
    EXPECT_EQ(std::bit_cast<uint32_t>(ParseFloatLiteral(first, first + text.size())), floatBits)
        << text;
    EXPECT_EQ(std::bit_cast<uint64_t>(ParseDoubleLiteral(first, first + text.size())), doubleBits)
        << text;
}

TEST(LiteralRead, EdgeTextsReadAsTheGeneralReadingDoes)
{
    const char* const texts[] = {
        "0", "1", "16", "0.25", "0.99", "1.", ".5", ".", "", "00", "00.000", "000.5",
        "0.1", "0.3", "3.4028235e38", "123456789012345678", "1234567890123456789",
        "12345678901234567890", "9007199254740992", "9007199254740993", "9007199254740991.5",
        "0.0000000000000000000001", "0.00000000000000000000001", "1.0000000000000000000001",
        "4503599627370497.5", "16777217", "16777216.5", "0.1000000000000000055511151231257827",
        "1.2.3", "1e5", "1E-3", "2d3", "+1", "-1", "-0", "-0.0", " 1", "1 ", "1x", "0x10",
        "0x7fffffff", "0x", "true", "false", "truex", "inf", "nan",
        "340282356779733661637539395458142568448", "1.17549435e-38", "1.4e-45"};
    for (const char* text : texts)
        ExpectReadsAsGeneral(text);
}

TEST(LiteralRead, GeneratedDecimalTextsReadAsTheGeneralReadingDoes)
{
    // Digit runs of every length around the limits of the quick reading, with a point
    // anywhere or nowhere, and runs of zeros where the rounding is closest.
    std::mt19937 random(20261228);
    const std::string digits = "0123456789";
    for (int i = 0; i < 60000; ++i) {
        const int length = 1 + int(random() % 26);
        std::string text;
        const int style = int(random() % 4);
        for (int d = 0; d < length; ++d) {
            char c = digits[random() % 10];
            if (style == 1 && d > 0 && d + 1 < length)
                c = random() % 4 == 0 ? c : '0';
            if (style == 2 && d > 0)
                c = random() % 3 == 0 ? '9' : c;
            text += c;
        }
        if (random() % 5 != 0)
            text.insert(random() % (text.size() + 1), 1, '.');
        ExpectReadsAsGeneral(text);
    }
}

} // namespace
