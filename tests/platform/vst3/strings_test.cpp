// Texts across the interface boundary: UTF-16 and UTF-8 both ways, and fields that are
// always terminated and cut to fit.
#include "platform/vst3/Vst3Strings.h"

#include <gtest/gtest.h>

namespace {

using namespace vst3;

TEST(Vst3Strings, ConvertsBetweenUtf16AndUtf8)
{
    struct Case {
        std::u16string utf16;
        std::string utf8;
    } cases[] = {
        {u"", ""},
        {u"Gain", "Gain"},
        {u"\u00E9t\u00E9 \u20AC", "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC"},
        {u"\U0001F3B9", "\xF0\x9F\x8E\xB9"}, // a surrogate pair
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf16ToUtf8(c.utf16), c.utf8);
        EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16);
    }
}

TEST(Vst3Strings, InvalidSequencesBecomeReplacementCharacters)
{
    EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16(0xD800)) + u"a"), "\xEF\xBF\xBD" "a");
    EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16(0xDC00))), "\xEF\xBF\xBD");
    const char* invalid[] = {"\xC0\x80", "\xE0\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xFF"};
    for (const char* text : invalid)
        EXPECT_EQ(Utf8ToUtf16(text).front(), u'\uFFFD') << text;
}

TEST(Vst3Strings, FieldsAreCutAndTerminated)
{
    char16 name[4];
    CopyText(name, u"ab");
    EXPECT_EQ(FieldText(name), u"ab");
    EXPECT_EQ(name[3], 0);
    CopyText(name, u"abcdef");
    EXPECT_EQ(FieldText(name), u"abc");
    // A pair that would not fit whole is left out.
    CopyText(name, u"ab\U0001F3B9");
    EXPECT_EQ(FieldText(name), u"ab");

    char vendor[5];
    CopyText(vendor, "Brackwater");
    EXPECT_EQ(FieldText(vendor), "Brac");
    // A field without a terminator ends at its size.
    const char full[3] = {'x', 'y', 'z'};
    EXPECT_EQ(FieldText(full), "xyz");

    const char id[16] = {char(0xE8), 0x31, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x0F};
    EXPECT_EQ(UidToString(id), "E831" + std::string(26, '0') + "0F");
}

} // namespace
