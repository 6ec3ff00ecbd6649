// The selection replaced by a new module built around it: the saved schematic before and
// after, the module's ports, what the action owns when it goes, and the provisional road.
#include "editor/actions/CActionMakeModule.h"
#include "tests/editor/actions/ActionBench.h"
#include "tests/editor/actions/ActionHelpers.h"
#include "tests/editor/actions/CountedInst.h"

namespace {

// Each test sets up a selection in the module held in shown, runs the action and then looks for
// new modules in that same place. The action puts a copy of the selection inside the new module
// and keeps the replaced components itself, so an undo can bring back the same objects. While it
// is undone it holds the module instead. Whatever it holds when destroyed is deleted, which the
// counted component makes visible.
class MakeModuleAction : public ActionBench {
protected:
    MakeModuleAction() { bench.Top()->SetZoom(8); }

    static std::vector<CInstHandle> Contents(const CInstHandle& module)
    {
        return action_helpers::ModuleComponents(module);
    }
    // Looks only at the direct contents of shown, so a test working in another module must set
    // shown before calling this.
    std::vector<CInstHandle> Modules() const
    {
        std::vector<CInstHandle> found;
        for (const CInstHandle& h : Contents(CInstHandle(shown)))
            if (h.IsModule())
                found.push_back(h);
        return found;
    }
    // A source feeding the middle component, which feeds two outside inputs; the middle
    // one is selected.
    CInst* SelectedMiddle(CInst* middle = nullptr)
    {
        CInst* source = bench.Create(kPlain, shown, 2, 10);
        middle = middle ? middle : bench.Create(kPlain, shown, 30, 10);
        CInst* left = bench.Create(kPlain, shown, 60, 6);
        CInst* right = bench.Create(kPlain, shown, 60, 14);
        Connect(source, 0, middle, 0);
        Connect(middle, 0, left, 0);
        Connect(middle, 0, right, 0);
        modifier.SetSelected(CInstHandle(middle), true);
        return middle;
    }
    CInstCustom* shown = bench.Top();
    int deaths = 0;
};

TEST_F(MakeModuleAction, ANewModuleSavesAndComesBackByteForByte)
{
    const CInstHandle middle(SelectedMiddle());
    // Undo must bring back the original component and not a new one, so the handle taken before
    // the action is still good for the checks below.
    ExpectRoundTrip(std::make_unique<CActionMakeModule>(&modifier));
    EXPECT_TRUE(Modules().empty());
    EXPECT_EQ(middle.GetParent().Get(), bench.Top());
    ASSERT_TRUE(stack.RedoLast());
    const std::vector<CInstHandle> modules = Modules();
    ASSERT_EQ(modules.size(), 1u);
    EXPECT_EQ(modules[0].GetInputCount(), 1);
    // The middle has a single output, yet its two outgoing links give the module two outputs, one
    // for each outside input fed.
    EXPECT_EQ(modules[0].GetOutputCount(), 2);
    EXPECT_EQ(middle.IndexIn(Contents(CInstHandle(bench.Top()))), -1) << "the selection made way";
    // The original stood at (30, 10); its copy is expected at (20, 3) inside the module, ten
    // squares left and seven up.
    bool copyAt20And3 = false;
    for (const CInstHandle& inside : Contents(modules[0]))
        copyAt20And3 |= inside.GetTypeId() == kPlain && inside.GetRect().X == 20 && inside.GetRect().Y == 3;
    EXPECT_TRUE(copyAt20And3);
}

TEST_F(MakeModuleAction, TwoComponentsFedFromOneOutputGetOneModuleInput)
{
    CInst* source = bench.Create(kPlain, nullptr, 2, 10);
    for (int y : {6, 14}) {
        CInst* inside = bench.Create(kPlain, nullptr, 30, y);
        // Both links leave the same output of the source, so they share one module input. Nothing
        // selected feeds anything outside, hence no module outputs.
        Connect(source, 0, inside, 0);
        modifier.SetSelected(CInstHandle(inside), true);
    }
    const std::vector<BYTE> before = Saved();
    stack.Push(std::make_unique<CActionMakeModule>(&modifier));
    ASSERT_EQ(Modules().size(), 1u);
    EXPECT_EQ(Modules()[0].GetInputCount(), 1);
    EXPECT_EQ(Modules()[0].GetOutputCount(), 0);
    UndoAll();
    EXPECT_EQ(Saved(), before);
}

// Done, undone and done again: one module, the same one, and the schematic as after one Do.
TEST_F(MakeModuleAction, TheProvisionalRoadMakesOneModule)
{
    SelectedMiddle();
    auto owned = std::make_unique<CActionMakeModule>(&modifier);
    // Ownership moves to the helper and on to the stack, so this reference stays good only while
    // the stack keeps the action.
    CActionMakeModule& action = *owned;
    ExpectProvisionalRoad(std::move(owned));
    EXPECT_EQ(Modules().size(), 1u);
    ASSERT_EQ(action.GetCreated().size(), 1u);
    EXPECT_EQ(action.GetCreated()[0], Modules()[0]);
}

// Destroyed, the action deletes the side it holds out of the schematic, and only that.
TEST_F(MakeModuleAction, DestroyedItDeletesTheSideItHolds)
{
    struct Case {
        const char* what;
        bool push, undo, provisional;
        int deaths;
        size_t modules;
    };
    const Case cases[] = {
        {"never run", false, false, false, 0, 0},
        {"performed: the replaced selection goes", true, false, false, 1, 1},
        {"undone: the module goes", true, true, false, 0, 0},
        {"done without the stack: the selection it holds goes", false, false, true, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh module for each case keeps the counts apart, as modules made by earlier cases
        // stay in the schematic.
        shown = bench.MakeModule();
        shown->SetZoom(8);
        bench.Synth().SetViewedModule(shown);
        modifier.ClearSelection(false);
        deaths = 0;
        // Built by hand because bench.Create would not give a component that counts its own
        // destruction; it must therefore also be added to the contents by hand.
        auto* counted = new CCountedInst(kPlain, &bench.Synth(), shown, 30, 10, &deaths);
        shown->GetContents().AddComponent(counted);
        SelectedMiddle(counted);
        auto action = std::make_unique<CActionMakeModule>(&modifier);
        if (c.provisional)
            action->Do();
        if (c.push)
            stack.Push(std::move(action));
        if (c.undo) {
            ASSERT_TRUE(stack.UndoLast());
        }
        // After a push this pointer is already empty and Clear destroys the action; without a
        // push, the reset does. Together they end the action in all four cases.
        action.reset();
        stack.Clear();
        EXPECT_EQ(deaths, c.deaths);
        EXPECT_EQ(Modules().size(), c.modules);
        // With a death counted, the pointer no longer leads to a component, so it may be used only
        // when the count is zero.
        if (c.deaths == 0) {
            EXPECT_GE(CInstHandle(counted).IndexIn(Contents(CInstHandle(shown))), 0);
        }
    }
}

TEST_F(MakeModuleAction, NothingSelectedOrNoModifierChangesNothing)
{
    SelectedMiddle();
    const std::vector<BYTE> before = Saved();
    // The middle is still selected here, so it is the missing modifier alone that must stop the
    // action. The selection is cleared afterwards for the second action, which has a modifier but
    // nothing to replace.
    CActionMakeModule unattached(nullptr);
    unattached.Do();
    modifier.ClearSelection(false);
    CActionMakeModule empty(&modifier);
    empty.Do();
    empty.Undo();
    EXPECT_EQ(Saved(), before);
}

TEST_F(MakeModuleAction, AModuleMadeInOneOfThreeNumberedCopiesIsMadeInEach)
{
    std::vector<CInstCustom*> copies;
    for (int i = 0; i < 3; ++i) {
        copies.push_back(bench.MakeModule());
        copies.back()->SetModuleNumber(5);
        copies.back()->SetZoom(8);
        shown = copies.back();
        SelectedMiddle();
        // Selections from building the copies must not pile up, or the action would find
        // components of several modules selected.
        modifier.ClearSelection(false);
    }
    const std::vector<BYTE> before = Saved();
    shown = copies[1];
    bench.Synth().SetViewedModule(shown);
    // Place 1 is the middle component, since SelectedMiddle creates the source first.
    modifier.SetSelected(Contents(CInstHandle(shown))[1], true);
    ASSERT_EQ(PushWithCopies(std::make_unique<CActionMakeModule>(&modifier), CInstHandle(shown)), 2u);
    for (CInstCustom* copy : copies) {
        shown = copy;
        const std::vector<CInstHandle> modules = Modules();
        ASSERT_EQ(modules.size(), 1u);
        EXPECT_EQ(modules[0].GetInputCount(), 1);
        EXPECT_EQ(modules[0].GetOutputCount(), 2);
        EXPECT_EQ(Contents(CInstHandle(copy)).size(), 4u) << "three outside components and the module";
    }
    UndoAll();
    EXPECT_EQ(Saved(), before);
}

} // namespace
