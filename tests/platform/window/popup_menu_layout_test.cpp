// Where a menu level puts its items: columns at the break flags, a divider's gap, the
// widest item setting a column's width, and the scrolled window of a level taller than
// the screen, with the hit test over all of it.
#include "platform/window/CMenu.h"
#include "platform/window/CPopupMenuWndLayout.h"

#include <gtest/gtest.h>

namespace {

using Layout = CPopupMenuWndLayout;
using Cell = Layout::Cell;
// Gives the layout lists of cells and a screen height and checks the rectangles, dividers, scroll
// range and hit tests it works out from them. No window is opened. The scroll position is passed
// in with each query, so one layout can be asked about several positions.
constexpr int B = Layout::kBorder;

// Item 0 never gets the flag, as it starts the first column anyway, and a breakEvery of 0 means no
// breaks.
std::vector<Cell> Rows(int count, int width = 100, int height = 20, int breakEvery = 0, UINT breakFlag = MF_MENUBREAK)
{
    std::vector<Cell> cells;
    for (int i = 0; i < count; ++i)
        cells.push_back({width, height, breakEvery > 0 && i > 0 && i % breakEvery == 0 ? breakFlag : 0u});
    return cells;
}

TEST(PopupMenuLayoutTest, BreakFlagsStartColumnsAsWideAsTheirWidestItem)
{
    // Three columns, 150, 90 and 70 wide. Item 3 is only 60 wide but gets its column's 90, and
    // keeps its own height of 8. Only MF_MENUBARBREAK adds a divider's gap, so the third column
    // starts at B + 240 plus that gap.
    std::vector<Cell> cells = {{80, 20, 0}, {150, 20, 0}, {90, 20, MF_MENUBREAK}, {60, 8, 0}, {70, 20, MF_MENUBARBREAK}};
    const Layout layout(cells, 1024);
    const struct {
        int index;
        RECT rect;
    } cases[] = {
        {0, {B, B, B + 150, B + 20}},
        {1, {B, B + 20, B + 150, B + 40}},
        {2, {B + 150, B, B + 240, B + 20}},
        {3, {B + 150, B + 20, B + 240, B + 28}},
        {4, {B + 240 + Layout::kDividerWidth, B, B + 310 + Layout::kDividerWidth, B + 20}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(layout.ItemRect(c.index), c.rect);
        const POINT centre{(c.rect.left + c.rect.right) / 2, (c.rect.top + c.rect.bottom) / 2};
        EXPECT_EQ(layout.ItemAt(centre, 0), c.index);
    }
    // The height comes from the tallest column, the first with two rows of 20, plus a border above
    // and below.
    EXPECT_EQ(layout.ClientRect(), (RECT{0, 0, B + 310 + Layout::kDividerWidth + B, B + 40 + B}));
    EXPECT_EQ(layout.Dividers(), std::vector<LONG>{B + 240 + Layout::kDividerWidth / 2});
    EXPECT_FALSE(layout.Scrolls());
    EXPECT_EQ(layout.ItemAt({B + 240 + 1, B + 5}, 0), -1) << "the divider's gap";
    EXPECT_EQ(layout.ItemAt({B + 200, B + 30}, 0), -1) << "below a short column";
    EXPECT_EQ(layout.ItemAt({0, 0}, 0), -1) << "the border";
}

TEST(PopupMenuLayoutTest, ANarrowMenuIsWidenedAndAnEmptyOneHasRoomForNothing)
{
    const Layout narrow(Rows(2, 30), 1024);
    EXPECT_EQ(narrow.ClientRect().right, Layout::kMinWidth);
    EXPECT_EQ(narrow.ItemRect(1).right, Layout::kMinWidth - B);
    const Layout empty({}, 1024);
    EXPECT_EQ(empty.ClientRect(), (RECT{0, 0, Layout::kMinWidth, 2 * B + 1}));
    EXPECT_EQ(empty.ItemAt({10, 2}, 0), -1);
    // Two such heights would already overflow a 32-bit sum, so the size is cut to kMaxItemSize
    // before anything is added up.
    const Layout huge({{1 << 30, 1 << 30, 0}}, 0);
    EXPECT_EQ(huge.ItemRect(0).Height(), Layout::kMaxItemSize) << "an owner's size is held in bounds";
}

TEST(PopupMenuLayoutTest, ALevelTallerThanTheScreenScrollsBetweenTwoArrowRows)
{
    // 60 rows of 20 px against a 400 px screen.
    const Layout layout(Rows(60), 400);
    ASSERT_TRUE(layout.Scrolls());
    constexpr LONG top = B + Layout::kArrowHeight, bottom = 400 - B - Layout::kArrowHeight;
    EXPECT_EQ(layout.ClientRect().bottom, 400);
    EXPECT_EQ(layout.ViewTop(), top);
    EXPECT_EQ(layout.ViewBottom(), bottom);
    // The rows take 1200 pixels in all; what the view between the arrows can't show is the
    // furthest scroll.
    EXPECT_EQ(layout.MaxScroll(), 60 * 20 - (bottom - top));
    EXPECT_EQ(layout.ArrowAt({50, B + 1}), -1);
    EXPECT_EQ(layout.ArrowAt({50, bottom + 1}), 1);
    EXPECT_EQ(layout.ArrowAt({50, top + 1}), 0);
    const struct {
        const char* what;
        POINT at;
        int scroll;
        int item;
    } hits[] = {
        {"the first row", {50, top + 1}, 0, 0},
        {"scrolled by two rows", {50, top + 1}, 40, 2},
        {"under the up arrow", {50, B + 1}, 40, -1},
        {"under the down arrow", {50, bottom + 1}, 0, -1},
        {"the last row scrolled to the end", {50, bottom - 1}, layout.MaxScroll(), 59},
    };
    for (const auto& h : hits) {
        SCOPED_TRACE(h.what);
        EXPECT_EQ(layout.ItemAt(h.at, h.scroll), h.item);
    }
    EXPECT_EQ(layout.ScrollToShow(59, 0), layout.MaxScroll());
    EXPECT_EQ(layout.ScrollToShow(0, 200), 0);
    // Row 10 covers 200 to 220 of the content, inside the view that starts at 100, so the scroll
    // stays as it is.
    EXPECT_EQ(layout.ScrollToShow(10, 100), 100) << "already in view";
    int first = 0, end = 0;
    layout.VisibleRange(0, 40, first, end);
    EXPECT_EQ(first, 2);
    // The end is exclusive, and adding 19 before dividing by 20 rounds up, so a row that is only
    // partly in view counts.
    EXPECT_EQ(end, 2 + (bottom - top + 19) / 20);
    const Layout fits(Rows(19), 400);
    EXPECT_FALSE(fits.Scrolls());
}

TEST(PopupMenuLayoutTest, TwoThousandItemsInColumnsAreEachFoundWhereTheyLie)
{
    // A break at each 40th item gives 50 columns 800 pixels high, which fit into 1024.
    const Layout layout(Rows(2000, 100, 20, 40, MF_MENUBARBREAK), 1024);
    EXPECT_FALSE(layout.Scrolls());
    EXPECT_EQ(layout.ColumnCount(), 50u);
    // 37 and 40 share no factor, so the samples fall on changing rows and not on the same few.
    for (int i = 0; i < 2000; i += 37) {
        const RECT r = layout.ItemRect(i);
        EXPECT_EQ(layout.ItemAt({r.left + 1, r.bottom - 1}, 0), i);
    }
}

} // namespace
