// The schematic editor window's right press on the empty canvas: the menu lists the
// toolbox's favourites and recent items as their commands, at most a hundred of each,
// and remembers the press as the insert position; with "Right-click Out of Module" on the
// press goes up one level and shows no menu.
#include "base/COptions.h"
#include "editor/IToolboxPlaceable.h"
#include "platform/window/CMenu.h"
#include "tests/view/LockedPanelModule.h"
#include "tests/view/SchematicEditorFixture.h"
#include "view/IToolboxTarget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A toolbox with lists of made-up names; it notes the commands it is given.
class ListingToolbox : public ISchematicToolbox {
public:
    void AttachSchematic(IToolboxTarget* target) override
    {
        if (target)
            target->SetToolbox(this);
    }
    IToolboxPlaceable* FindItemByName(const CString&) const override { return nullptr; }
    void SelectItemOfType(int) override {}
    void AddTypeToRecent(int) override {}
    bool RunItemCommand(int id) override
    {
        commands.push_back(id);
        return id >= 64000 && id < 64200;
    }
    std::vector<CString> GetRecentNames() const override { return recent; }
    std::vector<CString> GetFavouriteNames() const override { return favourites; }
    void SetSelectionItems(const std::vector<CInstHandle>&) override {}
    void ClearSelectionItems() override {}
    bool IsShowingSelectionItems() const override { return false; }
    void Refresh() override {}
    void AddModulesFromSelection(const std::vector<CInstHandle>&) override {}
    void RepaintPane() override {}
    std::unique_ptr<IToolboxModuleEntry> ReadModuleFile(const CString&) const override { return nullptr; }
    bool IsOverItemsWindow(POINT) const override { return false; }

    std::vector<CString> recent, favourites;
    std::vector<int> commands;
};

std::vector<CString> Names(const char* stem, int count)
{
    std::vector<CString> names;
    for (int i = 0; i < count; ++i)
        names.emplace_back((stem + std::to_string(i)).c_str());
    return names;
}

// The command ids of a submenu's items.
std::vector<UINT> Commands(const CMenu* menu)
{
    std::vector<UINT> ids;
    if (menu)
        for (const CMenu::Item& item : menu->Items())
            ids.push_back(item.id);
    return ids;
}

std::vector<UINT> Range(UINT first, UINT count)
{
    std::vector<UINT> ids;
    for (UINT i = 0; i < count; ++i)
        ids.push_back(first + i);
    return ids;
}

// The ids of a menu's command items, submenus left out.
std::vector<UINT> TopCommands(const CMenu& menu, UINT flag)
{
    std::vector<UINT> ids;
    for (const CMenu::Item& item : menu.Items())
        if (!(item.flags & (MF_POPUP | MF_SEPARATOR)) && item.id && (flag == 0 || (item.flags & flag)))
            ids.push_back(item.id);
    return ids;
}

class SchematicWindowMenus : public SchematicEditorTest {
protected:
    void SetUp() override
    {
        SchematicEditorTest::SetUp();
        // The menu's submenus live only while it is shown: what they hold is read then.
        before = SetPopupMenuChooser([this](const CMenu& menu, POINT) {
            Shown s;
            for (int i = 0; i < 2; ++i) {
                s.lists[i] = Commands(menu.GetSubMenu(i));
                if (const CMenu* sub = menu.GetSubMenu(i); sub && sub->GetMenuItemCount() > 1)
                    s.second[i] = sub->Items()[1].text;
            }
            s.commands = TopCommands(menu, 0);
            s.grayed = TopCommands(menu, MF_GRAYED);
            s.items = int(menu.Items().size());
            s.caption = menu.Items().empty() ? std::string() : menu.Items()[0].text;
            shown.push_back(s);
            return answer;
        });
    }
    void TearDown() override
    {
        SetPopupMenuChooser(before);
        wnd->SetToolbox(nullptr);
        GetOptions().rightClickLeavesModule = false;
        SchematicEditorTest::TearDown();
    }
    void RightPress(int x, int y) { wnd->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(x, y)); }

    struct Shown {
        std::vector<UINT> lists[2];
        std::string second[2];
        std::vector<UINT> commands, grayed;
        int items = 0;
        std::string caption;
    };
    PopupMenuChooser before;
    std::vector<Shown> shown;
    UINT answer = 0;
    ListingToolbox toolbox;
};

} // namespace

TEST_F(SchematicWindowMenus, TheCanvasMenuListsTheToolboxsItemsAsTheirCommands)
{
    toolbox.favourites = Names("favourite ", 150);
    toolbox.recent = Names("recent ", 3);
    wnd->SetToolbox(&toolbox);
    answer = 64101;
    RightPress(120, 80);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].lists[0], Range(64100, 100)) << "the first hundred favourites";
    EXPECT_EQ(shown[0].second[0], "favourite 1");
    EXPECT_EQ(shown[0].lists[1], Range(64000, 3));
    EXPECT_EQ(toolbox.commands, std::vector<int>{64101}) << "the chosen item goes to the toolbox";
    EXPECT_EQ(Modifier().GetInsertPos().X, 15.0f);
    EXPECT_EQ(Modifier().GetInsertPos().Y, 10.0f) << "at the press, in grid squares";
}

TEST_F(SchematicWindowMenus, WithTheOptionARightPressOnTheCanvasGoesUpAndShowsNoMenu)
{
    CInstCustom* inner = bench.MakeModule();
    ASSERT_TRUE(Modifier().EnterModule(CInstHandle(inner)));
    ASSERT_EQ(Modifier().GetShownModule(), inner);
    GetOptions().rightClickLeavesModule = true;
    RightPress(120, 80);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(Modifier().GetShownModule(), bench.Top());
    GetOptions().rightClickLeavesModule = false;
    RightPress(120, 80);
    EXPECT_EQ(shown.size(), 1u) << "without the option the canvas menu opens";
}

// A selected module whose panel is edited: a right press on a selected item of its panel
// opens the item's drawing-order menu, its commands enabled as the item can move; on an
// item not selected the module's menu opens.
TEST_F(SchematicWindowMenus, ASelectedPanelItemOpensTheDrawingOrderMenu)
{
    const CInstHandle handle(MakeLockedPanelModule(bench));
    Modifier().SetSelected(handle, true);
    CPanelEditor& editor = wnd->GetPanelEditor();
    editor.SetModule(handle);
    ASSERT_EQ(editor.m_items.size(), 1u);
    const Gdiplus::PointF o = editor.GetPanelOrigin(8);
    const Gdiplus::PointF origin = Modifier().GetCurrentOrigin();
    const int x = int(o.X - origin.X) + 12, y = int(o.Y - origin.Y) + 12;

    RightPress(x, y);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, "Module") << "no item is selected yet";

    ASSERT_TRUE(editor.SelectItemAt(Gdiplus::PointF(o.X + 12, o.Y + 12), 8));
    RightPress(x, y);
    ASSERT_EQ(shown.size(), 2u);
    const std::vector<UINT> order = {17005, 17006, 17007, 17008};
    EXPECT_EQ(shown[1].commands, order);
    EXPECT_EQ(shown[1].grayed, order) << "the only item can move neither way";
}
