// The drop list a Ruby component's code asks for: its items and submenus, numbering,
// columns, checked and greyed items, and the answer that reaches dropListFinished.
#include "catalogue/types/ConnectorType.h"
#include "engine/events/CTimedEventScheduler.h"
#include "engine/protocol/CSchematicControlArea.h"
#include "engine/modules/ISchematicControlParent.h"
#include "ruby/component/CInstRubyEdit.h"
#include "ruby/host/CRubyHost.h"
#include "ruby/component/RubyDropList.h"
#include "tests/ruby/component/PanelWindowFakes.h"
#include "tests/ruby/host/RubyTestJobs.h"
#include "tests/support/EngineBench.h"
#include "tests/support/ScopedRunMode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// "name=id" (with "*" when checked, "~" when greyed, "|" before a column break),
// "name[...]" for submenus, "---" for separators.
std::string Describe(const CMenu& menu)
{
    // Popups are tested before separators and print no id or check mark, only their text and,
    // recursively, what their submenu holds. So the header b over c reads "b[c=64001]", and a
    // popup without a submenu reads "b[]".
    std::string text;
    for (const CMenu::Item& item : menu.Items()) {
        if (!text.empty())
            text += ' ';
        if (item.flags & MF_MENUBREAK)
            text += '|';
        if (item.flags & MF_POPUP)
            text += item.text + "[" + (item.submenu ? Describe(*item.submenu) : std::string()) + "]";
        else if (item.flags & MF_SEPARATOR)
            text += "---";
        else
            text += item.text + "=" + std::to_string(item.id) + (item.flags & MF_CHECKED ? "*" : "") +
                    (item.flags & MF_GRAYED ? "~" : "");
    }
    return text;
}

// Makes an item list for the parser whose texts are their own positions: 3 gives "0,1,2", and 0
// gives an empty string.
std::string Items(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += (i ? "," : "") + std::to_string(i);
    return text;
}

// Looks at the top level only, so breaks inside submenus are not counted. A menu of three columns
// has two breaks.
int CountBreaks(const CMenu& menu)
{
    int breaks = 0;
    for (const CMenu::Item& item : menu.Items())
        breaks += (item.flags & MF_MENUBREAK) ? 1 : 0;
    return breaks;
}

} // namespace

TEST(RubyDropList, ItemsNestUnderTheItemBeforeEachOpening)
{
    // The third ">>" has no opening left to close, and d still has to land at depth 0. Line ends
    // separate items as commas do, the one at the end adds no empty item, and blanks around a text
    // are dropped.
    const std::vector<RubyDropItem> items = ParseNestedItemList(CString(" a, b,<<, c ,<<,c2,>>,>>,>>, d\r\ne \r\n"));
    std::string text;
    for (const RubyDropItem& item : items)
        text += std::string(item.text.GetString()) + std::to_string(item.depth) + " ";
    // Each entry is the text followed by its depth, so "c22" is the item c2 at depth 2.
    EXPECT_EQ(text, "a0 b0 c1 c22 d0 e0 ");
}

TEST(RubyDropList, ColumnsFollowTheStyleAndTheScreen)
{
    struct Case {
        const char* style;
        int items, itemHeight, screenHeight;
        // Items per column, where 0 means a single column without breaks.
        int columnLength;
    };
    // A positive number as style is taken as the length even when the items would fit. Otherwise
    // the screen decides: 600 / 20 gives 30 rows, less one is 29, so 40 items break after 29 while
    // exactly 29 stay in one column. Unknown words, "0" and "-3" count as automatic, and a screen
    // height of 0 gives no columns.
    const Case cases[] = {
        {"Scroll", 200, 20, 600, 0}, {"10", 5, 20, 600, 10},    {"AutoCol", 40, 20, 600, 29},
        {"", 10, 20, 600, 0},        {"sorted", 40, 20, 600, 29}, {"0", 40, 20, 600, 29},
        {"-3", 40, 20, 600, 29},     {"AutoCol", 40, 20, 0, 0},   {"AutoCol", 29, 20, 600, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DropListColumnLength(c.items, CString(c.style), c.itemHeight, c.screenHeight), c.columnLength)
            << c.style << " " << c.items << " " << c.screenHeight;
}

TEST(RubyDropList, TheMenuNumbersItemsAndSeparatorsButNotHeaders)
{
    struct Case {
        const char* items;
        int checked;
        std::vector<int32_t> disabled;
        int columnLength;
        std::string menu;
    };
    // Ids are 64000 plus the number. In the first case a is 0, the header b takes none, c is 1,
    // the separator 2, d 3 and e 4, so checked 3 marks d, and disabled 0 and 4 grey a and e. The
    // numbers 99 and -1 match nothing, just as checked 5 does in a list of two. A column length of
    // 2 breaks before r and t.
    const Case cases[] = {
        {"a,b,<<,c,-----,d,>>,e", 3, {0, 4, 99, -1}, 0, "a=64000~ b[c=64001 --- d=64003*] e=64004~"},
        {"x,y", 5, {}, 0, "x=64000 y=64001"},
        {"p,q,r,s,t", -1, {}, 2, "p=64000 q=64001 |r=64002 s=64003 |t=64004"},
    };
    for (const Case& c : cases) {
        RubyDropListMenu menu(ParseNestedItemList(CString(c.items)), c.checked, c.disabled, c.columnLength);
        EXPECT_EQ(Describe(menu.Menu()), c.menu) << c.items;
    }
    // "Scroll" with 200 items: one column; "10" with 25: a break after every tenth.
    const auto breaks = [](int count, const char* style) {
        const std::vector<RubyDropItem> items = ParseNestedItemList(CString(Items(count).c_str()));
        RubyDropListMenu menu(items, -1, {}, DropListColumnLength(count, CString(style), 20, 600));
        return CountBreaks(menu.Menu());
    };
    EXPECT_EQ(breaks(200, "Scroll"), 0);
    // The breaks stand before the 11th and the 21st item; the last five items need none after
    // them.
    EXPECT_EQ(breaks(25, "10"), 2);
}

TEST(RubyDropList, InANestedListTheTextIsLookedUpAmongAllItems)
{
    // The lookup numbers a, b, c and d from 0 to 3, headers included, so d is found at 3 although
    // its number in the menu is 2. Indexes outside the list give an empty text.
    const CString items("a,b,<<,c,>>,d");
    // Index 1 is c's number; the text lookup counts the header b.
    const std::pair<int, const char*> cases[] = {{0, "a"}, {1, "b"}, {3, "d"}, {4, ""}, {-1, ""}};
    for (auto [index, text] : cases)
        EXPECT_EQ(std::string(DropListItemText(items, index).GetString()), text) << index;
}

namespace {

constexpr int kViewSourceType = 9101;

// The window of a panel: chooses the item of a name in the menu it is asked to show.
class CChoosingWindow : public ISchematicControlParent {
public:
    // Answers before it returns, so a test can check the outcome right after the request. True
    // means that an item was chosen.
    bool ShowContextMenu(ITrackPopupMenu* handler, POINT at, CMenu* popup) override
    {
        shownAt = at;
        shown = popup ? Describe(*popup) : std::string();
        // Searches the top level only, and the id check keeps out entries that carry no item
        // number. A greyed item fails IsChoosable and ends like a dismissed menu.
        for (const CMenu::Item& item : popup->Items())
            if (item.text == choose && item.id >= 64000 && popup->IsChoosable(item.id)) {
                // The handler expects the item's number counted from 0, not the menu id: 64001 is
                // passed on as 1.
                handler->OnPopupMenuCommand(int(item.id) - 64000);
                return true;
            }
        return false;
    }
    CWnd* GetHostWindow() override { return nullptr; }
    std::string choose, shown;
    POINT shownAt{};
};

} // namespace

TEST(RubyDropList, TheChosenItemReachesDropListFinishedWithTheRequestsId)
{
    ScopedRunMode mode(kRunModeEditor);
    ScopedEngineSettings settings;
    EngineBench bench;
    GetRubyHost().Start();
    // Both types have to be in the catalogue before Make creates them; the view output and the
    // view input defined here are what Link joins.
    bench.Catalogue().Define(kViewSourceType, {}, {ctView});
    bench.Catalogue().Define(CInstRubyEdit::kTypeId, {{ctView, "view"}}, {});
    auto* source = bench.Make<CPanelSource>(kViewSourceType);
    auto* ruby = bench.Make<CInstRubyEdit>(CInstRubyEdit::kTypeId);
    Link(source, 0, ruby, 0);
    ruby->SetCode(CString("def dropListFinished(id, i, t); $got = [id, i, t]; end; nil"));
    ASSERT_TRUE(ruby->RunCode(false, true));
    CChoosingWindow window;
    struct Case {
        bool withWindow;
        const char* choose;
        bool chosen;
        const char* got;
    };
    const Case cases[] = {
        {true, "y", true, "[7, 1, \"y\"]"},
        {true, "z", false, "nil"},   // greyed: not choosable
        {true, "none", false, "nil"}, // dismissed
        {false, "y", false, "nil"},  // no window shows the panel
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choose);
        // Clears the answer of the case before, so that "nil" proves dropListFinished was not
        // called this time.
        auto reset = EvalJob("$got = nil");
        ASSERT_TRUE(GetRubyHost().PostJob(reset));
        source->window = c.withWindow ? &window : nullptr;
        window.choose = c.choose;
        EXPECT_EQ(ruby->Schematic().CreateDropList(0, 7, Gdiplus::Point(3, 4), CString("x,y,z"), 0, {2}, CString("")), c.chosen);
        auto got = EvalJob("$got.inspect");
        ASSERT_TRUE(GetRubyHost().PostJob(got));
        EXPECT_EQ(got->result, c.got);
    }
    // The last case has no window, so this is the menu from the "none" case: x checked by index 0,
    // z greyed by index 2.
    EXPECT_EQ(window.shown, "x=64000* y=64001 z=64002~");
    // The point (3, 4) of the request arrives moved by the panel's place in the window, (100,
    // 200).
    EXPECT_EQ(window.shownAt.x, 103);
    EXPECT_EQ(window.shownAt.y, 204);
    // An index that is no input shows nothing.
    EXPECT_FALSE(ruby->Schematic().CreateDropList(1, 7, Gdiplus::Point(3, 4), CString("x"), 0, {}, CString("")));

    // The code's request reaches the window from the window queue.
    source->window = &window;
    window.choose = "x";
    ruby->SetCode(CString("def dropListFinished(id, i, t); $got = [id, i, t]; end; createDropList(0, 9, [0, 0], 'x,y')"));
    ASSERT_TRUE(ruby->RunCode(false, true));
    CTimedEventScheduler& scheduler = *bench.Synth().GetScheduler();
    // The time passed in lies far ahead, so that events waiting for a later moment count as due
    // too. A popped event belongs to the caller, which has to delete it.
    while (CTimedEventBase* event = scheduler.PopDueWindowEvent(1e9)) {
        event->Execute();
        delete event;
    }
    auto got = EvalJob("$got.inspect");
    ASSERT_TRUE(GetRubyHost().PostJob(got));
    EXPECT_EQ(got->result, "[9, 0, \"x\"]");
}
