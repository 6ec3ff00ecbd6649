// The actions on the selected components of the shown module: moving them, deleting them
// and resizing the first; what each changes, the saved schematic before and after, what
// the action owns when it goes, and the wireless inputs that hear of a deletion.
#include "editor/actions/CActionDeleteSelected.h"
#include "editor/actions/CActionOffsetSelected.h"
#include "editor/actions/CActionResizeSelected.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/CLink.h"
#include "engine/wireless/CInstWirelessIn.h"
#include "engine/wireless/CInstWirelessOut.h"
#include "tests/editor/actions/ActionBench.h"
#include "tests/support/TestComponents.h"

#include <algorithm>

namespace {

// Counts its deletions, so that a test sees which components an action deleted.
class CCountedInst : public CInst {
public:
    using CInst::CInst;
    // Goes up at any destruction of the type, also when the schematic itself goes, and the count
    // is shared by all objects of the class. A test therefore sets it to 0 just before the step it
    // measures.
    ~CCountedInst() override { ++deleted; }
    static inline int deleted = 0;
};

// Components come from bench, the selection is held by modifier, and stack performs, undoes and
// redoes the actions pushed on it. ExpectRoundTrip leaves its action on the stack undone, which is
// why tests look at the old state right after it and then call RedoLast to see the new one.
class SelectionActions : public ActionBench {
protected:
    static constexpr int kCounted = 981;
    static constexpr int kSized = 982; // resizable, 4 x 3 at first

    SelectionActions()
    {
        bench.Catalogue().Define(kCounted, {ctFloat}, {ctFloat}).SetBounds(Gdiplus::RectF(0, 0, 4, 4));
        // Ties the type number to the class, so that bench.Create(kCounted, ...) makes a
        // CCountedInst and its end is counted. Without this the deletion counts below would stay
        // at 0.
        bench.Catalogue().RegisterCreate(kCounted, &CreateAs<CCountedInst>);
        bench.Catalogue().Define(kSized, {}, {});
        bench.Catalogue().RegisterCreate(kSized, &CreateAs<CSizedInst>);
        DefineWirelessTypes();
    }
    CInstHandle Plain(int x, int y = 10, CInstCustom* module = nullptr)
    {
        return CInstHandle(bench.Create(kPlain, module, x, y));
    }
    CInst* Wireless(int type, const char* name, CInstCustom* module = nullptr)
    {
        CInst* component = bench.Create(type, module);
        component->SetName(name);
        return component;
    }
    // Drops the former selection first, so that exactly these handles are selected, in the order
    // given. The order matters to a resize, which takes the first one.
    void SelectAll(const std::vector<CInstHandle>& handles)
    {
        modifier.ClearSelection(false);
        for (const CInstHandle& h : handles)
            modifier.SetSelected(h, true);
    }
    // A module showing its front panel: its size is the panel's, and is saved.
    CInstHandle PanelModule(int x)
    {
        CInstCustom* module = bench.MakeModule();
        module->ShowGuiPrefab();
        // MoveBy shifts the module from where MakeModule put it, so x is an offset and not a
        // position. The cast keeps 16 bits, so x must fit in them.
        module->MoveBy(int16_t(x), 10);
        return CInstHandle(module);
    }
    static Gdiplus::Point At(const CInstHandle& h)
    {
        const Gdiplus::Rect r = h.GetRect();
        return Gdiplus::Point(r.X, r.Y);
    }
    // Asks the component for its parent and looks it up in the parent's list. It may be called
    // after a deletion too: the action then holds the component, which still knows its parent
    // although the list has lost it. Once the action is destroyed the handle must not be passed
    // here.
    static bool InItsModule(const CInstHandle& h)
    {
        const auto& list = h.Get()->GetParent()->GetContents().GetComponents();
        return std::find(list.begin(), list.end(), h.Get()) != list.end();
    }
};

// ---- Moving ------------------------------------------------------------------------------

TEST_F(SelectionActions, AMoveTurnsWindowPixelsIntoWholeSquaresAtTheZoom)
{
    // dx and dy are window pixels, gx and gy the squares expected from them. At zoom 8, 15 pixels
    // are 1.875 squares and give 1, and -15 give -1; rounding down would give -2, so the pair of
    // signs tells truncation from flooring.
    struct Case {
        const char* name;
        float zoom;
        float dx, dy;
        int gx, gy;
    };
    const Case cases[] = {
        {"a whole square at zoom 8", 8, 8, -16, 1, -2},
        {"truncated toward zero both ways", 8, 15, -15, 1, -1},
        {"10 pixels at zoom 2", 2, 10, 0, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        modifier.SetZoom(c.zoom, false);
        const CInstHandle a = Plain(10), b = Plain(30), left = Plain(50);
        // Both ends of this link are selected, so its bend point at (20, 12) has to travel with
        // them. In the first case it ends at (21, 10).
        CLink* inside = a.CreateLink(1, b, 0, false, -1, -1);
        inside->CreatePoints().Append(20, 12);
        SelectAll({a, b});
        ExpectRoundTrip(std::make_unique<CActionOffsetSelected>(&modifier, c.dx, c.dy));
        EXPECT_EQ(At(a).X, 10);
        ASSERT_TRUE(stack.RedoLast());
        EXPECT_EQ(At(a).X, 10 + c.gx);
        EXPECT_EQ(At(a).Y, 10 + c.gy);
        EXPECT_EQ(At(b).X, 30 + c.gx);
        EXPECT_EQ(inside->GetPoints()->GetX(0), 20 + c.gx) << "the bend points move with the components";
        EXPECT_EQ(inside->GetPoints()->GetY(0), 12 + c.gy);
        EXPECT_EQ(At(left).X, 50) << "only the selection moves";
        // Drops the history only. The components of this case stay in the schematic, and the next
        // case makes new ones at the same places and selects those instead.
        stack.Clear();
    }
}

// The way back is the way there, in squares, whatever the zoom has become since.
TEST_F(SelectionActions, AMoveUndoneAtAnotherZoomComesBackToWhereItStarted)
{
    // The two zooms differ so that an undo counted in pixels would show. Done at zoom 2, 12 pixels
    // are 6 squares and the component goes from 100 to 106; taking 12 pixels back at zoom 4 would
    // be 3 squares and leave it at 103.
    struct Case {
        const char* name;
        float doZoom, laterZoom;
    };
    const Case cases[] = {{"zoomed in", 2, 4}, {"zoomed out", 4, 2}, {"zoomed far in", 1, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        modifier.SetZoom(c.doZoom, false);
        const CInstHandle a = Plain(100, 100);
        SelectAll({a});
        stack.Push(std::make_unique<CActionOffsetSelected>(&modifier, 12, -12));
        const Gdiplus::Point moved = At(a);
        EXPECT_EQ(moved.X, 100 + int(12 / c.doZoom));
        modifier.SetZoom(c.laterZoom, false);
        ASSERT_TRUE(stack.UndoLast());
        EXPECT_EQ(At(a).X, 100);
        EXPECT_EQ(At(a).Y, 100);
        // Still at the later zoom: a redo that divided the pixels again would move 3 squares
        // instead of 6 in the first case. The position kept in moved is what it must reach.
        ASSERT_TRUE(stack.RedoLast());
        EXPECT_EQ(At(a).X, moved.X) << "redone by the same squares";
        EXPECT_EQ(At(a).Y, moved.Y);
        modifier.SetZoom(1, false);
        stack.Clear();
    }
}

TEST_F(SelectionActions, AMoveWithoutAModifierOrASelectionChangesNothing)
{
    const CInstHandle a = Plain(10);
    modifier.SetSelected(a, true);
    const std::vector<BYTE> before = Saved();
    // The component is still selected here, so the missing modifier is the sole reason for nothing
    // to move. The second action below has the modifier but an empty selection. Both are run
    // directly, without the stack.
    CActionOffsetSelected lost(nullptr, 80, 80);
    lost.Do();
    lost.Undo();
    modifier.ClearSelection(false);
    CActionOffsetSelected none(&modifier, 80, 80);
    none.Do();
    none.Undo();
    EXPECT_EQ(Saved(), before);
}

// Modules that bear the same number are copies of one another, and an edit in one has to be
// repeated in the rest. PushWithCopies answers how many further components were reached, so three
// modules give 2.
TEST_F(SelectionActions, AMoveInOneOfThreeNumberedModulesMovesEachCopysComponent)
{
    std::vector<CInstHandle> moving;
    for (int i = 0; i < 3; ++i) {
        CInstCustom* module = bench.MakeModule();
        module->SetModuleNumber(5);
        // A second component in the module gives the copy something to get wrong: moving this one
        // instead of the one at (6, 6) would fail the check below.
        Plain(2, 2, module);
        moving.push_back(Plain(6, 6, module));
    }
    const std::vector<BYTE> before = Saved();
    SelectAll({moving[1]});
    auto action = std::make_unique<CActionOffsetSelected>(&modifier, 24, 8);
    ASSERT_EQ(PushWithCopies(std::move(action), moving[1].GetParent()), 2u);
    for (const CInstHandle& h : moving) {
        // The expected shift is worked out from the zoom the fixture happens to have, truncated as
        // the action does it: at zoom 8, 24 pixels would be 3 squares and the component would
        // stand at 9.
        EXPECT_EQ(At(h).X, 6 + int(24 / modifier.GetCurrentZoom()));
    }
    UndoAll();
    EXPECT_EQ(Saved(), before);
}

// ---- Deleting ----------------------------------------------------------------------------

TEST_F(SelectionActions, ADeletionSavesAndComesBackByteForByteWithTheLinksAcross)
{
    CInstCustom* module = bench.MakeModule();
    // A chain from in through a and b to out, plus a link from a straight to out. With a and b
    // selected, the link between them lies wholly inside the selection, while the other three have
    // one end that stays behind.
    const CInstHandle in = Plain(2, 2, module), a = Plain(10, 2, module), b = Plain(20, 2, module),
                      out = Plain(30, 2, module);
    in.CreateLink(1, a, 0, false, -1, -1);
    a.CreateLink(1, b, 0, false, -1, -1)->CreatePoints().Append(15, 6);
    b.CreateLink(1, out, 0, false, -1, -1);
    a.CreateLink(1, out, 0, false, -1, -1);
    modifier.ShowModule(CInstHandle(module));
    // Selected in the reverse of the order they were made in. If the undo put them back in
    // selection order, the saved bytes would differ.
    SelectAll({b, a});
    ExpectRoundTrip(std::make_unique<CActionDeleteSelected>(&modifier));
    EXPECT_TRUE(InItsModule(a));
    EXPECT_TRUE(InItsModule(b));
    // Input 0 of out was fed by both a and b, so both links must be back on the component that was
    // not deleted itself.
    EXPECT_EQ(out.Get()->GetInput(0)->GetLinks().size(), 2u);
    ASSERT_TRUE(stack.RedoLast());
    EXPECT_FALSE(InItsModule(a));
    EXPECT_TRUE(modifier.CopySelection().empty()) << "the selection goes with the components";
}

TEST_F(SelectionActions, AThousandLinkedComponentsDeletedAndUndoneSaveAsBefore)
{
    std::vector<CInstHandle> chain;
    for (int i = 0; i < 1000; ++i) {
        // Forty to a row, six squares apart: number 85 is in column 5 of row 2 and stands at (30,
        // 12).
        chain.push_back(Plain((i % 40) * 6, (i / 40) * 6));
        if (i > 0)
            chain[size_t(i) - 1].CreateLink(1, chain.back(), 0, false, -1, -1);
    }
    const CInstHandle outside = Plain(400, 400);
    // One component outside feeds the first of the chain and is fed by the last, so the deletion
    // also cuts a link in each direction across the edge of the selection.
    outside.CreateLink(1, chain.front(), 0, false, -1, -1);
    chain.back().CreateLink(1, outside, 0, false, -1, -1);
    SelectAll(chain);
    ExpectRoundTrip(std::make_unique<CActionDeleteSelected>(&modifier));
    // Counted while the deletion is undone: the 1000 of the chain and the one outside.
    EXPECT_EQ(bench.Top()->GetContents().GetComponents().size(), 1001u);
}

// Whichever way the action went, it deletes only what it holds out of the schematic.
TEST_F(SelectionActions, ADeletionGoingAwayDeletesOnlyWhatItHoldsOut)
{
    // With push the stack performs the action and owns it; otherwise the test calls Do itself and
    // destroys the action. stays says whether the component must outlive the action, which depends
    // on undo alone.
    struct Case {
        const char* name;
        bool push, undo;
        bool stays;
    };
    const Case cases[] = {
        {"performed", true, false, false},
        {"performed and undone", true, true, true},
        {"done and never pushed", false, false, false},
        {"done and undone, never pushed", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CInstHandle a(bench.Create(kCounted, nullptr, 10, 10)), b = Plain(30);
        // Connectors are counted with the inputs first: the type has one input, number 0, so 1 is
        // its output. The link ends at input 0 of b, where the check below looks for it.
        a.CreateLink(1, b, 0, false, -1, -1);
        SelectAll({a});
        // Set back after the components are made, since earlier cases have raised it.
        CCountedInst::deleted = 0;
        const size_t count = bench.Top()->GetContents().GetComponents().size();
        auto action = std::make_unique<CActionDeleteSelected>(&modifier);
        if (c.push) {
            stack.Push(std::move(action));
            if (c.undo) {
                ASSERT_TRUE(stack.UndoLast());
            }
            // Clearing the stack destroys the action. After an undo the component is back in the
            // schematic, and the action must leave it alone; otherwise it is the action that has
            // to delete it.
            stack.Clear();
        } else {
            action->Do();
            if (c.undo)
                action->Undo();
            action.reset();
        }
        const auto& list = bench.Top()->GetContents().GetComponents();
        EXPECT_EQ(list.size(), c.stays ? count : count - 1);
        EXPECT_EQ(CCountedInst::deleted, c.stays ? 0 : 1);
        EXPECT_EQ(b.Get()->GetInput(0)->GetLinks().size(), c.stays ? 1u : 0u);
        // What is left still saves (nothing freed is reached).
        EXPECT_FALSE(Saved().empty());
    }
}

// A component inside a module another edit took out belongs to that edit: a second
// deletion of it does nothing, and it is deleted once, with its module.
TEST_F(SelectionActions, AComponentInADeletedModuleIsLeftToThatModulesDeletion)
{
    CInstCustom* module = bench.MakeModule();
    const CInstHandle inside(bench.Create(kCounted, module, 2, 2)), next(bench.Create(kPlain, module, 10, 2));
    inside.CreateLink(1, next, 0, false, -1, -1);
    const std::vector<BYTE> before = Saved();
    SelectAll({CInstHandle(module)});
    stack.Push(std::make_unique<CActionDeleteSelected>(&modifier));
    const std::vector<BYTE> deleted = Saved();
    // The component still exists although its module has left the schematic, because the first
    // action holds the module with its contents. So it can be selected and handed to a second
    // deletion.
    SelectAll({inside});
    stack.Push(std::make_unique<CActionDeleteSelected>(&modifier));
    // The module is out of the schematic, so the saved bytes cannot show whether the second
    // deletion took something from it. This count does: both components must still be inside.
    EXPECT_EQ(module->GetContents().GetComponents().size(), 2u);
    EXPECT_EQ(Saved(), deleted);
    UndoAll();
    EXPECT_EQ(Saved(), before);
    while (stack.RedoLast()) {
    }
    EXPECT_EQ(Saved(), deleted);
    // Both actions are in the performed state when the stack is cleared. The module takes the
    // component with it, giving 1; a second action that also claimed the component would delete it
    // twice.
    CCountedInst::deleted = 0;
    stack.Clear();
    EXPECT_EQ(CCountedInst::deleted, 1);
}

// A deleted wireless output tells each input it fed, once; undone, it feeds them again.
TEST_F(SelectionActions, DeletedWirelessOutputsMakeTheirInputsTriggerOnceAndRelinkWhenUndone)
{
    CInstCustom* first = bench.MakeModule();
    CInstCustom* second = bench.MakeModule();
    auto* outA = static_cast<CInstWirelessOut*>(Wireless(401, "A"));
    CInst* inFirst = Wireless(402, "A", first);
    CInst* inSecond = Wireless(402, "A", second);
    CInst* other = Wireless(402, "B", first);
    const CInstHandle plain = Plain(40);
    // The targets are looked up once the inputs exist and bear their names. Matching goes by name
    // across modules: the two inputs named A are found in different modules, and the one named B
    // is not.
    outA->Relink();
    const std::vector<CInstWirelessIn*> linked = outA->GetTargets();
    ASSERT_EQ(linked.size(), 2u);
    auto triggers = [](CInst* input) { return input->GetOutput(0)->GetTriggerCount(); };
    const uint64_t before[] = {triggers(inFirst), triggers(inSecond), triggers(other)};

    SelectAll({CInstHandle(outA), plain});
    auto owned = std::make_unique<CActionDeleteSelected>(&modifier);
    // The stack takes the ownership, but the test still has to call the action's wireless steps
    // itself. The plain pointer is good for as long as the action stays on the stack, so nothing
    // may clear it before the end.
    CActionDeleteSelected* action = owned.get();
    stack.Push(std::move(owned));
    action->UpdateWireless(true, false, false);
    EXPECT_EQ(triggers(inFirst), before[0] + 1);
    EXPECT_EQ(triggers(inSecond), before[1] + 1);
    EXPECT_EQ(triggers(other), before[2]) << "an input of another name heard nothing";

    // The output is out of the schematic but alive in the action. Emptying its targets here makes
    // the last check mean something: equal lists can then only come from linking it again after
    // the undo.
    outA->UnlinkTargets();
    ASSERT_TRUE(stack.UndoLast());
    action->NotifyComponents(false, false, true);
    action->UpdateWireless(false, false, true);
    EXPECT_EQ(outA->GetTargets(), linked);
}

TEST_F(SelectionActions, ADeletionInOneOfThreeNumberedModulesDeletesEachCopysComponent)
{
    std::vector<CInstCustom*> modules;
    std::vector<CInstHandle> deleted;
    for (int i = 0; i < 3; ++i) {
        CInstCustom* module = bench.MakeModule();
        module->SetModuleNumber(5);
        const CInstHandle kept = Plain(2, 2, module);
        deleted.push_back(Plain(8, 2, module));
        // The kept component feeds the deleted one, so the deletion in each module also cuts a
        // link, and the undo has to restore it in all three for the bytes to match.
        kept.CreateLink(1, deleted.back(), 0, false, -1, -1);
        modules.push_back(module);
    }
    const std::vector<BYTE> before = Saved();
    modifier.ShowModule(CInstHandle(modules[1]));
    SelectAll({deleted[1]});
    auto action = std::make_unique<CActionDeleteSelected>(&modifier);
    ASSERT_EQ(PushWithCopies(std::move(action), CInstHandle(modules[1])), 2u);
    for (CInstCustom* module : modules)
        EXPECT_EQ(module->GetContents().GetComponents().size(), 1u);
    UndoAll();
    EXPECT_EQ(Saved(), before);
}

// ---- Resizing ----------------------------------------------------------------------------

TEST_F(SelectionActions, AResizeGivesTheFirstSelectedComponentItsNewSizeAndBack)
{
    const CInstHandle first = PanelModule(10), second = PanelModule(30);
    SelectAll({first, second});
    const Gdiplus::Rect old = first.GetRect(), other = second.GetRect();
    // The old rectangle is passed in beside the new one, so it must be read before the action
    // runs. The corner is the same in both; only width and height differ.
    ExpectRoundTrip(std::make_unique<CActionResizeSelected>(&modifier, old, Gdiplus::Rect(old.X, old.Y, 9, 7)));
    EXPECT_EQ(first.GetRect().Width, old.Width);
    EXPECT_EQ(first.GetRect().Height, old.Height);
    ASSERT_TRUE(stack.RedoLast());
    EXPECT_EQ(first.GetRect().Width, 9);
    EXPECT_EQ(first.GetRect().Height, 7);
    EXPECT_EQ(first.GetRect().X, old.X) << "the place stays";
    EXPECT_EQ(second.GetRect().Width, other.Width) << "only the first is resized";
    EXPECT_EQ(second.GetRect().Height, other.Height);
}

TEST_F(SelectionActions, AResizeMakesNoSideSmallerThanTwo)
{
    // Each side is raised to 2 by itself: -3 by 3 becomes 2 by 3, leaving the valid height
    // untouched. The row with 2 by 2 checks the limit itself.
    struct Case {
        const char* name;
        int width, height;
        int expectedWidth, expectedHeight;
    };
    const Case cases[] = {
        {"a width of 1 becomes 2", 1, 6, 2, 6},
        {"a height of 0 becomes 2", 5, 0, 5, 2},
        {"a negative side becomes 2", -3, 3, 2, 3},
        {"two stays two", 2, 2, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CInstHandle sized(bench.Create(kSized, nullptr, 10, 10));
        SelectAll({sized});
        const Gdiplus::Rect old = sized.GetRect();
        CActionResizeSelected action(&modifier, old, Gdiplus::Rect(old.X, old.Y, c.width, c.height));
        // The first round goes through Do and the second through Redo, each followed by Undo. This
        // shows that the limit holds on both ways in, and that the undo gives back the first size,
        // 4 by 3, not the limited one.
        for (int round = 0; round < 2; ++round) {
            round == 0 ? action.Do() : action.Redo();
            EXPECT_EQ(sized.GetRect().Width, c.expectedWidth) << round;
            EXPECT_EQ(sized.GetRect().Height, c.expectedHeight) << round;
            action.Undo();
            EXPECT_EQ(sized.GetRect().Width, old.Width) << round;
            EXPECT_EQ(sized.GetRect().Height, old.Height) << round;
        }
    }
}

TEST_F(SelectionActions, AResizeOfNothingSelectedChangesNothing)
{
    // Not selected, but there to be resized by mistake, which would show in the saved bytes.
    Plain(10);
    const std::vector<BYTE> before = Saved();
    CActionResizeSelected none(&modifier, Gdiplus::Rect(0, 0, 4, 4), Gdiplus::Rect(0, 0, 9, 9));
    none.Do();
    none.Redo();
    none.Undo();
    EXPECT_EQ(Saved(), before);
}

TEST_F(SelectionActions, AResizeInOneOfThreeNumberedModulesResizesEachCopysComponent)
{
    std::vector<CInstHandle> resized;
    for (int i = 0; i < 3; ++i) {
        CInstCustom* module = bench.MakeModule();
        module->SetModuleNumber(5);
        // The resized component is itself a module, placed inside the numbered one: the number on
        // the parent is what makes the three inner modules copies of each other. The inner ones
        // show their panels so that their size is saved.
        CInstCustom* inner = bench.MakeModule(module);
        inner->ShowGuiPrefab();
        resized.emplace_back(inner);
    }
    const std::vector<BYTE> before = Saved();
    SelectAll({resized[0]});
    const Gdiplus::Rect old = resized[0].GetRect();
    auto action = std::make_unique<CActionResizeSelected>(&modifier, old, Gdiplus::Rect(old.X, old.Y, 12, 3));
    ASSERT_EQ(PushWithCopies(std::move(action), resized[0].GetParent()), 2u);
    for (const CInstHandle& h : resized) {
        EXPECT_EQ(h.GetRect().Width, 12);
        EXPECT_EQ(h.GetRect().Height, 3);
    }
    UndoAll();
    EXPECT_EQ(Saved(), before);
}

} // namespace
