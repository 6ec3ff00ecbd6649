// The toolbox's item list as a headless window: what it paints without items, scrolling
// that stays inside the content, the smooth scroll on the window's timer, the selection,
// and the pointer's input: a click selects, a double-click inserts, a drag drops.
#include "platform/win/UiThread.h"
#include "tests/platform/gdiplus/GdiplusTestSupport.h"
#include "tests/platform/window/WindowTestSupport.h"
#include "tests/support/TestComponents.h"
#include "tests/toolbox/lists/ToolboxBench.h"
#include "toolbox/window/CToolboxItemsWnd.h"

#include <cstdlib>

using namespace Gdiplus;

namespace {

// Runs the item list in a headless window and checks its scrolling, painting, selection and input.
// The fixture opens the list inside a host window, fills it with rows that the bench's toolbox
// owns, and sends pointer, wheel and key events through the backend with times of its own.
// SyncAndDispatch must follow the events before a test looks at their effect. Results are read
// from the window's state, from its pixels, and from bench.target, which records insertions and
// drops. Two tests use the drag picture on its own, without the list.
constexpr int kType = 30;

class ToolboxItemsWndTest : public HeadlessWindowTest {
protected:
    // GDI+ has to be running before the first window paints, so it is started once for the whole
    // suite.
    static void SetUpTestSuite() { ASSERT_EQ(StartGdiplusForProcess(), Ok); }

    void SetUp() override
    {
        HeadlessWindowTest::SetUp();
        bench.DefineType(kType, {"Row", "Row", {}, {}});
    }
    void TearDown() override
    {
        // The window is a member and would live on until the fixture is destroyed, which is after
        // TearDown, so it is closed before the base class cleans up.
        wnd.DestroyWindow();
        HeadlessWindowTest::TearDown();
    }

    void OpenList(int width, int height)
    {
        // A window class without CS_DBLCLKS gets no double-click messages, only a second press.
        ASSERT_TRUE(wnd.CreateInForeign(host, WS_CHILD | WS_VISIBLE, {0, 0, width, height}, CS_DBLCLKS));
        SyncAndDispatch();
    }

    // Rows 50 pixels high: a 10 x 2 component at scale 10 has a 20-pixel picture.
    std::vector<CGOToolboxItem*> Rows(int count)
    {
        std::vector<CGOToolboxItem*> rows;
        for (int i = 0; i < count; ++i) {
            auto* component = new CSizedInst(kType, nullptr, nullptr, 0, 0);
            component->width = 10;
            component->height = 2;
            // The toolbox takes ownership of the item; the pointers handed back are borrowed and
            // stay good when a row is left out of the list shown.
            rows.push_back(bench.toolbox->AppendItem(std::make_unique<CGOToolboxItem>(bench.catalogue, component)));
        }
        return rows;
    }

    // A press and release at a client point of the list (the host lies at (100, 50)).
    void Click(int x, int y)
    {
        // The pause of 500 before each click keeps it from pairing with the click before it as a
        // double-click.
        backend->MoveTo({100 + x, 50 + y}, m_time += 500);
        backend->Button(1, true, m_time += 5);
        backend->Button(1, false, m_time += 5);
        SyncAndDispatch();
    }
    void DoubleClick(int x, int y)
    {
        Click(x, y);
        // This press comes 55 after the first one at the same point, close enough to count as a
        // double-click.
        backend->Button(1, true, m_time += 50);
        backend->Button(1, false, m_time += 5);
        SyncAndDispatch();
    }

    // The button pressed at a client point of the list, the pointer moved through the
    // screen points given, and released at the last.
    void Drag(POINT from, const std::vector<POINT>& through)
    {
        backend->MoveTo({100 + from.x, 50 + from.y}, m_time += 500);
        backend->Button(1, true, m_time += 5);
        SyncAndDispatch();
        // Events are dispatched after each move, so every rectangle belongs to its own point. A
        // move without a drag picture adds an empty one, which keeps the indexes in step with the
        // points.
        for (const POINT p : through) {
            backend->MoveTo(p, m_time += 5);
            SyncAndDispatch();
            if (wnd.GetDragImage().IsDragging())
                imageRects.push_back(backend->Geometry(wnd.GetDragImage().GetWindow()));
            else
                imageRects.push_back({});
        }
        backend->Button(1, false, m_time += 5);
        SyncAndDispatch();
    }
    // Drag only appends, so the rectangles of earlier drags in the same test stay in front.
    std::vector<RECT> imageRects; // of the drag image after each move; empty: none

    void TypeDigits(const std::string& digits)
    {
        for (const char c : digits) {
            // Only the press carries a character; the release passes none.
            backend->Key(10 + unsigned(c - '0'), static_cast<unsigned char>(c), true, m_time += 5, 0, c);
            backend->Key(10 + unsigned(c - '0'), static_cast<unsigned char>(c), false, m_time += 5);
        }
        SyncAndDispatch();
    }
    // A wheel notch over the list: up (4) or down (5).
    void Wheel(unsigned button)
    {
        // In the list's own coordinates this is (20, 50), within the 200 x 100 window.
        backend->MoveTo({120, 100}, m_time += 500);
        backend->Button(button, true, m_time += 5);
        backend->Button(button, false, m_time += 5);
        SyncAndDispatch();
    }

    // A 200 x 100 list at scale 10 showing count 50-pixel rows.
    std::vector<CGOToolboxItem*> ShowRows(int count)
    {
        OpenList(200, 100);
        // The 50-pixel row height, on which the click positions and offsets in the tests rest,
        // holds at this scale.
        wnd.SetScale(10);
        std::vector<CGOToolboxItem*> rows = Rows(count);
        wnd.SetItems(rows, true);
        return rows;
    }

    // Pixels lie row by row without padding: in a list 200 wide, (10, 1) is index 210.
    ARGB At(int x, int y) { return wnd.Surface().Pixels()[size_t(y) * size_t(wnd.Surface().Width()) + size_t(x)]; }

    // Straight colour of a premultiplied pixel, channel by channel within one step.
    static bool Near(ARGB actual, ARGB expected)
    {
        // Each round compares one 8-bit channel, alpha last. 0xFF6F96E5 passes for 0xFF6E96E6,
        // while 0xFF7096E6 is two steps off in red and fails.
        for (int shift = 0; shift < 32; shift += 8)
            if (std::abs(int((actual >> shift) & 0xFF) - int((expected >> shift) & 0xFF)) > 1)
                return false;
        return true;
    }

    bool HasInk(int top, int bottom, ARGB background)
    {
        // The comparison is exact, unlike Near, so a single faintly different pixel counts as ink.
        // The bottom row is not included.
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < wnd.Surface().Width(); ++x)
                if (At(x, y) != background)
                    return true;
        return false;
    }

    ToolboxBench bench;
    // Declared after bench because it refers to the bench's toolbox; members are destroyed in
    // reverse, so the window goes first.
    CToolboxItemsWnd wnd{*bench.toolbox};

private:
    // The helpers only ever add to it, so event times never run backwards within a test.
    uint32_t m_time = 1000;
};

TEST_F(ToolboxItemsWndTest, EmptyListSaysLoadingWithAHalfBarThenNoItems)
{
    OpenList(200, 100);
    // Set before the items, so the first picture of the empty list already shows the half-way
    // state. Half of 200 is 100, hence the samples at 98 and 102.
    wnd.SetProgress(0.5f);
    wnd.SetItems({}, true);
    EXPECT_TRUE(Near(At(10, 1), 0xFF6E96E6));
    EXPECT_TRUE(Near(At(98, 2), 0xFF6E96E6));
    EXPECT_TRUE(Near(At(102, 1), 0xFFF5F5F5)) << "the bar ends at half the width";
    EXPECT_TRUE(Near(At(10, 3), 0xFFF5F5F5)) << "and is 3 pixels high";
    EXPECT_TRUE(HasInk(40, 60, 0xFFF5F5F5)) << "the text in the middle";
    EXPECT_FALSE(HasInk(70, 100, 0xFFF5F5F5));
    const uint64_t loadingRedraws = wnd.GetRedrawCount();

    wnd.SetProgress(1);
    wnd.Repaint();
    // One redraw for both calls: SetProgress stores the value without drawing, and Repaint draws.
    EXPECT_EQ(wnd.GetRedrawCount(), loadingRedraws + 1);
    EXPECT_TRUE(Near(At(10, 1), 0xFFF5F5F5)) << "no bar once loaded";
    EXPECT_TRUE(HasInk(40, 60, 0xFFF5F5F5)) << "\"<no items>\"";
}

TEST_F(ToolboxItemsWndTest, ShortContentNeverScrolls)
{
    OpenList(200, 300);
    wnd.SetScale(10);
    wnd.SetItems(Rows(3), true);
    // Three rows take 150 of the 300 pixels, so there is nothing to scroll to in either direction,
    // and ScrollBy reports that it moved by 0.
    for (float dy : {-40.0f, 25.0f, -1000.0f}) {
        EXPECT_EQ(wnd.ScrollBy(dy), 0);
        EXPECT_EQ(wnd.GetScrollOffset(), 0);
        EXPECT_EQ(wnd.GetScrollFraction(), 0);
    }
    // The view is twice as high as the rows, but the fraction is held at 1.
    EXPECT_EQ(wnd.GetVisibleFraction(), 1);
}

TEST_F(ToolboxItemsWndTest, ScrollingStopsAtBothEndsOfTheContent)
{
    OpenList(200, 100);
    wnd.SetScale(10);
    wnd.SetItems(Rows(8), true); // 400 pixels of rows
    EXPECT_EQ(wnd.GetVisibleFraction(), 0.25f);
    EXPECT_EQ(wnd.GetRowsPerPage(), 2);
    EXPECT_EQ(wnd.ScrollBy(10), 0) << "already at the top";
    // A negative distance moves the rows up. The offset runs from 0 down to 100 - 400 = -300, so
    // -150 is half way.
    EXPECT_EQ(wnd.ScrollBy(-150), -150);
    EXPECT_EQ(wnd.GetScrollFraction(), 0.5f);
    // ScrollBy returns the distance really moved: 1000 pixels were asked for and 150 were left.
    EXPECT_EQ(wnd.ScrollBy(-1000), -150);
    EXPECT_EQ(wnd.GetScrollOffset(), -300);
    EXPECT_EQ(wnd.GetScrollFraction(), 1);
}

TEST_F(ToolboxItemsWndTest, EnsuringALowItemScrollsInTenRepaintedStepsOnTheTimer)
{
    OpenList(200, 100);
    wnd.SetScale(10);
    const std::vector<CGOToolboxItem*> rows = Rows(8);
    wnd.SetItems(rows, true);
    wnd.SelectItem(rows.back(), true); // ends at 400: 300 pixels below the view
    EXPECT_EQ(wnd.GetSelectedItem(), rows.back());
    EXPECT_EQ(bench.toolbox->GetSelectedItem(), rows.back());
    EXPECT_EQ(wnd.GetScrollOffset(), 0) << "nothing moves before the first tick";
    std::vector<float> offsets;
    const uint64_t redrawsBefore = wnd.GetRedrawCount();
    // The limit of 15 ends the loop if the animation never stops, and leaves room for a run of
    // more than ten steps to show up as a wrong count.
    for (int tick = 0; tick < 15 && wnd.IsScrolling(); ++tick) {
        // The clock counts microseconds, hence the factor of 1000. It is moved by one period so
        // that the timer is due when the tick runs.
        clock.now += CToolboxItemsWnd::kSmoothScrollPeriodMs * 1000;
        UiThread::RunOneTick();
        offsets.push_back(wnd.GetScrollOffset());
    }
    EXPECT_FALSE(wnd.IsScrolling());
    ASSERT_EQ(offsets.size(), 10u);
    // The 300 pixels are covered in ten equal steps of 30, so the third tick ends at -90.
    for (size_t i = 0; i < offsets.size(); ++i)
        EXPECT_NEAR(offsets[i], -30.0f * float(i + 1), 1e-3) << i;
    // Each step repaints once, and nothing else paints in between.
    EXPECT_EQ(wnd.GetRedrawCount(), redrawsBefore + 10);
}

TEST_F(ToolboxItemsWndTest, AShortDistanceJumpsAndAScrollStopsTheAnimation)
{
    OpenList(200, 100);
    wnd.SetScale(10);
    const std::vector<CGOToolboxItem*> rows = Rows(8);
    wnd.SetItems(rows, true);
    // This leaves 5 pixels to the end of the content, too short a way to animate.
    wnd.ScrollBy(-295);
    wnd.EnsureVisible(rows.back(), true);
    EXPECT_FALSE(wnd.IsScrolling()) << "5 pixels are not animated";
    EXPECT_EQ(wnd.GetScrollOffset(), -300);
    wnd.EnsureVisible(rows.front(), true);
    EXPECT_TRUE(wnd.IsScrolling());
    // No tick has run, so the offset is still -300, and the 10 pixels lead to -290. A scroll by
    // hand ends the animation, which would otherwise pull the list on to the first row.
    wnd.ScrollBy(10);
    EXPECT_FALSE(wnd.IsScrolling());
    EXPECT_EQ(wnd.GetScrollOffset(), -290);
}

TEST_F(ToolboxItemsWndTest, SelectionOutsideTheListIsDroppedWithItsInsertCount)
{
    OpenList(200, 100);
    const std::vector<CGOToolboxItem*> rows = Rows(3);
    wnd.SetItems(rows, true);
    wnd.SelectItem(rows[1], false);
    // The count belongs to the toolbox's selection, so it shows on rows[1] and not on the other
    // rows.
    bench.toolbox->SetInsertCount(4);
    EXPECT_EQ(rows[1]->GetInsertCount(), 4);
    // The new list leaves out the selected row. Both the window and the toolbox must forget it,
    // and the count must go back to 1, or the next insertion would still use the 4.
    wnd.SetItems({rows[0], rows[2]}, true);
    EXPECT_EQ(wnd.GetSelectedItem(), nullptr);
    EXPECT_EQ(bench.toolbox->GetSelectedItem(), nullptr);
    EXPECT_EQ(bench.toolbox->GetInsertCount(), 1);
    wnd.SelectItem(rows[1], false);
    EXPECT_EQ(wnd.GetSelectedItem(), nullptr) << "an item not listed is not selected";
}

TEST_F(ToolboxItemsWndTest, PaintShowsTheCachedPictureUntilReleased)
{
    OpenList(200, 100);
    wnd.SetItems(Rows(2), true);
    const uint64_t redraws = wnd.GetRedrawCount();
    // This only asks for a paint. The dispatch below carries it out from the cached picture, so
    // the redraw count stands still.
    wnd.InvalidateRect(nullptr);
    SyncAndDispatch();
    EXPECT_EQ(wnd.GetRedrawCount(), redraws) << "an expose shows the cached picture";
    wnd.Repaint();
    EXPECT_EQ(wnd.GetRedrawCount(), redraws + 1);
}

TEST_F(ToolboxItemsWndTest, AClickSelectsTheRowUnderThePointerAndInsertsNothing)
{
    const std::vector<CGOToolboxItem*> rows = ShowRows(8);
    // The row is the click height minus the offset, divided by 50. At -150 a click at 10 hits 160,
    // which is row 3; at -300 a click at 99 hits 399, the last pixel but one of row 7's span.
    const struct {
        float scrollTo;
        int y;
        CGOToolboxItem* selected;
    } cases[] = {
        {0, 70, rows[1]},
        {0, 10, rows[0]},
        {-150, 10, rows[3]}, // the rows moved up by the scroll
        {-300, 99, rows[7]},
    };
    for (const auto& c : cases) {
        // ScrollBy takes a distance and not a target, so the present offset is subtracted.
        wnd.ScrollBy(c.scrollTo - wnd.GetScrollOffset());
        Click(20, c.y);
        EXPECT_EQ(wnd.GetSelectedItem(), c.selected) << c.y;
        EXPECT_EQ(bench.toolbox->GetSelectedItem(), c.selected) << c.y;
    }
    EXPECT_TRUE(bench.target.inserted.empty());

    bench.toolbox->SetInsertCount(5);
    // The list is still scrolled to -300 from the last case, so 40 lies at 340, which is row 6.
    Click(20, 40);
    EXPECT_EQ(wnd.GetSelectedItem(), rows[6]);
    EXPECT_EQ(bench.toolbox->GetInsertCount(), 1) << "another row starts again at one copy";
}

TEST_F(ToolboxItemsWndTest, AClickBelowTheRowsDropsTheSelection)
{
    const std::vector<CGOToolboxItem*> rows = ShowRows(1);
    Click(20, 10);
    ASSERT_EQ(wnd.GetSelectedItem(), rows[0]);
    // The only row ends at 50, so this click hits the empty part of the window.
    Click(20, 80);
    EXPECT_EQ(wnd.GetSelectedItem(), nullptr);
    EXPECT_EQ(bench.toolbox->GetSelectedItem(), nullptr);
}

TEST_F(ToolboxItemsWndTest, ADoubleClickInsertsTheRowWithTheSelectionsInsertCount)
{
    const std::vector<CGOToolboxItem*> rows = ShowRows(3);
    Click(20, 70);
    bench.toolbox->SetInsertCount(3);
    // The double-click begins with a click on the row already selected, which must leave the count
    // of 3 alone.
    DoubleClick(20, 70);
    ASSERT_EQ(bench.target.inserted.size(), 1u);
    EXPECT_EQ(bench.target.inserted[0], std::vector<CGOToolboxItem*>(3, rows[1]));
    ASSERT_FALSE(bench.toolbox->GetRecentItems().empty());
    EXPECT_EQ(bench.toolbox->GetRecentItems().front(), rows[1]);

    // Here the first click changes the selection, which sets the count back to 1 before the
    // insertion.
    DoubleClick(20, 10);
    ASSERT_EQ(bench.target.inserted.size(), 2u) << "a double-click on another row inserts that row once";
    EXPECT_EQ(bench.target.inserted[1], std::vector<CGOToolboxItem*>(1, rows[0]));

    bench.target.insertCount = 0;
    DoubleClick(20, 10);
    EXPECT_EQ(bench.target.inserted.size(), 2u) << "nothing when the schematic takes no copy";
}

TEST_F(ToolboxItemsWndTest, TypedDigitsSetTheInsertCountOfTheClickedRow)
{
    const std::vector<CGOToolboxItem*> rows = ShowRows(3);
    TypeDigits("7");
    EXPECT_EQ(bench.toolbox->GetInsertCount(), 1) << "no selection, no count";
    Click(20, 10);
    // The cases build on each other. After 4, a 2 makes 42; a 5 would make 425, so it starts a new
    // number. After 50, another 0 would make 500, so the number starts again at 0, which counts as
    // one copy. A leading zero does no harm: "07" is 7.
    const struct {
        const char* typed;
        int count;
    } cases[] = {{"4", 4}, {"2", 42}, {"5", 5}, {"0", 50}, {"0", 1}, {"07", 7}};
    for (const auto& c : cases) {
        TypeDigits(c.typed);
        EXPECT_EQ(bench.toolbox->GetInsertCount(), c.count) << c.typed;
    }
    EXPECT_EQ(rows[0]->GetInsertCount(), 7) << "the row shows the count";
    DoubleClick(20, 10);
    ASSERT_EQ(bench.target.inserted.size(), 1u);
    EXPECT_EQ(bench.target.inserted[0].size(), 7u);

    // Row 1 is selected with a single copy, and the old 7 is not continued to 73.
    Click(20, 60);
    TypeDigits("3");
    EXPECT_EQ(bench.toolbox->GetInsertCount(), 3) << "another row starts a new number";
}

TEST_F(ToolboxItemsWndTest, AWheelNotchScrollsOneRowWithinTheContent)
{
    OpenList(200, 100);
    wnd.SetScale(10);
    wnd.SetItems(Rows(4), true); // 200 pixels of 50-pixel rows
    // The lowest offset is 100 - 200 = -100. The first notch up and the third down come at the
    // ends of the content and change nothing.
    const struct {
        unsigned button;
        float offset;
    } notches[] = {{4, 0}, {5, -50}, {5, -100}, {5, -100}, {4, -50}};
    for (const auto& n : notches) {
        Wheel(n.button);
        EXPECT_EQ(wnd.GetScrollOffset(), n.offset);
    }
}

TEST_F(ToolboxItemsWndTest, DraggingARowShowsItsPictureAtThePointerAndDropsItAtTheReleasePoint)
{
    const std::vector<CGOToolboxItem*> rows = ShowRows(3);
    // Pressed 20 pixels into the second row; the list lies at (100, 50) on the screen.
    Drag({20, 70}, {{122, 122}, {300, 400}, {310, 420}});
    ASSERT_EQ(imageRects.size(), 3u);
    EXPECT_EQ(imageRects[0].right, 0) << "two pixels start no drag";
    // The press was 20 pixels in from the left and 20 below the top of the row, and the picture
    // keeps that distance from the pointer throughout the drag.
    EXPECT_EQ(imageRects[1].left, 300 - 20);
    EXPECT_EQ(imageRects[1].top, 400 - 20);
    EXPECT_EQ(imageRects[1].right - imageRects[1].left, 200) << "the row's picture";
    EXPECT_EQ(imageRects[2].left, 310 - 20);
    EXPECT_FALSE(wnd.GetDragImage().IsDragging());
    EXPECT_EQ(wnd.GetDragImage().GetWindow(), 0u) << "the picture goes with the drop";
    ASSERT_EQ(bench.target.drops.size(), 1u);
    EXPECT_EQ(bench.target.drops[0].items, std::vector<CGOToolboxItem*>{rows[1]});
    EXPECT_EQ(bench.target.drops[0].point.x, 310);
    EXPECT_EQ(bench.target.drops[0].point.y, 420);
    EXPECT_EQ(bench.toolbox->GetRecentItems(), std::vector<CGOToolboxItem*>{rows[1]});
    EXPECT_TRUE(bench.target.inserted.empty());

    bench.target.dropsTaken = false; // released beside the schematic
    // The drop is still offered to the target, which declines it, so the count of drops grows
    // while the recent items stay as they were.
    Drag({20, 10}, {{300, 400}});
    EXPECT_EQ(bench.target.drops.size(), 2u);
    EXPECT_EQ(bench.toolbox->GetRecentItems(), std::vector<CGOToolboxItem*>{rows[1]}) << "nothing inserted";

    bench.target.insertCount = 0;
    Drag({20, 10}, {{300, 400}});
    EXPECT_EQ(bench.target.drops.size(), 2u) << "no drop where the schematic takes no copy";
}

TEST_F(ToolboxItemsWndTest, TheCornerTextCountsTheRowsWhereThereIsRoomForIt)
{
    OpenList(200, 100);
    const std::vector<CGOToolboxItem*> rows = Rows(12);
    const struct {
        size_t count;
        const char* text;
    } cases[] = {{1, "1 item"}, {12, "12 items"}};
    for (const auto& c : cases) {
        wnd.SetItems(std::vector<CGOToolboxItem*>(rows.begin(), rows.begin() + long(c.count)), true);
        EXPECT_EQ(wnd.GetCornerText(), c.text);
        const RectF r = wnd.GetCornerRect();
        ASSERT_GT(r.Width, 0) << c.text;
        EXPECT_FLOAT_EQ(r.X + r.Width, 200 - 25) << "25 pixels from the right edge";
        EXPECT_EQ(r.Y, 0);
    }
    // Taken while twelve rows are shown; the pixel scan and the narrow window below both use this
    // rectangle.
    const RectF r = wnd.GetCornerRect();
    wnd.SetScale(0);
    wnd.SetItems({}, true);
    wnd.SetItems(rows, true);
    bool ink = false;
    for (int y = 0; y < int(r.Height); ++y)
        for (int x = int(r.X); x < int(r.X + r.Width); ++x)
            ink = ink || !Near(At(x, y), At(2, y));
    EXPECT_TRUE(ink) << "drawn over the first row";

    // At the text width plus 30, the margin of 25 on the right leaves a start at 5, which is less
    // than 10 from the left edge.
    wnd.SetWindowPos(0, 0, int(r.Width) + 30, 100, SWP_NOZORDER);
    SyncAndDispatch();
    EXPECT_EQ(wnd.GetCornerRect().Width, 0) << "hidden when it would start within 10 pixels of the left";
}

TEST(ToolboxDragImage, ThePictureLiesOnTheMaskColourAndThatColourIsMaskedOut)
{
    ASSERT_EQ(StartGdiplusForProcess(), Ok);
    // One pixel for each case: opaque red, fully transparent, and opaque in the mask colour
    // itself.
    Bitmap bitmap(3, 1, PixelFormat32bppARGB);
    bitmap.SetPixel(0, 0, Color(0xFFFF0000));
    bitmap.SetPixel(1, 0, Color(0x00000000));
    bitmap.SetPixel(2, 0, Color(CToolboxDragImage::kMaskColour));
    CToolboxDragImage image;
    image.SetImage(bitmap);
    EXPECT_EQ(image.GetWidth(), 3);
    EXPECT_EQ(image.GetHeight(), 1);
    EXPECT_EQ(image.PixelAt(0, 0), 0xFFFF0000u);
    EXPECT_EQ(image.PixelAt(1, 0), 0u) << "transparent shows the background, which is masked";
    // An opaque pixel of exactly the mask colour vanishes too, since after drawing it cannot be
    // told from the background.
    EXPECT_EQ(image.PixelAt(2, 0), 0u);
}

} // namespace

namespace {

TEST_F(ToolboxItemsWndTest, TheDragPictureHidesAndShowsAgainWithoutEndingTheDrag)
{
    Bitmap bitmap(4, 3, PixelFormat32bppARGB);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            bitmap.SetPixel(x, y, Color(0xFFFF0000));
    CToolboxDragImage image;
    image.SetImage(bitmap);
    // Showing is only a wish until a drag begins; BeginDrag is what makes the window.
    image.ShowDragImage(true);
    EXPECT_EQ(image.GetWindow(), 0u) << "nothing to show before a drag";

    // The hot spot is (1, 2), so the window starts at (49, 38) and belongs at (59, 43) once the
    // pointer is at (60, 45).
    ASSERT_TRUE(image.BeginDrag(nullptr, {1, 2}, {50, 40}));
    const NativeWindow shown = image.GetWindow();
    ASSERT_NE(shown, 0u);
    EXPECT_TRUE(backend->Visible(shown));
    image.ShowDragImage(false);
    // A hidden picture still follows the pointer, so it reappears in the right place and not where
    // it was hidden.
    image.DragMove({60, 45});
    SyncAndDispatch();
    EXPECT_FALSE(backend->Visible(shown));
    EXPECT_TRUE(image.IsDragging());
    image.ShowDragImage(true);
    SyncAndDispatch();
    EXPECT_TRUE(backend->Visible(shown));
    EXPECT_EQ(image.GetWindow(), shown) << "the same picture";
    const RECT at = backend->Geometry(shown);
    EXPECT_EQ(at.left, 59) << "moved while hidden, the hot spot under the point";
    EXPECT_EQ(at.top, 43);
    EXPECT_EQ(at.right - at.left, 4);

    // Ending the drag gives up the window, unlike hiding, which keeps it for the next show.
    image.EndDrag();
    EXPECT_EQ(image.GetWindow(), 0u);
    EXPECT_FALSE(image.IsDragging());
    image.ShowDragImage(true);
    EXPECT_EQ(image.GetWindow(), 0u) << "an ended drag shows nothing again";
}

} // namespace
