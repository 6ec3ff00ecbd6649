// A module's front panel painted off-screen: shapes, text and a bitmap of the real
// primitives fed by value sources, at zoom 8 and 16, through the cached bitmap and
// straight; link order as the z-order; the picture through PNG and back; the cached
// bitmap's size and lifetime; the clip of a nested panel; and the routing of mouse input
// to the panel's components.
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/modules/CInstViewBase.h"
#include "engine/protocol/CMouseEvent.h"
#include "platform/gdiplus/Gdiplus.h"
#include "tests/components/gui/views/PaintedPanel.h"
#include "tests/components/gui/views/PanelBuilder.h"
#include "tests/platform/gdiplus/GdiplusTestSupport.h"
#include "tests/support/ModuleBench.h"
#include "tests/support/ScopedRunMode.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using Gdiplus::ARGB;
using Gdiplus::RectF;

// All are opaque: with alpha FF, premultiplying leaves the colour channels as they are, so pixels
// of a PARGB bitmap can be compared exactly.
constexpr ARGB kWhite = 0xFFFFFFFF, kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kGreen = 0xFF00FF00,
               kBlack = 0xFF000000, kMagenta = 0xFFFF00FF;
constexpr int kRecorderTypeId = 9003; // in: View; out: View

// Draws nothing: counts the draws that reach it and records the mouse events, which it
// marks handled when asked to.
class Recorder : public CInstViewBase {
public:
    using CInstViewBase::CInstViewBase;
    void L2R_Draw(CallId id, Gdiplus::Graphics* g, float zoom, int ox, int oy, int16_t input,
                  void* extra) override
    {
        // Counted ahead of the base call, so even a draw that the base might drop is seen here.
        // The check on a nested panel linked twice relies on this.
        ++draws;
        CInstViewBase::L2R_Draw(id, g, zoom, ox, oy, input, extra);
    }
    void L2R_Mouse(CallId, CMouseEvent* event, int16_t) override
    {
        // Copies the coordinates instead of keeping the pointer, because the panel makes the
        // event's point relative only for the delivery and puts it back afterwards.
        events.push_back({event->kind, event->x, event->y});
        event->handled = handleMouse;
    }

    struct Event {
        int kind;
        float x, y;
    };
    int draws = 0;
    std::vector<Event> events;
    bool handleMouse = false;
};

std::vector<ARGB> Pixels(Gdiplus::Bitmap& bitmap) { return ReadPixels(bitmap); }

class PanelPaintTest : public GdiplusTest {
protected:
    void SetUp() override
    {
        bench.Catalogue().Define(kRecorderTypeId, {ctView}, {ctView});
        module = bench.MakeModule();
        panel = bench.Create<CInstModuleGui>(1191, module);
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs with a null
        // panel.
        ASSERT_NE(panel, nullptr);
        shapes = std::make_unique<PanelBuilder>(bench, module);
    }

    // A recorder hung on a view output.
    Recorder* Record(CInst* view)
    {
        // Each call adds one more link on output 0, so the order of the Record calls sets which
        // recorder lies on top.
        auto* recorder = bench.Make<Recorder>(kRecorderTypeId, module);
        Link(view, 0, recorder, 0);
        return recorder;
    }
    // The reference panel: 10 x 6 grid units.
    void BuildReferencePanel()
    {
        // The areas below count from the panel's corner, not from the placement's origin at (1,
        // 1). Red spans x 0 to 4 and y 0 to 3, blue x 3 to 7 and y 2 to 5, so they overlap in the
        // one unit from (3, 2) to (4, 3).
        panel->SetPlacement(RectF(1, 1, 10, 6));
        // One colour throughout, so stretching the 4 x 4 picture over 2 x 2 grid units cannot
        // change the colour in its middle.
        auto picture = std::make_unique<Gdiplus::Bitmap>(4, 4, Gdiplus::PixelFormat32bppARGB);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                picture->SetPixel(x, y, Gdiplus::Color(kMagenta));
        shapes->FillRect(panel, RectF(0, 0, 4, 3), kRed);
        shapes->FillRect(panel, RectF(3, 2, 4, 3), kBlue);
        shapes->FillEllipse(panel, RectF(5, 0, 3, 2), kGreen);
        shapes->Line(panel, RectF(0, 5, 4, 0), kBlack, 0.5f);
        shapes->Text(panel, RectF(4.5f, 3, 5.5f, 3), kBlack, "Hi");
        shapes->Image(panel, RectF(8, 0, 2, 2), std::move(picture));
    }

    // Members are destroyed in reverse order: shapes goes before the bench and module it was built
    // with, and the settings outlive the bench. The raw pointers refer to components obtained from
    // the bench and are not deleted here.
    ScopedEngineSettings settings;
    ModuleBench bench;
    CInstCustom* module = nullptr;
    CInstModuleGui* panel = nullptr;
    std::unique_ptr<PanelBuilder> shapes;
};

TEST_F(PanelPaintTest, ATwoByOnePlacementAtZoomEightRendersSeventeenByNine)
{
    // A side takes its length times the zoom plus one closing pixel: 2 * 8 + 1 = 17 and 1 * 8 + 1
    // = 9. The null argument sets no limit to a visible part.
    panel->RenderPanelBitmap(8, nullptr);
    ASSERT_NE(panel->GetCachedBitmap(), nullptr);
    EXPECT_EQ(panel->GetCachedBitmap()->GetWidth(), 17u);
    EXPECT_EQ(panel->GetCachedBitmap()->GetHeight(), 9u);
    EXPECT_EQ(panel->GetCachedBitmap()->GetPixelFormat(), Gdiplus::PixelFormat32bppPARGB);
}

TEST_F(PanelPaintTest, ShapesTextAndBitmapLandWhereTheirAreasSay)
{
    BuildReferencePanel();
    ForEachPainting(*panel, [&](const PaintedPanel& painted) {
        const float zoom = painted.zoom;
        const std::vector<ARGB>& pixels = painted.pixels;
        const int width = painted.width;
        const auto at = [&](float gx, float gy) { return painted.At(gx, gy); };
        // Points in panel grid units, chosen away from edges so that blended edge pixels do not
        // matter. The point (9, 5.5) lies inside the text's box but beyond the ink of "Hi", so a
        // longer text or a larger font could reach it.
        const struct {
            const char* what;
            float x, y;
            ARGB expected;
        } probes[] = {
            {"red rectangle", 1, 1, kRed},
            {"blue over red: the later link draws on top", 3.5f, 2.5f, kBlue},
            {"blue rectangle", 5, 2.5f, kBlue},
            {"ellipse centre", 6.5f, 1, kGreen},
            {"line", 2, 5, kBlack},
            {"bitmap", 9, 1, kMagenta},
            {"outside every shape", 9, 5.5f, kWhite},
            {"outside the panel", -0.5f, -0.5f, kWhite},
        };
        for (const auto& p : probes)
            EXPECT_EQ(at(p.x, p.y), p.expected) << p.what;

        // The text's ink lies inside its box.
        int left = width, top = 1 << 20, right = -1, bottom = -1;
        for (size_t i = 0; i < pixels.size(); ++i) {
            const int x = int(i % size_t(width)), y = int(i / size_t(width));
            const ARGB p = pixels[i];
            // Dark means all three channels are below 160. That takes in the grey rims of the
            // letters but not the blue rectangle behind them, whose blue channel is 255.
            const bool dark = ((p >> 16) & 0xFF) < 160 && ((p >> 8) & 0xFF) < 160 && (p & 0xFF) < 160;
            // The painting has a margin of one grid unit, hence the 1 added to each coordinate.
            // The cut at 4.4 also leaves out the black line, which ends at 4: at zoom 16 it stops
            // at pixel 80 and the scan starts at 86.
            if (!dark || x < int((1 + 4.4f) * zoom) || y < int((1 + 2.9f) * zoom))
                continue;
            left = std::min(left, x), top = std::min(top, y);
            right = std::max(right, x), bottom = std::max(bottom, y);
        }
        ASSERT_GE(right, 0) << "no text drawn";
        // One pixel of slack on the left and top for rounding. At zoom 16 the box starts at 5.5 *
        // 16 = 88, so ink at 87 still passes.
        EXPECT_GE(left, int((1 + 4.5f) * zoom) - 1);
        EXPECT_GE(top, int((1 + 3) * zoom) - 1);
        EXPECT_LE(right, int((1 + 10) * zoom));
        EXPECT_LE(bottom, int((1 + 6) * zoom));
    });
}

TEST_F(PanelPaintTest, LinkOrderIsTheZOrder)
{
    panel->SetPlacement(RectF(1, 1, 4, 2));
    shapes->FillRect(panel, RectF(0, 0, 4, 2), kBlue);
    shapes->FillRect(panel, RectF(1, 0, 2, 2), kRed);
    panel->RenderPanelBitmap(8, nullptr);
    ASSERT_NE(panel->GetCachedBitmap(), nullptr);
    const std::vector<ARGB> pixels = Pixels(*panel->GetCachedBitmap());
    const int width = int(panel->GetCachedBitmap()->GetWidth());
    // The cached bitmap begins at the panel's corner, with no margin. At zoom 8, row 8 is one unit
    // down, and columns 4 and 16 are 0.5 and 2 units in. Red covers columns 8 to 24, so only the
    // second point has both shapes.
    EXPECT_EQ(pixels[size_t(8 * width + 4)], kBlue);
    EXPECT_EQ(pixels[size_t(8 * width + 16)], kRed) << "the link made later draws over the earlier";
}

TEST_F(PanelPaintTest, PictureSurvivesPngAndBack)
{
    BuildReferencePanel();
    panel->RenderPanelBitmap(16, nullptr);
    Gdiplus::Bitmap* rendered = panel->GetCachedBitmap();
    ASSERT_NE(rendered, nullptr);
    std::vector<BYTE> png;
    ASSERT_EQ(rendered->Save(png, Gdiplus::PngCodecId), Gdiplus::Ok);
    // Makes sure that the bytes read in the next check exist; the letters follow the first byte of
    // the PNG signature.
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
    // The test owns the bitmap that FromMemory returns, while rendered belongs to the panel and
    // must not be deleted. The byte vector is declared first and so outlives the decoded bitmap.
    std::unique_ptr<Gdiplus::Bitmap> back(Gdiplus::Bitmap::FromMemory(png.data(), png.size()));
    ASSERT_EQ(back->GetWidth(), rendered->GetWidth());
    ASSERT_EQ(back->GetHeight(), rendered->GetHeight());
    EXPECT_EQ(Pixels(*back), Pixels(*rendered));
}

TEST_F(PanelPaintTest, CachedBitmapsOfPanelsOffTheShownModuleGoInPlugins)
{
    // A module within the module, so the panel called deep lies one level further down than the
    // fixture's panel.
    CInstCustom* inner = bench.MakeModule(module);
    auto* deep = bench.Create<CInstModuleGui>(1191, inner);
    Gdiplus::Bitmap canvas(64, 64, Gdiplus::PixelFormat32bppPARGB);
    Gdiplus::Graphics g(&canvas);
    // The order matters: the first row leaves deep with a cached bitmap, so the row for mode 3
    // shows that an existing bitmap is let go, not just that none gets made.
    const struct {
        int runMode;
        CInstModuleGui* gui;
        bool kept;
    } cases[] = {
        {0, deep, true},
        {3, panel, true}, // its module lies directly in the shown module
        {3, deep, false},
        {2, deep, false},
    };
    for (const auto& c : cases) {
        ScopedRunMode mode(c.runMode);
        c.gui->PaintPanel(0, 0, &g, 8, nullptr, true);
        EXPECT_EQ(c.gui->GetCachedBitmap() != nullptr, c.kept) << c.runMode;
    }
    // While the window paints during a drag, the old picture stays.
    panel->PaintPanel(0, 0, &g, 8, nullptr, true);
    Gdiplus::Bitmap* before = panel->GetCachedBitmap();
    bench.Synth().SetPanelRenderFlag(false);
    // The zoom goes from 8 to 16, which needs a picture of another size. The unchanged pointer
    // shows that no new bitmap took the old one's place.
    panel->PaintPanel(0, 0, &g, 16, nullptr, true);
    EXPECT_EQ(panel->GetCachedBitmap(), before);
    bench.Synth().SetPanelRenderFlag(true);
}

TEST_F(PanelPaintTest, NestedPanelClipDependsOnTheZoom)
{
    panel->SetPlacement(RectF(1, 1, 10, 6));
    auto* nested = bench.Make<CInstModuleGui>(1191, module);
    nested->SetViewPosition(Gdiplus::PointF(2, 2));
    nested->SetPlacement(RectF(1, 1, 3, 2));
    Link(panel, 0, nested, 0);
    // Reaches far past the nested panel on all sides, so the extent of the red pixels is the clip
    // itself.
    shapes->FillRect(nested, RectF(-100, -100, 1000, 1000), kRed);
    Recorder* fill = Record(nested);
    // The nested panel sits at its view position (2, 2) with size 3 x 2; the (1, 1) of its
    // placement does not count. Zoom 8 gives 2 * 8 = 16, then 3 * 8 + 1 = 25 by 2 * 8 + 1 = 17.
    // Zoom 16 gives 32 - 1 = 31, then 48 + 3 = 51 by 32 + 3 = 35.
    const struct {
        float zoom;
        Gdiplus::Rect ink;
    } cases[] = {
        {8, Gdiplus::Rect(16, 16, 25, 17)},  // the visible part, one pixel wider and higher
        {16, Gdiplus::Rect(31, 31, 51, 35)}, // one further left and up, three wider and higher
    };
    for (const auto& c : cases) {
        panel->RenderPanelBitmap(c.zoom, nullptr);
        const std::vector<ARGB> pixels = Pixels(*panel->GetCachedBitmap());
        const int width = int(panel->GetCachedBitmap()->GetWidth());
        int left = width, top = 1 << 20, right = -1, bottom = -1;
        for (size_t i = 0; i < pixels.size(); ++i) {
            if (pixels[i] != kRed)
                continue;
            const int x = int(i % size_t(width)), y = int(i / size_t(width));
            left = std::min(left, x), top = std::min(top, y);
            right = std::max(right, x), bottom = std::max(bottom, y);
        }
        EXPECT_EQ(Gdiplus::Rect(left, top, right - left + 1, bottom - top + 1).Equals(c.ink), TRUE)
            << c.zoom << ": " << left << "," << top << " " << right - left + 1 << "x" << bottom - top + 1;
    }
    // A hidden nested panel draws nothing; a visible part that misses it draws nothing.
    const int draws = fill->draws;
    nested->SetVisible(false);
    panel->RenderPanelBitmap(8, nullptr);
    nested->SetVisible(true);
    // An x of 60 is past the nested panel's right edge, which is at 5 in grid units and at 40 in
    // pixels at zoom 8.
    const RectF elsewhere(60, 0, 10, 10);
    panel->RenderPanelBitmap(8, &elsewhere);
    EXPECT_EQ(fill->draws, draws);
    // The same call id through a second link is drawn once.
    Link(panel, 0, nested, 0);
    panel->RenderPanelBitmap(8, nullptr);
    EXPECT_EQ(fill->draws, draws + 1);
}

TEST_F(PanelPaintTest, MouseInputReachesTheComponentsPanelRelative)
{
    module->MoveBy(3, 4);
    panel->SetPlacement(RectF(1, 1, 4, 2));
    Recorder* back = Record(panel);
    // Linked second, so it is drawn last and asked first: mouse input walks the links in the
    // reverse of the drawing order.
    Recorder* front = Record(panel);
    front->handleMouse = true;
    CMouseEvent event;
    event.kind = mouseLDown;
    event.x = 5.5f;
    event.y = 6.25f;
    panel->SchematicMouseEvent(&event);
    ASSERT_EQ(front->events.size(), 1u) << "the topmost link first";
    // The panel takes off the module's position and then the placement's origin of 1. For a module
    // at (3, 4) the point (5.5, 6.25) would arrive as (1.5, 1.25).
    EXPECT_FLOAT_EQ(front->events[0].x, 5.5f - float(module->GetX()) - 1);
    EXPECT_FLOAT_EQ(front->events[0].y, 6.25f - float(module->GetY()) - 1);
    EXPECT_TRUE(back->events.empty()) << "delivery stops once handled";
    EXPECT_FLOAT_EQ(event.x, 5.5f) << "the point is put back";
    EXPECT_EQ(bench.Synth().GetMousePanel(), panel);

    // Moves reach the components only while mouse moves are enabled.
    event = CMouseEvent();
    event.kind = mouseMove;
    front->handleMouse = false;
    panel->SchematicMouseEvent(&event);
    EXPECT_EQ(front->events.size(), 1u);
    panel->SetMouseMovesDefault(true);
    panel->SchematicMouseEvent(&event);
    EXPECT_EQ(front->events.size(), 2u);
    // With front no longer marking events as handled, the move goes on to the lower link as well.
    EXPECT_EQ(back->events.size(), 1u);
}

TEST_F(PanelPaintTest, NestedMouseInputFollowsKindAndBounds)
{
    auto* nested = bench.Make<CInstModuleGui>(1191, module);
    nested->SetViewPosition(Gdiplus::PointF(2, 1));
    nested->SetPlacement(RectF(1, 1, 3, 2));
    Link(panel, 0, nested, 0);
    Recorder* inside = Record(nested);
    // The nested panel covers x from 2 to below 5 and y from 1 to below 3, in the outer panel's
    // units. Button presses must fall inside, as (4.9, 2.9) does. Drag-over and drag-leave arrive
    // wherever the point is, and neither kind of move arrives here, even inside.
    const struct {
        int kind;
        float x, y;
        bool delivered;
    } cases[] = {
        {mouseLDown, 2.5f, 1.5f, true},  {mouseLDown, 5.0f, 1.5f, false}, // right edge excluded
        {mouseLDown, 1.9f, 1.5f, false}, {mouseRDown, 4.9f, 2.9f, true},
        {mouseDragOver, 10, 10, true},   {mouseDragLeave, -3, -3, true},
        {mouseMove, 2.5f, 1.5f, false},  {mouseMoveCaptured, 2.5f, 1.5f, false}, // no capture
    };
    CallId id = 100;
    for (const auto& c : cases) {
        inside->events.clear();
        CMouseEvent event;
        event.kind = c.kind;
        event.x = c.x;
        event.y = c.y;
        // Goes in at the outer panel's view output, so the point is already relative to that panel
        // and SchematicMouseEvent takes no part. Each send has its own id, so no case can pass for
        // a repeat of the one before.
        panel->GetOutputConnector(0)->L2R_Mouse(++id, &event);
        EXPECT_EQ(inside->events.size(), c.delivered ? 1u : 0u) << c.kind << " at " << c.x << "," << c.y;
        if (c.delivered && c.kind == mouseLDown) {
            // Only the view position is taken off, so 2.5 becomes 0.5. The nested placement's
            // origin of 1 plays no part, unlike that of the outer panel in the test above.
            EXPECT_FLOAT_EQ(inside->events[0].x, c.x - 2);
        }
        EXPECT_FLOAT_EQ(event.x, c.x);
    }
    // A hidden nested panel receives nothing and answers no position query.
    nested->SetVisible(false);
    inside->events.clear();
    CMouseEvent event;
    event.x = 2.5f;
    event.y = 1.5f;
    panel->GetOutputConnector(0)->L2R_Mouse(++id, &event);
    EXPECT_TRUE(inside->events.empty());
}

} // namespace
