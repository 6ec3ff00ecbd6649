// Front panels built in code and drawn off-screen: each primitive's pixels, the order in
// which links draw, and the values that are missing, linked or left alone.
#include "components/gui/views/CInstDrawBitmap.h"
#include "components/gui/views/CInstDrawText.h"
#include "components/gui/views/CInstViewShapes.h"
#include "components/gui/draw/COffscreenBitmap.h"
#include "base/CLMBitmap.h"
#include "tests/components/gui/GuiTestSupport.h"

using namespace Gdiplus;

namespace {

// Checks drawing primitives by hanging them on a panel bench, drawing the chain into an off-screen
// canvas and reading single pixels or the ink bounds back. A primitive takes its view on input 0
// and its values on the later inputs, where a test either sets a source or leaves the input
// unlinked to see the default. Areas are in grid squares, so an expected pixel is the grid
// position times the zoom, less any draw offset. Links and sources must be in place before the
// draw that is meant to show them.
constexpr ARGB kWhite = 0xFFFFFFFF;
constexpr ARGB kRed = 0xFFFF0000;
constexpr ARGB kBlue = 0xFF0000FF;
constexpr ARGB kGreen = 0xFF00FF00;
constexpr ARGB kBlack = 0xFF000000;

// A sample point usable at several zooms: the scaled part follows the shape, while dx and dy stay
// fixed in pixels and put the probe just beside an edge. (3, 2) with dx 1 is pixel (25, 16) at
// zoom 8 and (49, 32) at zoom 16.
struct Probe {
    float gx, gy; // grid units: the probe sits at (gx, gy) x zoom
    int dx, dy;   // pixels added after scaling
    ARGB expected;
    const char* where;
};

class ViewPrimitivesTest : public GdiplusTest {
protected:
    // Hangs a filled rectangle on output 0 of from. Calls with the same from make siblings that
    // draw in link order; passing a returned shape as from puts the next one behind it.
    CInstViewFillRect* FillRect(CInst* from, const RectF& area, ARGB colour)
    {
        auto* shape = bench.Primitive<CInstViewFillRect>(218, {ctView, ctArea, ctColour});
        Link(from, 0, shape, 0);
        bench.Source(shape, 1)->area = area;
        bench.Source(shape, 2)->colour = colour;
        return shape;
    }

    // The counterpart for shapes drawn with a pen. Inputs 3 and 4 get no source here. The source
    // owns the pen, whose width is in grid squares: 0.25 becomes 2 pixels at zoom 8.
    template <class T>
    T* Outlined(int typeId, CInst* from, const RectF& area, ARGB colour, float width)
    {
        auto* shape = bench.Primitive<T>(typeId, {ctView, ctArea, ctPen, ctFloat, ctFloat});
        Link(from, 0, shape, 0);
        bench.Source(shape, 1)->area = area;
        bench.Source(shape, 2)->pen = std::make_unique<Pen>(Color(colour), width);
        return shape;
    }

    PanelBench bench;
};

TEST_F(ViewPrimitivesTest, ShapesLandOnTheirPixelsAtEveryZoom)
{
    // Covers pixels 8 up to 24 both ways at zoom 8, and 16 up to 48 at zoom 16.
    FillRect(bench.panel, RectF(1, 1, 2, 2), kRed);
    auto* ellipse = bench.Primitive<CInstDrawFEllipse>(220, {ctView, ctArea, ctColour});
    Link(bench.panel, 0, ellipse, 0);
    bench.Source(ellipse, 1)->area = RectF(4, 1, 2, 2);
    bench.Source(ellipse, 2)->colour = kBlue;
    Outlined<CInstDrawLine>(62, bench.panel, RectF(0, 5, 6, 0), kGreen, 0.25f);

    // The ellipse's corner probe is inside the box but outside the curve: at zoom 8 it is pixel
    // (33, 9), about 9.9 pixels from the centre (40, 16), while the radius is 8.
    const Probe probes[] = {
        {2, 2, 0, 0, kRed, "inside the rectangle"},
        {3, 2, 1, 0, kWhite, "right of the rectangle"},
        {1, 1, -1, 0, kWhite, "left of the rectangle"},
        {5, 2, 0, 0, kBlue, "centre of the ellipse"},
        {4, 1, 1, 1, kWhite, "corner of the ellipse's box"},
        {3, 5, 0, 0, kGreen, "on the line"},
        {3, 4, 0, 0, kWhite, "above the line"},
    };
    // One chain is drawn at both zooms, so a size kept from the first draw would misplace the
    // shapes in the second.
    for (float zoom : {8.0f, 16.0f}) {
        Canvas canvas(int(8 * zoom), int(8 * zoom));
        bench.Draw(canvas, zoom);
        for (const Probe& p : probes)
            EXPECT_EQ(canvas.At(int(p.gx * zoom) + p.dx, int(p.gy * zoom) + p.dy), p.expected)
                << p.where << " at zoom " << zoom;
    }
}

TEST_F(ViewPrimitivesTest, LaterLinksDrawOnTopAndEveryLinkBehindAGapIsStillDrawn)
{
    FillRect(bench.panel, RectF(0, 0, 2, 2), kRed);
    // Overlaps the red one on pixels 8 up to 16; x = 12, probed below, lies in both, so its colour
    // tells which was drawn last.
    FillRect(bench.panel, RectF(1, 0, 2, 2), kBlue);
    // No area: draws nothing of its own, yet what hangs behind it is drawn.
    auto* gap = bench.Primitive<CInstViewFillRect>(218, {ctView, ctArea, ctColour});
    Link(bench.panel, 0, gap, 0);
    // A colour is set so that the missing area is the one thing that keeps this shape from
    // drawing.
    bench.Source(gap, 2)->colour = kBlack;
    FillRect(gap, RectF(0, 3, 1, 1), kGreen);

    Canvas canvas(40, 40);
    bench.Draw(canvas, 8);
    EXPECT_EQ(canvas.At(4, 8), kRed);
    EXPECT_EQ(canvas.At(12, 8), kBlue) << "the later link lies on top";
    EXPECT_EQ(canvas.At(4, 28), kGreen);
    // Red and blue together span x 0 up to 24, and the green square at x 0 up to 8 does not widen
    // that.
    EXPECT_EQ(canvas.InkBounds().Width, 24) << "the primitive without an area drew nothing";
}

TEST_F(ViewPrimitivesTest, CustomPrimitiveEndsTheChain)
{
    auto* custom = bench.Primitive<CInstDrawCustom>(370, {ctView, ctString});
    Link(bench.panel, 0, custom, 0);
    // Linked to the custom primitive's output, this rectangle would leave ink if the draw call
    // were passed on.
    FillRect(custom, RectF(0, 0, 2, 2), kRed);
    Canvas canvas(24, 24);
    bench.Draw(canvas, 8);
    EXPECT_EQ(canvas.InkBounds().Width, 0);
}

TEST_F(ViewPrimitivesTest, AreasMoveByTheOffsetsAndPensScaleACopy)
{
    FillRect(bench.panel, RectF(1, 1, 2, 2), kRed);
    Canvas shifted(40, 40);
    bench.Draw(shifted, 8, 4, 0);
    // Offsets are pixels subtracted after scaling: 1 x 8 - 4 = 4 across and 1 x 8 - 0 = 8 down.
    // The size stays 2 x 8 = 16.
    EXPECT_EQ(shifted.InkBounds().X, 4);
    EXPECT_EQ(shifted.InkBounds().Y, 8);
    EXPECT_EQ(shifted.InkBounds().Width, 16);

    PanelBench outlined;
    auto* rect = outlined.Primitive<CInstViewDrawRect>(219, {ctView, ctArea, ctPen});
    Link(outlined.panel, 0, rect, 0);
    outlined.Source(rect, 1)->area = RectF(1, 1, 2, 2);
    // Kept so that the pen can be read again once the draw is over.
    CTestValueSource* pen = outlined.Source(rect, 2);
    pen->pen = std::make_unique<Pen>(Color(kBlack), 1.0f);
    Canvas canvas(64, 64);
    outlined.Draw(canvas, 16);
    // Outline of (16, 16, 32, 32) with a 16-pixel pen: the left edge covers x 8..24.
    EXPECT_EQ(canvas.At(10, 32), kBlack);
    // The stroke reaches 8 pixels inwards, so x 24 up to 40 stays open and the centre shows the
    // background.
    EXPECT_EQ(canvas.At(32, 32), kWhite);
    EXPECT_EQ(canvas.At(4, 32), kWhite);
    // Scaling the source's own pen would leave it 16 wide here, and a further draw would multiply
    // it again.
    EXPECT_EQ(pen->pen->GetWidth(), 1.0f) << "the source's pen is never changed";
}

TEST_F(ViewPrimitivesTest, RoundedCornerIsOneSquareUnlessLinked)
{
    // Input 3 gets no source on this shape, while the second one links an explicit 0. Together
    // they show that a missing corner size and a corner size of 0 are different cases.
    auto* unlinked = bench.Primitive<CInstDrawFRRect>(53, {ctView, ctArea, ctColour, ctFloat});
    Link(bench.panel, 0, unlinked, 0);
    bench.Source(unlinked, 1)->area = RectF(0, 0, 4, 4);
    bench.Source(unlinked, 2)->colour = kRed;
    auto* square = bench.Primitive<CInstDrawFRRect>(53, {ctView, ctArea, ctColour, ctFloat});
    Link(bench.panel, 0, square, 0);
    // Starts at pixel 40, one grid square clear of the first shape, which ends at 32.
    bench.Source(square, 1)->area = RectF(5, 0, 4, 4);
    bench.Source(square, 2)->colour = kRed;
    bench.Source(square, 3)->number = 0;

    Canvas canvas(80, 40);
    bench.Draw(canvas, 8);
    EXPECT_EQ(canvas.At(0, 0), kWhite) << "corner arc of one grid square";
    EXPECT_EQ(canvas.At(4, 4), kRed);
    EXPECT_EQ(canvas.At(40, 0), kRed) << "a linked corner of 0 is square";
}

TEST_F(ViewPrimitivesTest, LineAndArcFollowTheirArea)
{
    // A line takes its area as a start point and a signed extent: from (0, 4) by (4, -4) to (4,
    // 0), that is pixels (0, 32) to (32, 0) with (16, 16) halfway.
    Outlined<CInstDrawLine>(62, bench.panel, RectF(0, 4, 4, -4), kBlack, 0.25f);
    Canvas canvas(40, 40);
    bench.Draw(canvas, 8);
    EXPECT_EQ(canvas.At(16, 16), kBlack) << "bottom-left to top-right";
    // This point and the next lie on the other diagonal, which would be black if the negative
    // height were turned into an upright rectangle first.
    EXPECT_EQ(canvas.At(8, 8), kWhite);
    EXPECT_EQ(canvas.At(24, 24), kWhite);

    PanelBench arcs;
    // Input 3, the start angle, stays unlinked and so counts as 0; only the sweep on input 4 is
    // given.
    auto* arc = arcs.Primitive<CInstDrawArc>(109, {ctView, ctArea, ctPen, ctFloat, ctFloat});
    Link(arcs.panel, 0, arc, 0);
    arcs.Source(arc, 1)->area = RectF(0, 0, 4, 4);
    arcs.Source(arc, 2)->pen = std::make_unique<Pen>(Color(kBlack), 0.25f);
    arcs.Source(arc, 4)->number = 90; // from 0 degrees (right) clockwise to the bottom
    Canvas quarter(40, 40);
    arcs.Draw(quarter, 8);
    // The circle has its centre at (16, 16) and a radius of 16, so its 45 degree point is 16 +
    // 11.3, about 27. The opposite point, near 5, lies outside the sweep.
    EXPECT_EQ(quarter.At(27, 27), kBlack) << "lower right quarter";
    EXPECT_EQ(quarter.At(5, 5), kWhite) << "upper left quarter";
}

TEST_F(ViewPrimitivesTest, BitmapWithoutAreaShowsAtNaturalSizeFromTheViewOrigin)
{
    auto* image = bench.Primitive<CInstDrawBitmap>(106, {ctView, ctArea, ctBitmap, ctInt});
    Link(bench.panel, 0, image, 0);
    bench.Source(image, 2)->bitmap = SolidBitmap(20, 10, kRed);

    Canvas canvas(64, 64);
    bench.Draw(canvas, 16);
    // Without an area, 8 bitmap pixels count as one grid square: at zoom 16 the 20 x 10 image
    // doubles to 40 x 20.
    EXPECT_EQ(canvas.InkBounds().Width, 40);
    EXPECT_EQ(canvas.InkBounds().Height, 20);

    Canvas shifted(64, 64);
    bench.Draw(shifted, 16, 8, 8);
    EXPECT_EQ(shifted.InkBounds().X, 0);
    // Of the 40 x 20 pixels, 8 are cut off at the left and 8 at the top, which leaves 32 x 12.
    EXPECT_EQ(shifted.InkBounds().Width, 32) << "lands at (-8, -8)";
    EXPECT_EQ(shifted.InkBounds().Height, 12);
}

TEST_F(ViewPrimitivesTest, BitmapOpacityScalesAlpha)
{
    // One opacity and the range its pixel may fall in. An empty opacity leaves input 3 unlinked,
    // which must look the same as 255.
    struct Case {
        std::optional<int> opacity;
        int minRed, maxGreen, minGreen;
    };
    // Red over white keeps the red channel near 255, while green rises as the image fades: at 128
    // it is about 255 x (1 - 128 / 255) = 127, and the range leaves room for rounding.
    const Case cases[] = {
        {std::nullopt, 255, 0, 0},
        {255, 255, 0, 0},
        {128, 250, 135, 120},
        {0, 255, 255, 255},
    };
    for (const Case& c : cases) {
        // A fresh bench per case, so that no image from an earlier case lies underneath.
        PanelBench one;
        auto* image = one.Primitive<CInstDrawBitmap>(106, {ctView, ctArea, ctBitmap, ctInt});
        Link(one.panel, 0, image, 0);
        one.Source(image, 2)->bitmap = SolidBitmap(8, 8, kRed);
        if (c.opacity)
            one.Source(image, 3)->number = float(*c.opacity);
        Canvas canvas(16, 16);
        one.Draw(canvas, 8);
        Color pixel(canvas.At(4, 4));
        EXPECT_GE(pixel.GetR(), c.minRed) << c.opacity.value_or(-1);
        EXPECT_LE(pixel.GetG(), c.maxGreen) << c.opacity.value_or(-1);
        EXPECT_GE(pixel.GetG(), c.minGreen) << c.opacity.value_or(-1);
    }
}

TEST_F(ViewPrimitivesTest, BitmapAreaDrawsItsSourcePixelsIntoTheDestination)
{
    auto bitmap = SolidBitmap(20, 20, kBlue);
    {
        // The inner scope ends the Graphics before the bitmap is handed to its source.
        Graphics graphics(bitmap.get());
        SolidBrush red{Color(kRed)};
        graphics.FillRectangle(&red, RectF(0, 0, 10, 10));
    }
    auto* image = bench.Primitive<CInstDrawBitmapArea>(172, {ctView, ctBitmap, ctArea, ctArea, ctColourMatrix});
    Link(bench.panel, 0, image, 0);
    bench.Source(image, 1)->bitmap = std::move(bitmap);
    // Input 2 selects in bitmap pixels and input 3 places in grid squares, so 10 x 10 pixels fill
    // 5 x 8 = 40 each way. Swapped, they would draw 80 x 80 and colour the probe at x = 44.
    bench.Source(image, 2)->area = RectF(0, 0, 10, 10);
    bench.Source(image, 3)->area = RectF(0, 0, 5, 5);

    Canvas canvas(64, 64);
    bench.Draw(canvas, 8);
    EXPECT_EQ(canvas.At(20, 20), kRed);
    // Pixel 37 falls at 37 / 4 = 9.25 in the bitmap, just short of the blue that begins at 10.
    EXPECT_EQ(canvas.At(37, 37), kRed) << "the top-left 10 x 10 fill 40 x 40 pixels";
    EXPECT_EQ(canvas.At(44, 20), kWhite);
}

TEST_F(ViewPrimitivesTest, BitmapThroughAColourMatrix)
{
    auto* image = bench.Primitive<CInstDrawBitmapRC>(372, {ctView, ctArea, ctBitmap, ctColourMatrix});
    Link(bench.panel, 0, image, 0);
    bench.Source(image, 1)->area = RectF(0, 0, 2, 2);
    bench.Source(image, 2)->bitmap = SolidBitmap(4, 4, kRed);
    // Rows are input channels and columns output channels, so [0][2] feeds red into blue. The
    // braces zero the rest, which is why alpha needs its own 1 at [3][3]; without it the image
    // would be transparent.
    ColorMatrix swap{}; // red becomes blue
    swap.m[0][2] = 1;
    swap.m[3][3] = 1;
    swap.m[4][4] = 1;
    bench.Source(image, 3)->matrix = swap;
    Canvas canvas(24, 24);
    bench.Draw(canvas, 8);
    EXPECT_EQ(canvas.At(8, 8), kBlue);
}

TEST_F(ViewPrimitivesTest, TextWithoutFontOrFormatIsCentredOneSquareHigh)
{
    auto* text = bench.Primitive<CInstDrawText>(96, {ctView, ctArea, ctColour, ctString, ctFont, ctStringFormat});
    Link(bench.panel, 0, text, 0);
    bench.Source(text, 1)->area = RectF(0, 0, 10, 4);
    bench.Source(text, 2)->colour = kBlack;
    CTestValueSource* string = bench.Source(text, 3);
    string->text = "HH";

    Canvas canvas(160, 64);
    bench.Draw(canvas, 16);
    const Rect ink = canvas.InkBounds();
    // Stops here if nothing was drawn, since the centre of empty bounds would say nothing.
    ASSERT_GT(ink.Width, 0);
    EXPECT_NEAR(ink.X + ink.Width / 2.0, 80, 3) << "centred across";
    EXPECT_NEAR(ink.Y + ink.Height / 2.0, 32, 4) << "centred down";
    EXPECT_LE(ink.Height, 16) << "capitals fit in one grid square";

    string->text = "";
    // Hangs behind the text and shows that an empty string still passes the draw on; its single
    // square is 16 pixels wide.
    FillRect(text, RectF(0, 0, 1, 1), kRed);
    Canvas empty(160, 64);
    bench.Draw(empty, 16);
    EXPECT_EQ(empty.InkBounds().Width, 16) << "nothing but the primitive behind the text";
}

TEST_F(ViewPrimitivesTest, PanelPictureSurvivesPng)
{
    FillRect(bench.panel, RectF(0, 0, 2, 1), 0x80FF0000);
    FillRect(bench.panel, RectF(1, 0, 1, 2), kBlue);
    COffscreenBitmap surface;
    surface.SetSize(17, 17);
    Canvas screen(17, 17);
    // Repeats until DrawCached reports success; while it returns false, the surface is painted
    // afresh in the body.
    while (!surface.DrawCached(&screen.graphics)) {
        // Starts from fully transparent, so untouched pixels read as 0 after the round trip.
        surface.GetGraphics()->Clear(Color(0));
        bench.panel->GetOutputConnector(0)->L2R_Draw(bench.panel->NextTriggerId(),
                                                     surface.GetGraphics(), 8, 0, 0, nullptr);
        surface.GetGraphics()->Flush(FlushIntentionSync);
    }
    const std::vector<BYTE> png = EncodePng(*surface.GetBitmap());
    ASSERT_FALSE(png.empty());
    std::unique_ptr<Bitmap> decoded(Bitmap::FromMemory(png.data(), png.size()));
    ASSERT_EQ(decoded->GetWidth(), 17u);
    // PNG stores colour without premultiplying, so the decoded picture is converted before its
    // pixels are compared with the surface's.
    std::unique_ptr<Bitmap> back(decoded->Clone(0, 0, 17, 17, PixelFormat32bppPARGB));
    const std::vector<ARGB> pixels = ReadPixels(*back);
    EXPECT_EQ(pixels, ReadPixels(*surface.GetBitmap()));
    // Pixels are indexed as row x 17 + column. Alpha 0x80 scales red to 255 x 128 / 255 = 0x80.
    EXPECT_EQ(pixels[4 * 17 + 4], 0x80800000u) << "translucent red, premultiplied";
    EXPECT_EQ(pixels[12 * 17 + 12], kBlue);
    // Row 12, column 4 is below the red, which ends at y = 8, and left of the blue, which begins
    // at x = 8.
    EXPECT_EQ(pixels[12 * 17 + 4], 0u) << "nothing drawn there";
}

} // namespace
