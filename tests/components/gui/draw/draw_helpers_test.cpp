// The drawing helpers: rectangle operations, arrows, fonts, images with opacity and the
// component caption.
#include "components/gui/draw/CClipScope.h"
#include "components/gui/draw/CGraphicsQualityScope.h"
#include "components/gui/draw/ComponentLabel.h"
#include "components/gui/draw/DrawGeometry.h"
#include "components/gui/draw/DrawImages.h"
#include "components/gui/draw/DrawShapes.h"
#include "components/gui/draw/DrawText.h"
#include "components/gui/draw/UiFonts.h"
#include "tests/platform/gdiplus/GdiplusTestSupport.h"

#include <cmath>
#include <memory>

using namespace Gdiplus;

namespace {

constexpr ARGB kWhite = 0xFFFFFFFF;
constexpr ARGB kRed = 0xFFFF0000;

class DrawHelpersTest : public GdiplusTest {};

bool Same(const RectF& a, const RectF& b)
{
    return a.X == b.X && a.Y == b.Y && a.Width == b.Width && a.Height == b.Height;
}

TEST_F(DrawHelpersTest, AlignRectCentresForEveryModeButTheEdges)
{
    const RectF size(99, 99, 2, 4), bounds(10, 20, 10, 10);
    for (int mode : {1, 3, -1})
        EXPECT_TRUE(Same(AlignRectF(size, bounds, mode, mode), RectF(14, 23, 2, 4))) << mode;
    EXPECT_TRUE(Same(AlignRectF(size, bounds, 0, 2), RectF(10, 26, 2, 4)));
    EXPECT_TRUE(Same(AlignRectF(size, bounds, 2, 0), RectF(18, 20, 2, 4)));
}

TEST_F(DrawHelpersTest, UnionIgnoresEmptyOperandsButNotNegativeOnes)
{
    const RectF empty(5, 5, 0, 3), other(1, 2, 3, 4), negative(10, 10, -5, 2);
    struct Case {
        RectF a, b, expected;
    } const cases[] = {
        {empty, other, other},
        {other, empty, other},
        {RectF(0, 0, 4, 0), empty, empty},
        {negative, empty, negative},
        {other, RectF(4, 6, 2, 2), RectF(1, 2, 5, 6)},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Same(UnionRectF(c.a, c.b), c.expected));
    EXPECT_TRUE(UnionRect(Rect(0, 0, 0, 0), Rect(1, 1, 2, 2)).Equals(Rect(1, 1, 2, 2)));
    EXPECT_TRUE(Same(NormalizeRectF(negative), RectF(5, 10, 5, 2)));
}

std::vector<PointF> ArrowPoints(int direction, float head)
{
    GraphicsPath path;
    AddArrowPath(&path, RectF(2, 2, 16, 16), direction, head, 0.35f);
    std::vector<PointF> points(size_t(path.GetPointCount()));
    path.GetPathPoints(points.data(), INT(points.size()));
    return points;
}

bool HasPoint(const std::vector<PointF>& points, PointF p)
{
    for (const PointF& q : points)
        if (std::abs(q.X - p.X) < 1e-4f && std::abs(q.Y - p.Y) < 1e-4f)
            return true;
    return false;
}

TEST_F(DrawHelpersTest, ArrowDirections)
{
    const auto down = ArrowPoints(8, 0.65f), other = ArrowPoints(3, 0.65f);
    ASSERT_EQ(down.size(), 7u);
    for (size_t i = 0; i < down.size(); ++i)
        EXPECT_TRUE(down[i].Equals(other[i])) << "every other direction points down";
    const auto left = ArrowPoints(1, 0.65f), right = ArrowPoints(4, 0.65f);
    for (const PointF& p : left)
        EXPECT_TRUE(HasPoint(right, PointF(20 - p.X, p.Y))) << "left mirrors right";
    EXPECT_TRUE(HasPoint(right, PointF(18, 10))) << "the tip of the right arrow";
    EXPECT_TRUE(HasPoint(left, PointF(2, 10)));
    const auto stemless = ArrowPoints(4, 1.0f);
    EXPECT_EQ(stemless[0].X, stemless[1].X) << "a head fraction of 1 leaves no stem";
}

TEST_F(DrawHelpersTest, RoundRectNarrowerThanItsCornersStillCloses)
{
    GraphicsPath path;
    AddRoundRectPath(&path, RectF(0, 0, 6, 20), 8, false);
    RectF bounds;
    path.GetBounds(&bounds);
    EXPECT_EQ(bounds.Width, 6);
    EXPECT_EQ(bounds.Height, 20);
}

TEST_F(DrawHelpersTest, UnknownFontCodesAreRegularArial)
{
    for (int code : {27, -1, 9}) {
        std::unique_ptr<Font> font(CreateUiFont(code, 12));
        ASSERT_TRUE(font->IsAvailable()) << code;
        EXPECT_EQ(font->GetStyle(), FontStyleRegular);
        EXPECT_EQ(font->GetSize(), 12);
        EXPECT_EQ(font->GetUnit(), UnitPixel);
    }
    std::unique_ptr<Font> bold(CreateUiFont(25, 12));
    EXPECT_EQ(bold->GetStyle(), FontStyleBold);
    std::unique_ptr<FontFamily> fallback(FontFamilyWithFallback(u"No Such Family Here", u"Arial"));
    EXPECT_TRUE(fallback->IsAvailable());
}

TEST_F(DrawHelpersTest, LuminanceIgnoresAlpha)
{
    EXPECT_FLOAT_EQ(GetColourLuminance(0xFFFFFFFF), 1.0f);
    EXPECT_EQ(GetColourLuminance(0x00000000), 0.0f);
    EXPECT_EQ(GetColourLuminance(0xFF000000), 0.0f);
    EXPECT_FLOAT_EQ(GetColourLuminance(0x00FF0000), 0.3f);
}

TEST_F(DrawHelpersTest, ImageOpacityAndGrey)
{
    Bitmap image(4, 4, PixelFormat32bppARGB);
    {
        Graphics g(&image);
        g.Clear(Color(kRed));
    }
    struct Case {
        float opacity, grey;
        ARGB expected;
        int tolerance;
    } const cases[] = {
        {1.5f, 0, kRed, 0},
        {1.5f, 0.5f, 0xFF7F3F3F, 2}, // red (255 + 0) / 2, the others (0 + 0.5 x 255) / 2
        {1, 2, 0xFF555555, 2},       // grey clamps to 1: a full grey
        {0, 0, kWhite, 0},
        {0.5f, 0, 0xFFFF8080, 2},
    };
    for (const Case& c : cases) {
        Canvas canvas(8, 8);
        DrawImageWithOpacity(&canvas.graphics, &image, 2, 2, c.opacity, c.grey);
        Color got(canvas.At(3, 3)), want(c.expected);
        EXPECT_NEAR(got.GetR(), want.GetR(), c.tolerance) << c.opacity << " " << c.grey;
        EXPECT_NEAR(got.GetG(), want.GetG(), c.tolerance) << c.opacity << " " << c.grey;
        EXPECT_EQ(canvas.At(1, 1), kWhite);
    }
}

TEST_F(DrawHelpersTest, ScopesPutStateBack)
{
    Canvas canvas(8, 8);
    canvas.graphics.SetSmoothingMode(SmoothingModeNone);
    {
        CGraphicsQualityScope quality(&canvas.graphics, true);
        const SmoothingMode smooth = canvas.graphics.GetSmoothingMode();
        EXPECT_NE(smooth, SmoothingModeNone);
        EXPECT_EQ(canvas.graphics.GetTextRenderingHint(), TextRenderingHintClearTypeGridFit);
        {
            auto crisp = CGraphicsQualityScope::BeginUnsmoothed(&canvas.graphics, false);
            EXPECT_EQ(canvas.graphics.GetSmoothingMode(), SmoothingModeNone);
            EXPECT_EQ(canvas.graphics.GetTextRenderingHint(), TextRenderingHintSystemDefault);
        }
        EXPECT_EQ(canvas.graphics.GetSmoothingMode(), smooth);
        CClipScope clip(&canvas.graphics, RectF(0, 0, 2, 2));
        SolidBrush red{Color(kRed)};
        canvas.graphics.FillRectangle(&red, RectF(0, 0, 8, 8));
    }
    EXPECT_EQ(canvas.graphics.GetSmoothingMode(), SmoothingModeNone);
    EXPECT_EQ(canvas.At(1, 1), kRed);
    EXPECT_EQ(canvas.At(4, 4), kWhite);
    SolidBrush red{Color(kRed)};
    canvas.graphics.FillRectangle(&red, RectF(0, 0, 8, 8));
    EXPECT_EQ(canvas.At(4, 4), kRed) << "the clip is back";
}

TEST_F(DrawHelpersTest, ComponentCaptionCentresOverANarrowComponent)
{
    const CString text = "Caption text";
    Canvas measure(8, 8);
    std::unique_ptr<Font> font(new Font(u"Arial", 1.1f * 8, FontStyleRegular, UnitPixel));
    const RectF m = MeasureTextF(&measure.graphics, text, font.get(), 1000);

    Canvas wide(400, 60);
    DrawComponentLabel(&wide.graphics, text, PointF(10, 2), 30, 8);
    EXPECT_NEAR(wide.InkBounds().X, 80 + m.X, 1);

    Canvas narrow(400, 60);
    const float width = (m.Width - 32) / 8; // 32 pixels narrower than the text
    DrawComponentLabel(&narrow.graphics, text, PointF(10, 2), width, 8);
    EXPECT_NEAR(narrow.InkBounds().X, 80 + m.X - 16, 1);
}

} // namespace
