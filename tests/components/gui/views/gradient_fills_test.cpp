// The gradient fills on a panel built in code and drawn off-screen at zoom 8: the shape
// each text chooses, where the gradient runs, the centre and focus of the radial fill,
// and the values that draw nothing of their own.
#include "components/gui/views/CInstGradientFills.h"
#include "components/gui/views/CInstViewShapes.h"
#include "tests/components/gui/GuiTestSupport.h"

#include <limits>
#include <optional>
#include <vector>

using namespace Gdiplus;

namespace {

constexpr ARGB kWhite = 0xFFFFFFFF, kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kBlack = 0xFF000000;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Empty means two things here: an empty shape, angle or coordinate leaves its input unlinked,
// while an empty colour keeps the link and makes the source answer none.
struct FillInputs {
    RectF area{0, 0, 10, 4};
    std::optional<const char*> shape;
    std::optional<ARGB> first = kRed, second = kBlue;
    std::optional<float> angle, centreX, centreY, focusX, focusY;
};

// One panel: the fill, and a black square at (10, 0) linked after it.
class FillPanel {
public:
    // Adds a fill and a square to the panel on each call, so it is meant for one call per panel.
    // The returned canvas belongs to this object.
    Canvas& Draw(bool radial, const FillInputs& in)
    {
        CInst* fill = radial ? static_cast<CInst*>(bench.Primitive<CInstFillRadialGradRect>(
                                   447, {ctView, ctArea, ctString, ctColour, ctColour, ctFloat, ctFloat, ctFloat,
                                         ctFloat}))
                             : bench.Primitive<CInstFillLinearGradRect>(
                                   446, {ctView, ctArea, ctString, ctColour, ctColour, ctFloat});
        Link(bench.panel, 0, fill, 0);
        bench.Source(fill, 1)->area = in.area;
        if (in.shape)
            bench.Source(fill, 2)->text = *in.shape;
        bench.Source(fill, 3)->colour = in.first;
        bench.Source(fill, 4)->colour = in.second;
        // Float inputs start at 5: the linear fill has the angle alone, the radial one centre x,
        // centre y, focus x and focus y in that order.
        const std::vector<std::optional<float>> floats =
            radial ? std::vector{in.centreX, in.centreY, in.focusX, in.focusY} : std::vector{in.angle};
        for (size_t i = 0; i < floats.size(); ++i)
            if (floats[i])
                bench.Source(fill, 5 + int(i))->number = *floats[i];
        auto* after = bench.Primitive<CInstViewFillRect>(218, {ctView, ctArea, ctColour});
        Link(bench.panel, 0, after, 0);
        bench.Source(after, 1)->area = RectF(10, 0, 1, 1);
        bench.Source(after, 2)->colour = kBlack;
        bench.Draw(canvas, 8);
        // The square covers x 80 to 88, right beside the fill's area; finding it shows in every
        // case that the fill let the rest of the paint go on.
        EXPECT_EQ(canvas.At(84, 4), kBlack) << "the component linked after the fill";
        return canvas;
    }

    PanelBench bench;
    Canvas canvas{96, 40};
};

class GradientFillsTest : public GdiplusTest {};

TEST_F(GradientFillsTest, TheShapeTextChoosesRectangleOrEllipse)
{
    // The defaults differ: the linear fill is a rectangle unless the text asks for an ellipse, the
    // radial one an ellipse unless it asks for a rectangle. Case does not matter, and "shell"
    // counts as an ellipse, so a match inside the word is enough.
    const struct {
        bool radial;
        std::optional<const char*> shape;
        bool ellipse;
    } cases[] = {
        {false, "Ellipse", true},   {false, "ELLIPSE", true},      {false, "shell", true},
        {false, "", false},         {false, "rectangle", false},   {false, std::nullopt, false},
        {true, std::nullopt, true}, {true, "ellipse", true},       {true, "", true},
        {true, "Rect", false},      {true, "RECTANGLE", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.radial ? "radial " : "linear ") << (c.shape ? *c.shape : "unlinked"));
        FillPanel panel;
        Canvas& drawn = panel.Draw(c.radial, {.shape = c.shape});
        EXPECT_NE(drawn.At(40, 16), kWhite) << "inside both";
        // The area is 80 by 32 pixels, so its corner pixel (1, 1) is covered by the rectangle and
        // missed by the ellipse inscribed in it.
        EXPECT_EQ(drawn.At(1, 1) == kWhite, c.ellipse) << "inside the rectangle, outside the ellipse";
        EXPECT_EQ(drawn.At(40, 33), kWhite) << "below the area";
    }
}

TEST_F(GradientFillsTest, TheLinearGradientRunsAcrossTheGrownRectangle)
{
    FillPanel panel;
    // A GDI+ linear gradient repeats outside its own rectangle, so one that ended too early could
    // put the start colour at the far edge. Pixels 0 and 79 are the first and last of the area.
    Canvas& drawn = panel.Draw(false, {.area = RectF(0, 0, 10, 1), .first = kBlack, .second = kWhite, .angle = 0});
    const Color left(drawn.At(0, 4)), right(drawn.At(79, 4));
    for (BYTE channel : {left.GetR(), left.GetG(), left.GetB()})
        EXPECT_LT(channel, 8) << "the left edge nearly black";
    for (BYTE channel : {right.GetR(), right.GetG(), right.GetB()})
        EXPECT_GE(channel, 247) << "the right edge nearly white";
    const Color middle(drawn.At(40, 4));
    // Halfway between 0 and 255 is about 127; the bounds leave room for rounding and the slightly
    // wider gradient.
    EXPECT_GT(middle.GetR(), 100);
    EXPECT_LT(middle.GetR(), 155);
}

TEST_F(GradientFillsTest, TheRadialCentreIsUsedOnceEitherCoordinateIsLinked)
{
    // Red at the centre, blue around: near the left edge's middle the fill is red only
    // when the centre is there, at x = 0 of the view.
    const struct {
        const char* what;
        // A coordinate left out while the other is linked counts as 0, so y = 2 alone puts the
        // centre at (0, 2), pixel (0, 16), next to the one tested. With neither linked it falls to
        // the middle, pixel (40, 16), and the left edge is blue.
        std::optional<float> centreX, centreY;
        bool redAtLeft;
    } cases[] = {
        {"neither linked: the path's own centre", std::nullopt, std::nullopt, false},
        {"only y linked", std::nullopt, 2.0f, true},
        {"both linked", 0.0f, 2.0f, true},
        {"at the far right", 10.0f, 2.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FillPanel panel;
        Canvas& drawn = panel.Draw(true, {.shape = "rect", .centreX = c.centreX, .centreY = c.centreY});
        const Color left(drawn.At(1, 16));
        EXPECT_EQ(left.GetR() > left.GetB(), c.redAtLeft);
    }
}

TEST_F(GradientFillsTest, TheRadialBrushKeepsItsFocusScalesAndCentre)
{
    GraphicsPath path;
    path.AddEllipse(RectF(0, 0, 16, 8));
    // The ellipse's own centre would be (8, 4), so reading back (3, 4) proves that the given point
    // was used.
    const PointF centre(3, 4);
    const auto brush = CInstFillRadialGradRect::Brush(path, Color(kRed), Color(kBlue), PointF(0.5f, 0.25f), &centre);
    REAL x = 0, y = 0;
    ASSERT_EQ(brush->GetFocusScales(&x, &y), Ok);
    EXPECT_EQ(x, 0.5f);
    EXPECT_EQ(y, 0.25f);
    PointF point;
    ASSERT_EQ(brush->GetCenterPoint(&point), Ok);
    EXPECT_EQ(point.X, 3.0f);
    EXPECT_EQ(point.Y, 4.0f);
    Color colour;
    ASSERT_EQ(brush->GetCenterColor(&colour), Ok);
    EXPECT_EQ(colour.GetValue(), kRed);
}

TEST_F(GradientFillsTest, MissingOrUnusableValuesDrawNothingOfItsOwn)
{
    const struct {
        const char* what;
        bool radial;
        FillInputs in;
    } cases[] = {
        {"linear without a start colour", false, {.first = std::nullopt}},
        {"linear without an end colour", false, {.second = std::nullopt}},
        {"radial without a centre colour", true, {.first = std::nullopt}},
        {"radial without a surround colour", true, {.second = std::nullopt}},
        {"linear angle not a number", false, {.angle = kNaN}},
        {"radial centre not a number", true, {.centreX = kNaN}},
        {"radial focus not a number", true, {.focusY = kNaN}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FillPanel panel;
        // The fill's area reaches from 0 to 80, so ink of its own would move the left bound below
        // 80.
        const Rect ink = panel.Draw(c.radial, c.in).InkBounds();
        EXPECT_EQ(ink.X, 80) << "only the square linked after it";
    }
}

} // namespace
