// The option selector's model: both selection modes, the body's size, the rows it needs
// and its stored part, on a small selector whose options and blocked rows the test sets.
#include "catalogue/types/ConnectorType.h"
#include "components/gui/CInstOptionSelector.h"
#include "engine/protocol/CConnectorOut.h"
#include "platform/mfc/CArchive.h"
#include "tests/support/EngineBench.h"

#include <gtest/gtest.h>

#include <set>

namespace {

constexpr int kSelectorType = 9301;

class TestSelector : public CInstOptionSelector {
public:
    TestSelector(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y, bool single)
        : CInstOptionSelector(typeId, synth, parent, x, y, {.singleSelect = single, .rowsOnLeft = true})
    {
    }
    bool IsOptionBlocked(int index) override { return blocked.count(index) != 0; }
    void SetOptions(int count) { m_options.assign(size_t(count), CString("option")); }
    std::set<int> blocked;
};

class OptionSelectorTest : public ::testing::Test {
protected:
    OptionSelectorTest() { bench.Catalogue().Define(kSelectorType, {}, {ctTrigger, ctTrigger}); }
    TestSelector* Make(bool single)
    {
        auto* selector = new TestSelector(kSelectorType, &bench.Synth(), bench.Top(), 3, 4, single);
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
    for (const Case c : {Case{0, 5}, Case{1, 5}, Case{3, 9}, Case{10, 23}}) {
        selector->SetOptions(c.options);
        Gdiplus::RectF box;
        selector->GetBoundingRect(&box, 2.0f);
        EXPECT_EQ(box.Height, c.height * 2.0f) << c.options;
        EXPECT_EQ(box.X, 2.0f * 2.0f);
        EXPECT_EQ(box.Width, (selector->GetWidth() + 2.0f) * 2.0f);
    }
}

TEST_F(OptionSelectorTest, SizingKeepsTheMinimumWidthAndPutsTheOutputsOnTheRightEdge)
{
    TestSelector* selector = Make(false);
    EXPECT_EQ(selector->GetWidth(), 12.0f);
    for (const auto& [asked, width] : {std::pair{5.0f, 6.0f}, std::pair{20.0f, 18.0f}}) {
        selector->SetSize(asked, 3.0f);
        EXPECT_EQ(selector->GetWidth(), width);
        for (int j = 0; j < selector->GetOutputCount(); ++j) {
            EXPECT_EQ(selector->GetOutputConnector(int16_t(j))->GetIndex(), j);
            EXPECT_EQ(selector->GetOutputConnector(int16_t(j))->GetXOffset(), int16_t(width));
        }
    }
    EXPECT_EQ(selector->GetHeight(), 8.0f);
    EXPECT_TRUE(selector->IsResizable());
}

TEST_F(OptionSelectorTest, SingleSelectHasOneCurrentOptionThatAClickTogglesOff)
{
    TestSelector* selector = Make(true);
    selector->SetOptions(3);
    selector->ToggleOption(1);
    EXPECT_EQ(selector->GetSelectedIndex(), 1);
    selector->ToggleOption(2);
    EXPECT_EQ(selector->GetSelectedIndex(), 2);
    EXPECT_FALSE(selector->IsOptionSelected(1));
    selector->ToggleOption(2);
    EXPECT_EQ(selector->GetSelectedIndex(), -1);
    EXPECT_EQ(selector->CountSelected(), 0);
    selector->blocked = {0};
    selector->ToggleOption(0);
    EXPECT_EQ(selector->GetSelectedIndex(), -1);
}

TEST_F(OptionSelectorTest, MultiSelectKeepsAnIndexBeyondTheListUntilTheListGrows)
{
    TestSelector* selector = Make(false);
    selector->SetOptions(2);
    selector->SelectOption(5, false);
    selector->SelectOption(1, false);
    selector->SelectOption(-3, false);
    selector->DeselectOption(40); // outside the selection: ignored
    EXPECT_EQ(selector->CountSelected(), 2);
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
    const Case cases[] = {
        {true, ArchiveBytes([](CArchive& ar) { ar << 12.0f << 8.0f << INT(2); })},
        {true, ArchiveBytes([](CArchive& ar) { ar << 9.5f << 3.0f << INT(-1); })},
        {false, ArchiveBytes([](CArchive& ar) { ar << 12.0f << 8.0f << INT(2) << INT(0) << INT(2); })},
        {false, ArchiveBytes([](CArchive& ar) { ar << 30.0f << 8.0f << INT(0); })},
    };
    for (const Case& c : cases) {
        TestSelector* selector = Make(c.single);
        ReadArchive(c.body, [&](CArchive& ar) { selector->LoadBin(ar, 13); });
        EXPECT_EQ(ArchiveBytes([&](CArchive& ar) { selector->SaveBin(ar); }), c.body);
    }
}

TEST_F(OptionSelectorTest, BlockedStoredIndexesAreDroppedAndBadCountsFailCleanly)
{
    TestSelector* selector = Make(false);
    selector->blocked = {1};
    ReadArchive(ArchiveBytes([](CArchive& ar) { ar << 12.0f << 8.0f << INT(2) << INT(1) << INT(3); }),
                [&](CArchive& ar) { selector->LoadBin(ar, 13); });
    EXPECT_FALSE(selector->IsOptionSelected(1));
    EXPECT_TRUE(selector->IsOptionSelected(3));

    for (const INT count : {INT(-1), INT(0x7FFFFFFF)}) {
        TestSelector* fresh = Make(false);
        const std::vector<BYTE> body = ArchiveBytes([&](CArchive& ar) { ar << 20.0f << 8.0f << count << INT(0); });
        EXPECT_ANY_THROW(ReadArchive(body, [&](CArchive& ar) { fresh->LoadBin(ar, 13); })) << count;
        EXPECT_EQ(fresh->CountSelected(), 0);
        EXPECT_EQ(fresh->GetWidth(), 12.0f);
    }
}

} // namespace
