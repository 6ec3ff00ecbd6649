// The schematic window's painting through its two buffers: which paints reach the screen,
// when the kept picture is rebuilt, the repaints of one component or a rectangle, and the
// pictures the editor's drags draw over the view.
#include "catalogue/types/ConnectorType.h"
#include "tests/support/EngineBench.h"
#include "tests/support/TestComponents.h"
#include "tests/view/SchematicWindowFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Changes the panel, origin or drag mode behind the window's back, then compares the window's
// picture from before with the one after, so a test can tell which call brought the change to the
// screen. The kept picture, the stale flag and the drag mode are the shared state: a paint copies
// the kept picture and renders it again when the flag is set. An invalidation reaches the screen
// through the next SyncAndDispatch, which must come before the picture is read. The overlay tests
// skip messages and draw straight into a bitmap.
int Changed(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
{
    int n = 0;
    // Compares the common length, so a shorter or empty picture adds no differences for the
    // missing tail.
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        n += a[i] != b[i];
    return n;
}

// The panel turns blue all over without asking for a repaint.
void ChangeEverything(PanelBuilder& shapes, CInstModuleGui* panel)
{
    // The screen keeps its old pixels after this fill, which is what lets the tests attribute blue
    // pixels to the paint under test.
    shapes.FillRect(panel, Gdiplus::RectF(0, 0, 10, 6), kBlue);
}

TEST_F(SchematicWindowTest, InThePlugInEveryPaintCopiesTheWholeClientAreaFromTheRebuiltBuffer)
{
    ChangeEverything(*shapes, panel);
    // Without the stale mark the paint would copy the kept picture, which was rendered before the
    // panel turned blue.
    wnd.SetBuffersStale();
    const RECT small{2, 2, 4, 4};
    wnd.InvalidateRect(&small);
    SyncAndDispatch();
    EXPECT_EQ(At(60, 30), kBlue) << "far outside the invalid rectangle";
    EXPECT_FALSE(wnd.AreBuffersStale());
}

TEST_F(SchematicWindowTest, APaintCopiesTheKeptPictureUntilSomethingMarksItStale)
{
    const std::vector<uint32_t> before = Picture();
    ChangeEverything(*shapes, panel);
    wnd.InvalidateRect(nullptr);
    SyncAndDispatch();
    EXPECT_EQ(Picture(), before) << "the view buffer is not rendered again";

    wnd.RedrawInstance(module); // straight to the screen, then the buffers are stale
    // The component on the screen is now newer than the kept picture. The flag makes the next
    // paint render instead of copying the old panel back over it.
    EXPECT_TRUE(wnd.AreBuffersStale());
    wnd.InvalidateRect(nullptr);
    SyncAndDispatch();
    EXPECT_EQ(At(70, 40), kBlue);
    EXPECT_FALSE(wnd.AreBuffersStale());
}

TEST_F(SchematicWindowTest, RecreateBuffersRendersWithoutShowingAndTheNextPaintShowsIt)
{
    const std::vector<uint32_t> before = Picture();
    ChangeEverything(*shapes, panel);
    // The rendering happens here, so the paint further down needs no stale mark to show blue.
    wnd.RecreateBuffers();
    EXPECT_EQ(Picture(), before);
    wnd.InvalidateRect(nullptr);
    SyncAndDispatch();
    EXPECT_EQ(At(70, 40), kBlue);
}

TEST_F(SchematicWindowTest, RedrawAreaOfNoWidthDoesNothingAndANegativeOneRepaintsTheMirroredRectangle)
{
    const std::vector<uint32_t> before = Picture();
    ChangeEverything(*shapes, panel);
    // The first rectangle has width 20 - 20 = 0, the second height 10 - 10 = 0. A repaint from
    // either would show blue and break the comparison.
    wnd.RedrawArea(RECT{20, 10, 20, 30});
    wnd.RedrawArea(RECT{20, 10, 40, 10});
    EXPECT_EQ(Picture(), before);

    wnd.RedrawArea(RECT{30, 20, 10, 5}); // both sizes negative: (10, 5) to (30, 20)
    EXPECT_EQ(At(10, 5), kBlue);
    // The right and bottom edges are exclusive, so (29, 19) is the last pixel inside the mirrored
    // rectangle.
    EXPECT_EQ(At(29, 19), kBlue);
    EXPECT_NE(At(31, 21), kBlue);
    EXPECT_NE(At(9, 4), kBlue);
}

TEST_F(SchematicWindowTest, AComponentRepaintGoesToTheScreenInsideTheComponentsAreaOnly)
{
    // The panel module's box, grown a quarter zoom left and up and a zoom wider.
    const std::vector<uint32_t> before = Picture();
    ChangeEverything(*shapes, panel);
    wnd.RedrawInstance(module);
    const std::vector<uint32_t> after = Picture();
    Gdiplus::RectF box;
    module->GetBoundingRect(&box, kZoom);
    // At zoom 8 a quarter zoom is 2, so the right edge grows by 8 - 2 = 6. The kZoom taken off all
    // four edges shifts the box without changing its size.
    const RECT area{LONG(box.X - 2 - kZoom), LONG(box.Y - 2 - kZoom), LONG(box.GetRight() + 6 - kZoom),
                    LONG(box.GetBottom() + 2 - kZoom)};
    int outside = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            if (!area.Contains({x, y}) && after[size_t(y) * 200 + size_t(x)] != before[size_t(y) * 200 + size_t(x)])
                ++outside;
    EXPECT_EQ(outside, 0);
    int inside = 0;
    // The area may reach past the 200 by 100 picture, so the loops are clamped to keep the index
    // in range.
    for (int y = std::max(LONG(0), area.top); y < std::min(LONG(100), area.bottom); ++y)
        for (int x = std::max(LONG(0), area.left); x < std::min(LONG(200), area.right); ++x)
            inside += after[size_t(y) * 200 + size_t(x)] != before[size_t(y) * 200 + size_t(x)];
    // Guards against a repaint that draws nothing, which would pass the outside check.
    EXPECT_GT(inside, 0);
}

// The same window in the editor run mode.
class EditorWindowTest : public SchematicWindowTest {
protected:
    // As a member it is set before SetUp runs and reset after TearDown, so the window lives wholly
    // in the editor mode.
    ScopedRunMode editorMode{kRunModeEditor};
};

TEST_F(EditorWindowTest, APaintDuringARubberBandDragWaitsUntilTheWindowLosesTheFocus)
{
    const std::vector<uint32_t> before = Picture();
    wnd.GetModifier().SetOrigin(Gdiplus::PointF(3, 5)); // every grid line moves
    // Stale buffers and a full invalidation would normally change the picture, so the drag mode
    // alone explains why it stays the same.
    wnd.SetBuffersStale();
    wnd.SetDragMode(5);
    wnd.InvalidateRect(nullptr);
    SyncAndDispatch();
    EXPECT_EQ(Picture(), before) << "the drag paints the screen itself";

    // The drag mode is still 5 here; the lost focus is what lets the next paint through.
    wnd.SendMessage(WM_KILLFOCUS, 0, 0);
    wnd.InvalidateRect(nullptr);
    SyncAndDispatch();
    EXPECT_GT(Changed(Picture(), before), 0) << "the paint after the focus loss runs in the drag";
    wnd.SetDragMode(0);
}

TEST_F(EditorWindowTest, ComponentRepaintsAreDroppedInDragModesOneToSixAndDrawnInSeven)
{
    for (int mode = 1; mode <= 7; ++mode) {
        // Carries out the paint requested at the end of the previous round, which clears the flag.
        // The flag then tells whether this round's repaints ran.
        SyncAndDispatch();
        ASSERT_FALSE(wnd.AreBuffersStale());
        wnd.SetDragMode(mode);
        wnd.RedrawInstance(module);
        wnd.RedrawInstanceArea(module, RECT{0, 0, 20, 20});
        EXPECT_EQ(wnd.AreBuffersStale(), mode == 7) << "drag mode " << mode;
        // Back to no drag before the paint is requested, since mode 5 would hold it back and leave
        // the flag set for the next round.
        wnd.SetDragMode(0);
        wnd.SetBuffersStale();
        wnd.InvalidateRect(nullptr);
    }
}

TEST_F(EditorWindowTest, ThePanSnapshotHoldsTheWholeCanvasAndPaintsInsteadOfTheSchematic)
{
    bench.Top()->SetZoom(4);
    wnd.MakePanSnapshot();
    ASSERT_NE(wnd.GetPanSnapshot(), nullptr);
    // At zoom 4 these 4112 pixels span 1028 grid squares.
    EXPECT_EQ(wnd.GetPanSnapshot()->GetWidth(), 4112u);
    EXPECT_EQ(wnd.GetPanSnapshot()->GetHeight(), 4112u);
    wnd.GetModifier().SetOrigin(Gdiplus::PointF(-10, 0)); // the view starts before the canvas
    wnd.Redraw();
    // x = 5 falls in the strip left of the canvas, which the snapshot does not cover, so the
    // background colour shows there.
    EXPECT_EQ(At(5, 20), CSchematicModifier::kBackground);
    wnd.DropPanSnapshot();
    EXPECT_EQ(wnd.GetPanSnapshot(), nullptr);
}

// The overlays alone, drawn onto white by a window that shows no engine (zoom 8, origin 0).
class OverlayTest : public GdiplusTest {
protected:
    std::vector<Gdiplus::ARGB> Draw()
    {
        Gdiplus::Bitmap bitmap(200, 100, Gdiplus::PixelFormat32bppPARGB);
        Gdiplus::Graphics g(&bitmap);
        // Opaque white marks untouched pixels, which LongestGap relies on to find the gaps between
        // dashes.
        g.Clear(Gdiplus::Color(0xFFFFFFFF));
        view.DrawOverlays(g);
        g.Flush();
        return ReadPixels(bitmap);
    }
    static Gdiplus::ARGB Pixel(const std::vector<Gdiplus::ARGB>& p, int x, int y) { return p[size_t(y) * 200 + size_t(x)]; }
    static int Red(Gdiplus::ARGB c) { return int((c >> 16) & 0xFF); }
    static int Green(Gdiplus::ARGB c) { return int((c >> 8) & 0xFF); }
    // The longest run of white pixels along row y between x0 and x1.
    static int LongestGap(const std::vector<Gdiplus::ARGB>& p, int y, int x0, int x1)
    {
        int longest = 0, run = 0;
        for (int x = x0; x < x1; ++x) {
            // Alpha is forced to opaque so that colour alone decides. A drawn pixel resets the
            // run: two white, one drawn and one white give 2.
            run = (Pixel(p, x, y) | 0xFF000000) == 0xFFFFFFFF ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        return longest;
    }

    // Declared before the view, so the run mode and settings are in force when the window is built
    // and until it is destroyed.
    ScopedRunMode mode{kRunModeEditor};
    ScopedEngineSettings settings;
    CSchematicWnd view;
};

TEST_F(OverlayTest, ARubberBandDraggedLeftwardsIsDarkGreenWithTheLongerDashPattern)
{
    view.SetDragMode(5);
    view.DragState().rubberBand = Gdiplus::RectF(20, 20, 150, 60);
    const std::vector<Gdiplus::ARGB> rightward = Draw();
    // Starting at 170 with width -150 covers the same columns 20 to 170, so the two pictures
    // differ by the drag's direction alone.
    view.DragState().rubberBand = Gdiplus::RectF(170, 20, -150, 60);
    const std::vector<Gdiplus::ARGB> leftward = Draw();
    int greener = 0, grey = 0;
    for (int x = 20; x < 170; ++x) {
        greener += Green(Pixel(leftward, x, 20)) > Red(Pixel(leftward, x, 20)) + 5;
        grey += Pixel(rightward, x, 20) != 0xFFFFFFFF && Green(Pixel(rightward, x, 20)) == Red(Pixel(rightward, x, 20));
    }
    EXPECT_GT(greener, 20);
    EXPECT_GT(grey, 20);
    // Dashes of 4 and 2 zooms a quarter, gaps up to half a zoom of the 1.3-pixel pen.
    EXPECT_GE(LongestGap(leftward, 20, 25, 165), 5);
    // The scan from 25 to 165 leaves out the corners at 20 and 170.
    EXPECT_LE(LongestGap(rightward, 20, 25, 165), 4);
}

TEST_F(OverlayTest, LinkCandidatesBlinkBetweenDashedGreyAndTheStartOutputsColour)
{
    EngineBench bench;
    constexpr int kSource = 300, kSink = 301;
    bench.Catalogue().Define(kSource, std::vector<TestConnectorEntry>{}, {{ctFloat, "out", 4, 1}});
    bench.Catalogue().Define(kSink, {{ctFloat, "in", 0, 1}}, std::vector<TestConnectorEntry>{});
    CInst* source = bench.Make<CInst>(kSource, nullptr, 0, 2);
    // The output sits at (0 + 4) * 8 = 32 and the input at 20 * 8 = 160, both on row (2 + 1) * 8 =
    // 24. Columns 40 to 150 therefore lie well inside the line.
    CInst* sink = bench.Make<CInst>(kSink, nullptr, 20, 2);
    view.DragState().candidates = {CLinkCandidate(CInstHandle(source), 0, CInstHandle(sink), 0)};
    const Gdiplus::ARGB colour = source->GetOutputConnector(0)->GetColour(0);
    // The line's pixels take the colour's hue: its strongest channel stands out.
    const auto hued = [&](Gdiplus::ARGB p) {
        const int channels[] = {Red(p), Green(p), int(p & 0xFF)};
        const int want[] = {Red(colour), Green(colour), int(colour & 0xFF)};
        const int strongest = int(std::max_element(want, want + 3) - want);
        // A margin of 40 over both other channels keeps grey and white from passing as the colour.
        for (int i = 0; i < 3; ++i)
            if (i != strongest && channels[strongest] < channels[i] + 40)
                return false;
        return true;
    };

    // The count is the blink's counter, not the number of candidates, which stays at one. Its
    // parity picks the look.
    view.DragState().candidateCount = 3;
    const std::vector<Gdiplus::ARGB> solid = Draw();
    view.DragState().candidateCount = 2;
    const std::vector<Gdiplus::ARGB> dashed = Draw();
    int huedSolid = 0, huedDashed = 0;
    for (int x = 40; x < 150; ++x) {
        huedSolid += hued(Pixel(solid, x, 24));
        huedDashed += hued(Pixel(dashed, x, 24));
    }
    EXPECT_EQ(huedSolid, 110) << "solid in the output's colour at an odd count";
    EXPECT_EQ(huedDashed, 0) << "grey at an even count";
    EXPECT_EQ(LongestGap(solid, 24, 40, 150), 0);
    EXPECT_GE(LongestGap(dashed, 24, 40, 150), 1) << "dashed at an even count";
}

} // namespace
