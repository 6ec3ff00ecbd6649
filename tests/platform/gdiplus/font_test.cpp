#include "tests/platform/gdiplus/GdiplusTestSupport.h"

#include "platform/mfc/CString.h"

#include <limits>
#include <memory>
#include <string>

using namespace Gdiplus;

namespace {

class FontTest : public GdiplusTest {};

std::u16string FamilyName(const FontFamily& family)
{
    // Zero-filled, so the result is an empty string if GetFamilyName writes nothing.
    WCHAR name[FamilyNameLength] = {};
    family.GetFamilyName(name);
    return name;
}

TEST_F(FontTest, FamilyIsFoundOnlyWhenInstalledOrStoodIn)
{
    struct Case {
        const char16_t* asked;
        const char16_t* obtained; // null: reported missing
    };
    // Names match regardless of case, and a family that is stood in for reports the name of the
    // font obtained, not the one asked for. An unknown name gets no general fallback: it is
    // reported missing.
    const Case cases[] = {
        {u"Arial", u"Liberation Sans"},
        {u"arial", u"Liberation Sans"},
        {u"Arial Black", u"DejaVu Sans"},
        {u"Tahoma", u"DejaVu Sans"},
        {u"Segoe UI", u"DejaVu Sans"},
        {u"Segoe UI Black", u"DejaVu Sans"},
        {u"Courier New", u"Liberation Mono"},
        {u"Consolas", u"DejaVu Sans Mono"},
        {u"Times New Roman", u"Liberation Serif"},
        {u"DejaVu Sans", u"DejaVu Sans"},
        {u"liberation serif", u"Liberation Serif"},
        {u"NoSuchFamilyXYZ", nullptr},
        {u"Marlett", nullptr},
        {u"", nullptr},
    };
    for (const Case& c : cases) {
        // Narrows each char16_t to a char for the trace, which works because the names in the
        // table are plain ASCII.
        SCOPED_TRACE(std::string(c.asked, c.asked + std::char_traits<char16_t>::length(c.asked)));
        FontFamily family(c.asked);
        if (!c.obtained) {
            EXPECT_FALSE(family.IsAvailable());
            EXPECT_EQ(family.GetLastStatus(), FontFamilyNotFound);
            continue;
        }
        ASSERT_TRUE(family.IsAvailable());
        EXPECT_EQ(family.GetLastStatus(), Ok);
        EXPECT_EQ(FamilyName(family), c.obtained);
    }
}

// A size that is not a positive number of sane size (a stored state may hold any) makes
// no font, as a missing family does, instead of reaching the text layer.
TEST_F(FontTest, FontOfNoSaneSizeIsRefusedAndDrawsNothing)
{
    // The upper limit lies somewhere between 1.0e6, which is accepted, and 1.0e30, which is finite
    // but refused. NaN needs its own row because it compares false with everything, so a test such
    // as size <= 0 would let it through.
    const struct {
        REAL size;
        Status status;
    } cases[] = {
        {12, Ok},
        {1.0e6f, Ok},
        {0, InvalidParameter},
        {-5, InvalidParameter},
        {std::numeric_limits<REAL>::quiet_NaN(), InvalidParameter},
        {std::numeric_limits<REAL>::infinity(), InvalidParameter},
        {1.0e30f, InvalidParameter},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        Font font(u"Liberation Sans", c.size, FontStyleRegular, UnitPixel);
        EXPECT_EQ(font.GetLastStatus(), c.status);
        // A native font exists exactly when the status is Ok, so either can be used to tell.
        EXPECT_EQ(font.Native() != nullptr, c.status == Ok);
        // The accepted sizes are not drawn; the rest of the loop is about refused fonts.
        if (c.status == Ok)
            continue;
        Canvas canvas(40, 20);
        SolidBrush black(Color(0xFF000000));
        EXPECT_NE(canvas.graphics.DrawString(u"Hg", -1, &font, PointF(2, 2), nullptr, &black), Ok);
        // InkBounds gives an empty rectangle when no pixel differs from the background, so a width
        // of 0 means nothing was drawn.
        EXPECT_EQ(canvas.InkBounds().Width, 0);
    }
}

TEST_F(FontTest, FontOfMissingFamilyDrawsNothing)
{
    Font missing(u"NoSuchFamilyXYZ", 12, FontStyleRegular, UnitPixel);
    EXPECT_FALSE(missing.IsAvailable());
    EXPECT_EQ(missing.GetLastStatus(), FontFamilyNotFound);

    Canvas canvas(40, 20);
    SolidBrush black(Color(0xFF000000));
    // The length of -1 means that the text runs up to its terminating null.
    EXPECT_NE(canvas.graphics.DrawString(u"Hg", -1, &missing, PointF(2, 2), nullptr, &black), Ok);
    RectF box(1, 1, 1, 1);
    EXPECT_NE(canvas.graphics.MeasureString(u"Hg", -1, &missing, RectF(0, 0, 1000, 1000), nullptr, &box), Ok);
    EXPECT_EQ(canvas.InkBounds().Width, 0);
}

TEST_F(FontTest, FontKeepsSizeStyleAndFamily)
{
    // A fractional size shows that it is kept as given and not rounded to whole pixels.
    Font font(CString("Times New Roman"), 14.5f, FontStyleBold, UnitPixel);
    ASSERT_TRUE(font.IsAvailable());
    EXPECT_EQ(font.GetSize(), 14.5f);
    EXPECT_EQ(font.GetStyle(), FontStyleBold);
    EXPECT_EQ(font.GetUnit(), UnitPixel);
    FontFamily family;
    ASSERT_EQ(font.GetFamily(&family), Ok);
    EXPECT_EQ(FamilyName(family), u"Liberation Serif");
    std::unique_ptr<Font> copy(font.Clone());
    EXPECT_EQ(copy->GetSize(), 14.5f);
    // The line height takes in ascent, descent and line spacing, so it is larger than the em size.
    EXPECT_GT(font.GetHeight(96.0f), 14.5f);

    FontFamily sans(u"Arial");
    Font fromFamily(&sans, 10);
    // With no unit given, the size is in points, unlike the other fonts here, which ask for
    // pixels.
    EXPECT_EQ(fromFamily.GetUnit(), UnitPoint);
    EXPECT_TRUE(sans.IsStyleAvailable(FontStyleBold));
    EXPECT_GT(sans.GetEmHeight(FontStyleRegular), 0);
}

TEST_F(FontTest, MeasuredTextBoxHoldsTheDrawnText)
{
    Canvas canvas(200, 60);
    Font font(u"Arial", 20, FontStyleRegular, UnitPixel);
    SolidBrush black(Color(0xFF000000));
    RectF box;
    ASSERT_EQ(canvas.graphics.MeasureString(u"Hello", -1, &font, RectF(0, 0, 1000, 1000), nullptr, &box), Ok);
    // Wide limits around a 20 pixel font, since the exact box depends on the metrics of the font
    // that stands in for Arial.
    EXPECT_GT(box.Width, 30);
    EXPECT_LT(box.Width, 100);
    EXPECT_GT(box.Height, 18);
    EXPECT_LT(box.Height, 32);

    ASSERT_EQ(canvas.graphics.DrawString(u"Hello", -1, &font, PointF(10, 10), nullptr, &black), Ok);
    Rect ink = canvas.InkBounds();
    ASSERT_GT(ink.Width, 0);
    EXPECT_GE(ink.X, 10);
    EXPECT_GE(ink.Y, 10);
    // The box was measured from the origin and the text drawn at (10, 10), hence the 10. The extra
    // pixel leaves room for rounding the box down and for smoothed edges.
    EXPECT_LE(ink.GetRight(), 10 + int(box.Width) + 1);
    EXPECT_LE(ink.GetBottom(), 10 + int(box.Height) + 1);

    RectF longer;
    canvas.graphics.MeasureString(u"Hello world", -1, &font, RectF(0, 0, 1000, 1000), nullptr, &longer);
    EXPECT_GT(longer.Width, box.Width);
}

TEST_F(FontTest, CentredTextSitsAroundTheCentre)
{
    Canvas canvas(120, 60);
    Font font(u"Arial", 16, FontStyleRegular, UnitPixel);
    SolidBrush black(Color(0xFF000000));
    StringFormat format;
    format.SetAlignment(StringAlignmentCenter);
    format.SetLineAlignment(StringAlignmentCenter);
    ASSERT_EQ(canvas.graphics.DrawString(u"Mid", -1, &font, RectF(0, 0, 120, 60), &format, &black), Ok);
    Rect ink = canvas.InkBounds();
    ASSERT_GT(ink.Width, 0);
    EXPECT_NEAR(ink.X + ink.Width / 2.0, 60, 3);
    // More slack than across: what is centred is the whole line box, with its room for descenders,
    // and "Mid" has none, so its ink does not fill the box evenly.
    EXPECT_NEAR(ink.Y + ink.Height / 2.0, 30, 5);
}

TEST_F(FontTest, CStringTextGoesThroughTheWindows1252Table)
{
    Canvas canvas(100, 40);
    Font font(u"DejaVu Sans", 16, FontStyleRegular, UnitPixel);
    struct Case {
        const char* bytes;
        const char16_t* wide;
    };
    // In Latin-1, 0x80, 0x93 and 0x94 are control codes, so these rows match only if the
    // Windows-1252 table is used; 0xE9 is the same letter in both.
    const Case cases[] = {{"\x80", u"\u20AC"}, {"caf\xE9", u"caf\u00E9"}, {"\x93q\x94", u"\u201Cq\u201D"}};
    for (const Case& c : cases) {
        RectF fromBytes, fromWide;
        ASSERT_EQ(canvas.graphics.MeasureString(CString(c.bytes), &font, RectF(0, 0, 1000, 1000), nullptr, &fromBytes), Ok);
        ASSERT_EQ(canvas.graphics.MeasureString(c.wide, -1, &font, RectF(0, 0, 1000, 1000), nullptr, &fromWide), Ok);
        EXPECT_TRUE(fromBytes.Equals(fromWide)) << c.bytes;
    }
    // Three characters instead of one triple the difference in width between the two glyphs, which
    // makes the comparison clearer.
    RectF euro, question;
    canvas.graphics.MeasureString(CString("\x80\x80\x80"), &font, RectF(0, 0, 1000, 1000), nullptr, &euro);
    canvas.graphics.MeasureString(CString("???"), &font, RectF(0, 0, 1000, 1000), nullptr, &question);
    EXPECT_NE(euro.Width, question.Width) << "0x80 is the euro sign, not a replacement";
}

} // namespace
