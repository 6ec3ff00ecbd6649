// Putting new components into a module through the selection modifier: where a component
// of a type lands, how many of a type the shown module may still take, and the module
// built around a set of components.
#include "engine/synth/TeachingGoals.h"
#include "tests/editor/actions/ActionBench.h"
#include "tests/editor/actions/ActionHelpers.h"

#include <functional>

namespace {

class NoGoals : public IGoalProgress {
public:
    void OnGoalsChanged() override {}
};

class ComponentCreation : public ActionBench {
protected:
    static constexpr int kHelp = 170;
    static constexpr int kDelayCompensation = 453;
    static constexpr int kGoalProgress = 1072;

    ComponentCreation()
    {
        bench.Catalogue().Define(kHelp, {}, {});
        bench.Catalogue().Define(kDelayCompensation, {}, {});
        // At zoom 8 the canvas point (80, 40) is grid (10, 5), the numbers the first row of the
        // placement table expects.
        bench.Top()->SetZoom(8);
    }
    static std::vector<CInstHandle> Contents(const CInstHandle& module)
    {
        return action_helpers::ModuleComponents(module);
    }
    // Keeps the order of Contents and gives an empty vector when the type does not occur, so
    // callers check the size before indexing.
    std::vector<CInstHandle> OfType(const CInstHandle& module, int type) const
    {
        std::vector<CInstHandle> found;
        for (const CInstHandle& h : Contents(module))
            if (h.GetTypeId() == type)
                found.push_back(h);
        return found;
    }
};

TEST_F(ComponentCreation, ANewComponentStaysOnTheCanvas)
{
    CInstCustom* inner = bench.MakeModule();
    // Differs from the top's 8 so that the last row shows whose zoom is used: (20, 10) is grid
    // (10, 5) at zoom 2, but would be (2.5, 1.25) at zoom 8.
    inner->SetZoom(2);
    struct Case {
        const char* what;
        Gdiplus::PointF point;
        CInstHandle parent;
        CInstCustom* expectedIn;
        int x, y;
    };
    // A point divided by the zoom is held within the canvas. At zoom 8, -50 gives -6.25, which
    // ends at 1 in x but at 0 in y; 1e6 gives 125000, which ends at 1020 on both axes, short of
    // the edge by the component's size.
    const Case cases[] = {
        {"at the point, in grid units of the shown module", {80, 40}, {}, bench.Top(), 10, 5},
        {"one grid unit from the left edge, none from the top", {-50, -50}, {}, bench.Top(), 1, 0},
        {"its right and bottom edges back at the canvas edge", {1e6f, 1e6f}, {}, bench.Top(), 1020, 1020},
        {"in the parent, at the parent's zoom", {20, 10}, CInstHandle(inner), inner, 10, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CInstHandle made = modifier.CreatePrimitiveAt(c.point, kPlain, c.parent);
        ASSERT_FALSE(made.IsEmpty());
        EXPECT_EQ(made.GetParent().Get(), c.expectedIn);
        EXPECT_EQ(made.GetRect().X, c.x);
        EXPECT_EQ(made.GetRect().Y, c.y);
    }
    // Counted after the table, whose components stay in the module. Only the bench's own kPlain
    // may be added from here on, hence before + 1: a refused creation must leave nothing behind,
    // not just return an empty handle.
    const size_t before = Contents(CInstHandle(bench.Top())).size();
    EXPECT_TRUE(modifier.CreatePrimitiveAt({80, 40}, 99999).IsEmpty()) << "a type nobody makes";
    const CInstHandle plain(bench.Create(kPlain));
    EXPECT_TRUE(modifier.CreatePrimitiveAt({80, 40}, kPlain, plain).IsEmpty()) << "a parent that is no module";
    EXPECT_EQ(Contents(CInstHandle(bench.Top())).size(), before + 1);
    CSchematicModifier alone(nullptr);
    EXPECT_TRUE(alone.CreatePrimitiveAt({80, 40}, kPlain).IsEmpty());
}

TEST_F(ComponentCreation, TheInsertRulesAnswerForTheShownModule)
{
    CInstCustom* module = bench.MakeModule();
    CInstCustom* sub = bench.MakeModule(module);
    CInstCustom* prefabbed = bench.MakeModule();
    prefabbed->ShowGuiPrefab(); // its panel comes from the prefab
    // Without a panel already there, the prefab row below would pass for the wrong reason.
    ASSERT_GT(prefabbed->CountModuleGuis(), 0);
    // The engine is given this local's address and the bench outlives the test body, so it is
    // taken back with ClearGoalProgress before the body ends.
    NoGoals goals;
    CInstCustom* top = bench.Top();
    struct Case {
        const char* what;
        std::function<void()> before; // what the schematic holds first
        CInstCustom* shown;
        int type;
        // -1 means no limit, 0 that none may be added, and a positive number how many still may.
        int count;
    };
    // The rows share one bench and run in order, and what a before step adds stays. Help in module
    // is therefore asked about first and created afterwards, and the same goes for delay
    // compensation, the front panel and goal progress; moving such a row changes its answer.
    const Case cases[] = {
        {"a module input at the top", nullptr, top, 138, 0},
        {"a module input inside", nullptr, module, 138, -1},
        {"a typed module output at the top", nullptr, top, 112, 0},
        {"a typed module output inside", nullptr, module, 112, -1},
        {"a module's wireless output at the top", nullptr, top, 419, 0},
        {"a plain component anywhere", nullptr, top, kPlain, -1},
        {"the first help component", nullptr, module, kHelp, 1},
        {"help at the top", nullptr, top, kHelp, 0},
        {"a second help component", [&] { bench.Create(kHelp, module); }, module, kHelp, 0},
        {"delay compensation, none below", nullptr, module, kDelayCompensation, 1},
        {"delay compensation in a sub-module", [&] { bench.Create(kDelayCompensation, sub); }, module,
         kDelayCompensation, 0},
        {"a front panel where there is none", nullptr, module, 1191, 1},
        {"a front panel beside one", [&] { bench.Create(1191, module); }, module, 1191, 0},
        {"a front panel beside the prefab's, which is on", nullptr, prefabbed, 1191, 1},
        {"a properties panel where there is none", nullptr, module, 1192, 1},
        {"goal progress while the engine holds none", nullptr, top, kGoalProgress, 1},
        {"goal progress once it holds one", [&] { bench.Synth().SetGoalProgress(&goals); }, top, kGoalProgress,
         0},
        {"the voices while the slot is empty", nullptr, top, 486, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.before)
            c.before();
        // The count is asked by type alone, so the shown module has to be set before the question.
        bench.Synth().SetViewedModule(c.shown);
        EXPECT_EQ(modifier.GetInsertCountForType(c.type), c.count);
        EXPECT_EQ(modifier.CanInsertType(c.type), c.count != 0);
    }
    bench.Synth().ClearGoalProgress(&goals);
    CSchematicModifier alone(nullptr);
    EXPECT_EQ(alone.GetInsertCountForType(kPlain), 0) << "no engine, nothing fits";
    EXPECT_FALSE(alone.CanInsertType(kPlain));
}

// One component fed from outside into its input and feeding two outside inputs: one module
// input, one module output for each outside input, the copy at grid (20, 3), and the outside
// linked to the new module's connectors.
TEST_F(ComponentCreation, AModuleFromOneComponentGetsAPortForEachOutsideEnd)
{
    CInst* source = bench.Create(kPlain, nullptr, 2, 10);
    CInst* middle = bench.Create(kPlain, nullptr, 30, 10);
    CInst* left = bench.Create(kPlain, nullptr, 60, 6);
    CInst* right = bench.Create(kPlain, nullptr, 60, 14);
    Connect(source, 0, middle, 0);
    Connect(middle, 0, left, 0);
    // The same output as in the link above, so the two module outputs expected later come from the
    // outside inputs fed, not from the number of outputs used.
    Connect(middle, 0, right, 0);
    const CInstHandle made = modifier.MakeModuleFrom({CInstHandle(middle)});
    ASSERT_TRUE(made.IsModule());
    EXPECT_EQ(made.GetParent().Get(), bench.Top());
    EXPECT_EQ(made.GetInputCount(), 1);
    EXPECT_EQ(made.GetOutputCount(), 2);
    const std::vector<CInstHandle> copies = OfType(made, kPlain);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].GetRect().X, 20);
    EXPECT_EQ(copies[0].GetRect().Y, 3);
    EXPECT_EQ(OfType(made, 138).size(), 1u);
    EXPECT_EQ(OfType(made, 139).size(), 2u);
    EXPECT_TRUE(copies[0].IsInputLinked(0));
    // FindLink numbers connectors with the inputs first, so the source's first output has the
    // index GetInputCount(). The link must run from there to input 0 of the new module.
    EXPECT_NE(made.FindLink(0, CInstHandle(source), CInstHandle(source).GetInputCount()), nullptr);
    for (CInst* end : {left, right})
        EXPECT_EQ(CInstHandle(end).GetLinks(true, false).size(), 2u) << "the old link and one from the module";
    EXPECT_EQ(CInstHandle(middle).GetParent().Get(), bench.Top()) << "the components stay where they are";
}

TEST_F(ComponentCreation, TwoComponentsFedFromOneOutputShareOneModuleInput)
{
    CInst* source = bench.Create(kPlain, nullptr, 2, 10);
    CInst* a = bench.Create(kPlain, nullptr, 30, 6);
    CInst* b = bench.Create(kPlain, nullptr, 30, 14);
    Connect(source, 0, a, 0);
    // One output feeding two members is the reverse of the fan-out in the previous test: a module
    // input is made per outside output, so it is shared here and splits again inside.
    Connect(source, 0, b, 0);
    const CInstHandle made = modifier.MakeModuleFrom({CInstHandle(a), CInstHandle(b)});
    ASSERT_TRUE(made.IsModule());
    EXPECT_EQ(made.GetInputCount(), 1);
    EXPECT_EQ(made.GetOutputCount(), 0);
    const std::vector<CInstHandle> inputs = OfType(made, 138);
    ASSERT_EQ(inputs.size(), 1u);
    EXPECT_EQ(inputs[0].GetLinks(false, true).size(), 2u) << "two links inside";
    for (const CInstHandle& copy : OfType(made, kPlain))
        EXPECT_TRUE(copy.IsInputLinked(0));
    EXPECT_TRUE(modifier.MakeModuleFrom({}).IsEmpty());
}

} // namespace
