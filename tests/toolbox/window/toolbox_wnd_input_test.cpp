// The toolbox window's controls through the pointer and the keyboard, headless: the
// search field typed into, the filter pane's buttons, the tag buttons, and the tag bar
// hidden while the selection view shows. Each sets the toolbox's filter, and the list
// shows what the filter lets through.
#include "base/COptions.h"
#include "engine/handle/CInstHandle.h"
#include "platform/win/UiThread.h"
#include "tests/platform/gdiplus/GdiplusTestSupport.h"
#include "tests/platform/window/WindowTestSupport.h"
#include "tests/toolbox/lists/ToolboxBench.h"
#include "toolbox/window/CToolboxWnd.h"

#include <X11/keysym.h>

using namespace Gdiplus;

namespace {

// Drives a complete toolbox window with simulated pointer and key events and reads the result in
// two places, the toolbox's filter and the names in the list. SetUp supplies three items that
// differ in kind, tag and front panel, so each filter setting leaves a recognisable subset. An
// event goes from the backend through SyncAndDispatch to a pane, which changes the filter, and the
// list follows. Steps within a test build on each other, since the filter keeps its state from
// click to click.
constexpr int kAdder = 700;

// Holds the three items' toolbox, the window on it, and the helpers that turn pane coordinates and
// text into input events.
class ToolboxWndInputTest : public HeadlessWindowTest {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(StartGdiplusForProcess(), Ok); }

    void SetUp() override
    {
        HeadlessWindowTest::SetUp();
        bench.DefineType(kAdder, {"Adder", "Adder", {}, ""});
        // The tag is on this module alone and the front panel on the other alone, so the tag
        // filter and the kind filter pick different items.
        TestModuleHeader tagged;
        tagged.tags = {"synth"};
        ToolboxBench::WriteModuleFile(bench.UserFolder() + "/Mono Readout.hom", "Mono Readout", tagged);
        TestModuleHeader panel;
        panel.frontPanel = true;
        ToolboxBench::WriteModuleFile(bench.UserFolder() + "/Panel Synth.hom", "Panel Synth", panel);
        // The files have to be written before the scan, which turns them into items. The component
        // type comes in by its own call and needs the definition made above.
        bench.toolbox->ScanModuleFolders();
        bench.toolbox->AddComponentTypes();
        wnd.GetTagBar().SetTags({"synth", "---", "fx"});
        ASSERT_TRUE(wnd.CreateInForeign(host, WS_CHILD | WS_VISIBLE, {0, 0, 360, 500}, 0));
        SyncAndDispatch();
        // Clicks are aimed at the panes' current rectangles, so the opening animation is run to
        // its end first, within 100 ticks.
        for (int ticks = 0; wnd.IsLayingOut() && ticks < 100; ++ticks) {
            clock.now += CToolboxWnd::kLayoutPeriodMs * 1000;
            UiThread::RunOneTick();
        }
        // Fills the list with the starting filter, so tests begin with the three items shown.
        bench.toolbox->ApplyFilter();
    }
    void TearDown() override
    {
        // The window goes first, before the base fixture that supplied its host is torn down.
        wnd.DestroyWindow();
        HeadlessWindowTest::TearDown();
    }

    // A click at a point of a pane (the window lies at the host's (100, 50)).
    void ClickIn(CWnd& pane, PointF at)
    {
        const RECT r = pane.GetWindowRect();
        // Event times run forward on their own counter, apart from the layout clock. The 500 put
        // before the move keeps the presses of two successive clicks 510 ms apart.
        backend->MoveTo({100 + r.left + int(at.X), 50 + r.top + int(at.Y)}, m_time += 500);
        backend->Button(1, true, m_time += 5);
        backend->Button(1, false, m_time += 5);
        SyncAndDispatch();
    }
    void ClickOn(CWnd& pane, const CGraphicsObj& object)
    {
        // Uses the object's rectangle at the moment of the click, in the pane's coordinates, and
        // aims at its centre.
        const RectF r = object.GetRect();
        ClickIn(pane, PointF(r.X + r.Width / 2, r.Y + r.Height / 2));
    }
    void Press(unsigned keycode, unsigned long keysym, int character)
    {
        // The character travels with the press; the release carries just the key.
        backend->Key(keycode, keysym, true, m_time += 5, 0, character);
        backend->Key(keycode, keysym, false, m_time += 5);
        SyncAndDispatch();
    }
    void Type(const std::string& text)
    {
        // Printable Latin-1 characters have keysyms equal to their codes, so the character serves
        // as both and one keycode does for them all. The cast keeps a code above 127 from turning
        // negative.
        for (const char c : text)
            Press(38, static_cast<unsigned char>(c), static_cast<unsigned char>(c));
    }
    // The first item of that name, or null. Tests use the result directly, so they must ask for a
    // name that SetUp made.
    CGOToolboxItem* Named(const CString& name)
    {
        for (CGOToolboxItem* item : bench.toolbox->GetAllItems())
            if (item->GetName() == name)
                return item;
        return nullptr;
    }
    // Names in the list's order, so comparing them checks the order as well as the filtering.
    std::vector<CString> Shown()
    {
        std::vector<CString> names;
        for (CGOToolboxItem* item : wnd.GetItemsWnd().GetItems())
            names.push_back(item->GetName());
        return names;
    }

    ToolboxBench bench;
    // Declared after the bench because it is built on the bench's toolbox; members are destroyed
    // in reverse, so the window goes before the toolbox.
    CToolboxWnd wnd{*bench.toolbox};

private:
    uint32_t m_time = 1000;
};

TEST_F(ToolboxWndInputTest, TextTypedIntoTheSearchFieldFiltersTheListAndTheClearButtonEmptiesIt)
{
    ASSERT_EQ(Shown(), (std::vector<CString>{"Adder", "Mono Readout", "Panel Synth"}));
    CToolboxSearchBar& bar = wnd.GetSearchBar();
    ClickIn(bar, PointF(60, 20));
    ASSERT_TRUE(bar.IsEditing());
    Type("mono");
    // The filter has the text while the field is still being edited; Return is not needed to apply
    // it.
    EXPECT_EQ(bench.toolbox->GetFilter().m_searchText, "mono");
    EXPECT_EQ(Shown(), std::vector<CString>{"Mono Readout"});
    EXPECT_EQ(wnd.GetItemsWnd().GetSelectedItem(), wnd.GetItemsWnd().GetItems().front()) << "the best match selected";
    // Return ends the editing and leaves the search in force.
    Press(36, XK_Return, '\r');
    EXPECT_FALSE(bar.IsEditing());
    EXPECT_EQ(bar.GetSearchText(), "mono") << "the text stays once the field closes";
    ASSERT_TRUE(bar.GetClearButton().IsVisible());

    ClickOn(bar, bar.GetClearButton());
    EXPECT_TRUE(bench.toolbox->GetFilter().m_searchText.IsEmpty());
    EXPECT_FALSE(bar.IsFieldShown());
    EXPECT_EQ(Shown().size(), 3u);
}

TEST_F(ToolboxWndInputTest, TheFilterPanesButtonsSetModeKindsAndConnectorTypes)
{
    CToolboxFilterButtons& buttons = wnd.GetFilterButtons();
    CToolboxFilterPane& pane = wnd.GetFilterPane();
    Named("Mono Readout")->SetFavourite(true);
    bench.toolbox->InsertItem(Named("Panel Synth"), 1); // now the recent list
    // A reference to the toolbox's own filter, so it shows the state after each click without
    // being fetched again.
    const CToolboxFilter& filter = bench.toolbox->GetFilter();
    // The first connector button is used below, so there must be one.
    ASSERT_FALSE(buttons.GetConnectorButtons().empty());
    const CGOButton& connector = *buttons.GetConnectorButtons().front();
    const int connectorType = buttons.GetConnectorButtons().front()->GetConnectorType();
    // The rows run in order and each starts from the state the one before left. Kind button i
    // switches bit i of the mask: 1, then 1 + 2 = 3, then 2 once the first is off, then 2 + 4 = 6.
    // Mode buttons replace the mode and leave the mask at 6, so favourites and recent items are
    // still filtered by kind. A mask of 0 lets all kinds through, as the last row shows.
    const struct {
        const char* what;
        const CGraphicsObj* button;
        int mode, kindMask;
        std::vector<CString> shown;
    } clicks[] = {
        {"components", &buttons.GetKindButton(0), 0, 1, {"Adder"}},
        {"and modules without panel", &buttons.GetKindButton(1), 0, 3, {"Adder", "Mono Readout"}},
        {"components off", &buttons.GetKindButton(0), 0, 2, {"Mono Readout"}},
        {"with panel too", &buttons.GetKindButton(2), 0, 6, {"Mono Readout", "Panel Synth"}},
        {"favourites", &buttons.GetModeButton(1), 1, 6, {"Mono Readout"}},
        {"recent", &buttons.GetModeButton(2), 2, 6, {"Panel Synth"}},
        {"every item", &buttons.GetModeButton(0), 0, 6, {"Mono Readout", "Panel Synth"}},
        {"clear", buttons.Trailing(), 0, 0, {"Adder", "Mono Readout", "Panel Synth"}},
    };
    for (const auto& c : clicks) {
        ClickOn(pane, *c.button);
        EXPECT_EQ(filter.m_mode, c.mode) << c.what;
        EXPECT_EQ(filter.m_kindMask, c.kindMask) << c.what;
        EXPECT_EQ(Shown(), c.shown) << c.what;
        // The modes exclude one another: exactly the button of the current mode is checked.
        for (int mode = 0; mode < 3; ++mode)
            EXPECT_EQ(buttons.GetModeButton(mode).IsChecked(), mode == c.mode) << c.what;
    }
    EXPECT_FALSE(buttons.GetKindButton(1).IsChecked()) << "clearing switches the kinds off";

    ClickOn(pane, connector);
    EXPECT_EQ(filter.m_connectorTypes, std::vector<int>{connectorType});
    EXPECT_TRUE(connector.IsChecked());
    EXPECT_TRUE(Shown().empty()) << "no item has the type";
    // A second click on the same button takes its type out again.
    ClickOn(pane, connector);
    EXPECT_TRUE(filter.m_connectorTypes.empty());
    EXPECT_EQ(Shown().size(), 3u);
}

TEST_F(ToolboxWndInputTest, TheConnectorButtonsFollowTheFilterTypesOption)
{
    const std::string types = GetOptions().filterTypes.GetString();
    std::vector<int> expected;
    // The position of a '1' in the option is the connector type that gets a button: "0101" would
    // give types 1 and 3. Comparing vectors checks the buttons' order too.
    for (size_t i = 0; i < types.size(); ++i)
        if (types[i] == '1')
            expected.push_back(int(i));
    std::vector<int> made;
    for (const auto& button : wnd.GetFilterButtons().GetConnectorButtons())
        made.push_back(button->GetConnectorType());
    EXPECT_EQ(made, expected);
}

TEST_F(ToolboxWndInputTest, TagButtonsSelectTagsAndTheSelectionViewHidesTheTagBar)
{
    CToolboxTagBar& bar = wnd.GetTagBar();
    CToolboxTagButton& synth = *bar.GetButtons()[0];
    ClickOn(bar, synth);
    EXPECT_TRUE(synth.IsChecked());
    EXPECT_EQ(bench.toolbox->GetFilter().m_tags, std::vector<CString>{"synth"});
    EXPECT_EQ(Shown(), std::vector<CString>{"Mono Readout"});
    // Neither the separator nor the add button stands for a tag, so the chosen tag stays as it
    // was.
    ClickOn(bar, *bar.GetButtons()[1]); // the separator
    ClickOn(bar, bar.GetAddButton());
    EXPECT_EQ(bench.toolbox->GetFilter().m_tags, std::vector<CString>{"synth"});
    ClickOn(bar, synth);
    EXPECT_TRUE(bench.toolbox->GetFilter().m_tags.empty());
    EXPECT_EQ(Shown().size(), 3u);

    // A tag is chosen again so that the switch to the selection view has one to clear.
    ClickOn(bar, synth);
    bench.toolbox->SetSelectionItems({CInstHandle(bench.Make(kAdder))});
    // SetSelectionItems supplies the items; the checks on the view and the tag bar follow this
    // Refresh.
    bench.toolbox->Refresh();
    // The bar is off for the time being, and the second option marks that as temporary, which
    // tells it apart from a bar the user switched off.
    EXPECT_FALSE(GetOptions().showTagBar);
    EXPECT_TRUE(GetOptions().tagBarHiddenForNow) << "saved as shown";
    EXPECT_FALSE(synth.IsChecked());
    EXPECT_TRUE(bench.toolbox->GetFilter().m_tags.empty());
    EXPECT_EQ(Shown(), std::vector<CString>{"Adder"}) << "the selection view";

    bench.toolbox->ClearSelectionItems();
    bench.toolbox->Refresh();
    EXPECT_TRUE(GetOptions().showTagBar);
    EXPECT_FALSE(GetOptions().tagBarHiddenForNow);
    // The bar returns without its old choice: with "synth" still in force there would be one item
    // here, not three.
    EXPECT_EQ(Shown().size(), 3u);
}

} // namespace
