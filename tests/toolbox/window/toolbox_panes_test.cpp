// The toolbox window's panes as headless windows: the tag bar's rows, columns and
// separators, the filter pane's centred grid, the search bar, and the window's animated
// layout on its timer.
#include "base/COptions.h"
#include "engine/handle/CInstHandle.h"
#include "components/gui/draw/CGOButton.h"
#include "platform/win/UiThread.h"
#include "tests/platform/window/WindowTestSupport.h"
#include "tests/toolbox/lists/ToolboxBench.h"
#include "toolbox/window/CToolboxWnd.h"

#include <filesystem>
#include <set>

using namespace Gdiplus;

namespace {

// Checks exact pixel geometry by laying panes out at sizes where rounding and limits show. The tag
// bar and the search bar are opened alone through OpenPane, the filter pane is laid out without a
// window, and the last two tests create a complete CToolboxWnd on the bench's toolbox. That window
// moves its panes on a timer, so those tests first run its opening layout to the end and then
// measure. Time is the fixture's clock, moved by hand, and nothing sleeps. The tag bar's
// visibility lives in GetOptions, outside the bar, and both the tests and the window change it.
class ToolboxPanesTest : public HeadlessWindowTest {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(StartGdiplusForProcess(), Ok); }

    // Makes the pane a visible child of the fixture's host and dispatches what is pending, so the
    // test finds it at its given size. The test that opens a pane also destroys it.
    template <class Pane> void OpenPane(Pane& pane, int width, int height)
    {
        ASSERT_TRUE(pane.CreateInForeign(host, WS_CHILD | WS_VISIBLE, {0, 0, width, height}, 0));
        SyncAndDispatch();
    }

    static std::vector<CString> Captions(int count)
    {
        std::vector<CString> captions;
        for (int i = 0; i < count; ++i) {
            CString caption;
            caption.Format("tag %d", i);
            captions.push_back(caption);
        }
        return captions;
    }

    // Ticks the clock by the layout period until the window's layout ends; the ticks taken.
    int RunLayout(CToolboxWnd& wnd)
    {
        int ticks = 0;
        // The cap of 100 turns a layout that does not end into a failed expectation instead of a
        // hang.
        while (wnd.IsLayingOut() && ticks < 100) {
            // The clock counts microseconds and the period is in milliseconds, hence the factor
            // 1000.
            clock.now += CToolboxWnd::kLayoutPeriodMs * 1000;
            UiThread::RunOneTick();
            ++ticks;
        }
        return ticks;
    }

    ToolboxBench bench;
};

TEST_F(ToolboxPanesTest, FortyTagsInAThreeHundredPixelBarTakeThreeColumnsOf21PixelRows)
{
    CToolboxTagBar bar;
    // The add button follows the tags, so 41 buttons need a place. A 300 pixel column holds 14
    // rows of 21 (294 pixels), two columns hold 28, and a third is needed.
    bar.SetTags(Captions(40));
    OpenPane(bar, 300, 300);
    EXPECT_EQ(bar.RowHeight(), 21);
    bar.Layout(false, false);
    std::set<float> columns;
    for (const auto& button : bar.GetButtons()) {
        EXPECT_EQ(button->GetRect().Height, 21);
        columns.insert(button->GetRect().X);
    }
    // The add button is not among GetButtons, so its column is collected separately.
    columns.insert(bar.GetAddButton().GetRect().X);
    EXPECT_EQ(columns, (std::set<float>{2, 84, 166})) << "80-pixel columns 2 apart";
    // The right edge of the last column: 166 + 80.
    EXPECT_EQ(bar.TotalWidth(), 246);
    bar.DestroyWindow();
}

TEST_F(ToolboxPanesTest, RowHeightStaysBetween16And30)
{
    // The add button counts as a row here too. One tag gives two rows, which stop at 30 instead of
    // filling 300 pixels. Ten tags give 11 rows: in one column they would be under 11 pixels high,
    // below the minimum, while two columns of six give 120 / 6 = 20. Two hundred tags end at the
    // lower limit of 16.
    struct Case {
        int tags, height;
        float row;
    } const cases[] = {{1, 300, 30}, {40, 300, 21}, {200, 300, 16}, {10, 120, 20}};
    for (const Case& c : cases) {
        CToolboxTagBar bar;
        bar.SetTags(Captions(c.tags));
        OpenPane(bar, 100, c.height);
        EXPECT_EQ(bar.RowHeight(), c.row) << c.tags << " tags, " << c.height << " pixels";
        bar.DestroyWindow();
    }
}

TEST_F(ToolboxPanesTest, SeparatorTakesTenPixelsUnlessItIsTheActiveButton)
{
    CToolboxTagBar bar;
    bar.SetTags({"one", "---", "two"});
    OpenPane(bar, 100, 300);
    bar.Layout(false, false);
    const auto& buttons = bar.GetButtons();
    EXPECT_EQ(buttons[1]->GetRect().Height, 10);
    // Rows follow each other without a gap, so the third button starts right after the first row
    // and the 10 pixel separator.
    EXPECT_EQ(buttons[2]->GetRect().Y, buttons[0]->GetRect().Height + 10);
    // As the active button the separator gets a full row, so it can be seen and handled like the
    // others.
    bar.SetActiveButton(buttons[1].get());
    bar.Layout(false, false);
    EXPECT_EQ(buttons[1]->GetRect().Height, buttons[0]->GetRect().Height);

    bar.Repaint();
    const uint32_t* pixels = bar.Surface().Pixels();
    // Pixels are stored row by row, 100 to a row, so this is x 50, y 290. Four rows of at most 30
    // pixels end by 120, well above it.
    EXPECT_EQ(pixels[size_t(290) * 100 + 50], 0xFFD8D8D8u) << "the bar's grey below the buttons";
    bar.DestroyWindow();
}

TEST_F(ToolboxPanesTest, TagBarSwitchedOffHasNoBounds)
{
    CToolboxTagBar bar;
    bar.SetTags(Captions(3));
    OpenPane(bar, 100, 300);
    bar.Layout(false, false);
    EXPECT_GT(bar.TotalWidth(), 0);
    // No Layout follows: TotalWidth reads the option at the call, so the width found earlier does
    // not linger.
    GetOptions().showTagBar = false;
    EXPECT_EQ(bar.TotalWidth(), 0);
    GetOptions().showTagBar = true;
    bar.DestroyWindow();
}

TEST_F(ToolboxPanesTest, FilterPaneCentresItsGridAndPlacesTheEditField)
{
    // The margin is half of what is left once whole 22 pixel cells are taken from the width less
    // 20, rounded down. For 131, 111 pixels hold five cells, and (131 - 110) / 2 gives 10. For 41
    // no cell fits and half of 41 gives 20; one pixel more fits a cell and the margin drops to 10.
    struct Margin {
        float width, margin;
    } const margins[] = {{131, 10}, {20, 10}, {41, 20}, {42, 10}, {60, 19}};
    for (const Margin& m : margins)
        EXPECT_EQ(CToolboxFilterPane::Margin(m.width), m.margin) << m.width;

    // The groups hold plain pointers, so this vector keeps the buttons alive while the pane uses
    // them.
    std::vector<std::unique_ptr<CGOButton>> owned;
    std::vector<CGraphicsObj*> groupA, groupB;
    for (int i = 0; i < 7; ++i) {
        owned.push_back(std::make_unique<CGOButton>(RectF(0, 0, 20, 20), true));
        (i < 5 ? groupA : groupB).push_back(owned.back().get());
    }
    CGOButton trailing(RectF(0, 0, 20, 20), true);
    CGraphicsObj edit(RectF(0, 0, 10, 10));
    CToolboxFilterPane pane;
    pane.SetGroups(groupA, groupB, &trailing, &edit);
    pane.Layout(131); // margin 10: 111 pixels hold five cells
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(groupA[size_t(i)]->GetRect().X, 10 + 22 * i);
        EXPECT_EQ(groupA[size_t(i)]->GetRect().Y, 5);
    }
    // The second group starts a new row although it is a separate list, and the trailing button
    // takes the cell after its two buttons.
    EXPECT_EQ(groupB[0]->GetRect().Y, 27 + 5);
    EXPECT_EQ(trailing.GetRect().X, 10 + 44);
    // No room beside the first group's last button: the field takes a row of its own.
    EXPECT_EQ(edit.GetRect().X, 15);
    EXPECT_EQ(edit.GetRect().Width, 131 - 10 - 15);
    EXPECT_EQ(edit.GetRect().Height, 18);
    // The 23 is the edit field's own row; it is missing from the sum for the wider pane below.
    EXPECT_EQ(pane.GetLaidOutHeight(), 27 + 22 + 23 + 17);

    pane.Layout(351); // margin 10 again: room beside the five buttons
    // The five buttons end at 120 and the right margin starts at 341, which leaves room for the
    // field at its full 150 pixels, set against the right margin.
    EXPECT_EQ(edit.GetRect().Width, 150);
    EXPECT_EQ(edit.GetRect().X + edit.GetRect().Width, 351 - 10);
    EXPECT_EQ(edit.GetRect().Y, 7);
    EXPECT_EQ(pane.GetLaidOutHeight(), 27 + 22 + 17);
}

TEST_F(ToolboxPanesTest, ClearingTheSearchHidesTheFieldAndRedrawsAtOnce)
{
    CToolboxSearchBar bar;
    OpenPane(bar, 200, CToolboxSearchBar::kHeight);
    bar.SetSearchText("osc");
    EXPECT_TRUE(bar.IsFieldShown());
    EXPECT_TRUE(bar.GetClearButton().IsVisible());
    // Counted just before clearing, so that the redraw can be seen to happen inside ClearSearch,
    // without a dispatch or a tick.
    const uint64_t redraws = bar.GetRedrawCount();
    bar.ClearSearch();
    EXPECT_EQ(bar.GetRedrawCount(), redraws + 1);
    EXPECT_TRUE(bar.GetSearchText().IsEmpty());
    EXPECT_FALSE(bar.IsFieldShown());
    EXPECT_FALSE(bar.GetClearButton().IsVisible());
    bar.DestroyWindow();
}

TEST_F(ToolboxPanesTest, SwitchingTheTagBarOffSlidesTheListToTheLeftEdgeWithin16Ticks)
{
    CToolboxWnd wnd(*bench.toolbox);
    wnd.GetTagBar().SetTags(Captions(5));
    ASSERT_TRUE(wnd.CreateInForeign(host, WS_CHILD | WS_VISIBLE, {0, 0, 300, 400}, 0));
    SyncAndDispatch();
    // The panes slide into place after creation too; measured earlier, the list could still be on
    // its way.
    RunLayout(wnd);
    const float tagWidth = wnd.GetTagBar().TotalWidth();
    ASSERT_GT(tagWidth, 0);
    EXPECT_EQ(wnd.GetTagBarWidth(), tagWidth);
    EXPECT_EQ(wnd.GetItemsWnd().GetWindowRect().left, int(tagWidth));
    EXPECT_EQ(wnd.GetSearchBar().GetWindowRect().bottom, CToolboxSearchBar::kHeight);

    wnd.ShowTagBar(false);
    std::vector<int> lefts;
    // RunLayout gives just the number of ticks, so the loop is written out here to note the list's
    // left edge after each one.
    while (wnd.IsLayingOut() && lefts.size() < 100) {
        clock.now += CToolboxWnd::kLayoutPeriodMs * 1000;
        UiThread::RunOneTick();
        lefts.push_back(wnd.GetItemsWnd().GetWindowRect().left);
    }
    EXPECT_LE(lefts.size(), 16u);
    // The first and last positions are read below, which needs at least one tick.
    ASSERT_FALSE(lefts.empty());
    EXPECT_EQ(lefts.back(), 0);
    // A quarter of the distance is left after one step: a tag bar 82 pixels wide would put the
    // list at 20.
    EXPECT_EQ(lefts.front(), int(tagWidth * 0.25f)) << "three quarters of the way in the first step";
    EXPECT_FALSE(wnd.GetTagBar().IsWindowVisible()) << "an empty pane is hidden";
    EXPECT_FALSE(GetOptions().showTagBar);
    wnd.DestroyWindow();
}

// The toolbox deletes the selection view's items when it is emptied, and a module item
// when its file goes: the list lets them go first, so it never draws a deleted row.
TEST_F(ToolboxPanesTest, ItemsTheToolboxDeletesLeaveTheListAndItsSelectionFirst)
{
    CToolboxWnd wnd(*bench.toolbox);
    ASSERT_TRUE(wnd.CreateInForeign(host, WS_CHILD | WS_VISIBLE, {0, 0, 300, 400}, 0));
    SyncAndDispatch();
    RunLayout(wnd);
    bench.DefineType(700, {"Adder", "Add", {}, ""});
    bench.toolbox->SetSelectionItems({CInstHandle(bench.MakeModule()), CInstHandle(bench.Make(700))});
    wnd.ShowFilteredItems();
    CToolboxItemsWnd& list = wnd.GetItemsWnd();
    ASSERT_EQ(list.GetItems().size(), 2u);
    // Selecting a row makes the list hold a second pointer to an item that is about to be deleted.
    list.SelectItem(list.GetItems()[1], false);
    // ShowFilteredItems is not called again, so the list has to drop its rows during this call.
    bench.toolbox->ClearSelectionItems();
    EXPECT_TRUE(list.GetItems().empty());
    EXPECT_EQ(list.GetSelectedItem(), nullptr);
    // Drawing after the deletion would touch the deleted items if a row had stayed behind.
    list.Repaint();

    const std::string path = bench.UserFolder() + "/Going.hom";
    ToolboxBench::WriteModuleFile(path, "Going");
    bench.toolbox->ModuleFileChanged(CString(path.c_str()));
    wnd.ShowFilteredItems();
    ASSERT_EQ(list.GetItems().size(), 1u);
    list.SelectItem(list.GetItems()[0], false);
    // The file must be gone before the toolbox is told: the same ModuleFileChanged call adds an
    // item for a file that exists and drops it for one that does not.
    std::filesystem::remove(path);
    bench.toolbox->ModuleFileChanged(CString(path.c_str()));
    EXPECT_TRUE(list.GetItems().empty());
    EXPECT_EQ(list.GetSelectedItem(), nullptr);
    wnd.DestroyWindow();
}

} // namespace
