// A knob on a front panel in the schematic window under a private Xvfb, driven through
// XTest: a mouse area, a vertical accumulating drag, a redraw request the drag triggers and
// an arc whose sweep is the drag's value, at zoom 8. What the server shows is read back
// with XGetImage, the pointer with XQueryPointer.
#include "components/gui/views/CInstDrawInvalidate.h"
#include "components/gui/mouse/CInstMouseArea.h"
#include "components/gui/mouse/CInstMouseDragAcu.h"
#include "components/gui/mouse/CInstMouseTracking.h"
#include "components/gui/views/CInstViewShapes.h"
#include "engine/modules/CInstCustom.h"
#include "engine/modules/CInstModuleGui.h"
#include "engine/synth/CSynth.h"
#include "platform/win/Clock.h"
#include "platform/win/UiLock.h"
#include "platform/win/UiThread.h"
#include "platform/window/WindowLayer.h"
#include "tests/components/gui/views/PanelBuilder.h"
#include "tests/platform/gdiplus/GdiplusTestSupport.h"
#include "tests/platform/window/WindowTestSupport.h"
#include "tests/platform/window/x11/XvfbServer.h"
#include "tests/view/x11/XvfbHostWindow.h"
#include "tests/support/ModuleBench.h"
#include "tests/support/ScopedRunMode.h"
#include "view/CSchematicWnd.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr float kZoom = 8;
constexpr Gdiplus::ARGB kFace = 0xFF203048, kInk = 0xFFF0C020;
// The host's window on the screen; the schematic window fills it.
constexpr int kHostX = 0, kHostY = 180, kWidth = 200, kHeight = 240;
// The knob on the panel, in grid squares from the panel's corner, which sits at the
// client origin; its centre is client (40, 184).
const Gdiplus::RectF kKnob(2, 20, 6, 6);
constexpr int kKnobX = 40, kKnobY = 184;
// The arc's pen, in grid squares.
constexpr float kPenWidth = 0.75f;
// Drag limits: the value is the arc's sweep in degrees.
constexpr float kMinimum = 0, kMaximum = 360, kBase = 90;

constexpr std::initializer_list<int> kAcuInputs = {ctMouse, ctFloat, ctFloat, ctFloat, ctFloat, ctInt};
constexpr std::initializer_list<int> kAcuOutputs = {ctFloat, ctTrigger, ctTrigger, ctTrigger, ctBoolean};

class PanelKnobX11 : public GdiplusTest {
protected:
    void SetUp() override
    {
        REQUIRE_XVFB(SharedXvfbServer());
        ASSERT_TRUE(m_hostWindow.Open(kHostX, kHostY, kWidth, kHeight));
        m_test = m_hostWindow.XDisplay();
        m_host = m_hostWindow.XWindow();
        SetClock(&m_clock);
        BuildKnob();
        m_wnd.GetModifier().AttachSynth(&m_bench.Synth());
        ASSERT_TRUE(m_wnd.CreateInForeign(m_host, WS_CHILD | WS_VISIBLE, {0, 0, kWidth, kHeight}));
        m_bench.Synth().SetView(&m_wnd);
        Settle();
    }
    void TearDown() override
    {
        if (!m_test)
            return;
        m_bench.Synth().SetView(nullptr);
        m_wnd.DestroyWindow();
        SetClock(nullptr);
        const Window root = DefaultRootWindow(m_test);
        XDeleteProperty(m_test, root, XInternAtom(m_test, "_NET_WORKAREA", False));
        XDeleteProperty(m_test, root, XInternAtom(m_test, "_NET_CURRENT_DESKTOP", False));
        m_hostWindow.Close();
    }

    void BuildKnob()
    {
        TestCatalogue& types = m_bench.Catalogue();
        types.Define(65, {ctView, ctArea, ctString}, {ctMouse});
        types.Define(108, kAcuInputs, kAcuOutputs);
        types.Define(132, {ctView, ctTrigger, ctBoolean}, {ctView});
        types.Define(222, {ctMouse}, {ctFloat, ctFloat});
        types.Define(225, {ctMouse, ctArea}, {ctBoolean});
        CInstCustom* module = m_bench.MakeModule();
        auto* panel = m_bench.Create<CInstModuleGui>(1191, module);
        ASSERT_NE(panel, nullptr);
        // The face with its frame around the placement, so the module is found where it shows.
        panel->SetFaceSize(kWidth / kZoom + 3, kHeight / kZoom + 1);
        panel->SetPlacement(Gdiplus::RectF(1, 1, kWidth / kZoom, kHeight / kZoom));
        panel->SetMouseMovesDefault(true);
        m_shapes = std::make_unique<PanelBuilder>(m_bench, module);
        m_shapes->FillRect(panel, Gdiplus::RectF(0, 0, kWidth / kZoom, kHeight / kZoom), kFace);

        auto* area = m_bench.Make<CInstMouseArea>(65, module);
        Link(panel, 0, area, 0);
        m_shapes->Source(area, 1)->area = kKnob;
        m_drag = m_bench.Make<CInstMouseDragAcuY>(108, module);
        Link(area, 0, m_drag, 0);
        m_shapes->Source(m_drag, 1)->number = kMinimum;
        m_shapes->Source(m_drag, 2)->number = kMaximum;
        m_multiplier = m_shapes->Source(m_drag, 3);
        m_set = m_shapes->Source(m_drag, 4);
        m_mode = m_shapes->Source(m_drag, 5);
        auto* invalidate = m_bench.Make<CInstDrawInvalidate>(132, module);
        Link(panel, 0, invalidate, 0);
        Link(m_drag, 2, invalidate, 1); // after each change of the value

        auto* arc = m_shapes->Primitive<CInstDrawArc>(109, panel, {ctView, ctArea, ctPen, ctFloat, ctFloat});
        const float inset = kPenWidth / 2;
        m_shapes->Source(arc, 1)->area =
            Gdiplus::RectF(kKnob.X + inset, kKnob.Y + inset, kKnob.Width - 2 * inset, kKnob.Height - 2 * inset);
        m_shapes->Source(arc, 2)->pen = std::make_unique<Gdiplus::Pen>(Gdiplus::Color(kInk), kPenWidth);
        m_shapes->Source(arc, 3)->number = 90; // from the bottom, clockwise
        Link(m_drag, 0, arc, 4);

        m_move = m_bench.Make<CInstMouseMove>(222, module);
        Link(area, 0, m_move, 0);
        m_over = m_bench.Make<CInstMouseOver>(225, module);
        Link(area, 0, m_over, 0);
        m_shapes->Source(m_over, 1)->area = kKnob;

        m_bench.Top()->SetZoom(kZoom);
        m_bench.Top()->SetViewOffset(Gdiplus::PointF(kZoom, kZoom)); // the panel's corner at the client origin
    }

    // Everything the server and our window layer have to do, with the engine's window tick
    // that carries recorded repaints to the screen.
    void Settle() { m_hostWindow.Settle(m_clock); }
    void Fake(const std::function<void(Display*)>& input)
    {
        input(m_test);
        Settle();
    }
    void MoveTo(int clientX, int clientY)
    {
        Fake([&](Display* d) { XTestFakeMotionEvent(d, -1, kHostX + clientX, kHostY + clientY, CurrentTime); });
    }
    void Button(bool down)
    {
        Fake([&](Display* d) { XTestFakeButtonEvent(d, 1, down ? True : False, CurrentTime); });
    }
    POINT Pointer() const
    {
        Window root = 0, child = 0;
        int x = 0, y = 0, wx = 0, wy = 0;
        unsigned mask = 0;
        XQueryPointer(m_test, DefaultRootWindow(m_test), &root, &child, &x, &y, &wx, &wy, &mask);
        return {x, y};
    }
    std::vector<unsigned long> Screen() const
    {
        std::vector<unsigned long> pixels;
        XImage* image = XGetImage(m_test, m_host, 0, 0, kWidth, kHeight, AllPlanes, ZPixmap);
        if (!image)
            return pixels;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                pixels.push_back(XGetPixel(image, x, y) & 0xFFFFFF);
        XDestroyImage(image);
        return pixels;
    }
    float Value() { return m_drag->R2L_GetFloat(m_drag->NextTriggerId(), 0); }
    void SetValue(float value)
    {
        m_set->number = value;
        m_drag->L2R_TriggerId(m_drag->NextTriggerId(), 4);
    }
    // The value the drag's formula gives for a move of that many grid squares.
    static float Expected(float squares, float multiplier)
    {
        return ClampDragValue(squares * multiplier + kBase, kMinimum, kMaximum);
    }
    void SetWorkArea(const long (&area)[4])
    {
        const Window root = DefaultRootWindow(m_test);
        const long current = 0;
        XChangeProperty(m_test, root, XInternAtom(m_test, "_NET_WORKAREA", False), XA_CARDINAL, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(area), 4);
        XChangeProperty(m_test, root, XInternAtom(m_test, "_NET_CURRENT_DESKTOP", False), XA_CARDINAL, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(&current), 1);
        XSync(m_test, False);
    }

    ScopedRunMode m_runMode{3};
    UiLockGuard m_ui;
    FakeWindowClock& m_clock = FakeWindowClock::ForTest();
    ScopedEngineSettings m_settings;
    ModuleBench m_bench;
    XvfbHostWindow m_hostWindow;
    Display* m_test = nullptr;
    Window m_host = 0;
    std::unique_ptr<PanelBuilder> m_shapes;
    CInstMouseDragAcuY* m_drag = nullptr;
    CTestValueSource* m_multiplier = nullptr;
    CTestValueSource* m_set = nullptr;
    CTestValueSource* m_mode = nullptr;
    CInstMouseMove* m_move = nullptr;
    CInstMouseOver* m_over = nullptr;
    CSchematicWnd m_wnd;
};

TEST_F(PanelKnobX11, ADragOf160PixelsUpMovesTheValueAndRepaintsOnlyTheArc)
{
    struct Case {
        const char* what;
        float multiplier;
        int mode;
        int shownDuringDrag; // the pointer's show count while the button is down
    };
    const Case cases[] = {
        {"within the limits", -9.0f, 0, 0},
        {"clamped at the maximum", -20.0f, 0, 0},
        {"the pointer hidden for the drag", -3.0f, 2, -1},
    };
    // The arc's rectangle on the screen, grown by half the pen and a pixel of smoothing.
    const int grow = int(kPenWidth * kZoom / 2) + 1;
    const RECT arcPixels{int(kKnob.X * kZoom) - grow, int(kKnob.Y * kZoom) - grow,
                         int((kKnob.X + kKnob.Width) * kZoom) + grow, int((kKnob.Y + kKnob.Height) * kZoom) + grow};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_multiplier->number = c.multiplier;
        m_mode->number = float(c.mode);
        SetValue(kBase);
        MoveTo(kKnobX, kKnobY);
        m_wnd.Redraw();
        Settle();
        const std::vector<unsigned long> before = Screen();
        ASSERT_EQ(before.size(), size_t(kWidth * kHeight));

        Button(true);
        int& showCount = WindowLayer::Existing()->PointerShowCount();
        EXPECT_EQ(showCount, c.shownDuringDrag);
        for (int step = 1; step <= 10; ++step)
            MoveTo(kKnobX, kKnobY - 16 * step);
        Button(false);
        EXPECT_EQ(showCount, 0) << "hide and show balance";

        // 160 pixels at zoom 8 are 20 grid squares up.
        EXPECT_EQ(Value(), Expected(-20, c.multiplier));
        const std::vector<unsigned long> after = Screen();
        ASSERT_EQ(after.size(), before.size());
        int changed = 0, outside = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (before[size_t(y * kWidth + x)] != after[size_t(y * kWidth + x)]) {
                    ++changed;
                    if (x < arcPixels.left || x >= arcPixels.right || y < arcPixels.top || y >= arcPixels.bottom)
                        ++outside;
                }
        EXPECT_GT(changed, 0) << "the longer sweep reached the screen";
        EXPECT_EQ(outside, 0);
        EXPECT_EQ(CWnd::GetCapture(), nullptr);
    }
}

TEST_F(PanelKnobX11, LeavingTheWindowReportsTheFarPointAndEndsTheHover)
{
    MoveTo(kKnobX, kKnobY);
    MoveTo(kKnobX + 1, kKnobY);
    EXPECT_TRUE(m_over->R2L_GetBoolean(m_over->NextTriggerId(), 0));
    EXPECT_EQ(m_move->R2L_GetFloat(m_move->NextTriggerId(), 0), float(kKnobX + 1) / kZoom);

    MoveTo(kWidth + 100, kKnobY); // beside the host's window
    // The window sends the far point (-999, -999) on the shown module's grid; the panel's
    // components count from the panel's corner, one square in.
    EXPECT_EQ(m_move->R2L_GetFloat(m_move->NextTriggerId(), 0), -999.0f - 1);
    EXPECT_EQ(m_move->R2L_GetFloat(m_move->NextTriggerId(), 1), -999.0f - 1);
    EXPECT_FALSE(m_over->R2L_GetBoolean(m_over->NextTriggerId(), 0));
}

TEST_F(PanelKnobX11, PointerMode1WarpsBackToTheStartAtTheWorkAreasEdgeAndTheValueGoesOn)
{
    // The work area's top edge lies 64 pixels above the knob's centre on the screen.
    const int startY = kHostY + kKnobY;
    SetWorkArea({0, startY - 64, 640, 480 - (startY - 64)});
    constexpr float kMultiplier = -2.0f;
    m_multiplier->number = kMultiplier;
    m_mode->number = 1;
    SetValue(kBase);
    MoveTo(kKnobX, kKnobY);

    Button(true);
    EXPECT_EQ(WindowLayer::Existing()->PointerShowCount(), -1);
    for (int step = 1; step <= 3; ++step)
        MoveTo(kKnobX, kKnobY - 16 * step);
    EXPECT_EQ(Pointer().y, startY - 48) << "still inside the work area";
    MoveTo(kKnobX, kKnobY - 64); // onto the edge: 8 grid squares from the start
    EXPECT_EQ(Pointer().x, kHostX + kKnobX);
    EXPECT_EQ(Pointer().y, startY) << "the pointer was put back where the drag began";
    EXPECT_EQ(Value(), Expected(-8, kMultiplier)) << "the move back to the start changed nothing";

    MoveTo(kKnobX, kKnobY - 16); // two squares more, counted from the start again
    EXPECT_EQ(Value(), Expected(-10, kMultiplier));
    Button(false);
    EXPECT_EQ(Pointer().y, startY) << "the release puts the pointer back too";
    EXPECT_EQ(WindowLayer::Existing()->PointerShowCount(), 0);
    EXPECT_EQ(Value(), Expected(-10, kMultiplier));
}

} // namespace
