/*
 * Drives child and top-level windows on a headless backend through timers, invalidation, painting,
 * showing, reparenting and destruction. A test changes something through the window or the
 * backend, lets SyncAndDispatch or a UI tick deliver the result, then compares the recorded
 * messages, paint rectangles and pixels. Windows that fill themselves with one known colour make
 * the painted area readable from the picture. Logs and paint lists are cleared after setup where a
 * test counts what a later step causes.
 */
#include "WindowTestSupport.h"

#include "platform/win/UiThread.h"
#include "platform/window/PaintScope.h"

namespace {

// The paint handler captures this, so the object must stay at one address for as long as messages
// can reach it.
class PaintingWnd : public RecordingWnd {
public:
    explicit PaintingWnd(Gdiplus::ARGB colour) : m_colour(colour)
    {
        handlers[WM_PAINT] = [this](WPARAM, LPARAM) {
            CPaintScope paint(*this);
            // Recorded before the check for graphics, so a paint that has nothing to draw on still
            // counts.
            painted.push_back(paint.PaintRect());
            Gdiplus::SolidBrush brush{Gdiplus::Color(m_colour)};
            // The fill is larger than any window here, so the edge of the colour shows where
            // painting was clipped, not where the fill ended.
            if (paint.Graphics())
                paint.Graphics()->FillRectangle(&brush, 0.0f, 0.0f, 1000.0f, 1000.0f);
            return 0;
        };
    }
    std::vector<RECT> painted;

private:
    Gdiplus::ARGB m_colour;
};

TEST_F(HeadlessWindowTest, TimerReArmedInItsHandlerFiresAtTheNewPeriodAndOneKilledThereNever)
{
    RecordingWnd wnd;
    Open(wnd, {10, 10, 110, 110});
    std::vector<std::pair<UINT_PTR, uint64_t>> fired;
    const uint64_t start = clock.now;
    wnd.handlers[WM_TIMER] = [&](WPARAM id, LPARAM) {
        fired.emplace_back(id, (clock.now - start) / 1000);
        // The firing is stored before this check, so a size of 1 means the first one, at 20 ms.
        // Re-arming there moves the next ones to 20 + 50 = 70, then 120 and 170; 220 lies past the
        // loop's end.
        if (id == 7 && fired.size() == 1)
            wnd.SetTimer(7, 50);
        if (id == 8)
            wnd.KillTimer(8);
        return 0;
    };
    wnd.SetTimer(7, 20);
    wnd.SetTimer(8, 30);
    for (int ms = 10; ms <= 200; ms += 10) {
        // The clock counts microseconds. Steps of 10 ms land exactly on every due time expected
        // below.
        clock.now = start + uint64_t(ms) * 1000;
        UiThread::RunOneTick();
    }
    EXPECT_EQ(fired, (std::vector<std::pair<UINT_PTR, uint64_t>>{{7, 20}, {8, 30}, {7, 70}, {7, 120}, {7, 170}}));
    wnd.DestroyWindow();
    fired.clear();
    // Timer 7 was still armed at 50 ms, so a second later it would be long due had it survived.
    clock.now += 1'000'000;
    UiThread::RunOneTick();
    EXPECT_TRUE(fired.empty()) << "DestroyWindow kills the window's timers";
}

TEST_F(HeadlessWindowTest, InvalidationsGiveOnePaintOfTheirUnionAfterPendingInput)
{
    PaintingWnd wnd(0xFF204080);
    Open(wnd, {10, 10, 110, 110});
    wnd.painted.clear();
    const RECT a{1, 2, 10, 10}, b{20, 5, 30, 8}, c{4, 40, 6, 50};
    wnd.InvalidateRect(&a);
    // The move arrives between two invalidations, yet the paint must come after it.
    backend->MoveTo({130, 80}, 1000);
    wnd.InvalidateRect(&b);
    backend->Expose(wnd.Native(), c);
    SyncAndDispatch();
    EXPECT_EQ(wnd.Messages({WM_MOUSEMOVE, WM_PAINT}), (std::vector<UINT>{WM_MOUSEMOVE, WM_PAINT}));
    // The union takes the least left and top, 1 and 2, and the greatest right and bottom, 30 from
    // b and 50 from c.
    EXPECT_EQ(wnd.painted, (std::vector<RECT>{{1, 2, 30, 50}}));
    EXPECT_FALSE(wnd.HasUpdate());
}

TEST_F(HeadlessWindowTest, PaintReachesThePictureOfTheTopWindowOnlyInsideTheUpdate)
{
    PaintingWnd wnd(0xFF204080);
    Open(wnd, {10, 10, 110, 110}); // the first paint covered the whole client
    ASSERT_FALSE(wnd.painted.empty());
    EXPECT_EQ(wnd.Surface().Pixels()[0] & 0xFFFFFF, 0x204080u);
    const std::vector<uint32_t>& picture = backend->Picture(host);
    // The host's picture is 400 pixels wide, stored row by row.
    const auto at = [&](int x, int y) { return picture[size_t(y) * 400 + size_t(x)]; };
    EXPECT_EQ(at(10, 10) & 0xFFFFFF, 0x204080u);
    EXPECT_EQ(at(109, 109) & 0xFFFFFF, 0x204080u);
    EXPECT_EQ(at(110, 110), 0u) << "outside the child the host's picture is untouched";

    PaintingWnd* painter = &wnd;
    // Replaces the constructor's handler, so from here on painted no longer grows.
    painter->handlers[WM_PAINT] = [painter](WPARAM, LPARAM) {
        CPaintScope paint(*painter);
        Gdiplus::SolidBrush red{Gdiplus::Color(0xFFFF0000)};
        paint.Graphics()->FillRectangle(&red, 0.0f, 0.0f, 1000.0f, 1000.0f);
        return 0;
    };
    // The child sits at (10, 10) in the host, so this covers 15 to 25 there. Right and bottom are
    // exclusive: 24 turns red while 25 and 14 keep the old colour.
    const RECT r{5, 5, 15, 15};
    wnd.InvalidateRect(&r);
    SyncAndDispatch();
    EXPECT_EQ(at(15, 15) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(at(24, 24) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(at(25, 25) & 0xFFFFFF, 0x204080u);
    EXPECT_EQ(at(14, 14) & 0xFFFFFF, 0x204080u);
}

TEST_F(HeadlessWindowTest, HiddenWindowsAreNotPaintedUntilShown)
{
    PaintingWnd wnd(0xFF000001);
    ASSERT_TRUE(wnd.CreateInForeign(host, WS_CHILD, {0, 0, 50, 50}));
    SyncAndDispatch();
    EXPECT_TRUE(wnd.Messages({WM_PAINT}).empty());
    wnd.ShowWindow(SW_SHOW);
    SyncAndDispatch();
    EXPECT_EQ(wnd.Messages({WM_PAINT}).size(), 1u);
}

TEST_F(HeadlessWindowTest, AHostDestroyingTheParentDestroysOurWindowsQuietly)
{
    RecordingWnd wnd;
    Open(wnd, {10, 10, 110, 110});
    RecordingWnd child;
    ASSERT_TRUE(child.Create(WS_CHILD | WS_VISIBLE, {0, 0, 10, 10}, &wnd));
    // A live timer and the capture are in place when the host goes, so the teardown has both to
    // deal with.
    wnd.SetTimer(1, 10);
    wnd.SetCapture();
    backend->KillForeign(host);
    SyncAndDispatch();
    EXPECT_FALSE(wnd.IsWindow());
    EXPECT_FALSE(child.IsWindow());
    EXPECT_EQ(wnd.Messages({WM_DESTROY}).size(), 1u);
    EXPECT_EQ(child.Messages({WM_DESTROY}).size(), 1u);
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    EXPECT_FALSE(wnd.CreateInForeign(host, WS_CHILD, {0, 0, 5, 5})) << "a gone parent makes no window";
}

TEST_F(HeadlessWindowTest, ReparentingToNoneLeavesTheWindowUnmappedOnTheRoot)
{
    RecordingWnd parent, wnd;
    Open(parent, {0, 0, 200, 200});
    ASSERT_TRUE(wnd.Create(WS_CHILD | WS_VISIBLE, {5, 5, 50, 50}, &parent));
    EXPECT_EQ(wnd.SetParent(nullptr), &parent);
    EXPECT_EQ(backend->Parent(wnd.Native()), 0u);
    EXPECT_FALSE(backend->Visible(wnd.Native()));
    EXPECT_TRUE(wnd.SetForeignParent(host));
    EXPECT_EQ(backend->Parent(wnd.Native()), host);
}

} // namespace

TEST_F(HeadlessWindowTest, AManagersResizeOfATopLevelGivesItTheSizeASizeMessageAndAWholePaint)
{
    PaintingWnd top(0xFF3C6E9B);
    ASSERT_TRUE(top.CreateTopLevel({20, 20, 120, 70}));
    top.ShowWindow(SW_SHOW);
    SyncAndDispatch();
    top.log.clear();
    top.painted.clear();

    backend->ManagerResize(top.Native(), 300, 200);
    SyncAndDispatch();
    EXPECT_EQ(top.GetClientRect(), (RECT{0, 0, 300, 200}));
    EXPECT_EQ(top.Only({WM_SIZE}), (std::vector<Recorded>{{WM_SIZE, SIZE_RESTORED, MAKELPARAM(300, 200)}}));
    ASSERT_EQ(top.painted.size(), 1u);
    EXPECT_EQ(top.painted[0], (RECT{0, 0, 300, 200}));
    const std::vector<uint32_t>& picture = backend->Picture(top.Native());
    ASSERT_EQ(picture.size(), 300u * 200u);
    // The last pixel is (299, 199), outside the old 100 by 50 area, so it has the colour only if
    // the grown part was painted.
    EXPECT_EQ(picture.back() & 0xFFFFFF, 0x3C6E9Bu) << "the new area is painted";

    // Its own size again, and a child of a host's window resized by the host: no change.
    top.log.clear();
    backend->ManagerResize(top.Native(), 300, 200);
    RecordingWnd child;
    Open(child, {0, 0, 40, 30});
    backend->ManagerResize(child.Native(), 90, 90);
    SyncAndDispatch();
    EXPECT_TRUE(top.Messages({WM_SIZE, WM_PAINT}).empty());
    EXPECT_EQ(child.GetClientRect(), (RECT{0, 0, 40, 30}));
    EXPECT_TRUE(child.Messages({WM_SIZE}).empty());
}
