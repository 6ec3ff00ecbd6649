// The texts edits write values in: colours, pens, fonts, string formats, areas, lists and
// MIDI lines, each read to the value a text gives, unreadable ones included, and the
// results an edit keeps between requests.
#include "components/gui/controls/ValueTexts.h"

#include "components/gui/controls/EditNumber.h"
#include "base/COptions.h"
#include "engine/protocol/CMidiMessage.h"
#include "platform/gdiplus/Font.h"
#include "platform/gdiplus/FontFamily.h"
#include "platform/gdiplus/Pen.h"
#include "platform/gdiplus/StringFormat.h"
#include "tests/platform/gdiplus/GdiplusTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using Gdiplus::ARGB;

// Turns each CString piece into a std::string, so that whole lists can be compared with one
// EXPECT_EQ and printed when they differ.
std::vector<std::string> Pieces(const CString& text, const char* separator = ",")
{
    std::vector<std::string> out;
    for (const CString& piece : ValueTexts::SplitList(text, separator))
        out.emplace_back(piece.GetString());
    return out;
}

// Pieces are trimmed, and an empty piece between commas is kept. A comma followed by a line end is
// a single cut, so "1,2,\r\n3" gives three pieces and not four. A comma at the end adds an empty
// last piece, while a line end there adds none. Blank text gives no pieces at all, rather than one
// empty piece.
TEST(ValueTextsTest, ListsCutAtCommasWithLineEndsReadAsOne)
{
    const struct {
        const char* text;
        std::vector<std::string> pieces;
    } cases[] = {
        {"1,,2", {"1", "", "2"}},
        {"1,2,", {"1", "2", ""}},
        {"1,2,\r\n3", {"1", "2", "3"}},
        {"1\r\n2", {"1", "2"}},
        {" a , b ", {"a", "b"}},
        {"", {}},
        {" \t\r\n ", {}},
        {"1,2\r\n", {"1", "2"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Pieces(c.text), c.pieces) << c.text;
    // The joining of a separator with the line end after it holds for other separators than the
    // comma too.
    EXPECT_EQ(Pieces("1:2:\r\n3", ":"), (std::vector<std::string>{"1", "2", "3"}));
}

// Numbers stand in the order alpha, red, green, blue and are clamped to 0..255: in "(300:-5:12:0)"
// 300 becomes FF, -5 becomes 00 and 12 becomes 0C, giving 0xFF000C00. Exactly four are needed.
// Reading a number stops at the first character that doesn't fit, so "0x10" counts as 0. Names
// ignore case but not spaces around them, and a leading t gives alpha 0x80. White is also the
// answer for unreadable text, so a caller can't tell the two apart.
TEST(ValueTextsTest, ColourTextsGiveTheirColoursAndWhiteOtherwise)
{
    const struct {
        const char* text;
        ARGB colour;
    } cases[] = {
        {"(128:0:0:255)", 0x800000FF},
        {"(300:-5:12:0)", 0xFF000C00},
        {"(255:255:0:0)", 0xFFFF0000},
        {"((( 255 : 1 : 2 : 3 ))", 0xFF010203},
        {"(1:2:3)", 0xFFFFFFFF},
        {"(1:2:3:4:5)", 0xFFFFFFFF},
        {"()", 0xFFFFFFFF},
        {"(", 0xFFFFFFFF},
        {"(0x10:1:1:1)", 0x00010101},
        {"tgrey", 0x80808080},
        {"GRAY", 0xFFFFFFFF},
        {"red", 0xFFFF0000},
        {"Red", 0xFFFF0000},
        {" RED", 0xFFFFFFFF},
        {"RED ", 0xFFFFFFFF},
        {"black", 0xFF000000},
        {"tblack", 0x80000000},
        {"twhite", 0x80FFFFFF},
        {"tblue", 0x800000FF},
        {"yellow", 0xFFFFFF00},
        {"TT RED", 0xFFFFFFFF},
        {"", 0xFFFFFFFF},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ValueTexts::ReadColour(c.text), c.colour) << c.text;
}

// The last piece read is the height, and the pieces before it fill x, y and width in turn. So
// "1,2" is x 1 and height 2, and "5" is a height alone. Pieces after the fourth are ignored, and
// one that isn't a number, such as "x", counts as 0.
TEST(ValueTextsTest, AreasLeaveTheMiddleValuesOfMissingCommasZero)
{
    const struct {
        const char* text;
        float x, y, width, height;
    } cases[] = {
        {"  1,2,3,4  ", 1, 2, 3, 4}, {"1,2", 1, 0, 0, 2},      {"5", 0, 0, 0, 5},
        {"1,2,3", 1, 2, 0, 3},       {"", 0, 0, 0, 0},         {"1, 2 ,x,4.5e1", 1, 2, 0, 45},
        {"1,2,3,4,5", 1, 2, 3, 4},   {",,,7", 0, 0, 0, 7},
    };
    for (const auto& c : cases) {
        const Gdiplus::RectF area = ValueTexts::ReadArea(c.text);
        EXPECT_EQ(area.X, c.x) << c.text;
        EXPECT_EQ(area.Y, c.y) << c.text;
        EXPECT_EQ(area.Width, c.width) << c.text;
        EXPECT_EQ(area.Height, c.height) << c.text;
    }
}

// Keywords are found anywhere in the piece, whatever their case or the characters between them,
// and style and flag values add up: "BOLDITALIC" is 1 + 2 = 3. A piece without a known keyword
// gives 0.
TEST(ValueTextsTest, KeywordPiecesReadNumbersFirstThenKeywordsAnywhere)
{
    using Reader = int (*)(const CString&);
    // The readers share one signature, so a single table can run them all. "right" is in it for
    // both alignments because the results differ: 2 across the line, but 0 for the line alignment,
    // which has its own words such as "bottom".
    const struct {
        Reader read;
        const char* piece;
        int value;
    } cases[] = {
        {ValueTexts::ReadFontStyle, "bold|underline", 5},
        {ValueTexts::ReadFontStyle, "BOLD|ITALIC", 3},
        {ValueTexts::ReadFontStyle, "bold italic", 3},
        {ValueTexts::ReadFontStyle, "BOLDITALIC", 3},
        {ValueTexts::ReadFontStyle, "3", 3},
        {ValueTexts::ReadFontStyle, "strike", 8},
        {ValueTexts::ReadFontStyle, "plain", 0},
        {ValueTexts::ReadFormatFlags, "nowrap", 4096},
        {ValueTexts::ReadFormatFlags, "righttoleft vertical", 3},
        {ValueTexts::ReadFormatFlags, "4096", 4096},
        {ValueTexts::ReadAlignment, "center", 1},
        {ValueTexts::ReadAlignment, "Centre", 1},
        {ValueTexts::ReadAlignment, "right", 2},
        {ValueTexts::ReadAlignment, "far", 2},
        {ValueTexts::ReadAlignment, "near", 0},
        {ValueTexts::ReadLineAlignment, "bottom", 2},
        {ValueTexts::ReadLineAlignment, "down", 2},
        {ValueTexts::ReadLineAlignment, "centre", 1},
        {ValueTexts::ReadLineAlignment, "right", 0},
        {ValueTexts::ReadLineAlignment, "2", 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.read(c.piece), c.value) << c.piece;
}

// The whole text must be one of the words, in any case. Nothing is trimmed and numbers aren't
// read, so even "1" is false.
TEST(ValueTextsTest, YesNoTextsAreTrueOnlyForTheirWordsWithNothingAround)
{
    for (const char* yes : {"TRUE", "true", "Yes", "t", "Y", "on"})
        EXPECT_TRUE(ValueTexts::ReadYesNo(yes)) << yes;
    for (const char* no : {" yes", "yes ", "1", "", "truee", "OFF", "no"})
        EXPECT_FALSE(ValueTexts::ReadYesNo(no)) << no;
}

// The high half of the status byte picks the kind, and the low half plus one is the channel: 0x83
// is a note off on channel 4. The pitch bend line shows the second data byte, 0x40 = 64, and
// leaves out the first.
TEST(ValueTextsTest, MidiMessagesShowAsOneLineByKind)
{
    const struct {
        BYTE status, data1, data2;
        const char* text; // null: no text
    } cases[] = {
        {0x90, 60, 100, "NOTEON note=60 vel=100 ch=1"},
        {0x83, 61, 0, "NOTEOFF note=61 vel=0 ch=4"},
        {0xBF, 7, 127, "CC data1=7 data2=127 ch=16"},
        {0xC2, 5, 0, "PROGCHG data1=5 data2=0 ch=3"},
        {0xD0, 64, 0, "ATOUCH data1=64 data2=0 ch=1"},
        {0xE1, 0x7F, 0x40, "PBEND bend=64 ch=2"},
        {0xA0, 60, 10, nullptr},
        {0xF8, 0, 0, nullptr},
    };
    for (const auto& c : cases) {
        CMidiMessage message;
        message.InitShort(c.status, c.data1, c.data2);
        // A starting text that no message produces shows that a kind without a line leaves the
        // caller's string untouched, besides returning false.
        CString text = "unchanged";
        // The status is printed as an int because a BYTE would come out as a character.
        EXPECT_EQ(ValueTexts::MidiText(message, text), c.text != nullptr) << int(c.status);
        EXPECT_EQ(std::string(text.GetString()), c.text ? c.text : "unchanged") << int(c.status);
    }
}

// GDI+ has to be running before its objects are created, so the tests that ask for pens, fonts or
// string formats use this fixture.
class ValueTextsGdiplusTest : public GdiplusTest {};

TEST_F(ValueTextsGdiplusTest, PensTakeColourWidthAndStyleWithTheLastColourAsDefault)
{
    // One object serves every row, so the order of the rows matters: the empty text expects the
    // red left by the row before it. Colour is what carries over; width and style go back to their
    // defaults.
    ValueTexts texts(ValueTexts::FontNames::NameAlone);
    const struct {
        const char* text;
        ARGB colour;
        float width;
        Gdiplus::DashStyle style;
    } cases[] = {
        {"RED,2,dot", 0xFFFF0000, 16.0f, Gdiplus::DashStyleDot},
        {"", 0xFFFF0000, 1.6f, Gdiplus::DashStyleSolid}, // the last colour stays
        {"RED", 0xFFFF0000, 1.6f, Gdiplus::DashStyleSolid},
        {"blue,0.5,4", 0xFF0000FF, 4.0f, Gdiplus::DashStyleDashDotDot},
        {"tgreen,1,dashdot", 0x8000FF00, 8.0f, Gdiplus::DashStyleDashDot},
        {"black,x,wavy", 0xFF000000, 0.0f, Gdiplus::DashStyleSolid},
    };
    for (const auto& c : cases) {
        // The width is the text's number times the second argument: 0.5 * 8 = 4. Without a number
        // it is 0.2, hence 1.6 here, but an unreadable one such as "x" gives 0 and not the
        // default.
        Gdiplus::Pen* pen = texts.Pen(c.text, 8.0f);
        ASSERT_NE(pen, nullptr) << c.text;
        Gdiplus::Color colour;
        pen->GetColor(&colour);
        EXPECT_EQ(colour.GetValue(), c.colour) << c.text;
        EXPECT_FLOAT_EQ(pen->GetWidth(), c.width) << c.text;
        EXPECT_EQ(pen->GetDashStyle(), c.style) << c.text;
    }
    EXPECT_EQ(*texts.Colour("(1:2:3)"), 0xFFFFFFFF);
    EXPECT_EQ(texts.Pen("", 1.0f)->GetWidth(), 0.2f); // a colour request sets the pens' colour too
}

// The size is multiplied like a pen's width, 1.5 * 8 = 12, and is 1 when missing. Under
// NameWithSize a name counts only when a size follows it, so "Tahoma" alone still gives Arial.
TEST_F(ValueTextsGdiplusTest, FontsTakeNameSizeAndStyleByEachEditsNameRule)
{
    const struct {
        ValueTexts::FontNames names;
        const char* text;
        const char* family;
        float size;
        int style;
    } cases[] = {
        {ValueTexts::FontNames::NameAlone, "Arial,1.5,bold|underline", "Arial", 12.0f, 5},
        {ValueTexts::FontNames::NameAlone, "", "Arial", 8.0f, 0},
        {ValueTexts::FontNames::NameAlone, "Tahoma", "Tahoma", 8.0f, 0},
        {ValueTexts::FontNames::NameWithSize, "Tahoma", "Arial", 8.0f, 0},
        {ValueTexts::FontNames::NameWithSize, "Tahoma,2", "Tahoma", 16.0f, 0},
        {ValueTexts::FontNames::NameWithSize, "Tahoma,2,italic", "Tahoma", 16.0f, 2},
    };
    for (const auto& c : cases) {
        // The name rule is fixed at construction, so each row needs its own object.
        ValueTexts texts(c.names);
        Gdiplus::Font* font = texts.Font(c.text, 8.0f);
        ASSERT_NE(font, nullptr) << c.text;
        ASSERT_EQ(font->GetLastStatus(), Gdiplus::Ok) << c.text;
        EXPECT_FLOAT_EQ(font->GetSize(), c.size) << c.text;
        EXPECT_EQ(font->GetStyle(), c.style) << c.text;
        Gdiplus::FontFamily expected(c.family);
        Gdiplus::FontFamily family;
        font->GetFamily(&family);
        WCHAR expectedName[Gdiplus::FamilyNameLength] = {};
        WCHAR name[Gdiplus::FamilyNameLength] = {};
        expected.GetFamilyName(expectedName);
        family.GetFamilyName(name);
        // Comparing the arrays themselves would compare their addresses, so both are wrapped in
        // strings.
        EXPECT_EQ(std::u16string(name), std::u16string(expectedName)) << c.text;
    }
}

// A font that can't be made is still returned as an object, not as null, so callers have to look
// at GetLastStatus before using it. The unreadable size "x" counts as 0 and fails like "0" does.
TEST_F(ValueTextsGdiplusTest, FontsOfAbsurdSizesStayInTheFailedState)
{
    ValueTexts texts(ValueTexts::FontNames::NameAlone);
    for (const char* text : {"Arial,0", "Arial,-3", "Arial,1e30", "Arial,1e400", "Arial,x"}) {
        Gdiplus::Font* font = texts.Font(text, 8.0f);
        ASSERT_NE(font, nullptr) << text;
        EXPECT_NE(font->GetLastStatus(), Gdiplus::Ok) << text;
    }
    // A sensible size doesn't help when the factor is not finite, since the product isn't finite
    // either.
    for (float zoom : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
        EXPECT_NE(texts.Font("Arial,1", zoom)->GetLastStatus(), Gdiplus::Ok);
}

// The pieces are flags, alignment and line alignment, in that order. Rows share one object, yet
// the empty text after "nowrap" is back at 0, so nothing carries over as a pen's colour does.
TEST_F(ValueTextsGdiplusTest, StringFormatsSetFlagsAndBothAlignments)
{
    ValueTexts texts(ValueTexts::FontNames::NameAlone);
    const struct {
        const char* text;
        int flags;
        Gdiplus::StringAlignment align, lineAlign;
    } cases[] = {
        {"0,center,bottom", 0, Gdiplus::StringAlignmentCenter, Gdiplus::StringAlignmentFar},
        {"nowrap", 4096, Gdiplus::StringAlignmentNear, Gdiplus::StringAlignmentNear},
        {"", 0, Gdiplus::StringAlignmentNear, Gdiplus::StringAlignmentNear},
        {"vert,right,centre", 2, Gdiplus::StringAlignmentFar, Gdiplus::StringAlignmentCenter},
        {",,right", 0, Gdiplus::StringAlignmentNear, Gdiplus::StringAlignmentNear},
    };
    for (const auto& c : cases) {
        Gdiplus::StringFormat* format = texts.StringFormat(c.text);
        ASSERT_NE(format, nullptr) << c.text;
        EXPECT_EQ(format->GetFormatFlags(), c.flags) << c.text;
        EXPECT_EQ(format->GetAlignment(), c.align) << c.text;
        EXPECT_EQ(format->GetLineAlignment(), c.lineAlign) << c.text;
    }
}

// A list request reads its text only if the text was marked as changed since that list was last
// built; otherwise the argument is ignored and the earlier result comes back, null included.
TEST(ValueTextsTest, ListsAreNullWithoutPiecesAndRebuiltOnlyAfterTheTextChanged)
{
    ValueTexts texts(ValueTexts::FontNames::NameAlone);
    EXPECT_EQ(texts.FloatList(""), nullptr);
    EXPECT_EQ(texts.FloatList("1,2"), nullptr); // not marked changed: the empty result stays
    texts.MarkTextChanged();
    std::vector<float>* floats = texts.FloatList("1,,2");
    ASSERT_NE(floats, nullptr);
    EXPECT_EQ(*floats, (std::vector<float>{1, 0, 2}));
    // The same pointer returns with its old contents, although the text passed is a different one.
    EXPECT_EQ(texts.FloatList("9"), floats);
    EXPECT_EQ(*floats, (std::vector<float>{1, 0, 2}));

    texts.MarkTextChanged();
    ASSERT_NE(texts.FloatList("1,2,\r\n3"), nullptr);
    EXPECT_EQ(*texts.FloatList("ignored"), (std::vector<float>{1, 2, 3}));
    // The float list has already used this change, but the int and string lists still read their
    // own texts. Ints stop at the first character that isn't part of a whole number, so "-2x" is
    // -2 and "1e3" is 1.
    ASSERT_NE(texts.IntList(" 7 ,-2x, 1e3"), nullptr);
    EXPECT_EQ(*texts.IntList(""), (std::vector<int>{7, -2, 1}));
    std::vector<CString>* strings = texts.StringList(" a ,\r\nb,");
    ASSERT_NE(strings, nullptr);
    // Stops the test here if the count is wrong, since the lines below index into the list.
    ASSERT_EQ(strings->size(), 3u);
    EXPECT_STREQ((*strings)[1].GetString(), "b");
    EXPECT_STREQ((*strings)[2].GetString(), "");

    // After a change, blank text replaces a filled list with null.
    texts.MarkTextChanged();
    EXPECT_EQ(texts.IntList("  "), nullptr);
}

// Without the setting a float prints with six significant digits; with it, with enough digits to
// read back as the same float, which for 0.1 is still just "0.1". Large values take an exponent of
// three digits.
TEST(EditNumberTest, NumbersPrintByTheExactFloatsSetting)
{
    // The options are shared by the whole program, so the setting is put back at the end. The loop
    // uses EXPECT and not ASSERT, as a failed ASSERT would leave the function before that.
    const bool saved = GetOptions().displayExactFloats;
    const struct {
        bool exact;
        float value;
        const char* text;
    } cases[] = {
        {false, 0.1f, "0.1"},       {true, 0.1f, "0.1"},          {false, 1.0f / 3, "0.333333"},
        {true, 1.0f / 3, "0.33333334"}, {false, 1e7f, "1e+007"},   {true, 6.0f, "6"},
    };
    for (const auto& c : cases) {
        GetOptions().displayExactFloats = c.exact;
        EXPECT_STREQ(PrintEditFloat(c.value).GetString(), c.text) << c.value;
    }
    GetOptions().displayExactFloats = saved;
}

// Fractions are cut towards zero. NaN and values beyond the int range give INT32_MIN, where a
// plain C++ cast would be undefined, so that result doesn't show whether the input was in range.
TEST(EditNumberTest, IntsOutsideTheRangeAreTheRunTimesIndefiniteValue)
{
    // The values are doubles because a float can't hold 2147483647; it would round to 2147483648,
    // which is already out of range.
    const struct {
        double value;
        int32_t result;
    } cases[] = {
        {2.9, 2},
        {-2.9, -2},
        {2147483647.0, 2147483647},
        {2147483648.0, INT32_MIN},
        {-2147483649.0, INT32_MIN},
        {1e30, INT32_MIN},
        {std::nan(""), INT32_MIN},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EditNumberToInt(c.value), c.result) << c.value;
}

} // namespace
