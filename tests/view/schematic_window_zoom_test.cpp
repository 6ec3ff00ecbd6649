// The editor's view by mouse: Ctrl and the wheel zoom about the pointer, the wheel alone
// scrolls, the left Alt key with a left drag pans, the middle button resets the view; and
// a right press of the exported executable that no panel takes goes on to the parent.
#include "base/RunMode.h"
#include "engine/modules/CInstCustom.h"
#include "platform/win/KeyState.h"
#include "tests/view/SchematicEditorFixture.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// The editor window counting its full repaints.
class CountingWnd : public EditorWnd {
public:
    // Counts the call and passes it on, so the window still repaints as usual while a test
    // compares the count.
    void Redraw() override
    {
        ++redraws;
        EditorWnd::Redraw();
    }
    int redraws = 0;
};

class SchematicWindowZoom : public SchematicEditorTest {
protected:
    void SetUp() override
    {
        SchematicEditorTest::SetUp();
        // The callback reads held at each query, so a test presses or releases keys just by
        // assigning the set. -128 as a SHORT has its top bit set, which is how Windows reports a
        // key that is down.
        previousKeys = SetKeyStateProvider([this](int vk, KeyStateQuery) { return SHORT(held.count(vk) ? -128 : 0); });
        // The base fixture's window goes first; the counting one then takes its place in wnd,
        // under the same host and synth.
        wnd.reset();
        auto counting = std::make_unique<CountingWnd>();
        view = counting.get();
        wnd = std::move(counting);
        wnd->GetModifier().AttachSynth(&bench.Synth());
        ASSERT_TRUE(wnd->CreateInForeign(host, WS_CHILD | WS_VISIBLE, {0, 0, 200, 120}));
        bench.Synth().SetView(wnd.get());
        SyncAndDispatch();
    }
    void TearDown() override
    {
        // The callback captures this fixture, so it has to be replaced before the fixture is gone.
        SetKeyStateProvider(previousKeys);
        SchematicEditorTest::TearDown();
    }
    // Packs x into the low word and y into the high one, as mouse messages carry them. The mask
    // keeps the sign bits of a negative x out of y.
    static LPARAM At(int x, int y) { return LPARAM((y << 16) | (x & 0xFFFF)); }
    LRESULT Wheel(int x, int y, int notches, WPARAM flags = 0)
    {
        // WM_MOUSEWHEEL carries screen coordinates, unlike the button and move messages that Send
        // passes in client ones.
        POINT screen{x, y};
        wnd->ClientToScreen(&screen);
        // One notch is 120 in the high word. Going through uint16_t keeps a negative turn within
        // 16 bits: -1 notch becomes 0xFF88, and the low word stays free for the flags.
        const WPARAM w = (WPARAM(uint16_t(int16_t(notches * 120))) << 16) | flags;
        return wnd->SendMessage(WM_MOUSEWHEEL, w, At(screen.x, screen.y));
    }
    void Send(UINT message, int x, int y, WPARAM w = 0) { wnd->SendMessage(message, w, At(x, y)); }
    void View(float zoom, Gdiplus::PointF origin)
    {
        bench.Top()->SetZoom(zoom);
        bench.Top()->SetViewOffset(origin);
    }
    float Zoom() { return Modifier().GetCurrentZoom(); }
    Gdiplus::PointF Origin() { return Modifier().GetCurrentOrigin(); }

    std::set<int> held;
    KeyStateProvider previousKeys;
    // Points at the window that wnd owns, typed so that tests can reach its redraw count.
    CountingWnd* view = nullptr;
};

TEST_F(SchematicWindowZoom, CtrlAndTheWheelStepTheZoomByAFifthWithinOneTo200)
{
    // The expected zooms are whole: a fifth more than 8 is 9.6 and the row wants 10, a fifth less
    // than 10 is exactly 8. From 1 a fifth is only 0.2, yet the row wants 2. 180 would become 216
    // and is held at 200.
    const struct {
        float from;
        int notches;
        float to;
    } steps[] = {{1, 1, 2}, {8, 1, 10}, {10, -1, 8}, {2, -1, 1}, {1, -1, 1}, {180, 1, 200}, {200, 1, 200}};
    held = {VK_CONTROL};
    for (const auto& s : steps) {
        SCOPED_TRACE(testing::Message() << s.from << " by " << s.notches);
        View(s.from, {0, 0});
        // Cleared after View, so that only repaints caused by the wheel count.
        view->redraws = 0;
        const LRESULT result = Wheel(100, 60, s.notches);
        EXPECT_EQ(Zoom(), s.to);
        if (s.from == s.to) {
            EXPECT_EQ(result, 1) << "at its limit the wheel stops here";
            EXPECT_EQ(view->redraws, 0) << "and repaints nothing";
            EXPECT_EQ(Origin().X, 0);
        } else {
            EXPECT_EQ(view->redraws, 1);
        }
    }
}

TEST_F(SchematicWindowZoom, ThePointUnderACentredPointerStaysUnderIt)
{
    held = {VK_CONTROL};
    // Client (100, 60) lies at (400 + 100) / 8 = 62.5 and (240 + 60) / 8 = 37.5 squares. At zoom
    // 10 that point is at pixel (625, 375), and taking off (100, 60) gives the origin (525, 315).
    View(8, {400, 240});
    const Gdiplus::PointF before = Modifier().ClientToGrid({100, 60}); // the client's centre
    Wheel(100, 60, 1);
    ASSERT_EQ(Zoom(), 10);
    EXPECT_EQ(Origin().X, 525);
    EXPECT_EQ(Origin().Y, 315);
    const Gdiplus::PointF after = Modifier().ClientToGrid({100, 60});
    EXPECT_FLOAT_EQ(after.X, before.X);
    EXPECT_FLOAT_EQ(after.Y, before.Y);
    // Off centre, the point under the pointer comes to the centre.
    View(8, {400, 240});
    const Gdiplus::PointF under = Modifier().ClientToGrid({40, 20});
    Wheel(40, 20, 1);
    const Gdiplus::PointF centre = Modifier().ClientToGrid({100, 60});
    EXPECT_FLOAT_EQ(centre.X, under.X);
    EXPECT_FLOAT_EQ(centre.Y, under.Y);
    // Near the canvas corner the origin stops at 0.
    View(8, {0, 0});
    // The pointer is over square (5, 2.5), at zoom 10 pixel (50, 25). Centring it would need the
    // origin (-50, -35), so both coordinates are held at 0.
    Wheel(40, 20, 1);
    EXPECT_EQ(Origin().X, 0);
    EXPECT_EQ(Origin().Y, 0);
}

TEST_F(SchematicWindowZoom, TheWheelScrollsTwoSquaresANotchAndNotAboveTheCanvas)
{
    View(8, {0, 0});
    Wheel(100, 60, 1);
    EXPECT_EQ(Origin().Y, 0) << "scrolling up at 0 stays at 0";
    Wheel(100, 60, -1);
    // The origin counts pixels: two squares at zoom 8 are 16.
    EXPECT_EQ(Origin().Y, 16) << "a notch towards the user: two squares down";
    EXPECT_EQ(Origin().X, 0);
    // held stays empty, so Shift can only come from the message itself.
    Wheel(100, 60, -1, MK_SHIFT);
    EXPECT_EQ(Origin().X, 16) << "with Shift in the message's flags: to the right";
    EXPECT_EQ(Origin().Y, 16);
}

TEST_F(SchematicWindowZoom, AnAltDragPansAndTheReleaseEndsThePan)
{
    const struct {
        float zoom;
        int width;
        bool snapshot;
        Gdiplus::PointF moved;
    } cases[] = {
        {8, 200, false, {20, 10}},
        {4, 200, true, {20, 10}},
        // The canvas of 1024 pixels is narrower than the window: only vertical panning.
        {1, 1100, true, {0, 10}},
    };
    int x = 100; // each case elsewhere: a move to the last point seen is a repeat
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << ", width " << c.width);
        x += 2;
        wnd->SetWindowPos(0, 0, c.width, 120, SWP_NOMOVE | SWP_NOZORDER);
        View(c.zoom, {100, 100});
        held = {VK_LMENU};
        Send(WM_LBUTTONDOWN, x, 60, MK_LBUTTON);
        EXPECT_EQ(wnd->GetDragMode(), 1);
        EXPECT_EQ(wnd->GetPanSnapshot() != nullptr, c.snapshot) << "the whole canvas kept at zoom 4 or less";
        // Alt is let go before the move: the pan, once begun, goes on without the key.
        held = {};
        // The pointer goes 20 left and 10 up, so the origin grows by (20, 10) and the canvas
        // follows the pointer.
        Send(WM_MOUSEMOVE, x - 20, 50, MK_LBUTTON);
        EXPECT_EQ(Origin().X, 100 + c.moved.X);
        EXPECT_EQ(Origin().Y, 100 + c.moved.Y);
        Send(WM_LBUTTONUP, x - 20, 50);
        EXPECT_EQ(wnd->GetDragMode(), 0);
        EXPECT_EQ(wnd->GetPanSnapshot(), nullptr);
        EXPECT_TRUE(Modifier().CopySelection().empty()) << "a pan selects nothing";
    }
}

TEST_F(SchematicWindowZoom, TheMiddleButtonResetsTheViewOnlyInTheEditor)
{
    // Zoom and origin both start away from their reset values, so a reset would show.
    View(3, {50, 50});
    {
        ScopedRunMode plugin{kRunModeVst2};
        Send(WM_MBUTTONDOWN, 10, 10);
        EXPECT_EQ(Zoom(), 3) << "a middle press in a plug-in does nothing";
        EXPECT_EQ(Origin().X, 50);
    }
    Send(WM_MBUTTONDOWN, 10, 10);
    EXPECT_EQ(Zoom(), GetOptions().defaultZoom);
    EXPECT_EQ(Origin().X, 0);
    EXPECT_EQ(Origin().Y, 0);
}

TEST_F(SchematicWindowZoom, TheMiddleButtonTellsOnlyAFrameOfOursOfTheResetInRunModesFourAndFive)
{
    RecordingWnd frame;
    ASSERT_TRUE(frame.CreateInForeign(host, WS_CHILD | WS_VISIBLE, {0, 0, 300, 200}));
    std::vector<std::vector<int32_t>> blocks;
    frame.handlers[WM_NOTIFY] = [&](WPARAM id, LPARAM block) {
        if (id == 100200)
            blocks.emplace_back(reinterpret_cast<const int32_t*>(block), reinterpret_cast<const int32_t*>(block) + 8);
        return LRESULT(0);
    };
    EditorWnd inFrame;
    inFrame.GetModifier().AttachSynth(&bench.Synth());
    ASSERT_TRUE(inFrame.Create(WS_CHILD | WS_VISIBLE, {0, 0, 200, 120}, &frame));
    for (int mode : {kRunModeEditor, kRunModeFLStudio, kRunModeFLStudioAlt}) {
        ScopedRunMode running{mode};
        inFrame.SendMessage(WM_MBUTTONDOWN, 0, At(10, 10));
        wnd->SendMessage(WM_MBUTTONDOWN, 0, At(10, 10)); // in the host's window: nothing sent
    }
    // Three presses reach the framed window but two blocks are expected, one for each of the last
    // two modes in the list.
    EXPECT_EQ(blocks, (std::vector<std::vector<int32_t>>(2, {1, 0, 0, 0, 0, 0, 0, 0})));
    inFrame.DestroyWindow();
}

TEST_F(SchematicWindowZoom, TheExecutablesRightPressNoPanelTakesGoesToTheParent)
{
    ScopedRunMode executable{kRunModeExecutable};
    RecordingWnd parent;
    ASSERT_TRUE(parent.CreateInForeign(host, WS_CHILD | WS_VISIBLE, {0, 0, 300, 200}));
    EditorWnd child;
    child.GetModifier().AttachSynth(&bench.Synth());
    // The child's corner is at (20, 30) in the parent, so the press at (5, 6) has to arrive as
    // (25, 36).
    ASSERT_TRUE(child.Create(WS_CHILD | WS_VISIBLE, {20, 30, 220, 150}, &parent));
    child.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, At(5, 6));
    const std::vector<Recorded> presses = parent.Only({WM_RBUTTONDOWN});
    ASSERT_EQ(presses.size(), 1u);
    // The press was sent with MK_RBUTTON; the parent gets it with no flags.
    EXPECT_EQ(presses[0].wParam, 0u);
    EXPECT_EQ(presses[0].lParam, At(25, 36)) << "in the parent's client coordinates";
    child.DestroyWindow();
}

} // namespace
