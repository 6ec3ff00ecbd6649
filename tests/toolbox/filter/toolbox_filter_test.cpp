// What the toolbox's item list shows and in which order: the search's scores, the
// fallback on help texts, the rules of run mode, beta types, favourites, kinds,
// connector types and tags, and the recent list in view.
#include "base/COptions.h"
#include "tests/support/ScopedRunMode.h"
#include "engine/handle/CInstHandle.h"
#include "tests/toolbox/lists/ToolboxBench.h"
#include "toolbox/filter/ToolboxSearch.h"

#include <gtest/gtest.h>

namespace {

std::vector<CString> ShownNames(const CToolbox& toolbox)
{
    std::vector<CString> names;
    for (const CGOToolboxItem* item : toolbox.GetShownItems())
        names.push_back(item->GetName());
    return names;
}

struct ScoreCase {
    const char* search;
    const char* name;
    const char* secondName;
    std::optional<int32_t> score;
};

TEST(ToolboxSearch, WordsScoreByWhereTheyStand)
{
    const std::vector<ScoreCase> cases = {
        {"mono", "mono", "", 800664},            // the whole name
        {"mono", "Mono Readout", "", 664},       // at the start, before a space
        {"mono", "poly mono", "", 264},          // after a space, one space before it
        {"mono", "stereo monophonic", "", 256},  // a letter after it
        {"mono", "xmono", "", 336},              // inside the first word
        {"MONO", "a b c d e mono", "", 24},      // five spaces before it count as four
        {"mono", "Summer", "Mono", 744},         // the whole second name earns 10
        {"mono", "Mono", "Mono", 800664},        // a second name equal to the name is not tried
        {"mono", "poly", "", std::nullopt},
        // Two words: the first weighs 3 x 4, the second 2 x 4.
        {"mono read", "Mono Readout", "", 83 * 12 + 32 * 8},
        {"mono read", "Read Mono", "", 33 * 12 + 83 * 8},
        {"mono read", "Mono", "Readout", 100083 * 12 + 82 * 8}, // each word finds its own text
        {"  mono  ", "mono", "", 800664},
        {"", "anything", "", 0},
    };
    for (const ScoreCase& c : cases) {
        SCOPED_TRACE(std::string(c.search) + " in " + c.name);
        EXPECT_EQ(ScoreSearchItem(SplitSearchWords(c.search), c.name, c.secondName, CString()), c.score);
    }
}

TEST(ToolboxSearch, HelpTextsCountOnlyWhenTheNamesMissTheFirstWord)
{
    const std::vector<CString> words = SplitSearchWords("mono read");
    EXPECT_EQ(ScoreSearchItem(words, "Poly", "", "a mono reader"), 2);
    EXPECT_EQ(ScoreSearchItem(words, "Poly", "", "a mono writer"), std::nullopt);
    // The first word in the name, the second nowhere in it: dropped, help text or not.
    EXPECT_EQ(ScoreSearchItem(words, "Mono", "", "mono read"), std::nullopt);
}

TEST(ToolboxFilter, RankedMatchesComeFirstThenHelpTextMatchesThenNothing)
{
    ToolboxBench bench;
    bench.DefineType(700, {"Summer", "Mono", {}, "adds a mono signal"});
    bench.AddModuleItem("stereo monophonic");
    bench.AddModuleItem("Mono Readout");
    bench.AddModuleItem("Level", "shows a mono level");
    bench.AddModuleItem("poly mono");
    bench.AddModuleItem("mono");
    bench.AddModuleItem("xmono");
    bench.AddModuleItem("Meter");
    bench.AddComponentItem(700);
    bench.toolbox->GetFilter().m_searchText = "mono";
    bench.toolbox->ApplyFilter();
    EXPECT_EQ(ShownNames(*bench.toolbox), (std::vector<CString>{"mono", "Summer", "Mono Readout", "xmono",
                                                                  "poly mono", "stereo monophonic", "Level"}));
    std::vector<int32_t> scores;
    for (const CGOToolboxItem* item : bench.toolbox->GetShownItems())
        scores.push_back(item->GetScore());
    EXPECT_EQ(scores, (std::vector<int32_t>{800664, 744, 664, 336, 264, 256, 1}));
    EXPECT_EQ(bench.toolbox->GetSelectedItem(), bench.toolbox->GetShownItems().front());

    // A component without help text of its own falls back on its type description.
    bench.toolbox->GetFilter().m_searchText = "adds signal";
    bench.toolbox->ApplyFilter();
    EXPECT_EQ(ShownNames(*bench.toolbox), std::vector<CString>{"Summer"});
}

TEST(ToolboxFilter, WithoutSearchEveryItemShowsByNameIgnoringCaseInAStableOrder)
{
    ToolboxBench bench;
    CGOToolboxItem* first = bench.AddModuleItem("beta");
    bench.AddModuleItem("Alpha");
    CGOToolboxItem* second = bench.AddModuleItem("Beta");
    bench.AddModuleItem("gamma");
    CGOToolboxItem* third = bench.AddModuleItem("BETA");
    bench.toolbox->ApplyFilter();
    EXPECT_EQ(ShownNames(*bench.toolbox), (std::vector<CString>{"Alpha", "beta", "Beta", "BETA", "gamma"}));
    const std::vector<CGOToolboxItem*>& shown = bench.toolbox->GetShownItems();
    EXPECT_EQ((std::vector<CGOToolboxItem*>{shown[1], shown[2], shown[3]}),
              (std::vector<CGOToolboxItem*>{first, second, third}));
}

TEST(ToolboxFilter, TheRecentListInViewShowsNoItemsWhileEmpty)
{
    ToolboxBench bench;
    CGOToolboxItem* item = bench.AddModuleItem("A");
    bench.AddModuleItem("B");
    bench.toolbox->GetFilter().m_mode = CToolboxFilter::kRecent;
    bench.toolbox->ApplyFilter();
    EXPECT_TRUE(bench.toolbox->GetShownItems().empty());
    EXPECT_EQ(bench.toolbox->GetSelectedItem(), nullptr);
    EXPECT_STREQ(CToolbox::EmptyListText(), "<no items>");
    bench.toolbox->InsertItem(item, 1); // the list in view follows the recent list
    EXPECT_EQ(ShownNames(*bench.toolbox), std::vector<CString>{"A"});
}

struct RuleCase {
    const char* what;
    int runMode;
    bool showBeta;
    CToolboxFilter filter;
    std::vector<CString> shown;
};

// Module files of every kind, component types with and without the beta flag, a
// connector type and a tag, filtered by one rule at a time.
TEST(ToolboxFilter, TheRulesKeepOnlyTheItemsThatPassThemAll)
{
    const auto filter = [](int mode, int kindMask, std::vector<int> types, std::vector<CString> tags) {
        CToolboxFilter f;
        f.m_mode = mode;
        f.m_kindMask = kindMask;
        f.m_connectorTypes = std::move(types);
        f.m_tags = std::move(tags);
        return f;
    };
    const std::vector<RuleCase> cases = {
        {"the editor hides host-only modules and beta types", 0, false, filter(0, 0, {}, {}),
         {"Adder", "Hidden in hosts", "Panel", "Plain"}},
        {"the host modes hide the modules hidden there", 4, false, filter(0, 0, {}, {}),
         {"Adder", "Host only", "Panel", "Plain"}},
        {"beta types when asked for", 0, true, filter(0, 0, {}, {}),
         {"Adder", "Experiment", "Hidden in hosts", "Panel", "Plain"}},
        {"favourites", 0, false, filter(CToolboxFilter::kFavourites, 0, {}, {}), {"Plain"}},
        {"components", 0, false, filter(0, CGOToolboxItem::kComponentKind, {}, {}), {"Adder"}},
        {"modules with front panel", 0, false, filter(0, CGOToolboxItem::kFrontPanelModuleKind, {}, {}), {"Panel"}},
        {"modules without", 0, false, filter(0, CGOToolboxItem::kModuleKind, {}, {}), {"Hidden in hosts", "Plain"}},
        {"connector types", 0, false, filter(0, 0, {ctFloat}, {}), {"Adder", "Plain"}},
        {"two connector types", 0, false, filter(0, 0, {ctFloat, ctInt}, {}), {"Plain"}},
        {"either tag", 0, false, filter(0, 0, {}, {"warm", "maths"}), {"Adder", "Panel"}},
        {"tags compare exactly", 0, false, filter(0, 0, {}, {"Warm"}), {}},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedRunMode mode(c.runMode);
        ToolboxBench bench;
        GetOptions().showBetaComponents = c.showBeta;
        bench.DefineType(700, {"Adder", "Add", {"maths"}, ""}, 0x01, {ctFloat});
        bench.DefineType(701, {"Experiment", "Experiment", {}, ""}, 0x21);
        const std::string user = bench.UserFolder();
        ToolboxBench::WriteModuleFile(user + "/a.hom", "Plain", {{}, 0, false, {ctFloat, ctInt}, ""});
        ToolboxBench::WriteModuleFile(user + "/b.hom", "Panel", {{"warm"}, 0, true, {}, ""});
        ToolboxBench::WriteModuleFile(user + "/c.hom", "Host only", {{}, 1, true, {}, ""});
        ToolboxBench::WriteModuleFile(user + "/d.hom", "Hidden in hosts", {{}, 2, false, {}, ""});
        bench.toolbox->ScanModuleFolders();
        bench.toolbox->AddComponentTypes();
        bench.toolbox->GetAllItems()[0]->SetFavourite(true);
        bench.toolbox->GetFilter() = c.filter;
        bench.toolbox->ApplyFilter();
        EXPECT_EQ(ShownNames(*bench.toolbox), c.shown);
    }
}

TEST(ToolboxFilter, TheSelectionViewReplacesTheWholeList)
{
    ToolboxBench bench;
    bench.DefineType(700, {"Adder", "Add", {}, ""});
    bench.AddModuleItem("Everywhere");
    CInst* component = bench.Make(700);
    bench.toolbox->SetSelectionItems({CInstHandle(component)});
    bench.toolbox->ApplyFilter();
    EXPECT_EQ(ShownNames(*bench.toolbox), std::vector<CString>{"Adder"});
    bench.toolbox->ClearSelectionItems();
    bench.toolbox->ClearFilters();
    EXPECT_EQ(ShownNames(*bench.toolbox), std::vector<CString>{"Everywhere"});
}

} // namespace
