// The actions on components and modules of the shown module: what each changes, and
// the saved schematic before and after.
#include "editor/actions/CActionChangeSync.h"
#include "editor/actions/CActionRenameComponent.h"
#include "tests/editor/actions/ActionBench.h"
#include "tests/editor/actions/ActionHelpers.h"

namespace {

using action_helpers::kProbe;

class ComponentActions : public ActionBench {
protected:
    // The base class is constructed first, so the bench and its catalogue exist by the time the
    // types are defined.
    ComponentActions() { action_helpers::DefineWirelessTypes(bench.Catalogue()); }
    // A Wireless In of the name whose output feeds a probe.
    CProbeInst* Listener(const char* name)
    {
        CInst* input = bench.Create(402);
        input->SetName(name);
        auto* probe = bench.Make<CProbeInst>(kProbe);
        // Linking must not itself trigger the probe, since the tests count its triggers from zero.
        Link(input, 0, probe, 0);
        return probe;
    }
    CInst* Named(int type, const char* name, CInstCustom* module = nullptr)
    {
        // The name goes through the handle's Rename, so a module input or output can be given name
        // and label in one text.
        CInst* component = bench.Create(type, module);
        CInstHandle(component).Rename(name);
        return component;
    }
};

// The starting numbers 0, 7 and 3 cover a module with no number, one that already has the target
// and one with another. Joining 7 turns them into 7, 7, 7, and undoing must restore 0, 7, 3 and
// not one common value.
TEST_F(ComponentActions, ASyncChangeGivesEachModuleItsOwnNumberBack)
{
    struct Case {
        const char* name;
        int16_t number;
    };
    const Case cases[] = {{"joining a group", 7}, {"leaving it", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<CInstHandle> handles;
        for (int number : {0, 7, 3}) {
            CInstCustom* module = bench.MakeModule();
            module->SetModuleNumber(int16_t(number));
            handles.emplace_back(module);
        }
        // A component that is no module and an empty handle go into the list as well: the action
        // has to pass over both.
        const CInstHandle plain(bench.Create(kPlain));
        handles.push_back(plain);
        handles.emplace_back();
        // Copied before the list is moved into the action, because handles is not to be relied on
        // afterwards.
        const std::vector<CInstHandle> modules = handles;
        ExpectRoundTrip(std::make_unique<CActionChangeSync>(&modifier, std::move(handles), c.number, true));
        // The round trip ends in the undone state, so the old numbers are checked first and the
        // redo then brings the new ones.
        EXPECT_EQ(modules[0].GetModuleNumber(), 0);
        EXPECT_EQ(modules[1].GetModuleNumber(), 7);
        EXPECT_EQ(modules[2].GetModuleNumber(), 3);
        ASSERT_TRUE(stack.RedoLast());
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(modules[i].GetModuleNumber(), c.number);
        EXPECT_EQ(plain.GetModuleNumber(), 0);
        stack.Clear();
    }
}

TEST_F(ComponentActions, ARenameSavesAndGivesBackTheWholeTextItHad)
{
    struct Case {
        const char* what;
        int type;
        const char* before;
        const char* after;
    };
    // The doubled backslash puts a backslash and an n into the text, not a line break; this pair
    // separates the name from the label.
    const Case cases[] = {
        {"a plain component", kPlain, "gain", "level"},
        {"a module input keeps its label", 138, "in\\nthe label", "left"},
        {"a module output takes a label", 139, "out", "out\\nnew label"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CInstCustom* module = bench.MakeModule();
        const CInstHandle component(Named(c.type, c.before, module));
        ExpectRoundTrip(std::make_unique<CActionRenameComponent>(&modifier, component, c.after));
        // The whole text is compared, not just the name, so a label lost by the undo would show.
        EXPECT_EQ(component.GetBoundaryLabelText(), CString(c.before));
        ASSERT_TRUE(stack.RedoLast());
        EXPECT_EQ(component.GetBoundaryLabelText(), CString(c.after));
        stack.Clear();
    }
}

TEST_F(ComponentActions, ARenameInOneOfThreeNumberedModulesGivesEachCopyItsOwnNameBack)
{
    std::vector<CInstHandle> plains;
    for (const char* name : {"a", "b", "c"}) {
        CInstCustom* module = bench.MakeModule();
        module->SetModuleNumber(5);
        plains.emplace_back(Named(kPlain, name, module));
    }
    const std::vector<BYTE> before = Saved();
    auto action = std::make_unique<CActionRenameComponent>(&modifier, plains[1], "new");
    // Three modules carry number 5 and one holds the edited component, which leaves two copies.
    ASSERT_EQ(PushWithCopies(std::move(action), plains[1].GetParent()), 2u);
    for (const CInstHandle& plain : plains)
        EXPECT_EQ(plain.GetName(), CString("new"));
    UndoAll();
    EXPECT_EQ(Saved(), before);
    EXPECT_EQ(plains[0].GetName(), CString("a"));
}

// The inputs that listened to a renamed Wireless Out hear that their source has gone: after
// the rename those of the old name, after the undo those of the new one, each once.
TEST_F(ComponentActions, ARenamedWirelessOutTriggersTheInputsOfItsPreviousName)
{
    CProbeInst* oldListener = Listener("A");
    CProbeInst* newListener = Listener("B");
    CProbeInst* otherListener = Listener("C");
    const CInstHandle output(Named(401, "A"));
    auto owned = std::make_unique<CActionRenameComponent>(&modifier, output, "B");
    // The stack takes ownership, but the action stays alive there through the undo, so this
    // reference can be used for both notifications.
    CActionRenameComponent& action = *owned;
    stack.Push(std::move(owned));
    action.UpdateWireless(true, false, false);
    EXPECT_EQ(oldListener->triggers.size(), 1u);
    EXPECT_TRUE(newListener->triggers.empty());
    ASSERT_TRUE(stack.UndoLast());
    // The flags now describe an undo. The name given up is "B", so its listener gets its first
    // trigger while that of "A" stays at one.
    action.UpdateWireless(false, false, true);
    EXPECT_EQ(oldListener->triggers.size(), 1u);
    EXPECT_EQ(newListener->triggers.size(), 1u);
    EXPECT_TRUE(otherListener->triggers.empty());
    EXPECT_EQ(output.GetName(), CString("A"));
}

TEST_F(ComponentActions, OnlyARenamedWirelessOutTriggersListeners)
{
    // One listener serves both turns, so an empty list after the second also confirms the first.
    CProbeInst* listener = Listener("A");
    for (int type : {402, kPlain}) {
        SCOPED_TRACE(type);
        // The Wireless In bears the very name listened to, which shows that the component's type
        // decides and not a matching name.
        CActionRenameComponent action(&modifier, CInstHandle(Named(type, "A")), "B");
        action.Do();
        action.UpdateWireless(true, false, false);
        EXPECT_TRUE(listener->triggers.empty());
    }
}

} // namespace
