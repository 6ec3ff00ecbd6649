// The index selector: its rows from the list text, the index kept in range and chosen by
// text, what a click and a trigger send, what the outputs answer and its stored part.
#include "components/gui/controls/CInstIndexSelector.h"
#include "tests/components/gui/MouseTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int kIndexSelector = 408;

template <class T> void Put(std::vector<BYTE>& bytes, T value)
{
    const auto* p = reinterpret_cast<const BYTE*>(&value);
    bytes.insert(bytes.end(), p, p + sizeof value);
}

std::string Rows(const CInstIndexSelector& selector)
{
    std::string rows;
    for (const CString& option : selector.GetOptions())
        rows += "[" + std::string(option.GetString(), size_t(option.GetLength())) + "]";
    return rows;
}

struct SelectorBench {
    SelectorBench()
    {
        selector = b.Make<CInstIndexSelector>(kIndexSelector, {ctString, ctBoolean, ctString}, {ctInt, ctString});
        list = b.Source(selector, 0);
        sort = b.Source(selector, 1);
        log = b.Log(selector, 2);
    }
    // The list (and the sorting) change and their trigger arrives on input 0.
    void SetList(const char* text, bool sorted = false)
    {
        list->text = text;
        sort->number = sorted ? 1.0f : 0.0f;
        selector->L2R_TriggerId(selector->NextTriggerId(), 0);
    }
    CTestValueSource* Choice()
    {
        if (!choice)
            choice = b.Source(selector, 2);
        return choice;
    }
    void Click(int row)
    {
        CMouseEvent event;
        event.kind = mouseLDown;
        event.x = float(selector->GetX()) + 3;
        event.y = float(selector->GetY()) + 3 + 2.0f * float(row);
        selector->SchematicMouseEvent(&event);
    }
    int Index() { return selector->R2L_GetInt(selector->NextTriggerId(), 0); }
    CString Text() { return selector->R2L_GetString(selector->NextTriggerId(), 1); }
    MouseBench b;
    CInstIndexSelector* selector = nullptr;
    CTestValueSource* list = nullptr;
    CTestValueSource* sort = nullptr;
    CTestValueSource* choice = nullptr;
    CTriggerLog* log = nullptr;
};

TEST(IndexSelector, RowsComeFromTheCommaSeparatedListTrimmedAndSortedOnRequest)
{
    struct Case {
        const char* list;
        bool sorted;
        const char* rows;
        int bodyRows;
    };
    const Case cases[] = {
        {"b , a ,c", false, "[b][a][c]", 9},
        {"b , a ,c", true, "[a][b][c]", 9},
        {"B,a,b,A", true, "[A][B][a][b]", 11},
        {"a,b,", false, "[a][b][]", 9},
        {"x\r\ny,z", false, "[x][y][z]", 9},
        {"", false, "", 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        SelectorBench t;
        t.SetList(c.list, c.sorted);
        EXPECT_EQ(Rows(*t.selector), c.rows);
        EXPECT_EQ(t.selector->GetRequiredRows(), c.bodyRows);
    }
}

TEST(IndexSelector, AnEmptyListAnswersIndexZeroAndNoText)
{
    SelectorBench t;
    EXPECT_EQ(t.selector->GetEmptyText(), CString("<no options>"));
    EXPECT_EQ(t.selector->GetSelectedIndex(), -1);
    EXPECT_EQ(t.Index(), 0);
    EXPECT_EQ(t.Text(), CString());
    t.SetList("first,second");
    EXPECT_EQ(t.Index(), 0); // the first entry reads 0 as well
    EXPECT_EQ(t.Text(), CString("first"));
}

TEST(IndexSelector, TheIndexStaysInTheListAndFollowsAReceivedText)
{
    // Steps on one selector: a list, an optional text on input 2, the index after.
    struct Step {
        const char* list;
        const char* received; // null: input 2 unlinked
        int index;
    };
    const Step steps[] = {
        {"a,b,c,d", nullptr, 0}, {"a,b,c,d", "c", 2}, {"a,b,c,d", "nowhere", 2}, {"a,b,c,d", "", 2},
        {"a,b", "nowhere", 0},   {"a,b,B", "B", 2},   {"a,b,B", "b", 1},       {"", "b", -1},
    };
    SelectorBench t;
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.list) + " / " + (s.received ? s.received : "unlinked"));
        if (s.received)
            t.Choice()->text = s.received;
        t.SetList(s.list);
        EXPECT_EQ(t.selector->GetSelectedIndex(), s.index);
    }
    // An unlinked input 2 is not read.
    SelectorBench u;
    u.SetList("a,b,c");
    u.Click(2);
    u.SetList("a,b,c");
    EXPECT_EQ(u.selector->GetSelectedIndex(), 2);
}

TEST(IndexSelector, AClickOnAnotherRowSendsIndexThenTextOnceAndTheCurrentRowStays)
{
    SelectorBench t;
    t.SetList("a,b,c");
    t.log->inputs.clear();
    t.log->seen.clear();
    t.log->watch = [&] { return float(t.Index()); };
    t.Click(0); // the current row
    EXPECT_TRUE(t.log->inputs.empty());
    EXPECT_EQ(t.selector->GetSelectedIndex(), 0);
    t.Click(2);
    EXPECT_EQ(t.log->inputs, (std::vector<int>{0, 1}));
    EXPECT_EQ(t.log->seen, (std::vector<float>{2, 2}));
    EXPECT_EQ(t.Text(), CString("c"));
}

TEST(IndexSelector, ATriggerGoesOnOnlyWhenTheRowsOrTheIndexChangeAndOncePerCallId)
{
    SelectorBench t;
    t.SetList("b,a", true);
    EXPECT_EQ(t.log->inputs, (std::vector<int>{0, 1}));
    t.log->inputs.clear();
    t.SetList("b,a", true); // the same sorted text: nothing changed
    EXPECT_TRUE(t.log->inputs.empty());
    t.list->text = "b,a,c";
    const CallId id = t.selector->NextTriggerId();
    t.selector->L2R_TriggerId(id, 0);
    EXPECT_EQ(t.log->inputs, (std::vector<int>{0, 1}));
    t.list->text = "b,a,c,d";
    t.selector->L2R_TriggerId(id, 0); // changed, but the call id came before
    EXPECT_EQ(t.log->inputs, (std::vector<int>{0, 1}));
    EXPECT_EQ(Rows(*t.selector), "[a][b][c][d]");
}

// Turning the sorting off or emptying the list shows at once, whatever text was sorted
// before.
TEST(IndexSelector, UnsortedAndEmptiedListsAreSplitAgain)
{
    SelectorBench t;
    t.SetList("b,a", true);
    t.SetList("b,a", false);
    EXPECT_EQ(Rows(*t.selector), "[b][a]");
    t.SetList("", false);
    EXPECT_EQ(Rows(*t.selector), "");
    EXPECT_EQ(t.selector->GetSelectedIndex(), -1);
    t.SetList("b,a", true);
    EXPECT_EQ(Rows(*t.selector), "[a][b]");
}

TEST(IndexSelector, TheStoredPartFollowsTheOptionListsAndRoundTrips)
{
    std::vector<BYTE> plain;
    Put(plain, 12.0f), Put(plain, 8.0f), Put(plain, INT(1));
    plain.insert(plain.end(), {0, 0});
    std::vector<BYTE> withRelink;
    Put(withRelink, 20.0f), Put(withRelink, 8.0f), Put(withRelink, INT(2));
    withRelink.insert(withRelink.end(), {1, 1});
    Put(withRelink, INT(0)), Put(withRelink, INT(0)); // no layout, no order
    for (const std::vector<BYTE>& stored : {plain, withRelink}) {
        SelectorBench t;
        t.SetList("a,b,c");
        t.log->inputs.clear();
        LoadBody(*t.selector, stored, 157);
        EXPECT_TRUE(t.log->inputs.empty()); // a stored choice sends nothing
        EXPECT_EQ(SaveBody(*t.selector), stored);
        EXPECT_EQ(t.selector->IsPropertiesOn(), stored == withRelink);
        EXPECT_EQ(t.selector->GetRelink() != nullptr, stored == withRelink);
    }
    // Cut anywhere inside the properties part, the load fails and keeps no relink.
    for (size_t cut = plain.size() - 2; cut < withRelink.size(); ++cut) {
        SelectorBench t;
        const std::vector<BYTE> shortRecord(withRelink.begin(), withRelink.begin() + ptrdiff_t(cut));
        EXPECT_ANY_THROW(LoadBody(*t.selector, shortRecord, 157)) << cut;
        EXPECT_EQ(t.selector->GetRelink(), nullptr);
    }
}

TEST(IndexSelector, WithPropertiesOnTheListReadsJoinedAndAPropertyEditIsSentOn)
{
    std::vector<BYTE> stored;
    Put(stored, 12.0f), Put(stored, 8.0f), Put(stored, INT(-1));
    stored.insert(stored.end(), {1, 1});
    Put(stored, INT(0)), Put(stored, INT(0));
    SelectorBench t;
    EXPECT_EQ(t.selector->R2L_GetString(1, 3), CString());
    LoadBody(*t.selector, stored, 157);
    EXPECT_EQ(t.selector->R2L_GetString(1, 3), CString()); // no entries yet
    t.SetList(" x , y ");
    t.Click(1);
    EXPECT_EQ(t.selector->R2L_GetString(2, 3), CString("x,y"));
    // The module answers 0 while none is made: the index is taken and sent on.
    t.log->inputs.clear();
    t.selector->PropertyChanged(t.selector->NextTriggerId(), 0);
    EXPECT_EQ(t.selector->GetSelectedIndex(), 0);
    EXPECT_EQ(t.log->inputs, (std::vector<int>{0, 1}));
}

} // namespace
