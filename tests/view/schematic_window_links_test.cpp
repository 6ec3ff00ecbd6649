// Link drags in the schematic editor window, by window messages: what a release makes of
// the drag (the actions performed, the component a Ctrl-drop inserts and selects), where
// a drop is refused, the preview, the hover of connectors and links, and that a press
// handles no queued input while the hidden tooltip's paints run.
#include "catalogue/types/ConnectorType.h"
#include "engine/modules/LinkGeom.h"
#include "engine/protocol/CConnectorBase.h"
#include "engine/protocol/CLink.h"
#include "platform/win/KeyState.h"
#include "tests/view/SchematicEditorFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int kFloatEdit = 11;
constexpr int kPolySource = 986; // out: Poly

// An edit component as far as the link actions ask: it keeps no state to give back.
class CEditStandIn : public CInst {
public:
    using CInst::CInst;
    CStateData* GetData() override { return nullptr; }
};

class SchematicWindowLinks : public SchematicEditorTest {
protected:
    void SetUp() override
    {
        SchematicEditorTest::SetUp();
        bench.Catalogue().Define(kFloatEdit, {ctFloat}, {ctFloat}).SetBounds(Gdiplus::RectF(0, 0, 6, 2));
        bench.Catalogue().Register<CEditStandIn>(kFloatEdit);
        bench.Catalogue().Define(kPolySource, {}, {ctPoly}).SetBounds(Gdiplus::RectF(0, 0, 4, 4));
        source = bench.Create<CInst>(kPlain, nullptr, 2, 2);
        target = bench.Create<CInst>(kPlain, nullptr, 12, 2);
        ASSERT_NE(source, nullptr);
        ASSERT_NE(target, nullptr);
        for (CInst* c : {source, target})
            PlaceConnectors(c);
        previousKeys = SetKeyStateProvider([this](int vk, KeyStateQuery) { return SHORT(held.count(vk) ? -128 : 0); });
    }
    void TearDown() override
    {
        SetKeyStateProvider(previousKeys);
        SchematicEditorTest::TearDown();
    }
    // The input at the middle of the left edge, the output at the middle of the right.
    static void PlaceConnectors(CInst* c)
    {
        const Gdiplus::Rect r = CInstHandle(c).GetRect();
        if (c->GetInputCount() > 0)
            c->GetInputConnector(0)->SetOffsets(0, int16_t(r.Height / 2));
        if (c->GetOutputCount() > 0)
            c->GetOutputConnector(0)->SetOffsets(int16_t(r.Width), int16_t(r.Height / 2));
    }
    // A connector's client point, moved inside its component by dx.
    POINT ConnectorPoint(CInst* c, int index, float dx) const
    {
        const Gdiplus::PointF p = CInstHandle(c).GetConnectorPosition(index, 8);
        return {LONG(std::lround(p.X + dx)), LONG(std::lround(p.Y))};
    }
    void Send(UINT message, POINT p) { wnd->SendMessage(message, message == WM_MOUSEMOVE ? 0 : MK_LBUTTON, MAKELPARAM(p.x, p.y)); }
    void Drag(POINT from, POINT to)
    {
        Send(WM_LBUTTONDOWN, from);
        Send(WM_MOUSEMOVE, {(from.x + to.x) / 2, (from.y + to.y) / 2});
        Send(WM_MOUSEMOVE, to);
        Send(WM_LBUTTONUP, to);
    }
    std::vector<std::string> Performed() const
    {
        std::vector<std::string> names;
        for (const auto& p : wnd->performed)
            names.push_back(p.name);
        return names;
    }
    CInst* Newest() const
    {
        const std::vector<CInstHandle> all = Modifier().GetShownComponents();
        return all.empty() ? nullptr : all.back().Get();
    }
    CSchematicModifier& Modifier() const { return wnd->GetModifier(); }

    CInst* source = nullptr;
    CInst* target = nullptr;
    std::set<int> held;
    KeyStateProvider previousKeys;
};

} // namespace

TEST_F(SchematicWindowLinks, EachConnectorTypeHasItsCtrlDropKind)
{
    const struct {
        int type, kind;
    } rows[] = {
        {ctString, 88}, {ctFloat, 11}, {ctInt, 29}, {ctPoly, -5}, {ctMono, -6}, {ctView, -7},
        {ctArea, 130}, {ctTrigger, -9}, {ctBoolean, 406}, {ctBitmap, -16}, {ctFloatArray, 236},
        {ctIntArray, 236}, {ctStringArray, 236}, {ctStream, -39}, {ctValue, -51}, {ctMidi, 0},
        {ctColour, 0}, {ctNone, 0},
    };
    for (const auto& r : rows)
        EXPECT_EQ(CSchematicWnd::GetComponentForConnectorType(r.type), r.kind) << r.type;
}

TEST_F(SchematicWindowLinks, ADragFromAnOutputOntoAnInputLinksThem)
{
    Drag(ConnectorPoint(source, 1, -2), ConnectorPoint(target, 0, 2));
    EXPECT_EQ(Performed(), std::vector<std::string>{"CActionCreateNewLink"});
    ASSERT_EQ(Modifier().GetLinks().size(), 1u);
    EXPECT_EQ(Modifier().GetLinks()[0]->GetEnd()->GetOwner(), target);
    EXPECT_EQ(wnd->GetDragMode(), 0);
}

TEST_F(SchematicWindowLinks, ACtrlDropInsertsSelectsAndLinksTheSuitingComponent)
{
    held = {VK_CONTROL};
    const POINT from = ConnectorPoint(source, 1, -2);
    Send(WM_LBUTTONDOWN, from);
    Send(WM_MOUSEMOVE, {120, 80});
    EXPECT_EQ(wnd->GetDragMode(), 3);
    EXPECT_TRUE(wnd->HasDropPreview()) << "Ctrl over empty canvas shows what the drop makes";
    EXPECT_TRUE(wnd->DragState().dropPreviewActive);
    Send(WM_LBUTTONUP, {120, 80});
    EXPECT_FALSE(wnd->HasDropPreview());
    EXPECT_EQ(Performed(), (std::vector<std::string>{"CActionDropItems", "CActionCreateNewLink"}));
    CInst* made = Newest();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetTypeId(), kFloatEdit);
    EXPECT_EQ(CInstHandle(made).GetRect().X, 15);
    EXPECT_EQ(CInstHandle(made).GetRect().Y, 9) << "one square above the release";
    EXPECT_EQ(Modifier().CopySelection(), std::vector<CInstHandle>{CInstHandle(made)});
    ASSERT_EQ(Modifier().GetLinks().size(), 1u);
    EXPECT_EQ(Modifier().GetLinks()[0]->GetEnd()->GetOwner(), made);
    EXPECT_EQ(Modifier().GetLinks()[0]->GetEndIndex(), 0);
}

TEST_F(SchematicWindowLinks, ACtrlDropThatMakesNothingLinksNothing)
{
    CInst* poly = bench.Create<CInst>(kPolySource, nullptr, 2, 8);
    PlaceConnectors(poly);
    const struct {
        const char* what;
        CInst* from;
        int output;
        std::set<int> keys;
    } cases[] = {
        {"a toolbox readout without a toolbox", poly, 0, {VK_CONTROL}},
        {"a module output in the top module", source, 1, {VK_CONTROL, VK_SHIFT}},
        {"no Ctrl", source, 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        wnd->performed.clear();
        held = c.keys;
        const size_t before = Modifier().GetShownComponents().size();
        Drag(ConnectorPoint(c.from, c.output, -2), {120, 100});
        EXPECT_TRUE(Performed().empty());
        EXPECT_EQ(Modifier().GetShownComponents().size(), before);
        EXPECT_TRUE(Modifier().GetLinks().empty());
    }
}

TEST_F(SchematicWindowLinks, ADropOverAnOutputIsRefusedAndMakesNothing)
{
    Send(WM_LBUTTONDOWN, ConnectorPoint(source, 1, -2));
    Send(WM_MOUSEMOVE, ConnectorPoint(target, 1, -2));
    EXPECT_FALSE(wnd->DragState().linkDropAllowed);
    Send(WM_MOUSEMOVE, ConnectorPoint(target, 0, 2));
    EXPECT_TRUE(wnd->DragState().linkDropAllowed);
    EXPECT_EQ(wnd->DragState().linkEnd.X, CInstHandle(target).GetConnectorPosition(0, 8).X) << "snapped to the input";
    Send(WM_MOUSEMOVE, ConnectorPoint(target, 1, -2));
    Send(WM_LBUTTONUP, ConnectorPoint(target, 1, -2));
    EXPECT_TRUE(Performed().empty());
    EXPECT_TRUE(Modifier().GetLinks().empty());
}

TEST_F(SchematicWindowLinks, MovesHighlightTheConnectorOrTheLinkUnderThePointer)
{
    Link(source, 0, target, 0);
    const POINT output = ConnectorPoint(source, 1, -2);
    Send(WM_MOUSEMOVE, output);
    EXPECT_TRUE(wnd->HoverState().connectorHovering);
    EXPECT_TRUE(wnd->HoverState().connectorUsable) << "an output takes a new link";
    EXPECT_FALSE(wnd->HoverState().linkHovering) << "a hovered connector wins over the link";
    // Half-way along the straight link, over empty canvas.
    const Gdiplus::PointF a = CInstHandle(source).GetConnectorPosition(1, 8);
    const Gdiplus::PointF b = CInstHandle(target).GetConnectorPosition(0, 8);
    Send(WM_MOUSEMOVE, {LONG((a.X + b.X) / 2), LONG((a.Y + b.Y) / 2)});
    EXPECT_FALSE(wnd->HoverState().connectorHovering);
    EXPECT_TRUE(wnd->HoverState().linkHovering);
    EXPECT_EQ(wnd->HoverState().hoveredLink, Modifier().GetLinks()[0]);
    Send(WM_MOUSEMOVE, {150, 110});
    EXPECT_FALSE(wnd->HoverState().linkHovering);
}

// Hiding the tooltip at a link drag's start lets the paints it leaves run, and nothing
// else: a release waiting in the queue is handled after the press, not inside it.
TEST_F(SchematicWindowLinks, ALinkDragStartRunsOnlyWaitingPaints)
{
    wnd->ShowHoverTip("tip", RECT{0, 0, 20, 20});
    ASSERT_TRUE(wnd->GetToolTip().IsActive());
    wnd->InvalidateRect(nullptr);
    const POINT from = ConnectorPoint(source, 1, -2);
    wnd->PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(from.x, from.y));
    Send(WM_LBUTTONDOWN, from);
    EXPECT_FALSE(wnd->GetToolTip().IsActive());
    EXPECT_FALSE(wnd->HasUpdate()) << "the waiting paint ran";
    EXPECT_EQ(wnd->GetDragMode(), 3) << "the queued release waits for the press to end";
    SyncAndDispatch();
    EXPECT_EQ(wnd->GetDragMode(), 0);
}

// A link an undo takes away while it is hovered is let go at the next move without
// being looked at again.
TEST_F(SchematicWindowLinks, AHoveredLinkThatAnUndoRemovesIsLetGo)
{
    Drag(ConnectorPoint(source, 1, -2), ConnectorPoint(target, 0, 2));
    ASSERT_EQ(Modifier().GetLinks().size(), 1u);
    const Gdiplus::PointF a = CInstHandle(source).GetConnectorPosition(1, 8);
    const Gdiplus::PointF b = CInstHandle(target).GetConnectorPosition(0, 8);
    Send(WM_MOUSEMOVE, {LONG((a.X + b.X) / 2), LONG((a.Y + b.Y) / 2)});
    ASSERT_TRUE(wnd->HoverState().linkHovering);
    ASSERT_TRUE(wnd->UndoLast());
    ASSERT_TRUE(Modifier().GetLinks().empty());
    Send(WM_MOUSEMOVE, {150, 110});
    EXPECT_FALSE(wnd->HoverState().linkHovering);
    EXPECT_EQ(wnd->HoverState().hoveredLink, nullptr);
}

// The preview follows Ctrl and Shift as they go down and up during the drag.
TEST_F(SchematicWindowLinks, TheDropPreviewFollowsTheModifierKeys)
{
    Send(WM_LBUTTONDOWN, ConnectorPoint(source, 1, -2));
    Send(WM_MOUSEMOVE, {120, 80});
    EXPECT_FALSE(wnd->DragState().dropPreviewActive);
    held = {VK_CONTROL};
    wnd->SendMessage(WM_KEYDOWN, VK_CONTROL, 1);
    EXPECT_TRUE(wnd->DragState().dropPreviewActive);
    EXPECT_TRUE(wnd->HasDropPreview());
    held = {};
    wnd->SendMessage(WM_KEYUP, VK_CONTROL, 1);
    EXPECT_FALSE(wnd->DragState().dropPreviewActive) << "hidden while the drag goes on";
    Send(WM_LBUTTONUP, {120, 80});
    EXPECT_FALSE(wnd->HasDropPreview());
    EXPECT_TRUE(Performed().empty());
}

// Left Alt makes a press a pan's, whatever lies under it: no link drag starts.
TEST_F(SchematicWindowLinks, APressWithLeftAltStartsNoLinkDrag)
{
    held = {VK_LMENU};
    Send(WM_LBUTTONDOWN, ConnectorPoint(source, 1, -2));
    EXPECT_NE(wnd->GetDragMode(), 3);
    Send(WM_LBUTTONUP, ConnectorPoint(source, 1, -2));
    EXPECT_TRUE(Performed().empty());
}
