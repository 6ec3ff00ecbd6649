// Front-panel editing in the editor window: a module showing another module's panel on
// its own, the inner panel the one item; moving it by whole squares, eighths and snapped,
// resizing it by a corner, resizing the panel area by an edge and flipping the readout.
// Each drag ends as one undoable action.
#include "base/COptions.h"
#include "engine/modules/CInstModuleGui.h"
#include "engine/wireless/CInstWirelessIn.h"
#include "engine/wireless/CInstWirelessOut.h"
#include "tests/view/SchematicEditorFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Drives the panel editor with presses, moves and releases at client points worked out from the
// edited panel's origin at 8 pixels a square. The fixture nests one module in another, shows both
// panels and hands the outer one to the editor, whose single item is then the inner panel. A
// completed change lands in the window's performed list, where the tests read its name and undo
// it. Shift and Ctrl come from two flags through a replaced key state provider. A derived fixture
// adds a third module and edits the inner panel instead.
template <class T> CInst* CreateAs(int typeId, CSynth* synth, CInstCustom* parent, int x, int y)
{
    return new T(typeId, synth, parent, int16_t(x), int16_t(y));
}

class SchematicWindowPanelEdit : public SchematicEditorTest {
protected:
    void SetUp() override
    {
        SchematicEditorTest::SetUp();
        bench.Catalogue().Define(401, {ctTemplate}, {});
        bench.Catalogue().RegisterCreate(401, &CreateAs<CInstWirelessOut>);
        bench.Catalogue().Define(402, {}, {ctTemplate});
        bench.Catalogue().RegisterCreate(402, &CreateAs<CInstWirelessIn>);
        outer = bench.MakeModule();
        outer->MoveBy(1, 1);
        inner = bench.MakeModule(outer);
        outer->ShowGuiPrefab();
        inner->ShowGuiPrefab();
        // Runs once both modules show a panel, so the pass covers the wireless outputs of either.
        for (CInstWirelessOut* output : bench.Synth().GetWirelessOutputs())
            output->Relink();
        outer->GetGuiPrefabGui()->SetFaceSize(30, 20);
        outer->GetGuiPrefabGui()->SetPlacement(Gdiplus::RectF(1, 1, 24, 16));
        Place(2, 2);
        Modifier().SetSelected(CInstHandle(outer), true);
        // Comes after the panels are linked and placed, because the editor's item list is checked
        // right below.
        wnd->GetPanelEditor().SetModule(CInstHandle(outer));
        ASSERT_EQ(wnd->GetPanelEditor().m_items.size(), 1u);
        previousKeys = SetKeyStateProvider([this](int vk, KeyStateQuery) {
            // -128 as a SHORT has the high bit set, which is how Windows reports a key that is
            // down.
            return SHORT((vk == VK_SHIFT && shift) || (vk == VK_CONTROL && ctrl) ? -128 : 0);
        });
    }
    void TearDown() override
    {
        // The provider's lambda holds this fixture's pointer, so it must be replaced before the
        // fixture goes away.
        SetKeyStateProvider(previousKeys);
        SchematicEditorTest::TearDown();
    }
    void Place(float x, float y)
    {
        CInstModuleGui* panel = inner->GetGuiPrefabGui();
        // The view position is what the cases vary; the size stays 10 by 6 squares, so at (2, 2)
        // the item reaches to (12, 8).
        panel->SetViewPosition(Gdiplus::PointF(x, y));
        panel->SetPlacement(Gdiplus::RectF(1, 1, 10, 6));
    }
    // Reads the first item, so the list must not be empty; SetUp asserts that it holds one.
    Gdiplus::RectF Item() const { return wnd->GetPanelEditor().m_items.front().GetItemRect(); }
    // The client point of a grid point of the edited panel.
    POINT At(float gx, float gy) const
    {
        const float z = 8;
        const Gdiplus::PointF o = wnd->GetPanelEditor().GetPanelOrigin(z);
        // Rounds to the nearest pixel. Grid 5 lies 40 pixels from the panel's origin.
        return POINT{LONG(std::lround(o.X + gx * z)), LONG(std::lround(o.Y + gy * z))};
    }
    // A press at from, a move by (dx, dy) pixels, the release there.
    void Drag(POINT from, LONG dx, LONG dy)
    {
        // Calls the panel handlers directly, without mouse messages. With dx and dy both 0 this is
        // a plain click, which the tests use to select the item.
        wnd->OnPanelLButtonDown(CInstHandle(outer), 0, from);
        const POINT to{from.x + dx, from.y + dy};
        wnd->OnPanelDrag(from, to);
        // The release must report that the panel took it and must leave no drag mode behind, or
        // the next press would start from a drag in progress.
        EXPECT_TRUE(wnd->OnPanelLButtonUp(0, to));
        EXPECT_EQ(wnd->GetDragMode(), 0);
    }

    CInstCustom* outer = nullptr;
    CInstCustom* inner = nullptr;
    bool shift = false, ctrl = false;
    KeyStateProvider previousKeys;
};

TEST_F(SchematicWindowPanelEdit, AnItemMovesByWholeSquaresByEighthsWithCtrlAndSnapsWithShift)
{
    struct Case {
        float startX;
        LONG dx;
        bool ctrl, shift;
        float endX;
        bool acts;
    };
    const Case cases[] = {
        {2, 5, true, false, 2.625f, true}, // 5 pixels, each an eighth
        {2, 3, false, false, 2, false},    // round(3 / 8) = 0: nothing, no action
        {2, 4, false, false, 3, true},     // round(4 / 8) = 1, half away from zero
        {2.25f, 1, false, true, 2, true},  // snapped to the whole square
    };
    // In the last case 1 pixel alone would round to no square, yet the snap takes 2.25 to 2, and
    // that counts as an action.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx);
        Place(c.startX, 2);
        // Empties the list so that the count below belongs to this case alone.
        wnd->performed.clear();
        ctrl = c.ctrl;
        shift = c.shift;
        // The press lands three squares right of the item's left edge and one below its top, away
        // from the borders that would resize it.
        Drag(At(c.startX + 3, 3), c.dx, 0);
        EXPECT_FLOAT_EQ(Item().X, c.endX);
        EXPECT_FLOAT_EQ(Item().Y, 2);
        ASSERT_EQ(wnd->performed.size(), c.acts ? 1u : 0u);
        if (c.acts) {
            EXPECT_EQ(wnd->performed[0].name, "CActionOffsetGuiSelection");
            ASSERT_TRUE(wnd->UndoLast());
            // Undo has to restore the fractional start as well: the snapped item goes back to
            // 2.25, not to a whole square.
            EXPECT_FLOAT_EQ(Item().X, c.startX) << "one step back";
        }
        EXPECT_EQ(inner->GetGuiPrefabGui()->GetAnchorMargins(), nullptr) << "no margins stored, as before";
    }
}

TEST_F(SchematicWindowPanelEdit, ACornerDragStopsAtOneSquare)
{
    // Select the item, then drag its bottom-right corner far up and left.
    Drag(At(5, 5), 0, 0);
    ASSERT_EQ(wnd->GetPanelEditor().m_selection.size(), 1u);
    wnd->performed.clear();
    const Gdiplus::RectF before = Item();
    // 200 pixels are 25 squares, far more than the item's size, so without a lower limit the width
    // and height would turn negative.
    Drag(At(before.X + before.Width, before.Y + before.Height), -200, -200);
    ASSERT_EQ(wnd->performed.size(), 1u);
    EXPECT_EQ(wnd->performed[0].name, "CActionChangeGuiItemArea");
    // The opposite corner holds still, even though the pointer passes beyond it.
    EXPECT_FLOAT_EQ(Item().X, before.X);
    EXPECT_FLOAT_EQ(Item().Y, before.Y);
    EXPECT_FLOAT_EQ(Item().Width, 1);
    EXPECT_FLOAT_EQ(Item().Height, 1);
    ASSERT_TRUE(wnd->UndoLast());
    EXPECT_FLOAT_EQ(Item().Width, before.Width);
    EXPECT_EQ(inner->GetGuiPrefabGui()->GetAnchorMargins(), nullptr) << "undone, no margins stored, as before";
}

TEST_F(SchematicWindowPanelEdit, APressThreePixelsOutsideThePanelEdgeResizesTheArea)
{
    const Gdiplus::RectF area = CInstHandle(outer).GetPanelRect(8);
    const Gdiplus::PointF o = wnd->GetPanelEditor().GetPanelOrigin(8);
    // Columns run up to Width - 1 inside the panel, so Width + 2 is the third one outside. Half
    // the height keeps the press clear of the corners.
    const POINT outside{LONG(o.X + area.Width + 2), LONG(o.Y + area.Height / 2)};
    Drag(outside, 16, 0);
    ASSERT_EQ(wnd->performed.size(), 1u);
    EXPECT_EQ(wnd->performed[0].name, "CActionResizeGuiClientArea");
    // 16 pixels at 8 a square widen the area by 2 squares.
    EXPECT_FLOAT_EQ(outer->GetGuiPrefabGui()->GetPlacement().Width, 24 + 2);
    ASSERT_TRUE(wnd->UndoLast());
    EXPECT_FLOAT_EQ(outer->GetGuiPrefabGui()->GetPlacement().Width, 24);
}

TEST_F(SchematicWindowPanelEdit, APressOnEmptyPanelAreaBandsItemsAndClearsWithoutShift)
{
    Drag(At(5, 5), 0, 0);
    ASSERT_EQ(wnd->GetPanelEditor().m_selection.size(), 1u);
    // The band of 2 by 2 pixels encloses nothing, and with Shift up the earlier selection is
    // dropped.
    Drag(At(20, 12), 2, 2);
    EXPECT_TRUE(wnd->GetPanelEditor().m_selection.empty());
    // From the panel's top-left past the item: it is enclosed.
    Drag(At(0.5f, 0.5f), 110, 80);
    // The band reaches from (0.5, 0.5) to (14.25, 10.5), since 110 / 8 = 13.75 and 80 / 8 = 10.
    // The item from (2, 2) to (12, 8) lies inside.
    EXPECT_EQ(wnd->GetPanelEditor().m_selection.size(), 1u);
    EXPECT_TRUE(wnd->performed.empty()) << "selecting is no change";
}

} // namespace

namespace {

TEST_F(SchematicWindowPanelEdit, APressOnTheSizeReadoutFlipsItBetweenPixelsAndSquares)
{
    Drag(At(5, 5), 0, 0); // the item selected: its readout shows above it
    // The option outlives the window, so the test works from either start value and its second
    // click puts it back.
    const bool before = GetOptions().measurementsInPixels;
    const CString first = wnd->GetPanelEditor().GetReadoutText(8);
    const Gdiplus::RectF readout = wnd->GetPanelEditor().GetReadoutRect(8);
    // The readout's rectangle is in pixels and At expects squares, hence the division by 8. The
    // point is 2 pixels in from the left, at half height.
    const POINT on = At((readout.X + 2) / 8, (readout.Y + readout.Height / 2) / 8);
    Drag(on, 0, 0);
    EXPECT_EQ(GetOptions().measurementsInPixels, !before);
    const CString second = wnd->GetPanelEditor().GetReadoutText(8);
    EXPECT_NE(first, second);
    // When the option started as pixels, the second text is the one in squares; otherwise the
    // first is.
    EXPECT_NE(std::string((before ? second : first).GetString()).find("sqr"), std::string::npos);
    EXPECT_NE(std::string((before ? first : second).GetString()).find("pxl"), std::string::npos);
    Drag(on, 0, 0);
    EXPECT_EQ(GetOptions().measurementsInPixels, before);
    EXPECT_TRUE(wnd->performed.empty()) << "an option, no change of the schematic";
}

} // namespace

namespace {

// A third module inside the inner one shows its panel on the inner's panel, which is the
// panel edited.
class SchematicWindowNestedPanel : public SchematicWindowPanelEdit {
protected:
    void SetUp() override
    {
        SchematicWindowPanelEdit::SetUp();
        innermost = bench.MakeModule(inner);
        innermost->ShowGuiPrefab();
        // Repeated because the innermost module's panel did not exist when the base fixture
        // relinked.
        for (CInstWirelessOut* output : bench.Synth().GetWirelessOutputs())
            output->Relink();
        inner->GetGuiPrefabGui()->SetFaceSize(14, 10);
        innermost->GetGuiPrefabGui()->SetViewPosition(Gdiplus::PointF(1, 1));
        innermost->GetGuiPrefabGui()->SetPlacement(Gdiplus::RectF(1, 1, 4, 3));
        // Moves the editor from the outer panel to the inner one; the base fixture left it on the
        // outer.
        wnd->GetPanelEditor().EditPanel(CInstHandle(inner));
        ASSERT_EQ(wnd->GetPanelEditor().m_items.size(), 1u);
        ASSERT_EQ(wnd->GetPanelEditor().m_items[0].m_pGui, innermost->GetGuiPrefabGui());
    }
    void DoubleClick(POINT p)
    {
        const LPARAM at = MAKELPARAM(p.x, p.y);
        // The order Windows uses for a double-click: the second press arrives as WM_LBUTTONDBLCLK
        // and has its own release.
        wnd->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
        wnd->SendMessage(WM_LBUTTONUP, 0, at);
        wnd->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, at);
        wnd->SendMessage(WM_LBUTTONUP, 0, at);
    }
    CInstCustom* innermost = nullptr;
};

TEST_F(SchematicWindowNestedPanel, ShiftAndADoubleClickOnAnItemShowTheModuleThatHoldsItSelected)
{
    // The item covers (1, 1) to (5, 4), so (3, 3) is on it. The point stays valid for the second
    // try because the refused one changes nothing.
    const POINT item = At(3, 3);
    shift = true;
    innermost->SetEditPermission(0);
    DoubleClick(item);
    EXPECT_EQ(Modifier().GetShownModule(), bench.Top()) << "a module that may not be entered: nothing";
    EXPECT_EQ(wnd->GetPanelEditor().GetEditedModule(), CInstHandle(inner));
    innermost->SetEditPermission(1);
    DoubleClick(item);
    EXPECT_EQ(Modifier().GetShownModule(), outer) << "the holder's parent shown";
    EXPECT_TRUE(Modifier().IsSelected(CInstHandle(inner)));
    EXPECT_TRUE(wnd->performed.empty());
}

TEST_F(SchematicWindowNestedPanel, ADoubleClickBesideTheItemsEditsTheModulesOwnPanelAndEntersNothing)
{
    DoubleClick(At(3, 3));
    EXPECT_EQ(wnd->GetPanelEditor().GetEditedModule(), CInstHandle(inner)) << "the item's holder is edited already";
    // (8, 5) is right of the item and below it but still on the inner panel, so the editor steps
    // out to the module that shows this panel.
    DoubleClick(At(8, 5));
    EXPECT_EQ(wnd->GetPanelEditor().GetEditedModule(), CInstHandle(outer));
    EXPECT_EQ(Modifier().GetShownModule(), bench.Top()) << "the panel took the double-click";
    EXPECT_TRUE(wnd->performed.empty());
}

} // namespace
