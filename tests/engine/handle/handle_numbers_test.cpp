// Module numbers through the handle: sync groups and their roots, the renumbering of
// dropped modules, and the structural comparison of two modules.
#include "engine/handle/CInstHandle.h"
#include "engine/modules/ModuleContents.h"
#include "tests/support/ModuleBench.h"
#include "tests/support/ScopedRunMode.h"

#include <gtest/gtest.h>

namespace {

constexpr int kPart = 960; // in: Float; out: Float

class HandleNumbersTest : public ::testing::Test {
protected:
    void SetUp() override { bench.Catalogue().Define(kPart, {ctFloat}, {ctFloat}); }

    // Sets the number directly, with no check that it is free, so tests can make modules that
    // share one. Without a parent the module lands under the bench's top. The number is narrowed
    // to int16_t.
    CInstCustom* Numbered(int number, CInstCustom* parent = nullptr)
    {
        CInstCustom* module = bench.MakeModule(parent);
        module->SetModuleNumber(int16_t(number));
        return module;
    }

    ScopedRunMode mode{kRunModeEditor};
    // Declared before the bench, so both guards are still in force while the bench is torn down.
    ScopedEngineSettings settings;
    ModuleBench bench;
};

TEST_F(HandleNumbersTest, TheSyncRootIsTheNearestModuleWhoseNumberIsShared)
{
    CInstCustom* shared = Numbered(5);
    Numbered(5);
    // This module gets no number of its own, so a search that starts in it has to go on up to the
    // shared parent.
    CInstCustom* inner = bench.MakeModule(shared);
    CInstCustom* lone = Numbered(6);
    CInst* deep = bench.Create(kPart, inner);
    CInst* inLone = bench.Create(kPart, lone);
    CInst* atTop = bench.Create(kPart);
    struct Case {
        CInst* component;
        CInst* root;
    };
    // The search starts at the component itself, so a shared module is its own root. From deep it
    // passes inner, which has no number, and stops at shared. Number 6 has a single holder, so
    // inLone and lone have no root.
    const Case cases[] = {{deep, shared}, {inner, shared}, {shared, shared}, {inLone, nullptr}, {lone, nullptr},
                          {atTop, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component->GetTypeId());
        EXPECT_EQ(CInstHandle(c.component).GetSyncRoot(), CInstHandle(c.root));
    }
    // The count includes the module asked: 2 for the pair with number 5, 1 for the single 6, and 0
    // for a module without a number.
    EXPECT_EQ(CInstHandle(shared).CountSyncedCopies(), 2);
    EXPECT_EQ(CInstHandle(lone).CountSyncedCopies(), 1);
    EXPECT_EQ(CInstHandle(inner).CountSyncedCopies(), 0);
    // While sharing is suspended the count drops from 2 to 1, and resuming brings it back. The two
    // calls belong together as a pair.
    CInstHandle(shared).SuspendNumberSharing();
    EXPECT_EQ(CInstHandle(shared).CountSyncedCopies(), 1);
    CInstHandle(shared).ResumeNumberSharing();
    EXPECT_EQ(CInstHandle(shared).CountSyncedCopies(), 2);
}

TEST_F(HandleNumbersTest, NumbersAboveZeroFormGroups)
{
    CInstCustom* a = Numbered(3);
    CInstCustom* b = Numbered(3);
    CInstCustom* negative = Numbered(-3);
    CInstCustom* none = Numbered(0);
    const CInstHandle plain(bench.Create(kPart));
    EXPECT_TRUE(CInstHandle(a).IsSameSyncGroup(CInstHandle(b)));
    // Zero means no number, so such a module is not in a group even with itself.
    EXPECT_FALSE(CInstHandle(none).IsSameSyncGroup(CInstHandle(none)));
    EXPECT_FALSE(CInstHandle(negative).IsSameSyncGroup(CInstHandle(negative)));
    // A negative number reads as 0 through the handle, the same as for a component that is no
    // module.
    EXPECT_EQ(CInstHandle(negative).GetModuleNumber(), 0);
    EXPECT_EQ(plain.GetModuleNumber(), 0);
    EXPECT_TRUE(CInstHandle(a).IsModuleNumberTaken());
    EXPECT_FALSE(CInstHandle(none).IsModuleNumberTaken());

    CInstHandle(none).EnsureModuleNumber();
    EXPECT_GT(CInstHandle(none).GetModuleNumber(), 0);
    // A module that has a number keeps it, even a shared one; a new number is given just where
    // there was none.
    CInstHandle(a).EnsureModuleNumber();
    EXPECT_EQ(CInstHandle(a).GetModuleNumber(), 3);

    std::vector<CInstHandle> found;
    // The last argument says whether the module searched for is listed too: false gives B alone,
    // true gives A and B in tree order.
    CInstHandle(bench.Top()).CollectSameNumberModules(CInstHandle(a), found, false);
    EXPECT_EQ(found, (std::vector<CInstHandle>{CInstHandle(b)}));
    found.clear();
    CInstHandle(bench.Top()).CollectSameNumberModules(CInstHandle(a), found, true);
    EXPECT_EQ(found, (std::vector<CInstHandle>{CInstHandle(a), CInstHandle(b)}));
}

TEST_F(HandleNumbersTest, DroppedCopiesShareOneFreshNumberAndALoneCopyLosesIts)
{
    CInstCustom* source = Numbered(7);
    CInstCustom* sourceChild = Numbered(8, source);
    // Each call clones the source as it stands, numbers included, so a new copy starts with 7 and
    // its child with 8.
    auto copy = [&] { return CInstHandle(source->Clone(bench.Top())); };
    const CInstHandle first = copy(), second = copy();
    ASSERT_EQ(first.GetModuleNumber(), 7);
    std::vector<CInstHandle> dropped{first, second};
    // Copies that held the same number are moved together to one unused number, which cuts them
    // off from the source but keeps them in step with each other. The list is emptied by the call;
    // the handles first and second are separate copies and stay usable.
    CInstHandle::RenumberPastedModules(dropped);
    EXPECT_TRUE(dropped.empty());
    EXPECT_EQ(source->GetModuleNumber(), 7);
    EXPECT_EQ(sourceChild->GetModuleNumber(), 8);
    const int fresh = first.GetModuleNumber();
    EXPECT_GT(fresh, 0);
    EXPECT_NE(fresh, 7);
    EXPECT_EQ(second.GetModuleNumber(), fresh);
    // Their children shared 8 with each other too: one fresh number of their own.
    const CInstHandle firstChild(static_cast<CInstCustom*>(first.Get())->GetContents().GetComponents()[0]);
    const CInstHandle secondChild(static_cast<CInstCustom*>(second.Get())->GetContents().GetComponents()[0]);
    EXPECT_TRUE(firstChild.IsSameSyncGroup(secondChild));
    EXPECT_NE(firstChild.GetModuleNumber(), 8);
    EXPECT_NE(firstChild.GetModuleNumber(), fresh);

    const CInstHandle lone = copy();
    // The plain part shows that components without a number may be in the list.
    std::vector<CInstHandle> one{lone, CInstHandle(bench.Create(kPart))};
    CInstHandle::RenumberPastedModules(one);
    // Only copies dropped together count as partners. This one still matched the source's 7, but
    // no other dropped module had it, so it ends with no number, and so does its child.
    EXPECT_EQ(lone.GetModuleNumber(), 0);
    EXPECT_EQ(CInstHandle(static_cast<CInstCustom*>(lone.Get())->GetContents().GetComponents()[0]).GetModuleNumber(),
              0);
    EXPECT_EQ(source->GetModuleNumber(), 7);
}

TEST_F(HandleNumbersTest, StructureComparesPositionsAndLinkCountsNotNames)
{
    // Two parts with a link between them, then an empty sub-module. The checks below rely on these
    // indices: 0 and 1 for the parts, 2 for the sub-module.
    auto build = [&] {
        CInstCustom* module = bench.MakeModule();
        CInst* a = bench.Create(kPart, module, 2, 2);
        CInst* b = bench.Create(kPart, module, 10, 2);
        Connect(a, 0, b, 0);
        bench.MakeModule(module);
        return module;
    };
    CInstCustom* one = build();
    CInstCustom* two = build();
    const CInstHandle h1(one), h2(two);
    EXPECT_TRUE(h1.MatchesStructure(h2));
    two->GetContents().GetComponents()[0]->SetName("Renamed");
    EXPECT_TRUE(h1.MatchesStructure(h2));
    EXPECT_FALSE(h1.MatchesStructure(CInstHandle(two->GetContents().GetComponents()[0])));
    // Two empty handles do not match, while two modules with nothing inside do.
    EXPECT_FALSE(CInstHandle().MatchesStructure(CInstHandle()));
    EXPECT_TRUE(CInstHandle(bench.MakeModule()).MatchesStructure(CInstHandle(bench.MakeModule())));

    two->GetContents().GetComponents()[1]->MoveBy(1, 0);
    EXPECT_FALSE(h1.MatchesStructure(h2));
    // Moving the part back restores the match. It is asserted so that the last check can fail to
    // match for just one reason, the part added in the sub-module.
    two->GetContents().GetComponents()[1]->MoveBy(-1, 0);
    ASSERT_TRUE(h1.MatchesStructure(h2));
    // A component inside the sub-module is a difference too.
    bench.Create(kPart, static_cast<CInstCustom*>(two->GetContents().GetComponents()[2]));
    EXPECT_FALSE(h1.MatchesStructure(h2));
}

} // namespace
