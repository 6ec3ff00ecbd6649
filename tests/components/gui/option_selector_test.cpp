// The option selector's model: both selection modes, the body's size, the rows it needs
// and its stored part, on a small selector whose options and blocked rows the test sets.
#include "catalogue/types/ConnectorType.h"
#include "components/gui/CInstOptionSelector.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/synth/RepaintRequests.h"
#include "platform/mfc/CArchive.h"
#include "platform/win/UiLock.h"
#include "tests/support/EngineBench.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Registered by the fixture with no inputs and two trigger outputs, the outputs whose position the
// sizing test checks.
constexpr int kSelectorType = 9301;

// Opens the selector to the tests: they choose which rows are blocked and how many options exist,
// and read back which selections were requested.
class TestSelector : public CInstOptionSelector {
public:
    TestSelector(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y, bool single,
                 bool rowsOnLeft)
        : CInstOptionSelector(typeId, synth, parent, x, y, {.singleSelect = single, .rowsOnLeft = rowsOnLeft})
    {
    }
    void SelectOption(int index, bool byUser) override
    {
        // Recorded before the base class runs, so the list holds requests, including any the base
        // class then ignores.
        selected.push_back(index);
        CInstOptionSelector::SelectOption(index, byUser);
    }
    bool IsOptionBlocked(int index) override { return blocked.count(index) != 0; }
    // A subclass may need rows below the options; the repainted rows area ignores them.
    int GetRequiredRows() override { return CInstOptionSelector::GetRequiredRows() + extraRows; }
    // Replaces the labels only and leaves the selection alone; the multi-select test depends on
    // this when it grows the list under an index selected earlier.
    void SetOptions(int count) { m_options.assign(size_t(count), CString("option")); }
    using CInstOptionSelector::ReopenStoredSelection;
    // Read on each query, so a test may block an option after it has been selected.
    std::set<int> blocked;
    std::vector<int> selected; // what SelectOption was asked for, in order
    int extraRows = 0;
};

// The window's services, keeping what is repainted at once.
class RecordingView : public SchematicViewServices {
public:
    bool IsVisible(CSchematicWnd*) override { return true; }
    // A repaint of the window or the whole instance is recorded under its own word, so repainting
    // more than the rows area fails the comparison.
    void RedrawWindow(CSchematicWnd*) override { calls.push_back("window"); }
    void RedrawInstance(CSchematicWnd*, CInst*) override { calls.push_back("whole"); }
    void RedrawInstanceArea(CSchematicWnd*, CInst*, const Gdiplus::Rect& r) override
    {
        calls.push_back(std::to_string(r.X) + "," + std::to_string(r.Y) + "," + std::to_string(r.Width) + "," +
                        std::to_string(r.Height));
    }
    std::vector<std::string> calls;
};

class OptionSelectorTest : public ::testing::Test {
protected:
    OptionSelectorTest() { bench.Catalogue().Define(kSelectorType, {}, {ctTrigger, ctTrigger}); }
    TestSelector* Make(bool single, bool rowsOnLeft = true)
    {
        // Ownership goes to the top module's contents, so tests do not delete the selector. Cases
        // that call this in a loop add several selectors at the same spot (3, 4).
        auto* selector = new TestSelector(kSelectorType, &bench.Synth(), bench.Top(), 3, 4, single, rowsOnLeft);
        bench.Top()->GetContents().AddComponent(selector);
        return selector;
    }
    EngineBench bench;
};

TEST_F(OptionSelectorTest, TheBodyIsTwoUnitsPerOptionAndAtLeastFive)
{
    TestSelector* selector = Make(true);
    struct Case {
        int options;
        float height;
    };
    // The height is two units per option plus three, and at least 5: 3 options give 9, 10 give 23,
    // while 0 options would give 3 and are raised to 5.
    for (const Case c : {Case{0, 5}, Case{1, 5}, Case{3, 9}, Case{10, 23}}) {
        selector->SetOptions(c.options);
        Gdiplus::RectF box;
        selector->GetBoundingRect(&box, 2.0f);
        EXPECT_EQ(box.Height, c.height * 2.0f) << c.options;
        // The box starts one unit left of the position 3, so 2 units at zoom 2 make 4. The same
        // unit on the right explains the width plus 2.
        EXPECT_EQ(box.X, 2.0f * 2.0f);
        EXPECT_EQ(box.Width, (selector->GetWidth() + 2.0f) * 2.0f);
    }
}

TEST_F(OptionSelectorTest, SizingKeepsTheMinimumWidthAndPutsTheOutputsOnTheRightEdge)
{
    TestSelector* selector = Make(false);
    EXPECT_EQ(selector->GetWidth(), 12.0f);
    // Asking for 20 gives an inner width of 18, the two units of the box's margins less; asking
    // for 5 ends at the minimum of 6.
    for (const auto& [asked, width] : {std::pair{5.0f, 6.0f}, std::pair{20.0f, 18.0f}}) {
        selector->SetSize(asked, 3.0f);
        EXPECT_EQ(selector->GetWidth(), width);
        // The outputs have to follow the edge after each resize and keep their indexes, or links
        // would be drawn to the old edge.
        for (int j = 0; j < selector->GetOutputCount(); ++j) {
            EXPECT_EQ(selector->GetOutputConnector(int16_t(j))->GetIndex(), j);
            EXPECT_EQ(selector->GetOutputConnector(int16_t(j))->GetXOffset(), int16_t(width));
        }
    }
    // A height of 3 was asked for both times and did not take effect.
    EXPECT_EQ(selector->GetHeight(), 8.0f);
    EXPECT_TRUE(selector->IsResizable());
}

TEST_F(OptionSelectorTest, SingleSelectHasOneCurrentOptionThatAClickTogglesOff)
{
    TestSelector* selector = Make(true);
    selector->SetOptions(3);
    selector->ToggleOption(1);
    EXPECT_EQ(selector->GetSelectedIndex(), 1);
    // Choosing 2 replaces 1 without a separate deselection; toggling 2 once more then leaves no
    // current option, reported as -1.
    selector->ToggleOption(2);
    EXPECT_EQ(selector->GetSelectedIndex(), 2);
    EXPECT_FALSE(selector->IsOptionSelected(1));
    selector->ToggleOption(2);
    EXPECT_EQ(selector->GetSelectedIndex(), -1);
    EXPECT_EQ(selector->CountSelected(), 0);
    selector->blocked = {0};
    // Nothing is current at this point, so a result of -1 means the blocked option refused the
    // click.
    selector->ToggleOption(0);
    EXPECT_EQ(selector->GetSelectedIndex(), -1);
}

TEST_F(OptionSelectorTest, MultiSelectKeepsAnIndexBeyondTheListUntilTheListGrows)
{
    TestSelector* selector = Make(false);
    selector->SetOptions(2);
    // The list has two options, yet index 5 is kept and counted. Only the negative index below is
    // dropped, hence a count of 2.
    selector->SelectOption(5, false);
    selector->SelectOption(1, false);
    selector->SelectOption(-3, false);
    selector->DeselectOption(40); // outside the selection: ignored
    EXPECT_EQ(selector->CountSelected(), 2);
    // With 1 and 5 both selected the answer is 1. Once 1 is toggled off it is 5.
    EXPECT_EQ(selector->GetSelectedIndex(), 1);
    selector->SetOptions(6);
    EXPECT_TRUE(selector->IsOptionSelected(5));
    selector->ToggleOption(1);
    EXPECT_EQ(selector->GetSelectedIndex(), 5);
}

TEST_F(OptionSelectorTest, StoredBodiesOfBothModesLoadAndSaveByteForByte)
{
    struct Case {
        bool single;
        std::vector<BYTE> body;
    };
    // Both modes store width and height as floats first. Single select follows with one index, -1
    // for none; multi-select follows with a count and that many indexes.
    const Case cases[] = {
        {true, ArchiveBytes([](CArchive& ar) { ar << 12.0f << 8.0f << INT(2); })},
        {true, ArchiveBytes([](CArchive& ar) { ar << 9.5f << 3.0f << INT(-1); })},
        {false, ArchiveBytes([](CArchive& ar) { ar << 12.0f << 8.0f << INT(2) << INT(0) << INT(2); })},
        {false, ArchiveBytes([](CArchive& ar) { ar << 30.0f << 8.0f << INT(0); })},
    };
    for (const Case& c : cases) {
        TestSelector* selector = Make(c.single);
        ReadArchive(c.body, [&](CArchive& ar) { selector->LoadBin(ar, 13); });
        // Comparing bytes also shows that loading neither rounds nor limits the size: a width of
        // 9.5 or 30 and a height of 3 are written back as read.
        EXPECT_EQ(ArchiveBytes([&](CArchive& ar) { selector->SaveBin(ar); }), c.body);
    }
}

TEST_F(OptionSelectorTest, BlockedStoredIndexesAreDroppedAndBadCountsFailCleanly)
{
    TestSelector* selector = Make(false);
    selector->blocked = {1};
    // Two stored indexes, 1 and 3: the blocked one is skipped and reading goes on with the next.
    // No options are set here, so 3 is also kept beyond the end of the list.
    ReadArchive(ArchiveBytes([](CArchive& ar) { ar << 12.0f << 8.0f << INT(2) << INT(1) << INT(3); }),
                [&](CArchive& ar) { selector->LoadBin(ar, 13); });
    EXPECT_FALSE(selector->IsOptionSelected(1));
    EXPECT_TRUE(selector->IsOptionSelected(3));

    // One count is negative and the other promises far more indexes than the single one in the
    // body. Both have to throw.
    for (const INT count : {INT(-1), INT(0x7FFFFFFF)}) {
        TestSelector* fresh = Make(false);
        const std::vector<BYTE> body = ArchiveBytes([&](CArchive& ar) { ar << 20.0f << 8.0f << count << INT(0); });
        EXPECT_ANY_THROW(ReadArchive(body, [&](CArchive& ar) { fresh->LoadBin(ar, 13); })) << count;
        EXPECT_EQ(fresh->CountSelected(), 0);
        // The body's width of 20 is read before the bad count, yet the selector still has its
        // initial 12: a failed load must leave no half-applied state.
        EXPECT_EQ(fresh->GetWidth(), 12.0f);
    }
}

TEST_F(OptionSelectorTest, JoiningAgainSelectsTheStoredOptionsOnceMoreUnlessBlocked)
{
    struct Case {
        const char* name;
        bool single;
        std::vector<int> stored;
        std::set<int> blocked;
        std::vector<int> selectedAgain; // SelectOption runs, in order
        std::vector<int> after;         // selected afterwards
    };
    const Case cases[] = {
        {"single: the current option stays current", true, {1}, {}, {1}, {1}},
        {"single: nothing current stays so", true, {}, {}, {}, {}},
        {"single: a blocked current option is left out", true, {2}, {2}, {}, {}},
        {"multi: each stored option again", false, {0, 2}, {}, {0, 2}, {0, 2}},
        {"multi: a blocked one is left out", false, {0, 2}, {2}, {0}, {0}},
    };
    for (const Case& c : cases) {
        TestSelector* selector = Make(c.single);
        selector->SetOptions(3);
        for (const int index : c.stored)
            selector->SetOptionSelected(index);
        // Blocked only after the options were stored as selected, since the case needs a selection
        // that has become forbidden since.
        selector->blocked = c.blocked;
        selector->ReopenStoredSelection();
        // SetOptionSelected above bypasses SelectOption, so the list holds nothing but the calls
        // made by ReopenStoredSelection. In single mode the current option must not be toggled off
        // by being selected again.
        EXPECT_EQ(selector->selected, c.selectedAgain) << c.name;
        std::vector<int> after;
        for (int i = 0; i < 3; ++i)
            if (selector->IsOptionSelected(i))
                after.push_back(i);
        EXPECT_EQ(after, c.after) << c.name;
    }
}

TEST_F(OptionSelectorTest, InvalidateOptionsRepaintsTheRowsAreaOfTheViewedModuleOnly)
{
    RecordingView view;
    SchematicViewServices* previous = SetSchematicViewServices(&view);
    int windowStandIn = 0;
    // Only has to be non-null. RecordingView ignores the window pointer, so nothing there reads
    // through it.
    bench.Synth().m_view = reinterpret_cast<CSchematicWnd*>(&windowStandIn);
    bench.Top()->SetZoom(8);
    bench.Top()->SetViewOffset(Gdiplus::PointF(4, 10));
    UiLockGuard ui; // the window thread while no UI thread runs
    // At (3, 4), inner width 12, three options: the box is (16, 32, 112, 72) in canvas
    // pixels, the rows area 9 - 1 units high, then moved by the view's scroll (4, 10).
    struct Case {
        const char* name;
        bool rowsOnLeft;
        int extraRows;
        bool viewed;
        std::vector<std::string> calls;
    };
    // On the left the area starts one unit inside the box: 16 + 8 - 4 = 20 across and 32 - 10 = 22
    // down, 10 units or 80 pixels wide and 8 units or 64 pixels high. With rows on the right it
    // starts two units further along, at 36.
    const Case cases[] = {
        {"rows on the left", true, 0, true, {"20,22,80,64"}},
        {"rows on the right", false, 0, true, {"36,22,80,64"}},
        {"rows a subclass adds are not repainted", true, 4, true, {"20,22,80,64"}},
        {"outside the viewed module", true, 0, false, {}},
    };
    for (const Case& c : cases) {
        TestSelector* selector = Make(false, c.rowsOnLeft);
        selector->SetOptions(3);
        selector->extraRows = c.extraRows;
        bench.Synth().SetViewedModule(c.viewed ? bench.Top() : nullptr);
        // Drops whatever the setup above repainted, so only InvalidateOptions is measured.
        view.calls.clear();
        selector->InvalidateOptions();
        EXPECT_EQ(view.calls, c.calls) << c.name;
    }
    bench.Synth().SetViewedModule(bench.Top());
    bench.Synth().m_view = nullptr;
    SetSchematicViewServices(previous);
}

} // namespace
