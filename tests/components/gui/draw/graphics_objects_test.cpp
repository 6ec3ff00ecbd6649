// Graphics objects: hit tests, setters that report changes, shadows, lines, titles and
// labels, drawn off-screen.
#include "components/gui/draw/CGOPath.h"
#include "components/gui/draw/CGOShapes.h"
#include "components/gui/draw/CGOStdPrimitive.h"
#include "tests/platform/gdiplus/GdiplusTestSupport.h"

#include <cmath>

using namespace Gdiplus;

namespace {

constexpr ARGB kWhite = 0xFFFFFFFF;
constexpr ARGB kRed = 0xFFFF0000;

class GraphicsObjectsTest : public GdiplusTest {};

TEST_F(GraphicsObjectsTest, HitTestIncludesLeftAndTopEdgesOnly)
{
    CGORectFilled rect(RectF(1, 2, 3, 4), kRed);
    struct Case {
        PointF point;
        bool hits;
    } const cases[] = {
        {{1, 2}, true}, {{3.99f, 5.99f}, true}, {{4, 3}, false}, {{2, 6}, false}, {{0.99f, 3}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rect.HitTest(c.point) == &rect, c.hits) << c.point.X << ", " << c.point.Y;
    rect.SetVisible(false);
    EXPECT_EQ(rect.HitTest(PointF(2, 3)), nullptr);
}

TEST_F(GraphicsObjectsTest, SettersReportOnlyChanges)
{
    CGORectFilled rect(RectF(), kRed);
    EXPECT_FALSE(rect.SetVisible(true));
    EXPECT_TRUE(rect.SetVisible(false));
    EXPECT_FALSE(rect.SetColour(kRed));
    EXPECT_TRUE(rect.SetColour(kWhite));
    EXPECT_FALSE(rect.SetAltColour(0x80808080));
    EXPECT_FALSE(rect.SetShadowOffset(0.4f));
    EXPECT_TRUE(rect.SetShadowOffset(std::nanf("")));
    EXPECT_TRUE(rect.SetShadowOffset(std::nanf("")));
}

TEST_F(GraphicsObjectsTest, ShadowIsHalfAlphaGreyMovedByItsOffset)
{
    for (ARGB colour : {kRed, 0xFF00FF00, 0xFF123456}) {
        Canvas canvas(40, 40, 0x00000000);
        CGORectFilled rect(RectF(0, 0, 2, 2), colour);
        rect.SetShadowOffset(1);
        rect.DrawShadow(&canvas.graphics, 8, PointF(0, 0));
        EXPECT_EQ(rect.GetColour(), colour);
        EXPECT_EQ(canvas.InkBounds().X, 8);
        Color shadow(canvas.At(12, 12)); // premultiplied: 128 x 127 / 255
        EXPECT_EQ(shadow.GetA(), 127);
        EXPECT_NEAR(shadow.GetR(), 64, 1);
        EXPECT_EQ(shadow.GetR(), shadow.GetG());
        EXPECT_EQ(shadow.GetG(), shadow.GetB());
    }
}

TEST_F(GraphicsObjectsTest, LineRunsAlongItsSignedDirection)
{
    Canvas canvas(40, 40);
    CGOLine line(RectF(2, 2, -2, 0), kRed, 0.25f, 0);
    line.Draw(&canvas.graphics, 8, PointF(0, 0));
    const Rect ink = canvas.InkBounds();
    EXPECT_NEAR(ink.X, 0, 1);
    EXPECT_NEAR(ink.X + ink.Width, 17, 1) << "round caps reach one pen half past x = 16";
    EXPECT_EQ(canvas.At(8, 16), kRed);
}

TEST_F(GraphicsObjectsTest, PathDrawsAtItsPointsPlusTheOffset)
{
    GraphicsPath path;
    path.AddRectangle(RectF(1, 1, 2, 1));
    CGOPathFilled shape(&path, kRed);
    EXPECT_EQ(shape.GetRect().X, 1);
    shape.SetRect(RectF(9, 9, 9, 9));
    EXPECT_EQ(shape.GetRect().Width, 2) << "the rectangle stays the path's bounds";
    Canvas canvas(40, 40);
    shape.Draw(&canvas.graphics, 8, PointF(1, 0));
    const Rect ink = canvas.InkBounds();
    EXPECT_EQ(ink.X, 16);
    EXPECT_EQ(ink.Y, 8);
    EXPECT_NEAR(ink.Width, 16, 1);

    GraphicsPath flat;
    flat.AddLine(0.0f, 1.0f, 3.0f, 1.0f);
    CGOPath line(&flat, kRed, 0.25f, 0);
    Canvas lineCanvas(40, 40);
    line.Draw(&lineCanvas.graphics, 8, PointF(0, 0));
    EXPECT_EQ(lineCanvas.At(12, 8), kRed) << "a path of no height is drawn unscaled";
}

TEST_F(GraphicsObjectsTest, TitleIsAlwaysOneAndAHalfHigh)
{
    CGOStdPrimitiveTitle title(RectF(0, 0, 6, 5), "Title", true);
    EXPECT_EQ(title.GetRect().Height, 1.5f);
    title.SetRect(RectF(1, 1, 7, 9));
    EXPECT_EQ(title.GetRect().Height, 1.5f);
    EXPECT_TRUE(title.SetColour(kRed));
    EXPECT_FALSE(title.SetColour(kRed));
}

TEST_F(GraphicsObjectsTest, TitleExtentIsTheCaptionsWithTheMarginsOfItsBadge)
{
    Canvas canvas(8, 8);
    CGOSingleLineText text(RectF(), "Oscillator", 9, 1.1f, 0xFF000000);
    const SizeF e = text.GetExtent(&canvas.graphics);
    EXPECT_GT(e.Width, 2);
    EXPECT_GT(e.Height, 1);

    CGOStdPrimitiveTitle plain(RectF(), "Oscillator", true);
    CGOStdPrimitiveTitle badged(RectF(), "Oscillator", false);
    EXPECT_FLOAT_EQ(plain.GetExtent(&canvas.graphics).Width, e.Width + 1);
    EXPECT_FLOAT_EQ(badged.GetExtent(&canvas.graphics).Width, e.Width + 3);
}

// The caption's left ink edge of a badged title of the given width.
int CaptionLeft(float width)
{
    Canvas canvas(400, 40);
    CGOStdPrimitiveTitle title(RectF(0, 0, width, 0), "Oscillator", false);
    title.Draw(&canvas.graphics, 8, PointF(0, 0));
    const Rect ink = canvas.InkBounds();
    // The header is white on white: the first black pixel right of the badge.
    for (int x = 18; x < 400; ++x)
        for (int y = 0; y < 12; ++y)
            if (Color(canvas.At(x, y)).GetR() < 100)
                return x;
    return ink.X;
}

TEST_F(GraphicsObjectsTest, BadgedTitleShiftsItsCaptionOnlyWhenAlmostTooNarrow)
{
    Canvas canvas(8, 8);
    const float extent = CGOStdPrimitiveTitle(RectF(), "Oscillator", false).GetExtent(&canvas.graphics).Width;
    // Centred captions: a title wider by 1 moves the caption half a unit less than its
    // width grows, by (2 - 1) / 2 = 0.5 units more than centring alone would.
    const int at1 = CaptionLeft(extent + 1), at2 = CaptionLeft(extent + 2), at3 = CaptionLeft(extent + 3);
    EXPECT_NEAR(at2 - at1, 0, 1) << "shift of 0.5 units makes up the half unit of centring";
    EXPECT_NEAR(at3 - at2, 4, 1) << "no shift from 2 units wider on: only centring moves it";
}

TEST_F(GraphicsObjectsTest, LabelsSitOnTheirRowsWithTheirBars)
{
    CGOStdPrimitiveInputLabel input(1, "In", 0);
    EXPECT_FLOAT_EQ(input.GetRect().Y, 4.2f);
    EXPECT_FLOAT_EQ(input.GetRect().Height, 1.6f);
    EXPECT_EQ(input.GetColour(), 0xFF808080u);
    EXPECT_EQ(input.Text().GetColour(), 0xFFFFFFFFu);
    CGOStdPrimitiveOutputGroupLabel group(0, 3, "Group");
    EXPECT_FLOAT_EQ(group.GetRect().Height, 5.6f);
    EXPECT_EQ(group.GetColour(), 0x80808080u);

    input.SetRect(RectF(0, 0, 6, 2));
    Canvas canvas(64, 24, 0xFF000000);
    input.Draw(&canvas.graphics, 8, PointF(0, 0));
    EXPECT_EQ(canvas.At(1, 8), 0xFF808080u) << "square left end";
    EXPECT_EQ(canvas.At(47, 1), 0xFF000000u) << "round right end";
    CGOStdPrimitiveOutputLabel output(0, "", 0);
    output.SetRect(RectF(0, 0, 6, 2));
    Canvas right(64, 24, 0xFF000000);
    output.Draw(&right.graphics, 8, PointF(0, 0));
    EXPECT_EQ(right.At(1, 1), 0xFF000000u) << "round left end";
    EXPECT_EQ(right.At(47, 1), 0xFF808080u) << "square right end";
}

} // namespace
