// The selection modifier over an engine built in code, with a recording stand-in for its
// window: the selection, the hit tests and connector label tags, the module path, the
// bookmarks, zoom and scrolling, and the Tab walks through wireless partners and
// synchronised module copies.
#include "base/COptions.h"
#include "editor/CSchematicModifier.h"
#include "engine/modules/CInstCustom.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/synth/CEngineRegistry.h"
#include "engine/wireless/CInstWirelessIn.h"
#include "engine/wireless/CInstWirelessOut.h"
#include "platform/gdiplus/GdiplusStartup.h"
#include "platform/win/KeyState.h"
#include "tests/support/ModuleBench.h"
#include "tests/support/ModuleWithPanels.h"
#include "tests/support/ScopedRunMode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Tests build their components from these two type ids. The first has no creator registered by the
// fixture, while the second goes through CreateAs. Both are defined with one Float input and one
// Float output, so connector 0 is the input and connector 1 the output.
constexpr int kPlain = 940;       // in: Float; out: Float
constexpr int kUserPorts = 941;   // the same, connectors the user edits
// Canvas units per grid square. Expected values below are worked out from it, so a component's
// scaled rectangle matches the modifier's only while the shown module's zoom is 8 too.
constexpr float kZoom = 8;

class CUserPortsInst : public CInst {
public:
    using CInst::CInst;
    // This answer is the one difference from a plain component, and it is what lets the modifier
    // hit the connector label tags.
    bool HasEditableConnectors() override { return true; }
};

template <class T> CInst* CreateAs(int typeId, CSynth* synth, CInstCustom* parent, int x, int y)
{
    // Coordinates are narrowed to 16 bits, so callers must stay within the int16_t range. The
    // object comes from new and is not released here.
    return new T(typeId, synth, parent, int16_t(x), int16_t(y));
}

// What the modifier asked of its window.
class RecordingView : public ISchematicView {
public:
    void Redraw() override { ++redraws; }
    void RecreateBuffers() override { ++rebuilds; }
    void ResetControlArea() override { ++resets; }
    // Keeps the zoom as it was requested, next to the old one, so a test can check both arguments
    // of each call in order.
    void OnZoomChanged(float oldZoom, float requested) override { zoomChanges.push_back({oldZoom, requested}); }
    void OnPathJump() override { ++jumps; }
    void StartFlashTimer(unsigned ms) override { flashTimers.push_back(ms); }
    // With no window, label measuring has to work without one. The tests that read label
    // rectangles rely on that.
    const CWnd* GetViewWindow() const override { return nullptr; }
    // At zoom 8 this client area covers 400 / 8 = 50 by 300 / 8 = 37.5 grid squares, the size the
    // visible grid test expects.
    RECT GetViewClientRect() const override { return {0, 0, 400, 300}; }

    int redraws = 0, rebuilds = 0, resets = 0, jumps = 0;
    std::vector<std::pair<float, float>> zoomChanges;
    std::vector<unsigned> flashTimers;
};

class SchematicModifierTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // GDI+ has to be running before text is measured for the name labels and connector tags,
        // so it is started first.
        Gdiplus::StartGdiplusForProcess();
        bench.Catalogue().Define(kPlain, {ctFloat}, {ctFloat});
        bench.Catalogue().Define(kUserPorts, {ctFloat}, {ctFloat});
        // Without this registration the catalogue would have no way to build the subclass, and the
        // editable connectors would be lost.
        bench.Catalogue().RegisterCreate(kUserPorts, &CreateAs<CUserPortsInst>);
        for (int id : {401, 419}) {
            bench.Catalogue().Define(id, {ctTemplate}, {});
            bench.Catalogue().RegisterCreate(id, &CreateAs<CInstWirelessOut>);
        }
        bench.Catalogue().Define(402, {}, {ctTemplate});
        bench.Catalogue().RegisterCreate(402, &CreateAs<CInstWirelessIn>);
        bench.Top()->SetZoom(kZoom);
        bench.Synth().SetViewedModule(bench.Top());
        // Replaces the keyboard for the whole process. -128 as a SHORT has its high bit set, which
        // is how Windows reports a key that is down. The flag is read at each query, so a test can
        // press or release Ctrl between two calls. Keys other than Ctrl read as up.
        previousKeys = SetKeyStateProvider([this](int vk, KeyStateQuery) {
            return SHORT(vk == VK_CONTROL && ctrl ? -128 : 0);
        });
        // Attached last, when the engine already has a viewed module, so the modifier starts out
        // showing the top module at zoom 8.
        modifier.AttachSynth(&bench.Synth());
    }
    // The installed lambda holds a pointer to this fixture, so the earlier provider must be back
    // before the fixture is destroyed.
    void TearDown() override { SetKeyStateProvider(previousKeys); }

    CInst* Component(int x, int y, CInstCustom* module = nullptr, int type = kPlain)
    {
        return bench.Create(type, module, x, y);
    }
    // The canvas point at the middle of the component's rectangle.
    static Gdiplus::PointF Middle(CInst* component)
    {
        // Scaled with the fixed test zoom, so the point is right only while the shown module is at
        // zoom 8.
        const Gdiplus::RectF r = CInstHandle(component).GetScaledRect(kZoom);
        return Gdiplus::PointF(r.X + r.Width / 2, r.Y + r.Height / 2);
    }
    std::vector<CInst*> Selected() const
    {
        // The list comes back in selection order, and comparing whole vectors therefore checks the
        // order as well as the members.
        std::vector<CInst*> selected;
        modifier.CollectSelectedComponents(selected);
        return selected;
    }
    CInstCustom* Shown() const { return modifier.GetShownModule(); }

    ScopedEngineSettings settings;
    ScopedRunMode runMode{0};
    ModuleBench bench;
    RecordingView view;
    // Declared after the bench and the view. Members are destroyed in reverse, so the modifier
    // goes first, while the engine and the window it points to still exist.
    CSchematicModifier modifier{&view};
    bool ctrl = false;
    KeyStateProvider previousKeys;
};

// Runs outside the fixture: neither an engine nor a window is given, so each call here has to cope
// with both being null.
TEST(SchematicModifierAlone, WithoutAnEngineNothingIsHitAndTheZoomIsEight)
{
    CSchematicModifier modifier(nullptr);
    CInstHandle hit;
    // An arbitrary mark that no failed hit would produce. It must survive, unlike with an engine,
    // where a miss writes -1.
    int index = 7;
    EXPECT_FALSE(modifier.HitTestComponent(Gdiplus::PointF(10, 10), &hit));
    EXPECT_FALSE(modifier.HitTestConnector(Gdiplus::PointF(10, 10), &hit, &index));
    EXPECT_EQ(index, 7) << "nothing written without an engine";
    EXPECT_TRUE(hit.IsEmpty());
    EXPECT_EQ(modifier.GetCurrentZoom(), 8.0f);
    EXPECT_FALSE(modifier.SelectAt(Gdiplus::PointF(10, 10), false));
    EXPECT_FALSE(modifier.EnterModule(CInstHandle()));
    EXPECT_FALSE(modifier.GoToPathLevel(0));
    EXPECT_TRUE(modifier.GetShownComponents().empty());
    EXPECT_TRUE(modifier.GetVisibleGridRect().IsEmptyArea());
}

TEST_F(SchematicModifierTest, CanvasAndViewPointsDifferByTheOrigin)
{
    // The origin is in canvas units. Going to the module subtracts it, 100 - 16 = 84 and 50 - 24 =
    // 26, and coming back adds it.
    bench.Top()->SetViewOffset(Gdiplus::PointF(16, 24));
    const Gdiplus::PointF view = modifier.PointToModule(Gdiplus::PointF(100, 50));
    EXPECT_EQ(view.X, 84);
    EXPECT_EQ(view.Y, 26);
    const Gdiplus::PointF canvas = modifier.PointFromModule(view);
    EXPECT_EQ(canvas.X, 100);
    EXPECT_EQ(canvas.Y, 50);
    // The client's corner lies at the origin, so its grid position is 16 / 8 = 2 and 24 / 8 = 3.
    const Gdiplus::PointF grid = modifier.ClientToGrid(Gdiplus::PointF(0, 0));
    EXPECT_EQ(grid.X, 2);
    EXPECT_EQ(grid.Y, 3);
    const Gdiplus::RectF visible = modifier.GetVisibleGridRect();
    EXPECT_EQ(visible.X, 2);
    EXPECT_EQ(visible.Y, 3);
    EXPECT_EQ(visible.Width, 50);
    // The size is not rounded to whole squares: 300 / 8 stays 37.5.
    EXPECT_EQ(visible.Height, 37.5f);
}

TEST_F(SchematicModifierTest, SelectAtHitsOrLeavesTheSelectionAsItWas)
{
    CInst* a = Component(2, 2);
    CInst* b = Component(20, 2);
    // Square 75 both ways at zoom 8, well past the two components at columns 2 and 20.
    const Gdiplus::PointF empty(600, 600);
    struct Case {
        const char* what;
        std::vector<CInst*> before;
        Gdiplus::PointF at;
        bool toggle;
        bool hit;
        std::vector<CInst*> after;
    };
    // A miss keeps the selection even without toggle, so dropping it on an empty spot is left to a
    // separate ClearSelection call. A plain hit on one of several selected components reduces the
    // selection to that one. A toggled hit appends at the end or removes, leaving the others in
    // their order.
    const Case cases[] = {
        {"empty spot", {a}, empty, false, false, {a}},
        {"empty spot, toggle", {a}, empty, true, false, {a}},
        {"another component", {a}, Middle(b), false, true, {b}},
        {"the selected one again", {a, b}, Middle(a), false, true, {a}},
        {"toggle adds", {a}, Middle(b), true, true, {a, b}},
        {"toggle removes", {a, b}, Middle(a), true, true, {b}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty selection, since a component left over from the previous
        // one would change the expected result.
        modifier.ClearSelection(false);
        for (CInst* s : c.before)
            modifier.SetSelected(CInstHandle(s), true);
        EXPECT_EQ(modifier.SelectAt(c.at, c.toggle), c.hit);
        EXPECT_EQ(Selected(), c.after);
    }
}

TEST_F(SchematicModifierTest, SetSelectedKeepsOneEntryAndItsOrder)
{
    CInst* a = Component(2, 2);
    CInst* b = Component(20, 2);
    CInstHandle flashed(a);
    // A handle carries its highlight along with the component. If comparing handles took the
    // highlight into account, this one would be added as a second entry for the same component.
    flashed.highlight = 1;
    modifier.SetSelected(CInstHandle(a), true);
    modifier.SetSelected(flashed, true); // the same component, whatever its highlight
    modifier.SetSelected(CInstHandle(b), true);
    modifier.SetSelected(CInstHandle(Component(40, 2)), false); // absent: nothing changes
    EXPECT_EQ(Selected(), (std::vector<CInst*>{a, b}));
    // The same component is listed twice, so it is toggled twice: {a, b} becomes {b}, then {b, a}.
    // The true keeps the components that are not in the list.
    modifier.ToggleInSelection({CInstHandle(a), CInstHandle(a)}, true);
    EXPECT_EQ(Selected(), (std::vector<CInst*>{b, a})) << "out, then back in at the end";
    // With false the others are dropped, and the component stays selected although it already was:
    // {b, a} becomes {a}, not an empty selection.
    modifier.ToggleInSelection({CInstHandle(a)}, false);
    EXPECT_EQ(Selected(), (std::vector<CInst*>{a}));
}

TEST_F(SchematicModifierTest, TheSelectionWinsAndTheTopmostComponentNext)
{
    CInst* under = Component(2, 2);
    // Same type and same place as the first, so the two rectangles coincide and only the order of
    // the search decides which one is hit.
    CInst* over = Component(2, 2);
    CInstHandle hit;
    ASSERT_TRUE(modifier.HitTestComponent(Middle(under), &hit));
    EXPECT_EQ(hit.Get(), over) << "the one drawn last is on top";
    // Selecting the lower one puts it ahead of the drawing order, so a component hidden under
    // another can still be grabbed once it is selected.
    modifier.SetSelected(CInstHandle(under), true);
    ASSERT_TRUE(modifier.HitTestComponent(Middle(under), &hit));
    EXPECT_EQ(hit.Get(), under);
    // The rectangle holds its left and top edges, not its right and bottom ones.
    const Gdiplus::RectF r = CInstHandle(under).GetScaledRect(kZoom);
    // Half-open edges mean that a point on the border between two adjoining rectangles belongs to
    // just one of them.
    EXPECT_TRUE(modifier.HitTestComponent(Gdiplus::PointF(r.X, r.Y), &hit));
    EXPECT_FALSE(modifier.HitTestComponent(Gdiplus::PointF(r.GetRight(), r.Y), &hit));
    EXPECT_FALSE(modifier.HitTestComponent(Gdiplus::PointF(r.X, r.GetBottom()), &hit));
    // With an engine a connector hit test that finds nothing says so in the index.
    int index = 7;
    EXPECT_FALSE(modifier.HitTestConnector(Gdiplus::PointF(600, 600), &hit, &index));
    EXPECT_EQ(index, -1);
}

TEST_F(SchematicModifierTest, InRunPanelModeOnlyModulesAreHitThroughTheirRectangles)
{
    CInst* plain = Component(2, 2);
    CInstCustom* module = bench.MakeModule();
    // Moved clear of the plain component, so that neither can be hit in place of the other.
    module->MoveBy(40, 2);
    struct Case {
        int runMode;
        bool plainHit;
    };
    // Of the three modes only 0 is the editing one. The module must be hit in each of them, and
    // the plain component only in mode 0.
    for (const Case& c : {Case{0, true}, Case{3, false}, Case{1, false}}) {
        SCOPED_TRACE(c.runMode);
        ScopedRunMode mode(c.runMode);
        EXPECT_EQ(modifier.IsRuntimePanelMode(), c.runMode != 0);
        CInstHandle hit;
        EXPECT_EQ(modifier.HitTestComponent(Middle(plain), &hit), c.plainHit);
        ASSERT_TRUE(modifier.HitTestComponent(Middle(module), &hit));
        EXPECT_EQ(hit.Get(), module);
    }
}

TEST_F(SchematicModifierTest, AnUnlabelledUserConnectorIsHitOnlyWithCtrlAndMeasuresAsNewName)
{
    CInst* ports = Component(30, 10, nullptr, kUserPorts);
    CInst* named = Component(30, 30, nullptr, kUserPorts);
    // A connector given this text explicitly is the yardstick: the tag of the unnamed one must
    // come out at the same size, because an empty label is measured as "New Name".
    named->GetInput(0)->SetName("New Name");
    const CInstHandle h(ports);
    const Gdiplus::RectF tag = modifier.GetConnectorLabelRect(h, 0);
    const Gdiplus::RectF reference = modifier.GetConnectorLabelRect(CInstHandle(named), 0);
    EXPECT_GT(tag.Width, 0.86f * kZoom);
    EXPECT_EQ(tag.Width, reference.Width);
    EXPECT_EQ(tag.Height, reference.Height);
    // The tag stands left of the input, a square above its middle.
    const Gdiplus::PointF in = ports->GetInput(0)->GetPosition();
    // The right edge lies 2 - 0.86 = 1.14 squares left of the input. At zoom 8 that is 9.12 canvas
    // units, so an input at x = 240 would have its tag end at 230.88.
    EXPECT_FLOAT_EQ(tag.GetRight(), in.X * kZoom - 2 * kZoom + 0.86f * kZoom);
    EXPECT_FLOAT_EQ(tag.Y, in.Y * kZoom - kZoom);
    const Gdiplus::PointF onTag(tag.X + 1, tag.Y + 1);
    // The point must lie off the body. Otherwise the component's own rectangle would answer the
    // hit test and the case would say nothing about the tag.
    ASSERT_FALSE(h.GetScaledRect(kZoom).Contains(onTag));

    struct Case {
        bool selected, ctrl, hit;
    };
    // Both conditions are needed: the component selected and Ctrl down. Either one alone must
    // miss.
    for (const Case& c : {Case{true, false, false}, Case{true, true, true}, Case{false, true, false}}) {
        SCOPED_TRACE(testing::Message() << "selected " << c.selected << " ctrl " << c.ctrl);
        modifier.ClearSelection(false);
        modifier.SetSelected(h, c.selected);
        ctrl = c.ctrl;
        CInstHandle hit;
        EXPECT_EQ(modifier.HitTestComponent(onTag, &hit), c.hit);
        EXPECT_EQ(hit.Get(), c.hit ? ports : nullptr);
    }
    // A plain component's connectors have no tags to hit.
    ctrl = true;
    CInst* plain = Component(30, 50);
    modifier.SetSelected(CInstHandle(plain), true);
    // A rectangle is still computed for a plain component. It is the hit test that passes over it,
    // not the measuring.
    const Gdiplus::RectF plainTag = modifier.GetConnectorLabelRect(CInstHandle(plain), 0);
    CInstHandle hit;
    EXPECT_FALSE(modifier.HitTestComponent(Gdiplus::PointF(plainTag.X + 1, plainTag.Y + 1), &hit));
}

TEST_F(SchematicModifierTest, ANameLabelAboveTheComponentIsHitWhenNamedOrWithCtrl)
{
    CInst* named = Component(20, 10);
    named->SetName("A rather wide component name");
    CInst* unnamed = Component(20, 30);
    struct Case {
        CInst* component;
        bool ctrl, hit;
    };
    // Nothing is selected in any case: unlike connector tags, name labels do not need it. A
    // component with a name is hit at its label with or without Ctrl, one without a name only with
    // Ctrl.
    const Case cases[] = {
        {named, false, true},
        {named, true, true},
        {unnamed, false, false},
        {unnamed, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.component->GetName().GetString() << " ctrl " << c.ctrl);
        const CInstHandle h(c.component);
        const Gdiplus::RectF label = h.GetLabelRect(nullptr, kZoom);
        // Even the component without a name has a label rectangle with some width, or there would
        // be nothing for Ctrl to reveal.
        ASSERT_GT(label.Width, 0);
        // Off the component's rectangle: above it, and past its left edge for the wide name.
        const Gdiplus::PointF above(h.GetScaledRect(kZoom).X + 1, label.Y + 1);
        ASSERT_FALSE(h.GetScaledRect(kZoom).Contains(above));
        ctrl = c.ctrl;
        CInstHandle hit;
        EXPECT_EQ(modifier.HitTestComponent(above, &hit), c.hit);
        EXPECT_EQ(hit.Get(), c.hit ? c.component : nullptr);
    }
    // The wide name's label sticks out left of the component, and is hit there.
    const Gdiplus::RectF wide = CInstHandle(named).GetLabelRect(nullptr, kZoom);
    // Confirms that the name is wider than the component. With a short name the point tested next
    // could fall above the body and repeat the earlier case.
    ASSERT_LT(wide.X, CInstHandle(named).GetScaledRect(kZoom).X);
    ctrl = false;
    CInstHandle hit;
    EXPECT_TRUE(modifier.HitTestComponent(Gdiplus::PointF(wide.X + 1, wide.Y + 1), &hit));
    EXPECT_EQ(hit.Get(), named);
}

TEST_F(SchematicModifierTest, AConnectorIsHitAtItsPosition)
{
    CInst* component = Component(12, 12);
    // Different offsets keep the two connectors apart. If they shared a position, the hit test
    // could return only one index for both.
    component->GetInput(0)->SetOffsets(0, 1);
    component->GetOutput(0)->SetOffsets(2, 1);
    const CInstHandle h(component);
    ASSERT_EQ(h.GetConnectorCount(), 2);
    for (int connector = 0; connector < h.GetConnectorCount(); ++connector) {
        SCOPED_TRACE(connector);
        // The position comes from the handle and goes straight into the hit test, so the two must
        // agree on numbering, inputs before outputs, as well as on scaling.
        const Gdiplus::PointF at = h.GetConnectorPosition(connector, kZoom);
        CInstHandle hit;
        int index = -1;
        ASSERT_TRUE(modifier.HitTestConnector(at, &hit, &index));
        EXPECT_EQ(hit.Get(), component);
        EXPECT_EQ(index, connector);
    }
}

TEST_F(SchematicModifierTest, ALabelWithABackslashNMeasuresItsSecondPart)
{
    CInst* ports = Component(30, 10, nullptr, kUserPorts);
    const CInstHandle h(ports);
    // Renames the output and measures its tag as connector 1. The name stays set afterwards, so
    // each measurement depends only on the label passed in.
    const auto outputWidth = [&](const char* label) {
        ports->GetOutput(0)->SetName(label);
        return modifier.GetConnectorLabelRect(h, 1).Width;
    };
    struct Case {
        const char* label;
        const char* measuredAs;
    };
    // The doubled backslash in the source is two characters in the label, a backslash and an n,
    // not a line break. The part after them is what gets measured, so "Left" adds nothing to the
    // width.
    const Case cases[] = {
        {"Left\\nRight", "Right"},
        {"Tail\\n", ""}, // nothing after them: "New Name"
        {"Plain", "Plain"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(outputWidth(c.label), outputWidth(c.measuredAs));
    }
    EXPECT_EQ(outputWidth(""), outputWidth("New Name"));
    // Only the first occurrence splits: "b\\nc" shows, wider than the letters alone.
    EXPECT_GT(outputWidth("a\\nb\\nc"), outputWidth("bnc"));
    // The output's tag starts 1.14 squares right of it and is a square wider than its text.
    ports->GetOutput(0)->SetName("Right");
    const Gdiplus::PointF out = ports->GetOutput(0)->GetPosition();
    // The gap mirrors the input side, where the tag ends 1.14 squares before the connector. At
    // zoom 8 both gaps are 9.12 canvas units.
    EXPECT_FLOAT_EQ(modifier.GetConnectorLabelRect(h, 1).X, out.X * kZoom + 1.14f * kZoom);
    // Connector numbers outside 0 and 1 give an empty rectangle, so a caller need not check the
    // index first.
    EXPECT_TRUE(modifier.GetConnectorLabelRect(h, 2).IsEmptyArea()) << "no third connector";
    EXPECT_TRUE(modifier.GetConnectorLabelRect(h, -1).IsEmptyArea());
}

TEST_F(SchematicModifierTest, ClearSelectionClosesPropertiesOnlyWhenAskedAndAllowed)
{
    GetOptions().animateModules = false;
    CInstCustom* module = MakeModuleWithPanels(bench);
    struct Case {
        bool closeProperties, optionOn, keptOpen, stillShowsProperties;
    };
    // Three conditions must meet before the panel closes: the caller asks for it, the option is on
    // and the panel is not pinned. The first three cases each break one of them, and only the last
    // meets all three.
    const Case cases[] = {
        {false, true, false, true},
        {true, false, false, true},
        {true, true, true, true},
        {true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.closeProperties << c.optionOn << c.keptOpen);
        // The panel stays open through the first cases, so it is shown only when a case needs it.
        if (!module->IsPropertiesGuiShown())
            module->ShowPropertiesPanel();
        ASSERT_TRUE(module->IsPropertiesGuiShown());
        module->SetPropertiesPinned(c.keptOpen);
        GetOptions().autoCloseProperties = c.optionOn;
        modifier.SetSelected(CInstHandle(module), true);
        // The view's counters run on through all cases, so each one compares with the count taken
        // just before its call.
        const int resets = view.resets;
        modifier.ClearSelection(c.closeProperties);
        EXPECT_TRUE(Selected().empty());
        EXPECT_EQ(view.resets, resets + 1) << "the window drops its panel editing state";
        EXPECT_EQ(module->IsPropertiesGuiShown(), c.stillShowsProperties);
        // The clearing state lasts only for the duration of the call and must be off again on
        // return, even when a panel was closed on the way.
        EXPECT_FALSE(modifier.IsClearing());
    }
}

TEST_F(SchematicModifierTest, TheFlashHighlightsTheFirstSelectedUntilItsOneShotTimerEnds)
{
    // An empty selection must not start a timer, as there would be no first entry to highlight.
    modifier.FlashSelection();
    EXPECT_TRUE(view.flashTimers.empty()) << "nothing to flash";
    modifier.SetSelected(CInstHandle(Component(2, 2)), true);
    modifier.SetSelected(CInstHandle(Component(20, 2)), true);
    modifier.FlashSelection();
    EXPECT_EQ(view.flashTimers, std::vector<unsigned>{150});
    EXPECT_EQ(view.rebuilds, 1);
    // The highlight is kept on the selection's own handles, and only the first entry gets it,
    // however many are selected.
    EXPECT_EQ(modifier.CopySelection()[0].highlight, 1);
    EXPECT_EQ(modifier.CopySelection()[1].highlight, 0);
    const int redraws = view.redraws;
    modifier.EndFlash();
    EXPECT_EQ(modifier.CopySelection()[0].highlight, 0);
    EXPECT_EQ(view.redraws, redraws + 1);
    modifier.EndFlash(); // a second end (the timer fired late) draws nothing more
    EXPECT_EQ(view.redraws, redraws + 1);
}

// ---- Navigation ----------------------------------------------------------------------------

class ModulePathTest : public SchematicModifierTest {
protected:
    // The base fixture goes first because the modules need its bench and the rebuild needs an
    // attached modifier. The nesting built here is A inside the top module, B and C inside A, and
    // D inside B.
    void SetUp() override
    {
        SchematicModifierTest::SetUp();
        a = bench.MakeModule(); // the schematic's root, in the top module
        b = bench.MakeModule(a);
        c = bench.MakeModule(a);
        d = bench.MakeModule(b);
        bench.Synth().SetViewedModule(a);
        // The base fixture attached the modifier while the top module was shown. Changing the
        // viewed module on the engine alone leaves the path as it was, so it is rebuilt to start
        // at A.
        modifier.RebuildPath();
    }
    std::vector<CInst*> Path() const
    {
        std::vector<CInst*> path;
        for (const CInstHandle& h : modifier.GetPath())
            path.push_back(h.Get());
        return path;
    }
    CInstCustom *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
};

TEST_F(ModulePathTest, EnteringAgainKeepsThePathAndAnotherModuleReplacesItsTail)
{
    EXPECT_EQ(Path(), std::vector<CInst*>{a});
    ASSERT_TRUE(modifier.EnterModule(CInstHandle(b)));
    EXPECT_EQ(Shown(), b);
    ASSERT_TRUE(modifier.LeaveModule());
    EXPECT_EQ(Shown(), a);
    EXPECT_EQ(Selected(), std::vector<CInst*>{b}) << "the module left is selected";
    // The path still holds B one level below A. Entering B again only moves the index from 0 to 1
    // and adds nothing.
    ASSERT_TRUE(modifier.EnterModule(CInstHandle(b)));
    EXPECT_EQ(Path(), (std::vector<CInst*>{a, b})) << "no second entry for B";
    EXPECT_EQ(modifier.GetPathIndex(), 1);
    ASSERT_TRUE(modifier.EnterModule(CInstHandle(d)));
    ASSERT_TRUE(modifier.LeaveModule());
    ASSERT_TRUE(modifier.LeaveModule());
    // Leaving moves the index back but does not shorten the path, which is what lets GoDeeper
    // return later.
    EXPECT_EQ(Path(), (std::vector<CInst*>{a, b, d})) << "leaving keeps the deeper entries";
    // From A, at index 0, the next entry is B. C differs from it, so the path is cut after A and C
    // is appended: {A, B, D} becomes {A, C}.
    ASSERT_TRUE(modifier.EnterModule(CInstHandle(c)));
    EXPECT_EQ(Path(), (std::vector<CInst*>{a, c})) << "C replaces B and everything deeper";
    EXPECT_EQ(modifier.GetPathIndex(), 1);
    EXPECT_FALSE(modifier.EnterModule(CInstHandle(Component(2, 2, c)))) << "no module";
    EXPECT_EQ(Shown(), c);
    ASSERT_TRUE(modifier.LeaveModule());
    // A does have a parent, the top module, but the path begins at A, and leaving stops where the
    // path begins.
    EXPECT_FALSE(modifier.LeaveModule()) << "the root is the outermost module";
    EXPECT_EQ(Shown(), a);
}

TEST_F(ModulePathTest, APathThatStartsAtTheTopModuleLeadsBackToIt)
{
    // A plug-in's view shows the top module itself; from there its modules are entered and
    // left like any other.
    bench.Synth().SetViewedModule(bench.Top());
    modifier.RebuildPath();
    EXPECT_EQ(Path(), std::vector<CInst*>{bench.Top()});
    ASSERT_TRUE(modifier.EnterModule(CInstHandle(a)));
    EXPECT_EQ(Path(), (std::vector<CInst*>{bench.Top(), a}));
    ASSERT_TRUE(modifier.LeaveModule());
    EXPECT_EQ(Shown(), bench.Top());
    EXPECT_FALSE(modifier.LeaveModule());
}

TEST_F(ModulePathTest, GoDeeperShowsTheModuleLeftAndSelectsTheOneVisitedInside)
{
    modifier.EnterModule(CInstHandle(b));
    modifier.EnterModule(CInstHandle(d));
    modifier.LeaveModule();
    modifier.LeaveModule();
    ASSERT_EQ(Shown(), a);
    const int jumps = view.jumps;
    // Moves from index 0 to 1 and shows B. The entry after that, D, becomes the selection, so the
    // next step down is already marked.
    ASSERT_TRUE(modifier.GoDeeper());
    EXPECT_EQ(Shown(), b);
    EXPECT_EQ(Selected(), std::vector<CInst*>{d});
    EXPECT_EQ(view.jumps, jumps + 1);
    ASSERT_TRUE(modifier.GoDeeper());
    EXPECT_EQ(Shown(), d);
    EXPECT_TRUE(Selected().empty()) << "nothing visited inside D";
    EXPECT_FALSE(modifier.GoDeeper()) << "no deeper entry";
    // The path has the three entries 0 to 2, so 3 is the first index past its end. A refused index
    // must leave the shown module alone.
    for (int index : {-1, 3, 1000}) {
        EXPECT_FALSE(modifier.GoToPathLevel(index)) << index;
        EXPECT_EQ(Shown(), d);
    }
    // Jumping several levels up follows the same rule: A is shown, and the entry after it, B, is
    // selected.
    ASSERT_TRUE(modifier.GoToPathLevel(0));
    EXPECT_EQ(Shown(), a);
    EXPECT_EQ(Selected(), std::vector<CInst*>{b});
}

TEST_F(ModulePathTest, AFunctionKeyReturnsFromItsModuleAndBackAndAModuleKeepsOneKey)
{
    modifier.ShowModule(CInstHandle(b));
    // Stores the module shown at the moment, not one passed in. The key is a Windows virtual key
    // code, and its label number is the code less 111: 112 gives F1 and 135 gives F24.
    modifier.SetBookmark(112); // F1
    EXPECT_EQ(modifier.GetBookmarkLabel(CInstHandle(b)), CString("F1"));
    modifier.ShowModule(CInstHandle(c));
    // The jump remembers C as the place it came from, which is what the same key returns to when
    // pressed while B is shown.
    ASSERT_TRUE(modifier.GoToBookmark(112));
    EXPECT_EQ(Shown(), b);
    ASSERT_TRUE(modifier.GoToBookmark(112)); // B shown: back to where the jump came from
    EXPECT_EQ(Shown(), c);
    ASSERT_TRUE(modifier.GoToBookmark(112));
    EXPECT_EQ(Shown(), b);

    modifier.SetBookmark(113); // F2 takes B from F1
    EXPECT_EQ(modifier.GetBookmarkLabel(CInstHandle(b)), CString("F2"));
    // F1 lost its module when F2 took it over, so the key now has nowhere to go.
    EXPECT_FALSE(modifier.GoToBookmark(112));
    EXPECT_EQ(modifier.GetPathEntryLabel(modifier.GetPathIndex()), CString("F2"));
    EXPECT_EQ(modifier.GetPathEntryLabel(99), CString());

    // Keys outside F1 to F24 neither store nor jump.
    for (int key : {111, 136, -1, 0}) {
        modifier.SetBookmark(key);
        EXPECT_FALSE(modifier.GoToBookmark(key)) << key;
    }
    modifier.SetBookmark(135); // F24 is the last key
    EXPECT_EQ(modifier.GetBookmarkLabel(CInstHandle(b)), CString("F24"));

    // B is a child of A, so its bookmark goes although A itself is the module named.
    modifier.RemoveBookmarksInside(CInstHandle(a));
    EXPECT_EQ(modifier.GetBookmarkLabel(CInstHandle(b)), CString());
}

TEST_F(ModulePathTest, AnotherEngineDropsTheBookmarksAndTheSelectionOfTheFirst)
{
    modifier.ShowModule(CInstHandle(b));
    modifier.SetBookmark(112);
    modifier.SetSelected(CInstHandle(d), true);
    // Attaching the engine that is already attached must not reset anything, or a repeated call
    // would cost the user the bookmarks.
    modifier.AttachSynth(&bench.Synth()); // the same engine again keeps them
    EXPECT_EQ(modifier.GetBookmarkLabel(CInstHandle(b)), CString("F1"));
    EXPECT_EQ(Selected(), std::vector<CInst*>{d});
    {
        ModuleBench other;
        modifier.AttachSynth(&other.Synth());
        EXPECT_TRUE(Selected().empty());
        EXPECT_FALSE(modifier.GoToBookmark(112));
        EXPECT_EQ(Shown(), other.Top());
        // Detached before the inner bench goes out of scope, so the modifier is not left pointing
        // to a destroyed engine.
        modifier.AttachSynth(nullptr);
    }
    EXPECT_EQ(modifier.GetCurrentZoom(), 8.0f);
    EXPECT_TRUE(modifier.GetPath().empty());
}

TEST_F(SchematicModifierTest, ZoomsAreStoredRoundedAndAtLeastOne)
{
    struct Case {
        float requested, stored;
    };
    // Rounding goes to the nearest whole number, then up to at least 1: 7.5 gives 8, 8.49 gives 8,
    // and 0.3 and -4 both end at 1. NAN must not be stored, and the zoom reads 8, as it did before
    // the call.
    const Case cases[] = {{0.3f, 1}, {7.5f, 8}, {8.49f, 8}, {10, 10}, {-4, 1}, {NAN, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.requested);
        bench.Top()->SetZoom(8);
        modifier.SetZoom(c.requested);
        EXPECT_EQ(bench.Top()->GetZoom(), c.stored);
        modifier.ZoomAt(Gdiplus::PointF(10.5f, -2.5f), c.requested);
        EXPECT_EQ(bench.Top()->GetZoom(), c.stored);
        // Halves round away from zero, 10.5 to 11 and -2.5 to -3. The negative value stays, so
        // ZoomAt does not hold the origin to the canvas as ScrollBy does.
        EXPECT_EQ(modifier.GetCurrentOrigin().X, 11);
        EXPECT_EQ(modifier.GetCurrentOrigin().Y, -3);
    }
    // From the default zoom up the window keeps its centre; below it only redraws.
    view.zoomChanges.clear();
    bench.Top()->SetZoom(8);
    modifier.SetZoom(9);
    bench.Top()->SetZoom(4);
    modifier.SetZoom(5);
    EXPECT_EQ(view.zoomChanges, (std::vector<std::pair<float, float>>{{8.0f, 9.0f}}));
}

TEST_F(SchematicModifierTest, ScrollByKeepsTheOriginOnTheCanvas)
{
    // The largest origin on either axis, 1019 * 8 = 8152 canvas units at this zoom.
    const float limit = 1019 * kZoom;
    struct Case {
        Gdiplus::PointF from, delta, to;
    };
    // The sum is rounded and held between 0 and the limit: 100 + 20.4 gives 120, 100 - 20.6 gives
    // 79, and 8148 + 10 stops at 8152. A NAN delta counts as no movement on its own axis, while
    // the other axis still moves.
    const Case cases[] = {
        {{0, 0}, {-5, -1}, {0, 0}},
        {{100, 100}, {20.4f, -20.6f}, {120, 79}},
        {{limit - 4, 0}, {10, 0}, {limit, 0}},
        {{0, 0}, {1e9f, 1e9f}, {limit, limit}},
        {{50, 50}, {NAN, 5}, {50, 55}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.delta.X << "," << c.delta.Y);
        modifier.SetOrigin(c.from);
        modifier.ScrollBy(c.delta);
        EXPECT_EQ(modifier.GetCurrentOrigin().X, c.to.X);
        EXPECT_EQ(modifier.GetCurrentOrigin().Y, c.to.Y);
    }
    // Here the second point is in grid squares, not canvas units: 8 + 2 * 8 = 24, and 8 - 3 * 8 =
    // -16 is held at 0.
    modifier.SetOriginAndScroll(Gdiplus::PointF(8, 8), Gdiplus::PointF(2, -3));
    EXPECT_EQ(modifier.GetCurrentOrigin().X, 24);
    EXPECT_EQ(modifier.GetCurrentOrigin().Y, 0);
}

TEST_F(SchematicModifierTest, HomeSetsTheDefaultZoomAtTheCanvasCorner)
{
    // A fractional default shows that the option passes through the same rounding as any other
    // zoom: 6.4 is stored as 6.
    GetOptions().defaultZoom = 6.4f;
    bench.Top()->SetZoom(13);
    modifier.SetOrigin(Gdiplus::PointF(80, 40));
    modifier.ResetView();
    EXPECT_EQ(bench.Top()->GetZoom(), 6);
    EXPECT_EQ(modifier.GetCurrentOrigin().X, 0);
    EXPECT_EQ(modifier.GetCurrentOrigin().Y, 0);
}

TEST_F(SchematicModifierTest, TabOnAWirelessInputVisitsItsSourcesThenTheInputAgain)
{
    // The input sits in a module of its own while the sources go in the top module, so following
    // the trace has to change the shown module too.
    CInstCustom* inner = bench.MakeModule();
    auto* input = bench.Create<CInstWirelessIn>(402, inner);
    input->SetName("Bus");
    std::vector<CInstWirelessOut*> sources;
    for (int i = 0; i < 3; ++i) {
        auto* output = bench.Create<CInstWirelessOut>(401, nullptr, 10 * i, 0);
        output->SetName("Bus");
        // The link is made by name, so the output is relinked after it has been named. The size
        // check below confirms that all three reached the input.
        output->Relink();
        sources.push_back(output);
    }
    ASSERT_EQ(input->GetSources().size(), 3u);
    EXPECT_FALSE(modifier.IsTracing());

    std::vector<CInst*> visited;
    std::vector<CInst*> shownWith;
    CInstHandle from(input);
    // Five steps make one full round of three sources and the input, plus one more to show that it
    // starts again at the first source.
    for (int step = 0; step < 5; ++step) {
        modifier.TraceNext(from);
        from = CInstHandle(); // later Tabs follow the trace
        const std::vector<CInst*> selected = Selected();
        ASSERT_EQ(selected.size(), 1u);
        visited.push_back(selected[0]);
        shownWith.push_back(Shown());
    }
    EXPECT_TRUE(modifier.IsTracing());
    const std::vector<CInst*> expected{sources[0], sources[1], sources[2], input, sources[0]};
    EXPECT_EQ(visited, expected);
    EXPECT_EQ(shownWith, (std::vector<CInst*>{bench.Top(), bench.Top(), bench.Top(), inner, bench.Top()}));
    int count = 0;
    bool isInput = false;
    // The position is 0 because the first source is selected again. The count of 3 leaves out the
    // input, and the flag is true although a source is selected, so it does not describe the
    // current stop.
    EXPECT_EQ(modifier.GetTracePosition(&count, &isInput), 0);
    EXPECT_EQ(count, 3);
    EXPECT_TRUE(isInput);

    modifier.TracePrev({});
    EXPECT_EQ(Selected(), std::vector<CInst*>{input}) << "before the first source: the input";
    modifier.ClearTrace();
    EXPECT_FALSE(modifier.IsTracing());
    // Without a trace the position is -1, which cannot be mistaken for the first source at 0.
    EXPECT_EQ(modifier.GetTracePosition(&count, &isInput), -1);
}

TEST_F(SchematicModifierTest, TheFirstTabThroughThreeCopiesCountsOneAndShiftTabTwo)
{
    std::vector<CInstCustom*> copies;
    for (int i = 0; i < 3; ++i) {
        CInstCustom* copy = bench.MakeModule();
        // Sharing a module number is what makes these three count as synchronised copies of each
        // other.
        copy->SetModuleNumber(5);
        copies.push_back(copy);
    }
    CInstCustom* other = bench.MakeModule();
    other->SetModuleNumber(6);
    // The place in the cycle is kept in the engine's registry, not in the modifier, so it is read
    // from there.
    CEngineRegistry& registry = *bench.Synth().GetRegistry();
    struct Case {
        bool forward;
        int index;
        CInstCustom* reached;
    };
    // From the first copy at index 0, forward gives 1, and backward wraps to the last of three, (0
    // - 1 + 3) % 3 = 2.
    for (const Case& c : {Case{true, 1, copies[1]}, Case{false, 2, copies[2]}}) {
        SCOPED_TRACE(c.forward ? "Tab" : "Shift+Tab");
        // Dropped before each case, since a cycle still running would continue from its old index
        // instead of starting at the selected copy.
        modifier.ClearTrace();
        modifier.ClearSelection(false);
        modifier.SetSelected(CInstHandle(copies[0]), true);
        // The empty handle names no starting component, so the walk begins at the selected one.
        c.forward ? modifier.SelectNextComponent({}) : modifier.SelectPrevComponent({});
        EXPECT_EQ(registry.syncCycleIndex, c.index);
        EXPECT_EQ(registry.syncCycleCount, 3);
        EXPECT_EQ(registry.syncCycleItem, c.reached);
        EXPECT_EQ(Selected(), std::vector<CInst*>{c.reached});
    }
    // Going on wraps around the three.
    modifier.SelectNextComponent({});
    // The backward case ended at index 2, and one step forward wraps to (2 + 1) % 3 = 0.
    EXPECT_EQ(registry.syncCycleIndex, 0);
    EXPECT_EQ(Selected(), std::vector<CInst*>{copies[0]});
    // A module whose number no other carries does not cycle.
    modifier.ClearTrace();
    modifier.ClearSelection(false);
    modifier.SetSelected(CInstHandle(other), true);
    modifier.SelectNextComponent({});
    EXPECT_EQ(registry.syncCycleItem, nullptr);
}

TEST_F(SchematicModifierTest, NextAndPreviousComponentSkipTheComponentItself)
{
    EXPECT_TRUE(modifier.GetNextComponent(nullptr).IsEmpty());
    CInst* only = Component(2, 2);
    // A lone component has no neighbour, and the result is an empty handle, not the component
    // itself.
    EXPECT_TRUE(modifier.GetNextComponent(only).IsEmpty());
    CInst* right = Component(30, 2);
    EXPECT_EQ(modifier.GetNextComponent(only).Get(), right);
    // Of two components the first has nothing before it, so going back wraps to the last, which is
    // also its next one.
    EXPECT_EQ(modifier.GetPrevComponent(only).Get(), right) << "the order wraps";
}

} // namespace
