// Components dropped into a module: the saved schematic before and after, what the action
// owns when it goes, whether the audio code compiles again, the copies for synchronised
// modules and the Wireless Ins told that a dropped source went again.
#include "editor/actions/CActionDropItems.h"
#include "tests/editor/actions/ActionBench.h"
#include "tests/editor/actions/ActionHelpers.h"
#include "tests/editor/actions/CountedInst.h"

namespace {

using action_helpers::kProbe;

// Tests here build components in the bench's schematic, hand their handles to CActionDropItems and
// then either push the action on the stack or let it go. The constructor already takes the
// components out of their module, so a test that needs the state without them must look after
// construction, and one that still needs the handles must copy them first. Components a test
// leaves standing stay in the bench for the rest of that test.
class DropActions : public ActionBench {
protected:
    DropActions()
    {
        action_helpers::DefineWirelessTypes(bench.Catalogue());
        // The action's offsets are in pixels. At zoom 8 a grid unit is 8 pixels, so the offsets 8,
        // 16 and -8 used below move by 1, 2 and -1 units.
        bench.Top()->SetZoom(8);
    }
    // Two plain components linked one to the other, as a drag inserts them.
    std::vector<CInstHandle> LinkedPair(CInstCustom* module = nullptr)
    {
        CInst* a = bench.Create(kPlain, module, 10, 10);
        CInst* b = bench.Create(kPlain, module, 20, 10);
        Link(a, 0, b, 0);
        return {CInstHandle(a), CInstHandle(b)};
    }
    CCountedInst* Counted(CInstCustom* module = nullptr)
    {
        // Null stands for the top module and is resolved here, because the contents are reached
        // through the pointer two lines down.
        module = module ? module : bench.Top();
        auto* c = new CCountedInst(kPlain, &bench.Synth(), module, 30, 30, &deaths);
        module->GetContents().AddComponent(c);
        return c;
    }
    static std::vector<CInstHandle> Contents(CInstCustom* module)
    {
        return action_helpers::ModuleComponents(CInstHandle(module));
    }
    // Counted components hold a pointer to this counter, so it is set back to zero before each
    // case that reads it.
    int deaths = 0;
};

TEST_F(DropActions, ADroppedSetSavesMovedAndComesBackByteForByte)
{
    bench.Create(kPlain, nullptr, 2, 2); // stays where it is throughout
    std::vector<CInstHandle> dropped = LinkedPair();
    // A second set of handles, because the constructor empties the vector it is given.
    const std::vector<CInstHandle> handles = dropped;
    auto action = std::make_unique<CActionDropItems>(&modifier, 16, -8, dropped);
    EXPECT_TRUE(dropped.empty()) << "the handles are taken over";
    EXPECT_EQ(Contents(bench.Top()).size(), 1u) << "the drag's components are taken out at once";
    ExpectRoundTrip(std::move(action));
    // The round trip ends with the action undone, so it is redone before the positions are read.
    ASSERT_TRUE(stack.RedoLast());
    EXPECT_EQ(Contents(bench.Top()).size(), 3u);
    EXPECT_EQ(handles[0].GetRect().X, 12) << "16 pixels at zoom 8 are two grid units";
    // Minus 8 pixels is one unit up: 10 - 1 = 9.
    EXPECT_EQ(handles[0].GetRect().Y, 9);
    EXPECT_EQ(handles[1].GetRect().X, 22);
    EXPECT_TRUE(handles[1].IsInputLinked(0)) << "the link between them comes with them";
}

TEST_F(DropActions, TheProvisionalRoadDropsOnce)
{
    std::vector<CInstHandle> dropped = LinkedPair();
    const CInstHandle first = dropped[0];
    ExpectProvisionalRoad(std::make_unique<CActionDropItems>(&modifier, 8, 0, dropped));
    // 8 pixels are one unit, so 10 becomes 11. A Do that added its offset to an earlier Do's
    // result would give 12.
    EXPECT_EQ(first.GetRect().X, 11) << "moved once, by the Do that stands";
}

// The action deletes the components it holds out of the schematic, and only those.
TEST_F(DropActions, DestroyedItDeletesWhatItHoldsAndLeavesWhatStands)
{
    struct Case {
        const char* what;
        bool withModifier;
        bool push, undo;
        int deaths;
    };
    // Deaths follow from who holds the component at the end. Never run, or undone, the action
    // holds it and deletes it; performed, the module holds it. With a null modifier the
    // constructor takes nothing out, so there is nothing to delete.
    const Case cases[] = {
        {"never run", true, false, false, 1},
        {"performed", true, true, false, 0},
        {"performed, then undone", true, true, true, 1},
        {"without a modifier nothing left the module", false, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        deaths = 0;
        CCountedInst* component = Counted();
        std::vector<CInstHandle> handles{CInstHandle(component)};
        auto action = std::make_unique<CActionDropItems>(c.withModifier ? &modifier : nullptr, 0, 0, handles);
        if (c.push)
            stack.Push(std::move(action));
        if (c.undo) {
            ASSERT_TRUE(stack.UndoLast());
        }
        // This destroys an action that was not pushed. For a pushed one the pointer is already
        // empty, and clearing the stack destroys the action instead.
        action.reset();
        stack.Clear();
        EXPECT_EQ(deaths, c.deaths);
        const bool standing = !Contents(bench.Top()).empty();
        EXPECT_EQ(standing, c.deaths == 0);
        // A survivor is removed by hand, since the next case judges by whether the whole top
        // module is empty. The death this adds comes after the check and is reset at the next
        // case.
        if (standing) {
            CInstHandle(component).TakeOut();
            CInstHandle(component).DeleteComponent();
        }
    }
}

TEST_F(DropActions, OnlyADroppedModuleCompilesAgain)
{
    struct Case {
        const char* what;
        bool withModule;
        bool affects;
    };
    const Case cases[] = {{"plain components", false, false}, {"a module among them", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<CInstHandle> handles = LinkedPair();
        if (c.withModule)
            handles.emplace_back(bench.MakeModule());
        // The action is asked without being performed, so the answer rests on the components it
        // was given.
        CActionDropItems action(&modifier, 0, 0, handles);
        EXPECT_EQ(action.AffectsStreams(), c.affects);
    }
}

TEST_F(DropActions, ADropInOneOfThreeNumberedModulesReachesEachOnce)
{
    std::vector<CInstCustom*> modules;
    for (int i = 0; i < 3; ++i) {
        CInstCustom* module = bench.MakeModule();
        module->SetModuleNumber(5);
        modules.push_back(module);
    }
    // Saved before the pair exists: the constructor takes the pair out again, so undoing must lead
    // back to the empty modules.
    const std::vector<BYTE> before = Saved();
    bench.Synth().SetViewedModule(modules[1]);
    std::vector<CInstHandle> dropped = LinkedPair(modules[1]);
    auto action = std::make_unique<CActionDropItems>(&modifier, 8, 8, dropped);
    // Two copies, one for each of the other modules numbered 5.
    ASSERT_EQ(PushWithCopies(std::move(action), CInstHandle(modules[1])), 2u);
    for (CInstCustom* module : modules) {
        const std::vector<CInstHandle> inside = Contents(module);
        // Two components and not four: the module dropped into must not get a copy on top of its
        // own drop.
        ASSERT_EQ(inside.size(), 2u);
        EXPECT_EQ(inside[0].GetRect().X, 11);
        EXPECT_TRUE(inside[1].IsInputLinked(0));
    }
    UndoAll();
    EXPECT_EQ(Saved(), before);
    for (CInstCustom* module : modules)
        EXPECT_TRUE(Contents(module).empty());
}

// A dropped Wireless Out that is taken back again makes each input it fed send one trigger,
// so that what listens there hears its source has gone.
TEST_F(DropActions, AnUndoneWirelessOutTellsEachInputItFedOnce)
{
    CInst* input = bench.Create(402);
    input->SetName("A");
    auto* probe = bench.Make<CProbeInst>(kProbe);
    Link(input, 0, probe, 0);
    CInst* other = bench.Create(402);
    other->SetName("B");
    // An input of the same name one module down, kept as its own type so that its sources can be
    // counted.
    auto* below = static_cast<CInstWirelessIn*>(bench.Create(402, bench.MakeModule()));
    below->SetName("A");
    CInst* output = bench.Create(401);
    output->SetName("A");
    std::vector<CInstHandle> handles{CInstHandle(output)};
    auto action = std::make_unique<CActionDropItems>(&modifier, 0, 0, handles);
    // Pushing moves the pointer away, but the stack keeps the action alive after the undo too, so
    // this reference stays good to the end of the test.
    CActionDropItems& drop = *action;
    stack.Push(std::move(action));
    drop.UpdateWireless(true, false, false);
    EXPECT_TRUE(probe->triggers.empty()) << "a drop that stands announces nothing";
    EXPECT_EQ(below->GetSources().size(), 1u) << "the dropped output found its partner below";
    ASSERT_TRUE(stack.UndoLast());
    drop.UpdateWireless(false, false, true);
    // Two inputs are named A, but the probe is linked to the one in the top module, so one trigger
    // is what it must see.
    EXPECT_EQ(probe->triggers.size(), 1u);
}

} // namespace
