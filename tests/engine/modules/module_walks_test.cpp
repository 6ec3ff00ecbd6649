// The editor's walks over a module's contents: the Tab order between controls, the
// neighbours automatic linking looks at, the extent of the contents, and the walk that
// has every property control build its properties module.
#include "engine/modules/CInstCustom.h"
#include "engine/modules/ModuleContents.h"
#include "engine/synth/CSynth.h"
#include "tests/support/ModuleBench.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// A component with the bounds (grid units) the test gives it.
class CBoxInst : public CInst {
public:
    using CInst::CInst;
    // Scales the box from grid units to the requested zoom, writes it to the caller's rectangle
    // and returns that same pointer, so out must not be null.
    Gdiplus::RectF* GetBoundingRect(Gdiplus::RectF* out, float zoom) override
    {
        *out = Gdiplus::RectF(box.X * zoom, box.Y * zoom, box.Width * zoom, box.Height * zoom);
        return out;
    }
    // The edit-only navigation order depends on this answer; a box with focus false appears only
    // in the order of all components.
    bool AcceptsFocus() override { return focus; }

    Gdiplus::RectF box;
    bool focus = true;
};

// The focus flag comes last and defaults to true, so a case names it only for a component that
// should be skipped.
struct Box {
    const char* name;
    float x, y, w, h;
    bool focus = true;
};

class ModuleWalksTest : public ::testing::Test {
protected:
    void SetUp() override { module = bench.MakeModule(); }

    // Creates the components in the order given, which is also their insertion order in the
    // module; the tie cases rely on that. Calling it twice adds to what is already there.
    void Place(const std::vector<Box>& boxes)
    {
        for (const Box& b : boxes) {
            auto* c = bench.Make<CBoxInst>(921, module);
            c->box = Gdiplus::RectF(b.x, b.y, b.w, b.h);
            c->focus = b.focus;
            c->SetName(b.name);
            // A repeated name would overwrite the earlier entry, so names looked up later must be
            // unique within a test.
            byName[b.name] = c;
        }
    }
    // Joins the names with single spaces, so order and membership are compared in one string and a
    // mismatch prints readably. An empty list gives an empty string.
    static std::string Names(const std::vector<CInst*>& list)
    {
        std::string names;
        for (CInst* c : list)
            names += std::string(names.empty() ? "" : " ") + c->GetName().GetString();
        return names;
    }
    ModuleContents& Contents() { return module->GetContents(); }

    ScopedEngineSettings settings;
    ModuleBench bench;
    CInstCustom* module = nullptr;
    // Holds plain pointers for lookup. Indexing with a name that was never placed inserts and
    // returns null, which the walks would take as no current component.
    std::map<std::string, CInst*> byName;
};

struct OrderCase {
    const char* what;
    std::vector<Box> boxes;
    bool editOnly;
    const char* order;
};

class NavigationOrderTest : public ModuleWalksTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(NavigationOrderTest, ComesOutColumnByColumnTopToBottom)
{
    Place(GetParam().boxes);
    EXPECT_EQ(Names(Contents().GetNavigationOrder(GetParam().editOnly)), GetParam().order);
}

// In the shared-column case the boxes span x 0 to 4 and 0.9 to 4.9, an overlap of 3.1 against the
// limit of 3. In the next case they span 1 to 5 and 0 to 4, exactly 3, so each has its own column
// and the left one comes first although it is lower. The box at 2 overlaps them by 3 and 2 and
// makes a third column.
INSTANTIATE_TEST_SUITE_P(
    Cases, NavigationOrderTest,
    ::testing::Values(
        OrderCase{"same left edge: top to bottom whatever the insertion order",
                  {{"low", 0, 10, 4, 2}, {"high", 0, 2, 4, 2}, {"mid", 0, 6, 4, 2}}, false, "high mid low"},
        OrderCase{"equal left and top keep insertion order", {{"a", 0, 0, 4, 2}, {"b", 0, 0, 4, 2}}, false, "a b"},
        OrderCase{"columns from left to right", {{"right", 10, 0, 4, 2}, {"left", 0, 5, 4, 2}}, false, "left right"},
        // Widths 4 and 4: an overlap of 3 is more than 0.375 * 8; an overlap of exactly 3
        // (37.5 %) is not, so the lower one starts a column of its own.
        OrderCase{"overlap above 37.5 % shares a column", {{"top", 0, 0, 4, 2}, {"under", 0.9f, 4, 4, 2}}, false,
                  "top under"},
        OrderCase{"overlap of exactly 37.5 % starts a new column",
                  {{"upper", 1, 0, 4, 2}, {"lower", 0, 4, 4, 2}, {"next", 2, 8, 4, 2}}, false, "lower upper next"},
        OrderCase{"edit controls only", {{"knob", 0, 0, 4, 2}, {"label", 0, 3, 4, 2, false}, {"fader", 0, 6, 4, 2}},
                  true, "knob fader"},
        OrderCase{"empty", {}, false, ""}),
    [](const ::testing::TestParamInfo<OrderCase>& param) { return "Case" + std::to_string(param.index); });

TEST_F(ModuleWalksTest, NextAndPrevWrapAndStartAtTheFirst)
{
    // With edit controls only, the order is a, b, c: a and b share the left column, c stands in
    // the next, and "off" refuses focus. Over all components "off" comes last, so its successor
    // there wraps to a.
    Place({{"a", 0, 0, 4, 2}, {"b", 0, 4, 4, 2}, {"c", 10, 0, 4, 2}, {"off", 20, 0, 4, 2, false}});
    CInst* a = byName["a"];
    CInst* c = byName["c"];
    EXPECT_EQ(Contents().NextComponent(nullptr, true), a);
    EXPECT_EQ(Contents().PrevComponent(nullptr, true), a) << "no current component: the first, not the last";
    EXPECT_EQ(Contents().NextComponent(a, true), byName["b"]);
    EXPECT_EQ(Contents().NextComponent(c, true), a);
    EXPECT_EQ(Contents().PrevComponent(a, true), c);
    EXPECT_EQ(Contents().NextComponent(byName["off"], true), nullptr) << "outside the order";
    EXPECT_EQ(Contents().PrevComponent(byName["off"], true), nullptr);
    EXPECT_EQ(Contents().NextComponent(byName["off"], false), a) << "in the order of all components";
}

TEST_F(ModuleWalksTest, NextOfAnEmptyModuleIsNone)
{
    // With an empty order there is no first component to fall back on, so both directions give
    // null instead of wrapping.
    EXPECT_EQ(Contents().NextComponent(nullptr, false), nullptr);
    EXPECT_EQ(Contents().PrevComponent(nullptr, false), nullptr);
}

struct NeighbourCase {
    const char* what;
    std::vector<Box> others; // around C at (20, 10, 4, 4)
    bool left;
    const char* found;
};

class NeighbourTest : public ModuleWalksTest, public ::testing::WithParamInterface<NeighbourCase> {};

TEST_P(NeighbourTest, QualifyByGapAndVerticalOverlapNearestFirst)
{
    // C is placed first and covers x 20 to 24 and y 10 to 14; the gaps and overlaps of every case
    // are measured from these edges.
    Place({{"C", 20, 10, 4, 4}});
    Place(GetParam().others);
    std::vector<CInst*> found;
    CInst* c = byName["C"];
    const bool any = GetParam().left ? Contents().CollectLeftNeighbours(c, found, 5)
                                     : Contents().CollectRightNeighbours(c, found, 5);
    EXPECT_EQ(Names(found), GetParam().found);
    // The return value must agree with the list: true exactly when something was collected into
    // it, which started empty.
    EXPECT_EQ(any, !found.empty());
}

// The gap is compared strictly: "far" ends at 15, 5 away, and is left out, while "near" ends at
// 16, 4 away. Vertically the comparison includes equality: "above" ends at y 10, just where C
// begins, and counts, while "clear" ends at 5.9. A box reaching from 18 to 22 crosses C's left
// edge and is not to its left.
INSTANTIATE_TEST_SUITE_P(
    Cases, NeighbourTest,
    ::testing::Values(
        // C's left edge is 20, its right edge 24; the gap G is 5.
        NeighbourCase{"exactly G away does not qualify", {{"far", 11, 10, 4, 2}, {"near", 12, 10, 4, 2}}, true,
                      "near"},
        NeighbourCase{"left side nearest first, ties by top",
                      {{"q1", 13, 12, 4, 2}, {"q2", 15, 13, 4, 2}, {"q3", 15, 9, 4, 2}}, true, "q3 q2 q1"},
        NeighbourCase{"right side nearest first", {{"r2", 27, 10, 2, 2}, {"r1", 24, 11, 2, 2}, {"gap", 29, 10, 2, 2}},
                      false, "r1 r2"},
        NeighbourCase{"touching vertically still overlaps", {{"above", 16, 6, 4, 4}, {"clear", 16, 3, 4, 2.9f}}, true,
                      "above"},
        NeighbourCase{"overlapping horizontally is no neighbour", {{"over", 18, 10, 4, 2}}, true, ""}),
    [](const ::testing::TestParamInfo<NeighbourCase>& param) { return "Case" + std::to_string(param.index); });

TEST_F(ModuleWalksTest, NeighboursJoinWhatTheCallerHoldsInOrder)
{
    // The held box lies at y 30, far below C, so it would not qualify by itself; it stays because
    // the caller brought it. Held and far both end at x 16 and far is the higher one, yet held
    // comes first. The left edges 16, 14 and 12 do match the expected order.
    Place({{"C", 20, 10, 4, 4}, {"near", 16, 10, 4, 2}, {"far", 12, 10, 4, 2}, {"held", 14, 30, 2, 2}});
    std::vector<CInst*> found{byName["held"]};
    EXPECT_TRUE(Contents().CollectLeftNeighbours(byName["C"], found, 10));
    EXPECT_EQ(Names(found), "near held far");
    found.clear();
    // With no component to look around, the call reports false and adds nothing.
    EXPECT_FALSE(Contents().CollectLeftNeighbours(nullptr, found, 10));
    EXPECT_TRUE(found.empty());
}

TEST_F(ModuleWalksTest, ExtentIsTheLargestRightAndBottomEdge)
{
    EXPECT_EQ(Contents().GetExtent().X, 0.0f);
    EXPECT_EQ(Contents().GetExtent().Y, 0.0f);
    // The two maxima come from different components: "wide" reaches x 2 + 30 = 32 but only y 3,
    // "tall" reaches y 3 + 40 = 43 but only x 7.
    Place({{"wide", 2, 1, 30, 2}, {"tall", 5, 3, 2, 40}});
    EXPECT_FLOAT_EQ(Contents().GetExtent().X, 32.0f);
    EXPECT_FLOAT_EQ(Contents().GetExtent().Y, 43.0f);
}

// A property control: notes its name and the registry's counting flag when asked to
// build its properties module.
class CEditHookInst : public CInst {
public:
    using CInst::CInst;
    bool IsPropertyControl() override { return true; }
    void CreatePropertyPrefab() override
    {
        *log += std::string(log->empty() ? "" : " ") + GetName().GetString() +
                (Engine()->IsRegistryCounting() ? "+" : "-");
    }
    // Not owned, and written to without a null check, so it must be set before a walk reaches the
    // component.
    std::string* log = nullptr;
};

TEST_F(ModuleWalksTest, EditHooksRunInListOrderWithSubModulesWhereTheyStand)
{
    std::string log;
    // Creates the control, names it and attaches the shared log in one step, so creation order is
    // the list order the walk is checked against.
    const auto control = [&](const char* name, CInstCustom* in) {
        auto* c = bench.Make<CEditHookInst>(921, in);
        c->SetName(name);
        c->log = &log;
    };
    CInstCustom* first = bench.MakeModule(module);
    control("inner1", first);
    CInstCustom* deeper = bench.MakeModule(first);
    control("deepest", deeper);
    control("inner2", first);
    // An ordinary component between the modules and controls; the walk must pass over it without
    // leaving a trace in the log.
    bench.Make<CBoxInst>(921, module);
    control("outer", module);
    CInstCustom* last = bench.MakeModule(module);
    control("after", last);

    // The flag has to start cleared, otherwise the plus signs below would not show that the walk
    // itself raised it.
    ASSERT_FALSE(bench.Synth().IsRegistryCounting());
    module->CallEditHookRecursive();
    // A sub-module is walked completely at its own position: "deepest" comes between inner1 and
    // inner2, and all of the first module before "outer". Each plus sign means the counting flag
    // was up during that build.
    EXPECT_EQ(log, "inner1+ deepest+ inner2+ outer+ after+");
    EXPECT_FALSE(bench.Synth().IsRegistryCounting());

    // A flag already set stays set after the walk.
    bench.Synth().SetRegistryCounting(true);
    log.clear();
    // The walk starts at the innermost module and covers only its contents, so neither the parents
    // nor the siblings add to the log.
    deeper->CallEditHookRecursive();
    EXPECT_EQ(log, "deepest+");
    EXPECT_TRUE(bench.Synth().IsRegistryCounting());
    bench.Synth().SetRegistryCounting(false);
}

} // namespace
