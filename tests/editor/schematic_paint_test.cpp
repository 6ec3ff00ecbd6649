// The schematic's painting: background, canvas and grid, and the selection overlay drawn
// over them, read back as exact colours from the surface.
#include "base/COptions.h"
#include "editor/CSchematicModifier.h"
#include "editor/SchematicPaintColours.h"
#include "engine/modules/CInstCustom.h"
#include "components/gui/draw/CGraphicsQualityScope.h"
#include "components/gui/draw/DrawText.h"
#include "engine/synth/CEngineRegistry.h"
#include "engine/protocol/CConnectorIn.h"
#include "tests/platform/gdiplus/GdiplusTestSupport.h"
#include "tests/editor/NullSchematicView.h"
#include "tests/support/ModuleBench.h"
#include "tests/support/ScopedRunMode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <memory>

namespace {

// Component type defined in SetUp with one float input and one float output. Connector 0 is
// therefore the input and connector 1 the output in the label test.
constexpr int kPlain = 940;
constexpr float kZoom = 8;
// At zoom 8 the surface shows 30 by 20 grid squares. The width is also the row stride that At
// uses, so every pixel vector has to come from a bitmap of exactly this size.
constexpr int kWidth = 240, kHeight = 160;


class SchematicPaintTest : public GdiplusTest {
protected:
    void SetUp() override
    {
        bench.Catalogue().Define(kPlain, {ctFloat}, {ctFloat});
        bench.Top()->SetZoom(kZoom);
        bench.Synth().SetViewedModule(bench.Top());
        modifier.AttachSynth(&bench.Synth());
    }
    // The overlay alone on a transparent surface, so that its colours read back exactly.
    std::vector<Gdiplus::ARGB> Overlay(bool showBar = true, bool showLabels = true)
    {
        Gdiplus::Bitmap bitmap(kWidth, kHeight, Gdiplus::PixelFormat32bppPARGB);
        {
            // The inner scope ends the Graphics before the bitmap is read, so that no drawing is
            // still pending on it.
            Gdiplus::Graphics g(&bitmap);
            g.Clear(Gdiplus::Color(0));
            modifier.DrawPanel(&g, Gdiplus::RectF(0, 0, kWidth, kHeight), showBar, false, showLabels, false);
        }
        return ReadPixels(bitmap, Gdiplus::PixelFormat32bppPARGB);
    }
    // Paints through PaintArea without clearing the surface first, so the background colours read
    // back have to come from the painting itself.
    std::vector<Gdiplus::ARGB> View()
    {
        Gdiplus::Bitmap bitmap(kWidth, kHeight, Gdiplus::PixelFormat32bppPARGB);
        {
            Gdiplus::Graphics g(&bitmap);
            modifier.PaintArea(&g, Gdiplus::RectF(0, 0, kWidth, kHeight), true);
        }
        return ReadPixels(bitmap, Gdiplus::PixelFormat32bppPARGB);
    }
    // Pixels lie row by row from the top left. Nothing is range-checked: a negative x or y turns
    // into a huge index, so callers clamp or choose their coordinates first.
    static Gdiplus::ARGB At(const std::vector<Gdiplus::ARGB>& p, int x, int y) { return p[size_t(y) * kWidth + size_t(x)]; }
    // What a 32bppPARGB surface stores for an ARGB colour.
    static Gdiplus::ARGB Stored(Gdiplus::ARGB c)
    {
        // Each colour channel is multiplied by alpha and divided by 255, rounding down. 0x80FF8000
        // has alpha 128, so red becomes 128, green 128 * 128 / 255 = 64 and blue 0, giving
        // 0x80804000.
        const unsigned a = c >> 24;
        const auto ch = [&](int shift) { return ((c >> shift) & 0xFF) * a / 255; };
        return a << 24 | ch(16) << 16 | ch(8) << 8 | ch(0);
    }
    // The stored colour of src drawn over stored dst, within one step of rounding.
    static void ExpectOver(Gdiplus::ARGB got, Gdiplus::ARGB src, Gdiplus::ARGB dst)
    {
        // src is a plain ARGB colour and is premultiplied here, while dst must be premultiplied
        // already. White at alpha 128 over opaque black gives 128 + 255 * 127 / 255 = 255 for
        // alpha and 128 + 0 for each colour. A channel may be off by up to 6.
        const Gdiplus::ARGB s = Stored(src);
        const unsigned keep = 255 - (s >> 24);
        for (int shift : {24, 16, 8, 0}) {
            const int want = int((s >> shift) & 0xFF) + int(((dst >> shift) & 0xFF) * keep / 255);
            EXPECT_NEAR(int((got >> shift) & 0xFF), want, 6) << std::hex << got << " channel " << shift;
        }
    }
    // Where two pictures differ: the count and bounds of the differing pixels.
    static std::string Difference(const std::vector<Gdiplus::ARGB>& a, const std::vector<Gdiplus::ARGB>& b,
                                  int fromX = 0)
    {
        // The bounds start inside out, so that the first differing pixel sets all four. Equal
        // pictures give an empty string, and a failed comparison with "" then prints where the
        // pictures differ, such as "1 pixels differ in x 5..5, y 7..7".
        int count = 0, left = kWidth, right = -1, top = kHeight, bottom = -1;
        for (int y = 0; y < kHeight; ++y)
            for (int x = fromX; x < kWidth; ++x)
                if (At(a, x, y) != At(b, x, y)) {
                    ++count;
                    left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
                }
        if (count == 0)
            return std::string();
        return std::to_string(count) + " pixels differ in x " + std::to_string(left) + ".." + std::to_string(right) +
               ", y " + std::to_string(top) + ".." + std::to_string(bottom);
    }
    // Adds to the selection and does not replace it: a second call leaves both components
    // selected, which the label test relies on.
    CInstHandle Select(CInst* c)
    {
        modifier.SetSelected(CInstHandle(c), true);
        return CInstHandle(c);
    }

    // The order of these members matters. Settings and run mode are in place before the bench is
    // built and are put back after it is gone, and the modifier, which points at the view and the
    // bench's synth, is destroyed first.
    ScopedEngineSettings settings;
    ScopedRunMode runMode{0};
    ModuleBench bench;
    NullSchematicView view{RECT{0, 0, kWidth, kHeight}};
    CSchematicModifier modifier{&view};
};

TEST_F(SchematicPaintTest, BackgroundCanvasAndEveryFifthGridLineCountedFromTheCanvasCorner)
{
    // The origins cover no scrolling, a canvas corner inside the view (negative), an offset that
    // is no multiple of the 8 pixel grid, and one that is.
    for (const Gdiplus::PointF origin : {Gdiplus::PointF(0, 0), Gdiplus::PointF(-40, -40), Gdiplus::PointF(13, 5),
                                          Gdiplus::PointF(24, 16)}) {
        SCOPED_TRACE(testing::Message() << origin.X << "," << origin.Y);
        bench.Top()->SetViewOffset(origin);
        const auto p = View();
        const int oy = int(origin.Y), ox = int(origin.X);
        // A canvas point shows at its position minus the view offset. Row 100 is the middle of
        // grid square 12, so with the origin (13, 5) it is read at y = 95.
        const int y = 8 * 12 + 4 - oy; // between two horizontal lines
        for (int k = std::max(1, (ox + 8) / 8); 8 * k - ox < kWidth; ++k)
            EXPECT_EQ(At(p, 8 * k - ox, y), k % 5 == 0 ? CSchematicModifier::kGridFifth : CSchematicModifier::kGridLine)
                << "line " << k;
        EXPECT_EQ(At(p, 8 * 12 + 4 - ox, y), CSchematicModifier::kCanvas);
        // With the offset -40 the canvas begins at x = 40, so column 2 lies outside it; the other
        // origins show nothing to the left of the canvas.
        if (ox < 0) {
            EXPECT_EQ(At(p, 2, y), CSchematicModifier::kBackground) << "left of the canvas and its border";
        }
    }
}

TEST_F(SchematicPaintTest, InTheExecutablesRunModeTheViewIsOneColourWithoutGridOrBorder)
{
    // Nested over the fixture's run mode 0, which comes back when the test ends.
    ScopedRunMode executable{1};
    modifier.AttachSynth(&bench.Synth());
    bench.Top()->SetViewOffset(Gdiplus::PointF(-40, -40)); // the border would show at 24 to 40
    Gdiplus::Bitmap bitmap(kWidth, kHeight, Gdiplus::PixelFormat32bppPARGB);
    {
        Gdiplus::Graphics g(&bitmap);
        modifier.PaintView(&g, Gdiplus::RectF(0, 0, kWidth, kHeight), false);
    }
    const auto p = ReadPixels(bitmap);
    // Counting every pixel instead of sampling a few makes a single stray grid or border pixel
    // fail the test.
    EXPECT_EQ(std::count(p.begin(), p.end(), 0xFFFFFFFFu), ptrdiff_t(p.size()));
}

TEST_F(SchematicPaintTest, ASelectedFrameIsFilledBlueAndAFlashedSingleOneWhiteWithABlueOutline)
{
    CInst* c = bench.Create(kPlain, nullptr, 4, 4); // view pixels (32, 32) to (80, 64)
    Select(c);
    struct Case {
        bool flash;
        Gdiplus::ARGB fill, outline;
    };
    // The plain case has to come first: the second one flashes the same selection, and nothing in
    // the loop takes that back.
    for (const Case& k : {Case{false, kSchematicPaint.frameFill, kSchematicPaint.frameOutline},
                          Case{true, kSchematicPaint.highlightFill, kSchematicPaint.highlightOutline}}) {
        SCOPED_TRACE(k.flash);
        if (k.flash)
            modifier.FlashSelection();
        const auto p = Overlay(false);
        // Both points lie 8 pixels or more inside the frame, clear of its outline. The surface
        // beneath is transparent, so the fill can be compared exactly.
        EXPECT_EQ(At(p, 40, 40), Stored(k.fill));
        EXPECT_EQ(At(p, 60, 56), Stored(k.fill));
        ExpectOver(At(p, 32, 48), k.outline, Stored(k.fill)); // the outline's inner half on the left edge
        EXPECT_EQ(At(p, 20, 48), 0u) << "nothing outside the frame";
    }
}

TEST_F(SchematicPaintTest, ACopyOfThreeShowsItsCountUnlessTheFrameIsTooNarrowForIt)
{
    std::vector<CInstCustom*> copies;
    for (int i = 0; i < 3; ++i) {
        copies.push_back(bench.MakeModule());
        copies.back()->MoveBy(4, 4 + 10 * i);
    }
    const CInstHandle first = Select(copies[0]);
    // The selected module keeps its number, so that it draws the same; its copies count.
    const auto numbered = [&](int number) {
        copies[0]->SetModuleNumber(5);
        for (size_t i = 1; i < copies.size(); ++i)
            copies[i]->SetModuleNumber(int16_t(number));
    };
    struct Case {
        float widthSquares;
        bool caption;
    };
    // Left margin 3 squares for a copy, one more on the right: 4 squares leave no room.
    for (const Case& k : {Case{6, true}, Case{4, false}}) {
        SCOPED_TRACE(k.widthSquares);
        const Gdiplus::RectF before = first.GetScaledRect(kZoom);
        // The resize takes a change of width and not a new width: going from 6 squares to 4 passes
        // 32 - 48 = -16 pixels.
        modifier.ResizeComponents({first}, k.widthSquares * kZoom - before.Width, 0);
        const Gdiplus::RectF f = modifier.RectToModule(first.GetScaledRect(kZoom));
        ASSERT_FLOAT_EQ(f.Width, k.widthSquares * kZoom);
        // With the other two modules at number 0 the selected one is alone with number 5, so this
        // overlay serves as the picture without a count. Giving them 5 as well makes the group of
        // three.
        numbered(0);
        auto reference = Overlay(false);
        numbered(5);
        const auto p = Overlay(false);
        // At 6 squares the margins of 4 leave a text box 16 pixels wide. At 4 squares the box has
        // no width, and the overlay must equal the reference without any text.
        if (k.caption) {
            // The same overlay with "x3 " written into the caption's box.
            Gdiplus::Bitmap bitmap(kWidth, kHeight, Gdiplus::PixelFormat32bppPARGB);
            WritePixels(bitmap, reference, Gdiplus::PixelFormat32bppPARGB);
            {
                Gdiplus::Graphics g(&bitmap);
                // The comparison is exact to the pixel, so quality, font, size and colour here
                // have to match what the overlay uses for its caption.
                CGraphicsQualityScope quality(&g, false);
                DrawTextInRectWithFamily(&g, Gdiplus::RectF(f.X + 3 * kZoom, f.Y, f.Width - 4 * kZoom, f.Height),
                                         CString("x3 "), u"Arial", kZoom, 0, kSchematicPaint.frameCaptionText, 0, 2,
                                         false);
            }
            const auto captioned = ReadPixels(bitmap);
            // Without this check, text that drew nothing here would let an overlay with a missing
            // caption pass.
            ASSERT_NE(captioned, reference) << "the caption's text shows";
            reference = captioned;
        }
        // Left of the caption's box the module marks its copies itself.
        EXPECT_EQ(Difference(p, reference, int(f.X + 3 * kZoom)), "");
    }
}

TEST_F(SchematicPaintTest, LabelTagsShowOnlyForASingleSelectionAndOnlyForLabelledConnectors)
{
    CInst* c = bench.Create(kPlain, nullptr, 12, 4);
    CInst* other = bench.Create(kPlain, nullptr, 12, 12);
    c->GetInput(0)->SetName("Gain");
    const CInstHandle h = Select(c);
    // Labels show with the action bar, as the window paints them.
    const auto changedWithBar = [&](int connector) {
        // The label's rectangle is converted to view pixels, and two overlays that differ only in
        // showLabels are compared inside it. What differs there is the tag itself, whatever else
        // is painted. The tag may reach past the left edge, hence the clamp of x to 0.
        const Gdiplus::RectF t = modifier.RectToModule(modifier.GetConnectorLabelRect(h, connector));
        const auto with = Overlay(true, true), without = Overlay(true, false);
        int differ = 0;
        for (int y = int(t.Y); y < int(t.GetBottom()); ++y)
            for (int x = std::max(0, int(t.X)); x < int(t.GetRight()); ++x)
                differ += At(with, x, y) != At(without, x, y);
        return differ;
    };
    EXPECT_GT(changedWithBar(0), 20) << "the labelled input's tag";
    EXPECT_EQ(changedWithBar(1), 0) << "the output has no label";
    // c stays selected, so two components are selected from here on and even the labelled input
    // loses its tag.
    Select(other);
    EXPECT_EQ(changedWithBar(0), 0) << "no tags for two components";
}

TEST_F(SchematicPaintTest, PaintingWithATraceAndNothingSelectedSelectsTheTracedComponent)
{
    CInst* source = bench.Create(kPlain, nullptr, 4, 4);
    CInst* partner = bench.Create(kPlain, nullptr, 12, 12);
    CEngineRegistry& registry = *bench.Synth().GetRegistry();
    registry.traceSource = source;
    registry.traceCurrent = partner;
    // The overlay has to be painted before the selection is read, because the painting is what
    // selects the traced component.
    const auto p = Overlay();
    EXPECT_EQ(modifier.CopySelection(), std::vector<CInstHandle>{CInstHandle(partner)});
    // The marker circle around the traced component: its fill well inside the circle, off the frame.
    const Gdiplus::RectF m = modifier.RectToModule(CInstHandle(partner).GetScaledRect(kZoom));
    // The sample lies two squares, 16 pixels, left of the frame at half its height. The partner
    // starts at x = 96, so column 80 is read.
    EXPECT_EQ(At(p, int(m.X) - 2 * int(kZoom), int(m.Y + m.Height / 2)), Stored(kSchematicPaint.markerFill));
    // Cleared so that the registry keeps no pointers to the two components while the bench is torn
    // down.
    registry.traceSource = registry.traceCurrent = nullptr;
}

} // namespace
