/*
 * Draws with GDI+ into small off-screen canvases and checks single pixels, the bounds of the ink,
 * and values read back from pens, brushes and graphics state. Most tests follow one path: make a
 * Canvas, draw through its graphics member, then read the result with At or InkBounds. Pixels well
 * inside a solid shape are compared exactly, while blended or scaled ones get a tolerance. Some
 * tests also pin down behaviour on top of the plain library, such as pens that own their fill,
 * very wide pens and interpolation modes that read back as set.
 */
#include "tests/platform/gdiplus/GdiplusTestSupport.h"

#include <limits>
#include <memory>
#include <vector>

using namespace Gdiplus;

namespace {

// Opaque colours with the alpha in the top byte. Pixels are compared as whole values, so a wrong
// alpha fails a check just as a wrong colour does.
constexpr ARGB kWhite = 0xFFFFFFFF;
constexpr ARGB kRed = 0xFFFF0000;
constexpr ARGB kGreen = 0xFF00FF00;
constexpr ARGB kBlue = 0xFF0000FF;
constexpr ARGB kBlack = 0xFF000000;

// One pixel to read back after drawing, with the exact colour it must have; the text names the
// spot when the check fails.
struct Probe {
    int x, y;
    ARGB expected;
    const char* where;
};

class GraphicsTest : public GdiplusTest {};

TEST_F(GraphicsTest, ShapesLandOnTheirPixels)
{
    Canvas canvas(64, 48);
    SolidBrush red(Color{kRed}), blue(Color{kBlue});
    Pen green(Color{kGreen}, 3), black(Color{kBlack}, 1);
    EXPECT_EQ(canvas.graphics.FillRectangle(&red, RectF(2, 2, 10, 6)), Ok);
    EXPECT_EQ(canvas.graphics.FillEllipse(&blue, 20, 2, 20, 20), Ok);
    // The pen is 3 wide and centred on y = 40, so it reaches about 1.5 to each side: row 40 is
    // covered and row 36 stays clear.
    EXPECT_EQ(canvas.graphics.DrawLine(&green, PointF(2, 40), PointF(60, 40)), Ok);
    EXPECT_EQ(canvas.graphics.DrawRectangle(&black, 45.5f, 5.5f, 10, 10), Ok);

    // The rectangle covers x 2 to 12 and y 2 to 8, so 13 and 9 lie just past it. The ellipse has
    // its centre at (30, 12) and a radius of 10; (21, 3) is 9 away on both axes, about 12.7 in
    // all, and so stays white.
    const Probe probes[] = {
        {6, 5, kRed, "inside the rectangle"},
        {13, 5, kWhite, "right of the rectangle"},
        {6, 9, kWhite, "below the rectangle"},
        {30, 12, kBlue, "centre of the ellipse"},
        {21, 3, kWhite, "corner of the ellipse's box, outside the ellipse"},
        {30, 40, kGreen, "on the line"},
        {30, 36, kWhite, "above the line"},
        {45, 10, kBlack, "left edge of the outline"},
        {50, 10, kWhite, "inside the outline"},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(canvas.At(p.x, p.y), p.expected) << p.where;
}

TEST_F(GraphicsTest, TransformMovesAndClipLimitsDrawing)
{
    Canvas canvas(40, 40);
    SolidBrush red(Color{kRed});
    canvas.graphics.TranslateTransform(10, 20);
    // A new transform is prepended by default, so points are scaled first and then moved: the far
    // corner (5, 5) lands at 5 * 2 + 10 = 20 and 5 * 2 + 20 = 30.
    canvas.graphics.ScaleTransform(2, 2);
    canvas.graphics.FillRectangle(&red, 0, 0, 5, 5); // pixels 10..20 x 20..30
    Rect ink = canvas.InkBounds();
    EXPECT_TRUE(ink.Equals(Rect(10, 20, 10, 10))) << ink.X << "," << ink.Y << " " << ink.Width << "x" << ink.Height;

    Canvas clipped(40, 40);
    clipped.graphics.SetClip(RectF(0, 0, 20, 40));
    // A hole like the link ends' circles: the saved clip minus an ellipse.
    Region saved;
    // GetClip fills a separate region, so excluding the hole has no effect on drawing until the
    // region is set as the clip again.
    clipped.graphics.GetClip(&saved);
    GraphicsPath hole;
    hole.AddEllipse(4, 4, 12, 12);
    saved.Exclude(&hole);
    // SetClip replaces the old clip by default. The new one still ends at x = 20, because the
    // region began as that rectangle.
    clipped.graphics.SetClip(&saved);
    clipped.graphics.FillRectangle(&red, 0, 0, 40, 40);
    EXPECT_EQ(clipped.At(2, 30), kRed);
    EXPECT_EQ(clipped.At(30, 30), kWhite) << "outside the clip rectangle";
    EXPECT_EQ(clipped.At(10, 10), kWhite) << "inside the excluded ellipse";

    clipped.graphics.ResetClip();
    // Without a clip everything can be painted again, so the next fill reaches (32, 32), which the
    // old clip kept white.
    EXPECT_EQ(clipped.graphics.IsClipEmpty(), FALSE);
    clipped.graphics.FillRectangle(&red, 30, 30, 5, 5);
    EXPECT_EQ(clipped.At(32, 32), kRed);
}

TEST_F(GraphicsTest, SaveAndRestoreBringBackModesAndTransform)
{
    Canvas canvas(8, 8);
    canvas.graphics.SetSmoothingMode(SmoothingModeAntiAlias);
    canvas.graphics.SetTextRenderingHint(TextRenderingHintAntiAlias);
    // The state holds the modes and the transform as they are now. All three are changed below, so
    // that Restore has something to undo in each.
    GraphicsState state = canvas.graphics.Save();
    canvas.graphics.SetSmoothingMode(SmoothingModeNone);
    canvas.graphics.SetTextRenderingHint(TextRenderingHintClearTypeGridFit);
    canvas.graphics.TranslateTransform(3, 3);
    EXPECT_EQ(canvas.graphics.GetSmoothingMode(), SmoothingModeNone);
    EXPECT_EQ(canvas.graphics.GetTextRenderingHint(), TextRenderingHintClearTypeGridFit);
    canvas.graphics.Restore(state);
    EXPECT_EQ(canvas.graphics.GetSmoothingMode(), SmoothingModeAntiAlias);
    EXPECT_EQ(canvas.graphics.GetTextRenderingHint(), TextRenderingHintAntiAlias);
    // Starts away from the identity, so a GetTransform that wrote nothing would fail the check.
    Matrix transform(2, 0, 0, 2, 9, 9);
    canvas.graphics.GetTransform(&transform);
    EXPECT_TRUE(transform.IsIdentity());
}

TEST_F(GraphicsTest, EveryBrushKindFills)
{
    Canvas canvas(64, 16);
    // An angle of 0 runs the blend from left to right. Column 30 of 32 is about 255 * 30 / 32 =
    // 239 blue and 16 red, and column 1 is nearly pure red; the limits of 200 and 55 leave room
    // for rounding.
    LinearGradientBrush gradient(RectF(0, 0, 32, 16), Color{kRed}, Color{kBlue}, 0.0f);
    canvas.graphics.FillRectangle(&gradient, 0, 0, 32, 16);
    ARGB left = canvas.At(1, 8), right = canvas.At(30, 8);
    EXPECT_GT(Color(left).GetR(), 200);
    EXPECT_LT(Color(left).GetB(), 55);
    EXPECT_GT(Color(right).GetB(), 200);
    EXPECT_LT(Color(right).GetR(), 55);

    Bitmap checker(2, 1, PixelFormat32bppARGB);
    checker.SetPixel(0, 0, Color{kGreen});
    checker.SetPixel(1, 0, Color{kBlack});
    TextureBrush texture(&checker);
    // The texture is anchored at the canvas origin, not at the filled rectangle. Its period is 2
    // and 32 is even, so the fill starts on green; a texture one pixel high looks the same in each
    // row.
    canvas.graphics.FillRectangle(&texture, 32, 0, 8, 8);
    EXPECT_EQ(canvas.At(32, 0), kGreen);
    EXPECT_EQ(canvas.At(33, 0), kBlack);
    EXPECT_EQ(canvas.At(34, 3), kGreen) << "the texture repeats";
    // The period grows to 4 pixels, and 32 is a multiple of 4 too, so the pattern still starts on
    // green at the left edge.
    texture.ScaleTransform(2, 2);
    EXPECT_EQ(texture.GetWrapMode(), WrapModeTile);
    canvas.graphics.FillRectangle(&texture, 32, 8, 8, 8);
    // Each texture pixel now covers two (smoothed where they meet): green, green, black,
    // black, green.
    const bool greenish[] = {true, true, false, false, true};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Color(canvas.At(32 + i, 9)).GetG() > 128, greenish[i]) << 32 + i;

    Color stops[] = {Color{kRed}, Color{kGreen}, Color{kBlue}};
    REAL positions[] = {0, 0.5f, 1};
    // The stops replace the two colours given at construction. Positions have to start at 0 and
    // end at 1; 0.5 falls on x = 16 of the 32 wide gradient.
    EXPECT_EQ(gradient.SetInterpolationColors(stops, positions, 3), Ok);
    canvas.graphics.FillRectangle(&gradient, 0, 0, 32, 16);
    EXPECT_GT(Color(canvas.At(16, 8)).GetG(), 200) << "the middle stop";

    HatchBrush hatch(HatchStyleCross, Color{kBlack}, Color{kWhite});
    canvas.graphics.FillRectangle(&hatch, 40, 0, 8, 16);
    // Only the presence of both colours is checked, not the pattern. Any pixel that is not exactly
    // black is counted as white.
    int black = 0, white = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 40; x < 48; ++x)
            (canvas.At(x, y) == kBlack ? black : white) += 1;
    EXPECT_GT(black, 0);
    EXPECT_GT(white, 0);

    PointF triangle[] = {{48, 0}, {64, 0}, {56, 16}};
    // The centre defaults to the mean of the points, (56, 5.33), so the pixel at (56, 5) is mostly
    // the centre colour. At y = 14 the triangle has narrowed to x 55 to 57, which leaves (49, 14)
    // outside.
    PathGradientBrush path(triangle, 3);
    path.SetCenterColor(Color{kRed});
    Color surround[] = {Color{kBlue}, Color{kBlue}, Color{kBlue}};
    // The count is passed by pointer because the call also writes back how many colours it used;
    // here there is one for each point.
    INT count = 3;
    EXPECT_EQ(path.SetSurroundColors(surround, &count), Ok);
    EXPECT_EQ(path.GetPointCount(), 3);
    canvas.graphics.FillPolygon(&path, triangle, 3);
    EXPECT_GT(Color(canvas.At(56, 5)).GetR(), Color(canvas.At(56, 5)).GetB()) << "near the centre";
    EXPECT_EQ(canvas.At(49, 14), kWhite) << "outside the triangle";

    // Clone returns a new object that the caller has to delete, typed as the base class; GetType
    // shows that the kind of brush survived.
    std::unique_ptr<Brush> copy(gradient.Clone());
    EXPECT_EQ(copy->GetType(), BrushTypeLinearGradient);
    EXPECT_EQ(gradient.GetLastStatus(), Ok);
}

TEST_F(GraphicsTest, BrushesAndPensReadBackWhatWasSet)
{
    // Colours must come back unpremultiplied. With an alpha of 0x80, a premultiplied 0x11 would
    // have come back as about 0x09.
    SolidBrush solid(Color{0x80112233});
    Color colour;
    ASSERT_EQ(solid.GetColor(&colour), Ok);
    EXPECT_EQ(colour.GetValue(), 0x80112233u);

    PointF triangle[] = {{0, 0}, {16, 0}, {8, 16}};
    PathGradientBrush path(triangle, 3);
    path.SetCenterColor(Color{0x1E445566});
    ASSERT_EQ(path.GetCenterColor(&colour), Ok);
    EXPECT_EQ(colour.GetValue(), 0x1E445566u);
    // Both values are exact in binary, so they can be compared with ==, and they differ, so
    // swapped axes would show.
    ASSERT_EQ(path.SetFocusScales(0.25f, 0.75f), Ok);
    REAL x = 0, y = 0;
    ASSERT_EQ(path.GetFocusScales(&x, &y), Ok);
    EXPECT_EQ(x, 0.25f);
    EXPECT_EQ(y, 0.75f);
    EXPECT_EQ(path.GetFocusScales(nullptr, &y), InvalidParameter);

    HatchBrush hatch(HatchStyleCross, Color{kBlack}, Color{kWhite});
    LinearGradientBrush gradient(RectF(0, 0, 8, 8), Color{kRed}, Color{kBlue}, 0.0f);
    // The pen type has to follow the kind of brush the pen was made from, or be solid for a pen
    // made from a colour.
    const struct {
        const char* what;
        Pen pen;
        PenType type;
    } pens[] = {
        {"colour", Pen(Color{kRed}), PenTypeSolidColor},
        {"hatch", Pen(&hatch), PenTypeHatchFill},
        {"linear gradient", Pen(&gradient), PenTypeLinearGradient},
        {"path gradient", Pen(&path), PenTypePathGradient},
    };
    for (const auto& p : pens)
        EXPECT_EQ(p.pen.GetPenType(), p.type) << p.what;
}

TEST_F(GraphicsTest, ColourMatrixChangesDrawnImage)
{
    // Red at half opacity and fully grey: each colour channel the mean of the three.
    Bitmap red(4, 4, PixelFormat32bppARGB);
    // The temporary Graphics is destroyed at the end of the statement, so it no longer holds the
    // bitmap when the bitmap is drawn.
    Graphics(&red).Clear(Color{kRed});
    // Rows are the input channels and columns the output ones. Everything starts at zero, and then
    // the colour block, the alpha scale and the last diagonal element are filled in. Pure red
    // feeds 255 / 3 = 85 into each of the three colour channels.
    ColorMatrix matrix = {};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            matrix.m[row][column] = 1.0f / 3;
    matrix.m[3][3] = 0.5f;
    matrix.m[4][4] = 1;
    ImageAttributes attributes;
    ASSERT_EQ(attributes.SetColorMatrix(&matrix), Ok);

    // The background is fully transparent, so the pixel read back is the drawn image alone: 85 *
    // 128 / 255 is about 43.
    Canvas canvas(4, 4, 0x00000000);
    EXPECT_EQ(canvas.graphics.DrawImage(&red, RectF(0, 0, 4, 4), 0, 0, 4, 4, UnitPixel, &attributes), Ok);
    Color drawn(canvas.At(2, 2));
    EXPECT_NEAR(drawn.GetA(), 128, 2);
    EXPECT_NEAR(drawn.GetR(), 43, 3) << "premultiplied 85 at half alpha";
    EXPECT_EQ(drawn.GetR(), drawn.GetG());
    EXPECT_EQ(drawn.GetG(), drawn.GetB());
}

TEST_F(GraphicsTest, FailedObjectsReportAndDrawNothing)
{
    Bitmap empty(0, 0, PixelFormat32bppPARGB);
    EXPECT_NE(empty.GetLastStatus(), Ok);
    Graphics onEmpty(&empty);
    EXPECT_NE(onEmpty.GetLastStatus(), Ok);
    SolidBrush red(Color{kRed});
    EXPECT_NE(onEmpty.FillRectangle(&red, 0, 0, 1, 1), Ok);
    // The check after construction has already reset the status, so the error read here comes from
    // the failed fill. The order of these two reads matters: the first takes the error and the
    // second finds Ok.
    EXPECT_NE(onEmpty.GetLastStatus(), Ok);
    EXPECT_EQ(onEmpty.GetLastStatus(), Ok) << "reading the status resets it";

    Canvas canvas(8, 8);
    EXPECT_NE(canvas.graphics.FillRectangle(nullptr, 0, 0, 8, 8), Ok);
    EXPECT_EQ(canvas.InkBounds().Width, 0);
}

} // namespace

namespace {

// The colour along a horizontal line across the canvas drawn by the pen.
std::vector<ARGB> LineOf(Pen& pen)
{
    // Each call draws on a canvas of its own, so results from different pens can be compared
    // directly.
    Canvas canvas(16, 8);
    canvas.graphics.DrawLine(&pen, 0.0f, 4.0f, 16.0f, 4.0f);
    std::vector<ARGB> line;
    // The first and last columns are left out, because the ends of the line may cover them only in
    // part. That leaves 14 pixels, the length of the vectors the callers compare with.
    for (int x = 1; x < 15; ++x)
        line.push_back(canvas.At(x, 4));
    return line;
}

} // namespace

// The library only points at a fill brush it is given: the pen keeps a copy, so the
// brush may go at once, and a copy of the pen has its own.
TEST_F(GraphicsTest, APenKeepsItsOwnFill)
{
    // Held by pointer so that the test can destroy the pen before it draws with the copy.
    auto pen = std::make_unique<Pen>(Color{kBlue}, 3);
    {
        // The brush lives only in this block and is gone before the first line is drawn.
        SolidBrush red(Color{kRed});
        ASSERT_EQ(pen->SetBrush(&red), Ok);
    }
    const std::vector<ARGB> red(14, kRed);
    EXPECT_EQ(LineOf(*pen), red);
    // The returned brush belongs to the caller, hence the unique_ptr.
    std::unique_ptr<Brush> fill(pen->GetBrush());
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->GetType(), BrushTypeSolidColor);
    std::unique_ptr<Pen> copy(pen->Clone());
    pen.reset();
    EXPECT_EQ(LineOf(*copy), red) << "the copy outlives the pen it was made from";
    // A null brush is refused with a status, not taken as a request to remove the fill.
    EXPECT_EQ(copy->SetBrush(nullptr), InvalidParameter);
    EXPECT_EQ(Pen(Color{kBlack}).GetBrush(), nullptr) << "a pen of a colour has no brush of its own";
}

// A pen wider than any surface is stroked a million units wide: a line drawn with it
// still covers the surface, and a saved text's absurd width cannot make one small outline
// take the library seconds and gigabytes. It reads back as it was set, so it saves so.
TEST_F(GraphicsTest, APenWiderThanAnySurfaceIsStrokedAMillionUnitsWide)
{
    const std::vector<ARGB> black(14, kBlack);
    // Covers a width just past the million, larger ones up to near the top of the float range, and
    // infinity. Each is tried through the constructor and through SetWidth, since both have to
    // apply the limit and remember the value given.
    for (const REAL width : {1e7f, 1.8e13f, 3e38f, std::numeric_limits<REAL>::infinity()}) {
        Pen pen(Color{kBlack}, width);
        EXPECT_EQ(pen.GetWidth(), width);
        EXPECT_EQ(LineOf(pen), black) << width;
        Canvas canvas(16, 16);
        EXPECT_EQ(canvas.graphics.DrawEllipse(&pen, 1.0f, 1.0f, 8.0f, 8.0f), Ok) << width;
        Pen set(Color{kBlack}, 1);
        EXPECT_EQ(set.SetWidth(width), Ok);
        EXPECT_EQ(set.GetWidth(), width);
        // The clone must carry the width that was set, not the limited one used for stroking.
        EXPECT_EQ(std::unique_ptr<Pen>(set.Clone())->GetWidth(), width);
        // Going back to a normal width must also drop the remembered large one, or GetWidth would
        // still report it.
        EXPECT_EQ(set.SetWidth(2), Ok);
        EXPECT_EQ(set.GetWidth(), 2.0f) << "narrowed again";
    }
    // The limit itself and ordinary widths read back unchanged.
    EXPECT_EQ(Pen(Color{kBlack}, 1e6f).GetWidth(), 1e6f);
    EXPECT_EQ(Pen(Color{kBlack}, 3).GetWidth(), 3.0f);
}

TEST_F(GraphicsTest, CustomCapsAndCurveForms)
{
    GraphicsPath arrow;
    const PointF head[] = {{0, 0}, {1, -1}, {-1, -1}};
    arrow.AddPolygon(head, 3);
    // The arrow is the fill path and there is no stroke path.
    CustomLineCap cap(&arrow, nullptr, LineCapFlat, 0.5f);
    ASSERT_EQ(cap.GetLastStatus(), Ok);
    std::unique_ptr<CustomLineCap> copy(cap.Clone());
    Pen pen(Color{kBlack}, 2);
    EXPECT_EQ(pen.SetCustomEndCap(copy.get()), Ok);
    EXPECT_EQ(pen.SetCustomEndCap(&cap), Ok) << "a second cap replaces the first";
    // The pen was given this copy first and the other cap after it. Deleting the copy must not
    // disturb the pen, which still reports a custom cap.
    copy.reset();
    EXPECT_EQ(pen.GetEndCap(), LineCapCustom);
    EXPECT_EQ(pen.SetCustomStartCap(nullptr), InvalidParameter);

    const PointF points[] = {{0, 0}, {4, 4}, {8, 0}, {12, 4}};
    // One overload of the curve calls with the number of path points it must produce. A plain
    // function pointer is enough because the lambdas capture nothing.
    struct Form {
        const char* name;
        Status (*add)(GraphicsPath&, const PointF*);
        int points; // 1 + 3 per segment
    };
    // Four points make three open segments, 1 + 3 * 3 = 10 path points. One segment gives 1 + 3 =
    // 4, and closing the curve adds a fourth segment, 1 + 3 * 4 = 13.
    const Form forms[] = {
        {"all segments", [](GraphicsPath& p, const PointF* pts) { return p.AddCurve(pts, 4); }, 10},
        {"a tension", [](GraphicsPath& p, const PointF* pts) { return p.AddCurve(pts, 4, 1.0f); }, 10},
        {"one segment from the second point",
         [](GraphicsPath& p, const PointF* pts) { return p.AddCurve(pts, 4, 1, 1, 0.5f); }, 4},
        {"closed", [](GraphicsPath& p, const PointF* pts) { return p.AddClosedCurve(pts, 4); }, 13},
    };
    for (const Form& f : forms) {
        GraphicsPath path;
        EXPECT_EQ(f.add(path, points), Ok) << f.name;
        EXPECT_EQ(path.GetPointCount(), f.points) << f.name;
    }
    Canvas canvas(16, 8);
    Pen line(Color{kBlack}, 1);
    SolidBrush fill(Color{kRed});
    EXPECT_EQ(canvas.graphics.DrawCurve(&line, points, 4), Ok);
    EXPECT_EQ(canvas.graphics.DrawCurve(&line, points, 4, 1, 1, 0.5f), Ok);
    EXPECT_EQ(canvas.graphics.DrawClosedCurve(&line, points, 4), Ok);
    EXPECT_EQ(canvas.graphics.FillClosedCurve(&fill, points, 4), Ok);
}

// The library keeps default and low as bilinear and high as high-quality bicubic; what a
// caller set is what it reads back, and a mode changed behind our back (a restored
// state) is the library's again.
TEST_F(GraphicsTest, TheInterpolationModeReadsBackAsSet)
{
    Canvas canvas(4, 4);
    // All modes go through the same Graphics, so each set also has to replace the value remembered
    // from the one before.
    for (InterpolationMode mode :
         {InterpolationModeDefault, InterpolationModeLowQuality, InterpolationModeHighQuality,
          InterpolationModeBilinear, InterpolationModeBicubic, InterpolationModeNearestNeighbor,
          InterpolationModeHighQualityBilinear, InterpolationModeHighQualityBicubic}) {
        SCOPED_TRACE(int(mode));
        EXPECT_EQ(canvas.graphics.SetInterpolationMode(mode), Ok);
        EXPECT_EQ(canvas.graphics.GetInterpolationMode(), mode);
    }
    // Nearest neighbour is in the saved state and default is set after it. Once restored, the mode
    // must read as nearest neighbour and not as the default last asked for.
    canvas.graphics.SetInterpolationMode(InterpolationModeNearestNeighbor);
    GraphicsState state = canvas.graphics.Save();
    canvas.graphics.SetInterpolationMode(InterpolationModeDefault);
    canvas.graphics.Restore(state);
    EXPECT_EQ(canvas.graphics.GetInterpolationMode(), InterpolationModeNearestNeighbor);
}

// A part of an image fills its destination whichever of its sides keep their length
// (the library alone leaves the part unscaled when exactly one side does), under any
// world transform, which stays as it was.
TEST_F(GraphicsTest, APartOfAnImageFillsItsDestination)
{
    Bitmap picture(16, 8, PixelFormat32bppARGB);
    Graphics(&picture).Clear(Color{kRed});
    // The first four take the whole picture and keep both sides, double the height, double the
    // width, then double both. The last two take the right half and stretch one side only.
    const struct {
        RectF source, dest;
    } cases[] = {
        {{0, 0, 16, 8}, {2, 2, 16, 8}},  {{0, 0, 16, 8}, {2, 2, 16, 16}}, {{0, 0, 16, 8}, {2, 2, 32, 8}},
        {{0, 0, 16, 8}, {2, 2, 32, 16}}, {{8, 0, 8, 8}, {2, 2, 16, 8}},  {{8, 0, 8, 8}, {2, 2, 8, 16}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dest.Width << " x " << c.dest.Height << " from " << c.source.Width
                                        << " x " << c.source.Height);
        Canvas canvas(48, 32);
        // The offset of 1 adds to the destination's 2, so the ink starts at 3. The largest
        // destination then ends at (35, 19), still inside the canvas.
        canvas.graphics.TranslateTransform(1, 1);
        EXPECT_EQ(canvas.graphics.DrawImage(&picture, c.dest, c.source.X, c.source.Y, c.source.Width,
                                            c.source.Height, UnitPixel),
                  Ok);
        const Rect ink = canvas.InkBounds();
        EXPECT_EQ(ink.X, int(c.dest.X) + 1);
        EXPECT_EQ(ink.Y, int(c.dest.Y) + 1);
        // A pixel of slack allows for smoothing at the scaled edges.
        EXPECT_NEAR(ink.Width, c.dest.Width, 1);
        EXPECT_NEAR(ink.Height, c.dest.Height, 1);
        Matrix transform;
        canvas.graphics.GetTransform(&transform);
        // The elements of a plain move by (1, 1): the drawing call must leave exactly the
        // transform set above.
        Matrix moved(1, 0, 0, 1, 1, 1);
        EXPECT_TRUE(transform.Equals(&moved));
    }
}
