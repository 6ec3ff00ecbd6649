#include "platform/mfc/Cp1252.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Cp1252, TableOfTheCodePage)
{
    struct Case {
        unsigned char byte;
        char16_t unicode;
    };
    const Case cases[] = {
        {0x00, 0x0000}, {0x41, 0x0041}, {0x7F, 0x007F}, {0x80, 0x20AC}, {0x81, 0x0081},
        {0x8A, 0x0160}, {0x8D, 0x008D}, {0x8F, 0x008F}, {0x90, 0x0090}, {0x99, 0x2122},
        {0x9D, 0x009D}, {0x9F, 0x0178}, {0xA0, 0x00A0}, {0xE4, 0x00E4}, {0xFF, 0x00FF},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cp1252::ToUnicode(c.byte), c.unicode) << int(c.byte);
        EXPECT_EQ(cp1252::FromUnicode(c.unicode), c.byte) << int(c.byte);
    }
}

TEST(Cp1252, EveryByteRoundTripsThroughUtf16AndUtf8)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += char(b);
    CString s(all.data(), int(all.size()));
    std::u16string wide = CStringToUtf16(s);
    std::string utf8 = CStringToUtf8(s);
    ASSERT_EQ(wide.size(), 256u);
    EXPECT_EQ(wide[0x80], u'\u20AC');
    EXPECT_EQ(utf8.substr(0x80, 3), "\xE2\x82\xAC");
    EXPECT_TRUE(Utf16ToCString(wide) == s);
    EXPECT_EQ(Utf16ToCString(wide).GetLength(), 256);
    EXPECT_EQ(cp1252::FromUtf8(utf8), all);
    EXPECT_EQ(cp1252::FromUtf16(wide), all);
}

TEST(Cp1252, UnmappableAndMalformedTextBecomesOneQuestionMarkEach)
{
    struct Utf16Case {
        std::u16string in;
        std::string out;
    };
    const Utf16Case wide[] = {
        {u"\u0100x", "?x"},           // not in the code page
        {u"\u0080", "?"},             // a C1 control the code page puts the euro on
        {u"a\U0001F600b", "a?b"},     // a surrogate pair is one character
        {std::u16string(1, char16_t(0xD800)) + u"b", "?b"}, // a lone surrogate
        {std::u16string(1, char16_t(0xDC00)), "?"},
    };
    for (const Utf16Case& c : wide)
        EXPECT_EQ(cp1252::FromUtf16(c.in), c.out);

    struct Utf8Case {
        std::string in;
        std::string out;
    };
    const Utf8Case narrow[] = {
        {"\xC3\xA4\xE2\x82\xAC", "\xE4\x80"},   // valid: ä and the euro sign
        {"\xC0\x80x", "??x"},                   // overlong form
        {"\xED\xA0\x80", "???"},                // an encoded surrogate
        {"\xE2\x82", "?"},                      // cut short
        {"\xE2\x82x", "?x"},
        {"\xF5\x80", "??"},                     // beyond U+10FFFF
        {"\xF0\x9F\x98\x80!", "?!"},            // valid, but not in the code page
        {"\x80", "?"},                          // a stray continuation byte
    };
    for (const Utf8Case& c : narrow)
        EXPECT_EQ(cp1252::FromUtf8(c.in), c.out) << c.in;
    EXPECT_EQ(Utf8ToCString("\xC4\x80").GetLength(), 1);
}

} // namespace
