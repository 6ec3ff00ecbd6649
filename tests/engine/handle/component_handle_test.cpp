// Component handles: identity, connectors under the combined index, and the paths that
// find the same component again in a cloned tree.
#include "engine/handle/CInstHandle.h"
#include "engine/modules/ModuleExportSeam.h"
#include "engine/protocol/services/EngineSeams.h"
#include "tests/support/ModuleBench.h"
#include "tests/support/ScopedRunMode.h"

#include <gtest/gtest.h>

namespace {

constexpr int kSource = 930; // out: Float
constexpr int kTwoThree = 931; // in: Float, Int; out: Float, Int, String

// Both types have known connector lists, so the tests can state combined indices as plain numbers.
class ComponentHandleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        bench.Catalogue().Define(kSource, {}, {ctFloat});
        bench.Catalogue().Define(kTwoThree, {ctFloat, ctInt}, {ctFloat, ctInt, ctString});
    }

    ScopedEngineSettings settings;
    ModuleBench bench;
};

TEST_F(ComponentHandleTest, AnEmptyHandleAnswersNeutrally)
{
    const CInstHandle empty;
    EXPECT_TRUE(empty.GetParent().IsEmpty());
    EXPECT_EQ(empty.GetTypeId(), 0);
    EXPECT_EQ(empty.GetName().GetLength(), 0);
    EXPECT_FALSE(empty.IsModule());
    EXPECT_EQ(empty.GetConnectorCount(), 0);
    EXPECT_EQ(empty.GetConnectorType(0), 0);
    EXPECT_TRUE(empty.GetGuiPrefabGui().IsEmpty());
    EXPECT_EQ(empty.IndexIn({}), -1);
    // Filled beforehand, so the check below shows that a failed call empties the path instead of
    // leaving old steps in it.
    std::vector<int32_t> path{9};
    EXPECT_FALSE(empty.MakePathFrom(CInstHandle(bench.Top()), path));
    EXPECT_TRUE(path.empty());
}

TEST_F(ComponentHandleTest, IdentityParentAndSearch)
{
    CInstCustom* module = bench.MakeModule();
    module->SetName("Mod");
    CInst* source = bench.Create(kSource, module);
    const CInstHandle handle(source);
    EXPECT_EQ(handle.GetParent(), CInstHandle(module));
    EXPECT_EQ(handle.GetParent().highlight, 0);
    EXPECT_EQ(handle.GetTypeId(), kSource);
    EXPECT_FALSE(handle.IsModule());
    EXPECT_TRUE(handle.GetParent().IsModule());
    EXPECT_STREQ(handle.GetParent().GetName().GetString(), "Mod");
    // The same component with another highlight: equal for a search, though its fields differ.
    CInstHandle flashed(source);
    flashed.highlight = 1;
    // The handle at position 2 names the same component, and the answer is the first match.
    EXPECT_EQ(flashed.IndexIn({CInstHandle(module), flashed, handle}), 1);
    EXPECT_EQ(handle.IndexIn({CInstHandle(module), flashed}), 1); // components, not highlight
    // The chain of parents ends at the top module with an empty handle, which a loop going upwards
    // can stop on.
    EXPECT_TRUE(CInstHandle(bench.Top()).GetParent().IsEmpty());
}

TEST_F(ComponentHandleTest, CombinedConnectorIndices)
{
    const CInstHandle handle(bench.Create(kTwoThree));
    bench.Create(kSource);
    // Relies on the order of creation: the component under test is number 0 in the top module and
    // the source number 1. The link ends at input 1.
    Connect(bench.Top()->GetContents().GetComponents()[1], 0, handle.Get(), 1);
    EXPECT_EQ(handle.GetConnectorCount(), 5);
    struct Case {
        int index;
        bool validInput, output;
        int type, inputType, outputType;
        bool linked;
    };
    // Inputs come first and outputs follow: with two inputs, 0 and 1 are inputs and 2 to 4 are
    // outputs 0 to 2. Index 4 is thus output 4 - 2 = 2, the String. Both -1 and 5 lie outside and
    // answer false or 0.
    const Case cases[] = {
        {-1, false, false, 0, 0, 0, false},
        {0, true, false, ctFloat, ctFloat, 0, false},
        {1, true, false, ctInt, ctInt, 0, true},
        {2, false, true, ctFloat, 0, ctFloat, false},
        {4, false, true, ctString, 0, ctString, false},
        {5, false, false, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(handle.IsValidInputIndex(c.index), c.validInput);
        EXPECT_EQ(handle.IsOutputIndex(c.index), c.output);
        EXPECT_EQ(handle.GetConnectorType(c.index), c.type);
        EXPECT_EQ(handle.GetInputType(c.index), c.inputType);
        EXPECT_EQ(handle.GetOutputType(c.index), c.outputType);
        EXPECT_EQ(handle.IsConnectorLinked(c.index), c.linked);
        // One column serves both questions because the linked connector is an input; a linked
        // output would need a column of its own.
        EXPECT_EQ(handle.IsInputLinked(c.index), c.linked);
    }
}

// Outer holds a source, then Middle; Middle holds two sources, then Inner; Inner holds
// a source.
struct Tree {
    CInstCustom* outer;
    // In order of creation: the first is a plain component directly in Outer, the last is the one
    // in Inner. The tests use both ends by position.
    std::vector<CInst*> all;
};

Tree BuildTree(ModuleBench& bench)
{
    Tree tree{bench.MakeModule(), {}};
    tree.all.push_back(bench.Create(kSource, tree.outer));
    CInstCustom* middle = bench.MakeModule(tree.outer);
    tree.all.push_back(middle);
    // The two plain components of Middle differ in type, so landing on the wrong one shows in the
    // type id.
    tree.all.push_back(bench.Create(kSource, middle));
    tree.all.push_back(bench.Create(kTwoThree, middle));
    CInstCustom* inner = bench.MakeModule(middle);
    tree.all.push_back(inner);
    tree.all.push_back(bench.Create(kTwoThree, inner));
    return tree;
}

// ResolvePath reads a bare array that begins with the number of steps: {0, 2, 1} becomes {3, 0, 2,
// 1}. An empty path becomes {0}, which is valid and stands for the start itself.
std::vector<int32_t> Counted(const std::vector<int32_t>& path)
{
    std::vector<int32_t> counted{int32_t(path.size())};
    counted.insert(counted.end(), path.begin(), path.end());
    return counted;
}

TEST_F(ComponentHandleTest, PathsReachTheCorrespondingComponentOfAClone)
{
    ScopedRunMode mode(kRunModeEditor);
    Tree tree = BuildTree(bench);
    // The clone has the same shape but components of its own, so a path made in one tree can be
    // followed in the other.
    auto* copy = static_cast<CInstCustom*>(tree.outer->Clone(bench.Top()));
    ASSERT_NE(copy, nullptr);
    const CInstHandle from(tree.outer), to(copy);

    std::vector<int32_t> path;
    ASSERT_TRUE(CInstHandle(tree.all.back()).MakePathFrom(from, path));
    // The component is number 0 in Inner, Inner is number 2 in Middle, and Middle is number 1 in
    // Outer. Following the path therefore begins at its last step.
    EXPECT_EQ(path, (std::vector<int32_t>{0, 2, 1})); // bottom level first

    for (CInst* original : tree.all) {
        SCOPED_TRACE(original->GetTypeId());
        ASSERT_TRUE(CInstHandle(original).MakePathFrom(from, path));
        CInstHandle reached;
        ASSERT_TRUE(CInstHandle::ResolvePath(reached, to, Counted(path).data()));
        EXPECT_NE(reached.Get(), original);
        EXPECT_EQ(reached.GetTypeId(), original->GetTypeId());
        std::vector<int32_t> back;
        // Making the path again from the component reached proves that each step landed at the
        // right position, which equal type ids alone would not.
        ASSERT_TRUE(reached.MakePathFrom(to, back));
        EXPECT_EQ(back, path);
        EXPECT_EQ(CInstHandle(original).MapToModule(from, to), reached);
    }
    // The start itself: an empty path that resolves to the start.
    EXPECT_TRUE(from.MakePathFrom(from, path));
    EXPECT_TRUE(path.empty());
    CInstHandle reached;
    EXPECT_TRUE(CInstHandle::ResolvePath(reached, to, Counted(path).data()));
    EXPECT_EQ(reached, to);
}

TEST_F(ComponentHandleTest, PathsThatLeadNowhere)
{
    Tree tree = BuildTree(bench);
    const CInstHandle from(tree.outer);
    std::vector<int32_t> path;
    // A component outside the start module.
    const CInstHandle stranger(bench.Create(kSource));
    EXPECT_FALSE(stranger.MakePathFrom(from, path));
    // The component lies in the top module beside Outer, so it has no counterpart and the mapping
    // gives an empty handle.
    EXPECT_TRUE(stranger.MapToModule(from, CInstHandle(tree.outer)).IsEmpty());

    // Used to fill the result before each call, which shows that a failed resolve leaves the
    // caller's handle as it was.
    const CInstHandle before(tree.all[0]);
    // Outer holds two components: positions 2 to 6 are its prefab parts, all off.
    const std::vector<std::vector<int32_t>> bad = {
        {2},     // the front-panel prefab's GUI
        {2 + 4}, // the properties prefab's wireless output
        {2 + 5}, // past the prefab parts
        {0, 0},  // below a component that is no module
        {-1},
    };
    for (const std::vector<int32_t>& steps : bad) {
        SCOPED_TRACE(steps.back());
        CInstHandle result = before;
        // The count in front is right for each row, so it is the steps themselves that are
        // refused.
        EXPECT_FALSE(CInstHandle::ResolvePath(result, from, Counted(steps).data()));
        EXPECT_EQ(result, before);
    }
    CInstHandle result = before;
    EXPECT_FALSE(CInstHandle::ResolvePath(result, from, nullptr));
    // A negative number of steps is refused in the same way as a null array.
    const int32_t negative[] = {-1};
    EXPECT_FALSE(CInstHandle::ResolvePath(result, from, negative));
    EXPECT_EQ(result, before);
}

// While an export is saved, modules left out of it are not counted, and nothing inside
// them can be named.
TEST_F(ComponentHandleTest, ExportSavesSkipModulesLeftOut)
{
    CInstCustom* parent = bench.MakeModule();
    // Created first, so it holds position 0 and pushes its sibling to 1. Once the export leaves it
    // out, the sibling moves up to 0.
    CInstCustom* leftOut = bench.MakeModule(parent);
    leftOut->SetExcludedFromExport(true);
    CInstCustom* kept = bench.MakeModule(parent);
    CInst* inside = bench.Create(kSource, leftOut);
    const CInstHandle start(parent);
    std::vector<int32_t> path;

    ASSERT_TRUE(CInstHandle(kept).MakePathFrom(start, path));
    EXPECT_EQ(path, std::vector<int32_t>{1});
    // The flag belongs to the engine and not to a handle, so the same handles give other paths
    // while it is set.
    bench.Synth().SetExportSave(true);
    ASSERT_TRUE(CInstHandle(kept).MakePathFrom(start, path));
    EXPECT_EQ(path, std::vector<int32_t>{0});
    EXPECT_FALSE(CInstHandle(inside).MakePathFrom(start, path));
    EXPECT_FALSE(CInstHandle(leftOut).MakePathFrom(start, path));
    // Mapping counts every module.
    EXPECT_EQ(CInstHandle(inside).MapToModule(start, start), CInstHandle(inside));
    bench.Synth().SetExportSave(false);
}

} // namespace

namespace {

// The commands installed below capture nothing, so they reach their list through this function.
// The list keeps its entries until the process ends.
std::vector<std::pair<char, CInstCustom*>>& ExportCalls()
{
    static std::vector<std::pair<char, CInstCustom*>> calls;
    return calls;
}

} // namespace

TEST_F(ComponentHandleTest, TheExportCommandsReachTheInstalledOnesForAModuleOnly)
{
    CInstCustom* module = bench.MakeModule();
    CInst* plain = bench.Create(kSource, module);
    module->ExportVst(); // nothing installed: nothing happens
    InstallModuleExportCommands({[](CInstCustom& m) { ExportCalls().push_back({'e', &m}); },
                                 [](CInstCustom& m) { ExportCalls().push_back({'v', &m}); }});
    CInstHandle(module).ExportExecutable();
    CInstHandle(module).ExportVst();
    // A component that is no module, and an empty handle, are passed over without a call.
    CInstHandle(plain).ExportVst();
    CInstHandle().ExportExecutable();
    ModuleExportVst(module); // the action panel's seam
    ModuleExportVst(plain);
    // The commands are installed for the whole process, so they are taken out again; the call that
    // follows adds nothing.
    InstallModuleExportCommands({});
    module->ExportVst();
    // Three calls get through: both commands by way of the handle, and the second one once more
    // through the seam.
    const std::vector<std::pair<char, CInstCustom*>> expected{{'e', module}, {'v', module}, {'v', module}};
    EXPECT_EQ(ExportCalls(), expected);
}
