// The front-panel editor over a module whose panel shows three nested panels stacked on
// each other, reached through the module's front-panel chain and its wireless link: the
// items and groups, entering and leaving nested panels, the readout, the hit tests and
// the selection gestures.
#include "base/COptions.h"
#include "editor/CPanelEditor.h"
#include "engine/modules/CInstCustom.h"
#include "engine/modules/CInstModuleGui.h"
#include "engine/wireless/CInstWirelessIn.h"
#include "engine/wireless/CInstWirelessOut.h"
#include "platform/gdiplus/Gdiplus.h"
#include "platform/gdiplus/GdiplusStartup.h"
#include "platform/win/KeyState.h"
#include "tests/support/ModuleBench.h"
#include "tests/support/ScopedRunMode.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Builds an outer module whose panel shows three overlapping nested panels, the first of which
// holds a fourth, then drives a CPanelEditor over it and compares the results with rectangles
// worked out by hand. The fixture registers the two wireless types through this creation function,
// shows the panels, relinks the outputs and places the panels, and hands the module to the editor
// last. The tests fill m_selection directly or through the editor's gestures and read it back as
// GUI pointers. Shift and Alt are two fixture flags that a key-state provider reads at the moment
// of the query.
template <class T> CInst* CreateAs(int typeId, CSynth* synth, CInstCustom* parent, int x, int y)
{
    return new T(typeId, synth, parent, int16_t(x), int16_t(y));
}

class PanelEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Gdiplus::StartGdiplusForProcess();
        // The wireless output has one template input and the wireless input one template output,
        // so the two mirror each other. Both types need their creation function before the modules
        // show their panels, because the tests create no wireless component themselves.
        bench.Catalogue().Define(401, {ctTemplate}, {});
        bench.Catalogue().RegisterCreate(401, &CreateAs<CInstWirelessOut>);
        bench.Catalogue().Define(402, {}, {ctTemplate});
        bench.Catalogue().RegisterCreate(402, &CreateAs<CInstWirelessIn>);
        outer = bench.MakeModule();
        outer->MoveBy(5, 7);
        // The loop variable is a reference to the pointer, so the array itself is filled. The
        // creation order becomes the target order the first test expects: index 0 at the bottom,
        // index 2 on top.
        for (CInstCustom*& m : stacked)
            m = bench.MakeModule(outer);
        inner = bench.MakeModule(stacked[0]);
        for (CInstCustom* m : {outer, stacked[0], stacked[1], stacked[2], inner})
            m->ShowGuiPrefab();
        // Relinking waits until all five panels are shown, so no output is relinked against a
        // half-built set.
        for (CInstWirelessOut* output : bench.Synth().GetWirelessOutputs())
            output->Relink();
        // In grid squares the three cover (2,2)-(12,8), (4,3)-(14,9) and (6,4)-(16,10). They share
        // (6,4)-(12,8), so (7,5) lies in all three, while (3,2.5) lies in the first alone because
        // the second starts at x = 4.
        Place(stacked[0], 2, 2, 10, 6);
        Place(stacked[1], 4, 3, 10, 6);
        Place(stacked[2], 6, 4, 10, 6);
        Place(inner, 1, 1, 3, 2);
        // The conditional binds more loosely than ||, so either held key gives -128. As a 16-bit
        // value that is 0xFF80: the high bit says "down" and the low toggle bit stays clear. The
        // lambda captures the fixture, and the provider it replaces is kept for TearDown.
        previousKeys = SetKeyStateProvider([this](int vk, KeyStateQuery) {
            return SHORT((vk == VK_SHIFT && shift) || (vk == VK_MENU && alt) ? -128 : 0);
        });
        editor.SetModule(CInstHandle(outer));
    }
    // The installed provider points into this fixture, so it has to go before the fixture is
    // destroyed. TearDown also runs after a failed ASSERT in a test body.
    void TearDown() override { SetKeyStateProvider(previousKeys); }
    // The view position decides where the panel sits on its parent, and the placement supplies its
    // size. The placement's own corner (1, 1) does not show up in the item's rectangle, whose X
    // reads 2 for a panel placed at x = 2.
    static void Place(CInstCustom* module, float x, float y, float w, float h)
    {
        CInstModuleGui* panel = module->GetGuiPrefabGui();
        panel->SetViewPosition(Gdiplus::PointF(x, y));
        panel->SetPlacement(Gdiplus::RectF(1, 1, w, h));
    }
    CInstModuleGui* Gui(int i) const { return stacked[size_t(i)]->GetGuiPrefabGui(); }
    // A grid point of the edited panel in view pixels.
    Gdiplus::PointF View(float gx, float gy, float z = kZoom) const
    {
        // The origin depends on the zoom too, so the same z has to go into both parts. Grid point
        // (7, 5) at zoom 8 is the origin plus (56, 40).
        const Gdiplus::PointF o = editor.GetPanelOrigin(z);
        return Gdiplus::PointF(o.X + gx * z, o.Y + gy * z);
    }
    // Reduces the references to their GUI pointers in selection order, so the comparisons in the
    // tests check the order as well as the members.
    std::vector<CInstModuleGui*> Selected() const
    {
        std::vector<CInstModuleGui*> guis;
        for (const CGuiItemRef& item : editor.m_selection)
            guis.push_back(item.m_pGui);
        return guis;
    }
    // Writes the list directly, past the hit tests and the modifier keys, to give a test a known
    // start.
    void SelectOnly(int i) { editor.m_selection = {CGuiItemRef(Gui(i))}; }

    static constexpr float kZoom = 8;
    // Declaration order matters here: settings and run mode are in place before the bench is built
    // and outlive it, and the editor further down is destroyed while the modules it refers to
    // still exist.
    ScopedEngineSettings settings;
    ScopedRunMode runMode{0};
    ModuleBench bench;
    CInstCustom* outer = nullptr;
    CInstCustom* stacked[3] = {};
    CInstCustom* inner = nullptr;
    CPanelEditor editor;
    bool shift = false, alt = false;
    KeyStateProvider previousKeys;
};

TEST_F(PanelEditorTest, ThePanelsItemsAndGroupsFollowItsChainInTargetOrder)
{
    ASSERT_EQ(editor.GetEditedModule(), CInstHandle(outer));
    // These two are assertions because the loop and the checks after it index both lists up to 2.
    ASSERT_EQ(editor.m_items.size(), 3u);
    ASSERT_EQ(editor.m_groups.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(editor.m_items[size_t(i)].m_pGui, Gui(i));
        const CGuiGroupRef& group = editor.m_groups[size_t(i)];
        EXPECT_EQ(group.GetOrder(), i);
        EXPECT_EQ(group.GetLastOrder(), 2);
        EXPECT_EQ(group.CanMoveEarlier(), i != 0);
        EXPECT_EQ(group.CanMoveLater(), i != 2);
        EXPECT_TRUE(group.Contains(editor.m_items[size_t(i)]));
        EXPECT_FALSE(group.HasSeveralItems());
    }
    // A copy, not a reference into m_items: EditPanel below collects the items in a new order, and
    // this one is still used after that.
    const CGuiItemRef first = editor.m_items[0];
    const Gdiplus::RectF r = first.GetItemRect();
    EXPECT_FLOAT_EQ(r.X, 2);
    EXPECT_FLOAT_EQ(r.Width, 10);
    // The rectangle is half open. It starts at 2 and is 10 wide, so x = 2 belongs to it and x = 12
    // does not.
    EXPECT_TRUE(editor.m_groups[0].ContainsPoint(Gdiplus::PointF(2, 2)));
    EXPECT_FALSE(editor.m_groups[0].ContainsPoint(Gdiplus::PointF(12, 2))) << "right edge outside";

    CInstWirelessIn* moved = editor.m_groups[0].m_pInput;
    // Takes a zero-based order, so 2 is the last place. Editing the same module again then
    // collects the groups and items from the changed chain.
    editor.m_groups[0].MoveTo(2);
    editor.EditPanel(CInstHandle(outer));
    EXPECT_EQ(editor.m_groups.back().m_pInput, moved);
    EXPECT_EQ(editor.m_groups.back().GetOrder(), 2);
    EXPECT_EQ(editor.m_items.back().m_pGui, Gui(0)) << "drawn last, on top";

    // Neutral answers without a group or an item.
    const CGuiGroupRef none;
    // An order of -1 against a last order of 0 would pass a plain "order < last" comparison, so a
    // group without an input has to refuse CanMoveLater on its own account.
    EXPECT_EQ(none.GetOrder(), -1);
    EXPECT_EQ(none.GetLastOrder(), 0);
    EXPECT_FALSE(none.CanMoveLater() || none.CanMoveEarlier() || none.HasSeveralItems());
    EXPECT_FALSE(none.Contains(first));
    const CGuiItemRef empty;
    EXPECT_EQ(empty.GetItemRect().Width, 0.0f);
    EXPECT_EQ(empty.GetModuleName(), CString());
    EXPECT_FALSE(empty.IsEdgeAligned(1));
    // There is nothing to compare afterwards; the call has to return without touching the null
    // GUI.
    empty.SetItemRect(Gdiplus::RectF(1, 1, 1, 1));
}

TEST_F(PanelEditorTest, EnteringAndLeavingNestedPanels)
{
    SelectOnly(1);
    editor.EditPanel(CInstHandle(outer));
    EXPECT_EQ(Selected(), std::vector<CInstModuleGui*>{Gui(1)}) << "the same panel keeps its selection";

    const Gdiplus::PointF before = editor.GetPanelOrigin(kZoom);
    editor.EditPanel(CInstHandle(stacked[0]));
    EXPECT_EQ(editor.GetEditedModule(), CInstHandle(stacked[0]));
    EXPECT_TRUE(editor.m_selection.empty()) << "another panel starts unselected";
    ASSERT_EQ(editor.m_items.size(), 1u);
    EXPECT_EQ(editor.m_items[0].m_pGui, inner->GetGuiPrefabGui());
    const Gdiplus::PointF nested = editor.GetPanelOrigin(kZoom);
    // The first nested panel sits at (2, 2) on the outer one, so at zoom 8 the origin moves by 16
    // pixels each way.
    EXPECT_FLOAT_EQ(nested.X - before.X, 2 * kZoom) << "moved by the nested panel's place";
    EXPECT_FLOAT_EQ(nested.Y - before.Y, 2 * kZoom);
    // The tested point is the panel's own corner, which on the top panel would lie within reach of
    // two edges.
    EXPECT_EQ(editor.HitTestPanelEdge(nested, kZoom), -1) << "no edges while nested";

    editor.EditPanel(CInstHandle(inner));
    // The path lists the nested panels alone. The outer module is not in it, which is why it is
    // empty again after two steps back.
    EXPECT_EQ(editor.m_nestedPath.size(), 2u);
    editor.EditPreviousPanel();
    EXPECT_EQ(editor.GetEditedModule(), CInstHandle(stacked[0])) << "two deep: back to the first";
    editor.EditPreviousPanel();
    EXPECT_EQ(editor.GetEditedModule(), CInstHandle(outer));
    EXPECT_TRUE(editor.m_nestedPath.empty());

    // A component that is no module changes nothing; an empty handle ends editing but
    // keeps the selection list.
    SelectOnly(2);
    editor.EditPanel(CInstHandle(outer->GetGuiPrefabGui()));
    EXPECT_EQ(editor.GetEditedModule(), CInstHandle(outer));
    EXPECT_EQ(editor.m_items.size(), 3u);
    editor.EditPanel(CInstHandle());
    EXPECT_TRUE(editor.GetEditedModule().IsEmpty());
    EXPECT_TRUE(editor.m_items.empty());
    EXPECT_EQ(Selected(), std::vector<CInstModuleGui*>{Gui(2)});
}

TEST_F(PanelEditorTest, TheReadoutNamesTheModulesAndPlacesTheCorner)
{
    stacked[0]->SetName("Knob");
    stacked[1]->SetName("A");
    stacked[2]->SetName("B");
    Place(stacked[0], 1.25f, 2, 10, 6);
    struct Case {
        std::vector<int> selected;
        bool pixels;
        const char* text;
    };
    // Pixels are squares times the zoom: 1.25 * 8 = 10 and 2 * 8 = 16. For several items the names
    // are joined and the corner is that of their common bounds, here (4, 3) from the second panel.
    const Case cases[] = {
        {{0}, true, "Knob (10,16) pxl"},
        {{0}, false, "Knob (1.25,2) sqr"},
        {{1, 2}, false, "A, B (4,3) sqr"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        GetOptions().measurementsInPixels = c.pixels;
        editor.m_selection.clear();
        for (int i : c.selected)
            editor.m_selection.emplace_back(Gui(i));
        EXPECT_EQ(editor.GetReadoutText(kZoom), CString(c.text));
    }
    editor.m_selection.clear();
    EXPECT_EQ(editor.GetReadoutText(kZoom), CString());

    // Above the selection with room for it, below it without.
    struct Place2 {
        float y;
        float readoutY;
    };
    // The readout is 1.4 squares high and keeps half a square away. At y = 2 its top comes to 16 -
    // 11.2 - 4 = 0.8, which still fits. At y = 1 it would be -7.2, so it goes below the item, at 8
    // + 48 + 4 = 60.
    for (const Place2& p : {Place2{2, 2 * 8 - 1.4f * 8 - 0.5f * 8}, Place2{1, 1 * 8 + 6 * 8 + 0.5f * 8}}) {
        Place(stacked[0], 1.25f, p.y, 10, 6);
        SelectOnly(0);
        const Gdiplus::RectF r = editor.GetReadoutRect(kZoom);
        EXPECT_FLOAT_EQ(r.Y, p.readoutY);
        EXPECT_FLOAT_EQ(r.Width, 20 * kZoom);
        EXPECT_FLOAT_EQ(r.Height, 1.4f * kZoom);
    }
    // The readout's hit test spans the measured text, not the 20 squares.
    const Gdiplus::RectF r = editor.GetReadoutRect(kZoom);
    // Nothing is drawn on this bitmap; it merely gives the hit test a Graphics to measure the text
    // with.
    Gdiplus::Bitmap bitmap(4, 4, Gdiplus::PixelFormat32bppPARGB);
    Gdiplus::Graphics graphics(&bitmap);
    const Gdiplus::PointF o = editor.GetPanelOrigin(kZoom);
    const float y = o.Y + r.Y + 1;
    // The readout's rectangle is relative to the panel, so the origin is added to reach view
    // pixels. Both points lie inside the 160-pixel rectangle, and just the first one lies on the
    // text.
    EXPECT_TRUE(editor.HitTestReadout(Gdiplus::PointF(o.X + r.X + 1, y), kZoom, &graphics));
    EXPECT_FALSE(editor.HitTestReadout(Gdiplus::PointF(o.X + r.X + r.Width - 1, y), kZoom, &graphics));
}

TEST_F(PanelEditorTest, AltClicksReachThroughThreeStackedItems)
{
    const Gdiplus::PointF all = View(7, 5); // inside all three
    ASSERT_TRUE(editor.ClickItemAt(all, kZoom));
    EXPECT_EQ(Selected(), std::vector<CInstModuleGui*>{Gui(2)}) << "the top-most";
    // With Alt the click takes the top-most item under the point that is not selected. With 2
    // selected that is 1; with 1 selected, 2 is free again, so repeated clicks alternate between
    // these two.
    alt = true;
    ASSERT_TRUE(editor.ClickItemAt(all, kZoom));
    EXPECT_EQ(Selected(), std::vector<CInstModuleGui*>{Gui(1)});
    ASSERT_TRUE(editor.ClickItemAt(all, kZoom));
    EXPECT_EQ(Selected(), std::vector<CInstModuleGui*>{Gui(2)}) << "the top one, unselected, again";
    SelectOnly(0);
    ASSERT_TRUE(editor.ClickItemAt(View(3, 2.5f), kZoom)); // only the bottom one here, selected
    EXPECT_EQ(Selected(), std::vector<CInstModuleGui*>{Gui(0)}) << "the search wraps to itself";
    alt = false;

    // The selection still holds the bottom item from the Alt clicks. Shift adds the top-most item
    // at the end of the list, and the same click again takes it out.
    shift = true;
    ASSERT_TRUE(editor.ClickItemAt(all, kZoom));
    EXPECT_EQ(Selected(), (std::vector<CInstModuleGui*>{Gui(0), Gui(2)}));
    ASSERT_TRUE(editor.ClickItemAt(all, kZoom));
    EXPECT_EQ(Selected(), std::vector<CInstModuleGui*>{Gui(0)});
    shift = false;
    editor.m_selection = {CGuiItemRef(Gui(0)), CGuiItemRef(Gui(2))};
    ASSERT_TRUE(editor.ClickItemAt(all, kZoom));
    EXPECT_EQ(Selected().size(), 2u) << "a selected item keeps a selection of several";
    // A miss here returns false and leaves the selection alone, whereas SelectItemAt below clears
    // it on a miss and also resets m_hidden.
    EXPECT_FALSE(editor.ClickItemAt(View(40, 40), kZoom));
    EXPECT_EQ(Selected().size(), 2u);

    editor.m_hidden = true;
    EXPECT_FALSE(editor.SelectItemAt(View(40, 40), kZoom));
    EXPECT_TRUE(editor.m_selection.empty());
    EXPECT_FALSE(editor.m_hidden);
    EXPECT_TRUE(editor.SelectItemAt(all, kZoom));
    EXPECT_EQ(Selected(), std::vector<CInstModuleGui*>{Gui(2)});

    EXPECT_TRUE(editor.SelectGroupAt(View(3, 2.5f), kZoom));
    EXPECT_EQ(Selected(), std::vector<CInstModuleGui*>{Gui(0)});
    EXPECT_TRUE(editor.SelectGroupAt(all, kZoom));
    EXPECT_EQ(Selected(), std::vector<CInstModuleGui*>{Gui(2)}) << "the last group holding the point";
    EXPECT_FALSE(editor.CanMoveGroupLater());
    EXPECT_TRUE(editor.CanMoveGroupEarlier());
    EXPECT_FALSE(editor.SelectGroupAt(View(40, 40), kZoom));
    EXPECT_EQ(Selected(), std::vector<CInstModuleGui*>{Gui(2)}) << "the selection stays";
    // The miss drops the selected group but not the selected items, so moving is refused although
    // the third panel is still selected.
    EXPECT_FALSE(editor.CanMoveGroupEarlier());
}

TEST_F(PanelEditorTest, RubberBandsAndMergesCompareItemsByTheirGui)
{
    // Moves the third panel to pixel 240, beyond every band below, so just the first two can be
    // found.
    Place(stacked[2], 30, 30, 4, 4);
    // Panel pixels at zoom 8: the first item spans (16, 16) to (96, 64).
    struct Case {
        const char* name;
        Gdiplus::RectF band;
        std::vector<int> inside, touching;
    };
    // The second item spans (32, 24) to (112, 72). "Inside" accepts shared edges, while "touching"
    // needs a real overlap: a band starting at x = 96 misses the first item, which ends there, but
    // covers 96 to 112 of the second. Negative sizes describe the same band as their normalised
    // form.
    const Case cases[] = {
        {"edges on the band", {16, 16, 80, 48}, {0}, {0, 1}},
        {"the same dragged up and left", {96, 64, -80, -48}, {0}, {0, 1}},
        {"meeting the right edge", {96, 0, 50, 30}, {}, {1}},
        {"only meeting the edges", {96, 64, 10, 10}, {}, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool contained : {true, false}) {
            std::vector<CInstModuleGui*> found;
            for (const CGuiItemRef& item : editor.CollectItemsInRect(c.band, kZoom, contained))
                found.push_back(item.m_pGui);
            std::vector<CInstModuleGui*> expected;
            for (int i : contained ? c.inside : c.touching)
                expected.push_back(Gui(i));
            EXPECT_EQ(found, expected) << (contained ? "inside" : "touching");
        }
    }
    const Gdiplus::PointF o = editor.GetPanelOrigin(kZoom);
    // The selecting calls take view pixels, so the origin is added, unlike in CollectItemsInRect
    // above. The last argument chooses between replacing the selection and toggling the found
    // items in it.
    editor.SelectInsideRect(Gdiplus::RectF(o.X + 16, o.Y + 16, 80, 48), kZoom, false);
    EXPECT_EQ(Selected(), std::vector<CInstModuleGui*>{Gui(0)});
    editor.SelectTouchingRect(Gdiplus::RectF(o.X + 16, o.Y + 16, 80, 48), kZoom, true);
    EXPECT_EQ(Selected(), std::vector<CInstModuleGui*>{Gui(1)}) << "toggled: the first leaves";

    // A reference through another chain to the same GUI is the same item.
    CGuiItemRef other(Gui(1));
    other.m_transforms.push_back(nullptr);
    editor.MergeSelection({other}, true);
    EXPECT_TRUE(editor.m_selection.empty());
    editor.ToggleSelected(other);
    editor.ToggleSelected(CGuiItemRef(Gui(1)));
    EXPECT_TRUE(editor.m_selection.empty());
}

TEST_F(PanelEditorTest, ArrowsAndCornerHandlesBelongToASingleSelection)
{
    for (float z : {4.0f, 8.0f, 16.0f}) {
        SCOPED_TRACE(z);
        SelectOnly(0); // 10 x 6 squares at (2, 2)
        const Gdiplus::RectF s = editor.GetSelectionRectInView(z);
        const float midX = s.X + s.Width / 2, midY = s.Y + s.Height / 2;
        struct Case {
            Gdiplus::PointF p;
            int arrow, corner;
        };
        // A corner handle reaches a quarter square from its corner, so t lies just inside it, 1.99
        // pixels at zoom 8. Exactly z / 4 past the right side is already a miss. The arrows answer
        // 1, 2, 4, 8 for left, top, right, bottom; the corners use the same values for top-left,
        // top-right, bottom-left, bottom-right.
        const float t = z / 4 - 0.01f;
        const Case cases[] = {
            {{s.X, midY}, 1, 0},
            {{midX, s.Y}, 2, 0},
            {{s.X + s.Width, midY}, 4, 0},
            {{midX, s.Y + s.Height}, 8, 0},
            {{s.X - t, s.Y - t}, 0, 1},
            {{s.X + s.Width + t, s.Y}, 0, 2},
            {{s.X, s.Y + s.Height - t}, 0, 4},
            {{s.X + s.Width - t, s.Y + s.Height + t}, 0, 8},
            {{s.X + s.Width + z / 4, s.Y + s.Height}, 0, 0},
            {{s.X - z / 2 - 0.01f, midY}, 0, 0},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.p.X - s.X << ", " << c.p.Y - s.Y);
            EXPECT_EQ(editor.HitTestAlignmentArrow(c.p, z), c.arrow);
            EXPECT_EQ(editor.HitTestCornerHandle(c.p, z), c.corner);
        }
        editor.m_selection.emplace_back(Gui(1));
        EXPECT_EQ(editor.HitTestAlignmentArrow(Gdiplus::PointF(s.X, midY), z), 0) << "two selected";
        EXPECT_EQ(editor.HitTestCornerHandle(Gdiplus::PointF(s.X, s.Y), z), 0);
    }
    // Sides of two squares or less carry no arrows.
    Place(stacked[0], 2, 2, 2, 6);
    SelectOnly(0);
    const Gdiplus::RectF s = editor.GetSelectionRectInView(kZoom);
    EXPECT_EQ(editor.HitTestAlignmentArrow(Gdiplus::PointF(s.X + s.Width / 2, s.Y), kZoom), 0);
    EXPECT_EQ(editor.HitTestAlignmentArrow(Gdiplus::PointF(s.X, s.Y + s.Height / 2), kZoom), 1);
}

TEST_F(PanelEditorTest, PanelEdgesAreThreePixelsWideAtEveryZoom)
{
    for (float z : {8.0f, 24.0f}) {
        SCOPED_TRACE(z);
        const Gdiplus::RectF e = CInstHandle(outer).GetPanelRect(z);
        const Gdiplus::PointF o = editor.GetPanelOrigin(z);
        struct Case {
            float x, y;
            int edge;
        };
        const float w = e.Width, h = e.Height;
        // Edges are numbered 0 left, 1 top, 2 right, 3 bottom. The nearest edge within three
        // pixels wins: (w - 1, h - 2) is 1 from the right and 2 from the bottom, so it gives 2.
        // The reach is the same at both zooms and does not grow with the squares.
        const Case cases[] = {
            {1, h / 2, 0},          {-2.9f, h / 2, 0},  {w - 1, h / 2, 2},  {w / 2, -2.5f, 1},
            {w / 2, h + 2.9f, 3},   {w / 2, -3.1f, -1}, {4, h / 2, -1},     {1, 1, 1}, // a tie: top
            {w - 1, h - 2, 2},      {w - 2, h - 1, 3},  {0.5f, 1, 0},       {w / 2, h / 2, -1},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
            EXPECT_EQ(editor.HitTestPanelEdge(Gdiplus::PointF(o.X + c.x, o.Y + c.y), z), c.edge);
        }
    }
}

TEST_F(PanelEditorTest, MovingTheSelectionAndTheSelectedGui)
{
    SelectOnly(1);
    // The offset is in pixels: (16, -8) at zoom 8 is (2, -1) squares, which takes the panel from
    // (4, 3) to (6, 2).
    editor.OffsetSelection(Gdiplus::PointF(16, -8), kZoom);
    const Gdiplus::RectF r = CGuiItemRef(Gui(1)).GetItemRect();
    EXPECT_FLOAT_EQ(r.X, 6);
    EXPECT_FLOAT_EQ(r.Y, 2);
    EXPECT_FLOAT_EQ(r.Width, 10);
    // Each line builds its own temporary reference, so the flag has to live on the GUI and not in
    // the reference.
    CGuiItemRef(Gui(1)).SetEdgeAligned(4, true);
    EXPECT_TRUE(CGuiItemRef(Gui(1)).IsEdgeAligned(4));
    EXPECT_FALSE(CGuiItemRef(Gui(1)).IsEdgeAligned(1));

    EXPECT_EQ(editor.GetSelectedItemGui(), CInstHandle(Gui(1)));
    editor.m_selection.emplace_back(Gui(2));
    EXPECT_TRUE(editor.GetSelectedItemGui().IsEmpty()) << "two selected";
    SelectOnly(1);
    // The selection list still names the GUI while the outer module is out; the empty answer comes
    // from the check that it can be reached from the top module.
    CInstHandle(outer).TakeOut();
    EXPECT_TRUE(editor.GetSelectedItemGui().IsEmpty()) << "no longer below the top module";
    CInstHandle(outer).PutBack();
    EXPECT_EQ(editor.GetSelectedItemGui(), CInstHandle(Gui(1)));

    // The repaint area covers the selection and its readout, grown by the zoom.
    const Gdiplus::RectF area = editor.GetRepaintRect(Gdiplus::PointF(0, 0), kZoom);
    const Gdiplus::RectF s = editor.GetSelectionRectInView(kZoom);
    EXPECT_LE(area.X, s.X - kZoom);
    EXPECT_GE(area.X + area.Width, s.X + s.Width + kZoom);
    // 1.9 squares are the readout's height of 1.4 plus its gap of 0.5, and the growth by one zoom
    // comes on top of that.
    EXPECT_LE(area.Y, s.Y - 1.9f * kZoom - kZoom);
}

} // namespace
