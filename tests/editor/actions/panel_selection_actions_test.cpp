// The actions on the selected front-panel items of an edited panel: moving them by window
// pixels, and moving a group of items to another place in the drawing order; the saved
// schematic before and after, and the copies for synchronised modules.
#include "editor/CPanelEditor.h"
#include "editor/ISchematicView.h"
#include "editor/actions/CActionChangeGuiItemArea.h"
#include "editor/actions/CActionOffsetGuiSelection.h"
#include "editor/actions/CActionReorderGuiItem.h"
#include "engine/modules/CInstModuleGui.h"
#include "engine/wireless/CInstWirelessIn.h"
#include "engine/wireless/CInstWirelessOut.h"
#include "tests/editor/actions/ActionBench.h"

namespace {

// Stands in for the schematic window and counts redraws. It has no real window to offer, and the
// other requests do nothing.
class CountingView : public ISchematicView {
public:
    void Redraw() override { ++redraws; }
    void RecreateBuffers() override {}
    void ResetControlArea() override {}
    void OnZoomChanged(float, float) override {}
    void OnPathJump() override {}
    void StartFlashTimer(unsigned) override {}
    const CWnd* GetViewWindow() const override { return nullptr; }
    RECT GetViewClientRect() const override { return {0, 0, 400, 300}; }
    int redraws = 0;
};

// The tests move items by pixels or change their place in the drawing order on a panel that shows
// three inner panels. There are two modifiers: the one from the base class serves where redraws do
// not matter, and viewed is tied to the counting view. Items and order are read through a new
// CPanelEditor after each step, so the checks see the panel as it is then and not as it was before
// the action.
class PanelSelectionActions : public ActionBench {
protected:
    PanelSelectionActions()
    {
        DefineWirelessTypes();
        viewed.AttachSynth(&bench.Synth());
    }
    // A panel module showing the panels of three modules inside it, one group each, as
    // one copy of a synchronised group when numbered.
    CInstCustom* StackedPanels(int number)
    {
        CInstCustom* outer = bench.MakeModule();
        std::vector<CInstCustom*> stacked;
        for (int i = 0; i < 3; ++i)
            stacked.push_back(bench.MakeModule(outer));
        outer->ShowGuiPrefab();
        for (CInstCustom* m : stacked)
            m->ShowGuiPrefab();
        if (number)
            outer->SetModuleNumber(int16_t(number));
        for (CInstWirelessOut* output : bench.Synth().GetWirelessOutputs())
            output->Relink();
        // Placed on the outer panel as an earlier edit left them.
        const CPanelEditor editor = Edit(outer);
        // The three items land at (2, 2), (4, 3) and (6, 4), so no two share a position and a move
        // of the wrong one would show.
        for (size_t i = 0; i < editor.m_items.size(); ++i)
            editor.m_items[i].SetItemRect(Gdiplus::RectF(float(2 + 2 * i), float(2 + i), 10, 6));
        return outer;
    }
    static CPanelEditor Edit(CInstCustom* outer)
    {
        CPanelEditor editor;
        editor.SetModule(CInstHandle(outer));
        return editor;
    }
    // The panel components of the edited panel in drawing order.
    static std::vector<CInstModuleGui*> DrawingOrder(CInstCustom* outer)
    {
        std::vector<CInstModuleGui*> guis;
        for (const CGuiItemRef& item : Edit(outer).m_items)
            guis.push_back(item.m_pGui);
        return guis;
    }
    static Gdiplus::PointF At(const CGuiItemRef& item)
    {
        const Gdiplus::RectF r = item.GetItemRect();
        return Gdiplus::PointF(r.X, r.Y);
    }

    // Declared before viewed, which takes its address; members are destroyed in reverse order, so
    // the view also outlives the modifier that uses it.
    CountingView view;
    CSchematicModifier viewed{&view};
};

// ---- Moving items ------------------------------------------------------------------------

TEST_F(PanelSelectionActions, ItemsMovedTenPixelsAtZoomTwoMoveFiveSquaresAndBack)
{
    CInstCustom* outer = StackedPanels(0);
    const CPanelEditor editor = Edit(outer);
    ASSERT_EQ(editor.m_items.size(), 3u);
    // The references are copied out and keep naming the same items while the action moves them.
    const CGuiItemRef first = editor.m_items[0], second = editor.m_items[1], third = editor.m_items[2];
    const Gdiplus::PointF a = At(first), b = At(second), c = At(third);
    modifier.SetZoom(2, false);
    // One item holds no margins to the panel's edges yet: undone, it holds none again.
    second.m_pGui->SetAnchorMargins(nullptr);
    // The offset of (10, -4) pixels at zoom 2 is (5, -2) squares. The third item is left out to
    // show that it stays.
    ExpectRoundTrip(std::make_unique<CActionOffsetGuiSelection>(&modifier, std::vector<CGuiItemRef>{first, second},
                                                                Gdiplus::PointF(10, -4)));
    EXPECT_FLOAT_EQ(At(first).X, a.X);
    ASSERT_TRUE(stack.RedoLast());
    EXPECT_FLOAT_EQ(At(first).X, a.X + 5);
    EXPECT_FLOAT_EQ(At(first).Y, a.Y - 2);
    EXPECT_FLOAT_EQ(At(second).X, b.X + 5);
    EXPECT_FLOAT_EQ(At(third).X, c.X) << "only the items given move";
    EXPECT_FLOAT_EQ(At(third).Y, c.Y);
}

TEST_F(PanelSelectionActions, AnItemResizedAndUndoneHoldsTheMarginsItHadBefore)
{
    CInstCustom* outer = StackedPanels(0);
    // Copied by value, because the editor returned by Edit is gone at the end of this line.
    const CGuiItemRef item = Edit(outer).m_items[1];
    item.m_pGui->SetAnchorMargins(nullptr);
    ExpectRoundTrip(std::make_unique<CActionChangeGuiItemArea>(&modifier, item, Gdiplus::RectF(3, 3, 6, 4)));
    // No margins at all are expected, which differs from margins that happen to be zero.
    EXPECT_EQ(item.m_pGui->GetAnchorMargins(), nullptr);
}

// The way back is the way there, in squares, whatever the zoom has become since.
TEST_F(PanelSelectionActions, ItemsMovedAndUndoneAtAnotherZoomComeBackToWhereTheyWere)
{
    struct Case {
        const char* name;
        float doZoom, laterZoom;
    };
    // The offset is 8 pixels. Done at zoom 2 it is 4 squares, but read again at zoom 4 it would be
    // 2, and the item would come back only half way. Done at 4 and undone at 1, it would go 8
    // squares back instead of 2.
    const Case cases[] = {{"zoomed in", 2, 4}, {"zoomed out", 4, 1}};
    CInstCustom* outer = StackedPanels(0);
    const CGuiItemRef item = Edit(outer).m_items[1];
    const Gdiplus::PointF start = At(item);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        modifier.SetZoom(c.doZoom, false);
        stack.Push(std::make_unique<CActionOffsetGuiSelection>(&modifier, std::vector<CGuiItemRef>{item},
                                                               Gdiplus::PointF(8, 8)));
        EXPECT_FLOAT_EQ(At(item).X, start.X + 8 / c.doZoom);
        modifier.SetZoom(c.laterZoom, false);
        ASSERT_TRUE(stack.UndoLast());
        EXPECT_FLOAT_EQ(At(item).X, start.X);
        EXPECT_FLOAT_EQ(At(item).Y, start.Y);
        ASSERT_TRUE(stack.RedoLast());
        EXPECT_FLOAT_EQ(At(item).X, start.X + 8 / c.doZoom) << "redone by the same squares";
        // Ends the turn with the item at its start, which was read once before the loop and serves
        // both cases.
        ASSERT_TRUE(stack.UndoLast());
        stack.Clear();
    }
}

TEST_F(PanelSelectionActions, AnItemMoveReachesTheSameItemInEachCopy)
{
    std::vector<CInstCustom*> outers;
    for (int i = 0; i < 3; ++i)
        outers.push_back(StackedPanels(5));
    const std::vector<BYTE> before = Saved();
    // Taken from the first copy but used for all three, as StackedPanels places their items alike.
    const Gdiplus::PointF start = At(Edit(outers[0]).m_items[2]);
    auto action = std::make_unique<CActionOffsetGuiSelection>(
        &modifier, std::vector<CGuiItemRef>{Edit(outers[1]).m_items[2]}, Gdiplus::PointF(0, 3 * modifier.GetCurrentZoom()));
    ASSERT_EQ(PushWithCopies(std::move(action), CInstHandle(outers[1])), 2u);
    for (CInstCustom* outer : outers) {
        EXPECT_FLOAT_EQ(At(Edit(outer).m_items[2]).Y, start.Y + 3);
    }
    UndoAll();
    EXPECT_EQ(Saved(), before);

    CActionOffsetGuiSelection unattached(nullptr, {Edit(outers[0]).m_items[2]}, Gdiplus::PointF(80, 80));
    unattached.Do();
    EXPECT_FLOAT_EQ(At(Edit(outers[0]).m_items[2]).Y, start.Y) << "without a modifier nothing moves";
}

// ---- The drawing order -------------------------------------------------------------------

TEST_F(PanelSelectionActions, AGroupMovesInTheDrawingOrderAndBackRedrawingEachTime)
{
    struct Case {
        const char* name;
        int group, place;
        std::vector<int> order; // the stacked panels in drawing order, by their first place
    };
    // The place is where the group ends up once the others have closed the gap: moving 0 to place
    // 2 turns 0, 1, 2 into 1, 2, 0.
    const Case cases[] = {
        {"the first to the last place", 0, 2, {1, 2, 0}},
        {"the last to the front", 2, 0, {2, 0, 1}},
        {"the middle one later", 1, 2, {0, 2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CInstCustom* outer = StackedPanels(0);
        const std::vector<CInstModuleGui*> first = DrawingOrder(outer);
        const CPanelEditor editor = Edit(outer);
        ASSERT_EQ(editor.m_groups.size(), 3u);
        // Set to zero after the panel is built, so only the steps of the action are counted.
        view.redraws = 0;
        // Uses viewed, since the base class's modifier would not reach the counting view.
        auto action = std::make_unique<CActionReorderGuiItem>(&viewed, editor.m_groups[size_t(c.group)], c.place);
        EXPECT_EQ(action->GetOrder(), c.place);
        ExpectRoundTrip(std::move(action));
        // The round trip is do, undo, redo and undo, with one redraw for each.
        EXPECT_EQ(view.redraws, 4) << "each step redraws the schematic window";
        EXPECT_EQ(DrawingOrder(outer), first);
        ASSERT_TRUE(stack.RedoLast());
        std::vector<CInstModuleGui*> expected;
        // The numbers in the case are places in the order before the move, so they are turned into
        // the panels that stood there.
        for (int i : c.order)
            expected.push_back(first[size_t(i)]);
        EXPECT_EQ(DrawingOrder(outer), expected);
        stack.Clear();
    }
}

TEST_F(PanelSelectionActions, AGroupMoveWithoutAGroupOrAModifierChangesNothing)
{
    CInstCustom* outer = StackedPanels(0);
    const CPanelEditor editor = Edit(outer);
    const std::vector<BYTE> before = Saved();
    view.redraws = 0;
    // The first action has a view but no group, the second a real group but no modifier. Elements
    // of a braced list are const and a unique_ptr could not be moved out of it, so plain pointers
    // are used and deleted at the end of each turn.
    for (CActionReorderGuiItem* action : {new CActionReorderGuiItem(&viewed, CGuiGroupRef(), 1),
                                          new CActionReorderGuiItem(nullptr, editor.m_groups[0], 2)}) {
        action->Do();
        action->Undo();
        delete action;
    }
    EXPECT_EQ(Saved(), before);
    // Even the action with a view must not redraw when it has changed nothing.
    EXPECT_EQ(view.redraws, 0);
}

TEST_F(PanelSelectionActions, AGroupMoveReachesTheSameGroupInEachCopy)
{
    std::vector<CInstCustom*> outers;
    for (int i = 0; i < 3; ++i)
        outers.push_back(StackedPanels(5));
    const std::vector<BYTE> before = Saved();
    // Each copy has panel components of its own, so the front one is noted per copy and compared
    // only within that copy.
    std::vector<CInstModuleGui*> topBefore;
    for (CInstCustom* outer : outers)
        topBefore.push_back(DrawingOrder(outer).front());
    // Group 0 goes to the last of three places, so what was at the front of each copy must now be
    // at its back.
    auto action = std::make_unique<CActionReorderGuiItem>(&modifier, Edit(outers[2]).m_groups[0], 2);
    ASSERT_EQ(PushWithCopies(std::move(action), CInstHandle(outers[2])), 2u);
    for (size_t i = 0; i < outers.size(); ++i)
        EXPECT_EQ(DrawingOrder(outers[i]).back(), topBefore[i]);
    UndoAll();
    EXPECT_EQ(Saved(), before);
}

} // namespace
