// The front-panel drop list: its entries and their numbering, the menu it shows (submenus,
// separators, the check, columns), the choice on its outputs, its stored index, and a
// menu whose component goes while it is up.
#include "components/gui/window/CInstGuiDropList.h"
#include "tests/components/gui/window/DropListBench.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Items = std::vector<std::string>;

// gtest builds a fresh fixture for each test, so the constructor of the bench gives every TEST_F
// its own list, window and probes, with input 5 not yet linked.
class DropListTest : public ::testing::Test, protected DropListBench {};

// Only entries that can be chosen take a number. In "A, <<, B, C, >>, D" the entry A becomes a
// title, so B is 0, C is 1 and D is 2, and command 64002 chooses D. A separator does take a
// number: in "A,-----,B" the entry B is 2. A ">>" at the top level and a "<<" with nothing after
// it leave the list flat.
TEST_F(DropListTest, EntriesAreNumberedAcrossSubmenusAndTheChoiceGoesOutAsTextAndIndex)
{
    const struct {
        const char* text;
        Items menu;
        UINT choose;
        const char* chosenText;
        // Output 2 counts titles and separators too: the first row gives 4 although only three of
        // its entries can be chosen.
        int count;
    } cases[] = {
        {"A, <<, B, C, >>, D", {"[A", "B", "C", "]", "D"}, 64002, "D", 4},
        {"A, <<, B, C, >>, D", {"[A", "B", "C", "]", "D"}, 64000, "B", 4},
        {"A,-----,B", {"A", "-", "B"}, 64002, "B", 3},
        {"A,B,", {"A", "B", ""}, 64002, "", 3},
        {"A,,B", {"A", "", "B"}, 64002, "B", 3},
        {">>, A, <<", {"A"}, 64000, "A", 1},
        {"A\r\nB", {"A", "B"}, 64001, "B", 2},
        {"  A  ,  <<  ,B", {"[A", "B", "]"}, 64000, "B", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        SetEntries(c.text);
        // The rows share one window, so earlier menus are dropped to let shows[0] be the one this
        // row opens.
        window.shows.clear();
        window.choose = c.choose;
        // The probes keep their triggers from row to row, so the test compares against the count
        // before the opening.
        const size_t fired = probes[0]->triggers.size();
        Open();
        ASSERT_EQ(window.shows.size(), 1u);
        EXPECT_EQ(window.shows[0].items, c.menu);
        // The window takes 64000 off the command before it calls the handler, so 64002 arrives as
        // index 2.
        EXPECT_EQ(list->GetSelected(), int(c.choose - 64000));
        EXPECT_EQ(Text(), CString(c.chosenText));
        EXPECT_EQ(Int(1), int(c.choose - 64000));
        EXPECT_EQ(Int(2), c.count);
        ASSERT_EQ(probes[0]->triggers.size(), fired + 1);
        EXPECT_EQ(probes[1]->triggers.back().id, probes[0]->triggers.back().id) << "one call id, text first";
    }
}

TEST_F(DropListTest, TheMenuOpensAtTheAreasCornerWithTheIndexChecked)
{
    sources[1]->number = 2;
    sources[2]->number = 2.5f;
    // Linked before the entries are set, because the parse reads input 5.
    LinkIndex(1);
    SetEntries("A,B,C");
    Open();
    ASSERT_EQ(window.points.size(), 1u);
    EXPECT_EQ(window.points[0], (POINT{116, 220})) << "(100 + 8 x 2, 200 + 8 x 2.5)";
    EXPECT_EQ(window.shows[0].flags, (std::vector<UINT>{MF_STRING, MF_STRING | MF_CHECKED, MF_STRING}));
    EXPECT_EQ(window.shows[0].ids, (std::vector<UINT>{64000, 64001, 64002}));

    // Only the source's value changes here, with no trigger and no new parse. The selection is
    // still 1, so a menu without a check shows that the opening reads input 5 itself.
    LinkIndex(7); // out of range: nothing checked
    Open();
    EXPECT_EQ(window.shows[1].flags, (std::vector<UINT>{MF_STRING, MF_STRING, MF_STRING}));
    panel->window = nullptr;
    Open();
    EXPECT_EQ(window.shows.size(), 2u) << "no window, no menu";
}

TEST_F(DropListTest, ClosingTheMenuOrAChoiceOutOfRangeChangesNothingAndSendsNothing)
{
    SetEntries("A,B,C");
    // 0 stands for a menu closed without a choice; 63999 and 64003 lie just outside the ids 64000
    // to 64002 of the three entries.
    for (UINT choose : {0u, 63999u, 64003u}) {
        window.choose = choose;
        Open();
    }
    EXPECT_EQ(Fired(), 0u);
    EXPECT_EQ(list->GetSelected(), 0);
    // Called directly, because the window passes on only commands that its menu offers. This
    // reaches the component's own range check, one below the first index and one past the last.
    list->OnPopupMenuCommand(-1);
    list->OnPopupMenuCommand(3);
    EXPECT_EQ(Fired(), 0u);
}

TEST_F(DropListTest, TheSelectionComesFromInputFiveOnParsingAndFromTheStoreBeforeIt)
{
    SetEntries("A,B,C");
    EXPECT_EQ(list->GetSelected(), 0) << "unlinked input 5 reads 0";
    LinkIndex(2);
    SetEntries("A,B,C");
    EXPECT_EQ(list->GetSelected(), 2);
    // A parse with an index out of range goes back to 0 and does not keep the earlier 2. The value
    // 1 << 30 is a power of two, so it passes through the source's float unchanged.
    for (int bad : {3, -1, 1 << 30}) {
        LinkIndex(bad);
        SetEntries("A,B,C");
        EXPECT_EQ(list->GetSelected(), 0) << bad;
    }
    // A trigger on input 5 takes a value in range only.
    LinkIndex(1);
    list->L2R_TriggerId(list->NextTriggerId(), 5);
    EXPECT_EQ(list->GetSelected(), 1);
    // Unlike a parse, which would reset to 0, a trigger with an index out of range leaves the
    // selection at 1.
    LinkIndex(9);
    list->L2R_TriggerId(list->NextTriggerId(), 5);
    EXPECT_EQ(list->GetSelected(), 1);
    EXPECT_EQ(Fired(), 0u) << "no input sends anything";

    // Stored: the index as an int32; loading restores it before any parse.
    const std::vector<BYTE> stored = ArchiveBytes([&](CArchive& ar) { list->SaveBin(ar); });
    // The int32 is stored with its low byte first, so index 1 gives 1, 0, 0, 0.
    EXPECT_EQ(stored, (std::vector<BYTE>{1, 0, 0, 0}));
    auto* loaded = bench.Make<CInstGuiDropList>(kDropList);
    ReadArchive(stored, [&](CArchive& ar) { loaded->LoadBin(ar, 0); });
    EXPECT_EQ(loaded->GetSelected(), 1);
    // The source still holds "A,B,C", so the restored index 1 would fit the new list; reading 0
    // afterwards shows that the parse replaces it.
    Link(sources[3], 0, loaded, 3);
    loaded->L2R_TriggerId(loaded->NextTriggerId(), 3);
    EXPECT_EQ(loaded->GetSelected(), 0) << "the next parse takes input 5, unlinked here";
}

// A result of 0 means no column breaks. With 50 entries 51 x 20 = 1020 still fits, with 51 entries
// 52 x 20 = 1040 does not. A leading number sets the rows, so " +7 rows" gives 7, a negative one
// gives 0 and one too large is held at the int maximum. "0", "x12" and the lower-case "scroll"
// fall back to the automatic rule, which breaks nothing when the screen height is 0.
TEST(DropListColumnsTest, TheOptionChoosesScrollingOrRowsPerColumn)
{
    // 20 px rows on a 1024 px screen: the rule breaks every 50 rows once (n + 1) x 20 > 1024.
    const struct {
        const char* option;
        int count;
        int screen;
        int rows;
    } cases[] = {
        {"", 50, 1024, 0},          {"", 51, 1024, 50},        {"AutoCol", 51, 1024, 50},
        {"Scroll", 500, 1024, 0},   {"10", 3, 1024, 10},       {" +7 rows", 3, 1024, 7},
        {"0", 51, 1024, 50},        {"-4", 3, 1024, 0},        {"x12", 51, 1024, 50},
        {"99999999999", 3, 1024, 2147483647}, {"", 500, 0, 0}, {"scroll", 51, 1024, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        EXPECT_EQ(DropListRowsPerColumn(c.option, c.count, 20, c.screen), c.rows);
    }
}

TEST(DropListMenuTest, ColumnsBreakEveryNthItemOfEachMenuAndDeepNestingStopsAtSixteenLevels)
{
    const CInstGuiDropListEntries list = CInstGuiDropListEntries::Parse("A,B,C,<<,D,E,F,>>,G,H");
    // Two rows a column, and -1 checks no entry.
    CInstGuiDropListMenu built(list, 2, -1);
    ShownMenu shown;
    shown.Take(built.Menu());
    EXPECT_EQ(shown.items, (Items{"A", "B", "[C", "D", "E", "F", "]", "G", "H"}));
    // The third and fifth item of each menu break: the top menu's third is the title C,
    // which takes no flag of its own, its fifth is H; the submenu's third is F.
    EXPECT_EQ(shown.flags, (std::vector<UINT>{MF_STRING, MF_STRING, MF_POPUP, MF_STRING, MF_STRING,
                                              MF_STRING | MF_MENUBARBREAK, MF_STRING, MF_STRING | MF_MENUBARBREAK}));
    EXPECT_EQ(built.Outer().GetMenuItemCount(), 1);
    EXPECT_EQ(built.Outer().Items()[0].text, "Dummy");
    // The outer menu holds the built menu itself, not a copy, so both ways of reaching it see the
    // same items.
    EXPECT_EQ(built.Outer().GetSubMenu(0), &built.Menu());

    std::string deep;
    // Forty titles each open a level and X is the one entry that can be chosen. Titles past the
    // sixteenth level join the last menu and still take no number, which is why X has id 64000.
    for (int i = 0; i < 40; ++i)
        deep += "L" + std::to_string(i) + ",<<,";
    deep += "X";
    const CInstGuiDropListEntries nested = CInstGuiDropListEntries::Parse(deep.c_str());
    CInstGuiDropListMenu deepMenus(nested, 0, 0);
    int levels = 1;
    const CMenu* menu = &deepMenus.Menu();
    while (menu->GetSubMenu(0)) {
        menu = menu->GetSubMenu(0);
        ++levels;
    }
    EXPECT_EQ(levels, 16);
    EXPECT_EQ(menu->Items().back().text, "X");
    EXPECT_EQ(menu->Items().back().id, 64000u);
    EXPECT_TRUE(deepMenus.Menu().IsChoosable(64000)) << "found and checked within the levels";
    EXPECT_EQ(menu->Items().back().flags & MF_CHECKED, MF_CHECKED);
}

// 64000 + 1535 is 65535, the largest 16-bit value. Index 2000 has command 66000, which cut to 16
// bits would be 464 and choose nothing in this list.
TEST_F(DropListTest, EntriesPastIndex1535KeepTheirWholeCommandId)
{
    std::string text;
    for (int i = 0; i <= 2000; ++i)
        text += "E" + std::to_string(i) + ",";
    SetEntries(text.c_str());
    window.choose = 64000 + 2000;
    Open();
    EXPECT_EQ(list->GetSelected(), 2000);
    EXPECT_EQ(Text(), CString("E2000"));
}

TEST_F(DropListTest, AComponentRemovedOrDestroyedWhileItsMenuIsUpHearsNoChoice)
{
    SetEntries("A,B,C");
    window.choose = 64002;
    // The window still calls its handler after whileUp returns, so the choice does arrive and has
    // to be dropped because the component was removed.
    window.whileUp = [&] { list->OnRemove(); };
    Open();
    EXPECT_EQ(Fired(), 0u);
    EXPECT_EQ(list->GetSelected(), 0);

    list->OnReinsert();
    size_t afterRemoval = 0; // the removal itself tells the linked probes
    // The handler given to the window must outlive the component, since it is called after the
    // deletion below. The list pointer dangles from then on, so nothing later in the test may use
    // it.
    window.whileUp = [&] {
        bench.Top()->GetContents().RemoveComponent(list);
        delete list;
        afterRemoval = Fired();
    };
    Open();
    EXPECT_EQ(Fired(), afterRemoval) << "the sanitizer build sees any touch of the deleted component";
}

} // namespace
