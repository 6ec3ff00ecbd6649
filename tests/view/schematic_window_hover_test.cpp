// The hover's cursor, status texts and tooltip in the editor run mode: a schematic window
// in a frame of ours on the headless window layer (zoom 8, view origin 0), hover and drag
// state set here as the editing code will set it.
#include "base/COptions.h"
#include "catalogue/types/ConnectorType.h"
#include "engine/modules/CInstCustom.h"
#include "engine/modules/CInstModuleGui.h"
#include "engine/protocol/CLink.h"
#include "engine/protocol/CLinkPoints.h"
#include "engine/wireless/CInstWirelessIn.h"
#include "engine/wireless/CInstWirelessOut.h"
#include "platform/win/Clock.h"
#include "platform/win/KeyState.h"
#include "platform/win/UiLock.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/CursorTable.h"
#include "platform/window/HeadlessBackend.h"
#include "platform/window/WindowLayer.h"
#include "tests/platform/gdiplus/GdiplusTestSupport.h"
#include "tests/platform/window/WindowTestSupport.h"
#include "tests/support/ModuleBench.h"
#include "tests/support/ScopedRunMode.h"
#include "tests/support/TestComponents.h"
#include "tests/view/LockedPanelModule.h"
#include "view/CSchematicWnd.h"
#include "view/SchematicStatusRecord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace {

// Each test sets drag, hover or selection state on the view, passes a point to Hover, and checks
// three results: the cursor id returned, the tip TipWnd kept, and the texts StatusFrame kept from
// the last status notification. The bench supplies the engine and the components, and the view
// works on the bench's synth through its modifier. State set on the view stays until it is
// changed, so steps within a test build on each other and their order matters.
constexpr int kPlainType = 310, kSinkType = 311;

// A frame of ours that keeps every status record it is sent.
class StatusFrame : public CFrameWnd {
public:
    // Copies the texts out of the record, so that a test can read them after the send has
    // returned. A later record overwrites them, and only the count tells that more than one came.
    // Anything but the status notification goes on to the base class.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_NOTIFY && wParam == kStatusTextsNotify) {
            const auto* record = reinterpret_cast<const SchematicStatusRecord*>(lParam);
            from = record->header.hwndFrom;
            code = record->header.code;
            title = record->title.GetString();
            hint = record->hint.GetString();
            ++records;
            return 1;
        }
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }
    // Lets a test prove that a hover sent nothing, which unchanged texts alone could not show.
    int records = 0;
    NativeWindow from = 0;
    UINT code = 0;
    std::string title, hint;
};

// Keeps the tip instead of showing it. An empty tip means that none was shown or that the last one
// was hidden; tipRect keeps its old value after hiding, so it means something only beside a tip
// that is not empty.
class TipWnd : public CSchematicWnd {
public:
    void ShowHoverTip(const CString& text, const RECT& r) override
    {
        tip = text.GetString();
        tipRect = r;
    }
    void HideHoverTip() override { tip.clear(); }
    std::string tip;
    RECT tipRect{};
};

// A component that names its type.
class NamedInst : public CInst {
public:
    using CInst::CInst;
    // These two texts feed the selection status: the name goes into the title, the description
    // into the hint.
    CString GetTypeName() override { return "Float"; }
    CString GetTypeDescription() override { return "A number with a fractional part"; }
};

class SchematicWindowHover : public GdiplusTest {
protected:
    void SetUp() override
    {
        // The clock and the headless layer are set before the first window is created, so that
        // both windows come up on them.
        SetClock(&clock);
        WindowLayer::UseHeadless();
        bench.Catalogue().Define(kPlainType, std::vector<TestConnectorEntry>{}, {{ctFloat, "out", 4, 1}});
        bench.Catalogue().Define(kSinkType, {{ctFloat, "in", 0, 1}}, std::vector<TestConnectorEntry>{});
        // One grid square is 8 pixels and the view starts at 0, so a component at grid (1, 1)
        // begins at pixel (8, 8) and the point (12, 12) used below lies half a square inside it.
        bench.Top()->SetZoom(8);
        bench.Top()->SetViewOffset(Gdiplus::PointF(0, 0));
        // The frame comes first because it is the view's parent. The assertion ends the set-up
        // here if there is no frame to create the view in.
        ASSERT_TRUE(frame.Create(WS_POPUP | WS_VISIBLE, {0, 0, 240, 160}, nullptr));
        view.GetModifier().AttachSynth(&bench.Synth());
        ASSERT_TRUE(view.Create(WS_CHILD | WS_VISIBLE, {0, 0, 240, 160}, &frame, CS_DBLCLKS));
    }
    void TearDown() override
    {
        // The key provider and the clock are set through free functions and outlive the fixture,
        // so both are reset here; otherwise held keys would carry over into the next test. The
        // view goes before its parent, and the clock last, once no window is left.
        SetKeyStateProvider({});
        view.DestroyWindow();
        frame.DestroyWindow();
        SetClock(nullptr);
    }
    void Hold(std::initializer_list<int> keys)
    {
        // The list is copied because the array behind an initializer_list ends with the call,
        // while the lambda is kept and asked later. Each call replaces the keys held before, so
        // Hold({}) releases them all.
        std::vector<int> held(keys);
        SetKeyStateProvider([held](int vk, KeyStateQuery) {
            // The high bit of a key state means that the key is down.
            return SHORT(std::find(held.begin(), held.end(), vk) != held.end() ? 0x8000 : 0);
        });
    }
    unsigned Hover(int x, int y)
    {
        // The update runs first, since the cursor id is its result. By the time it returns, the
        // frame has also received the status record.
        view.UpdateHoverInfo(POINT{x, y});
        return view.GetHoverCursorId();
    }
    // The cast holds only because SetUp chose the headless layer.
    HeadlessBackend& Backend() { return static_cast<HeadlessBackend&>(WindowLayer::Existing()->Backend()); }
    // Adds to the selection: three calls in a row leave three components selected.
    void Select(CInst* component) { view.GetModifier().SetSelected(CInstHandle(component), true); }
    // A link from a component at grid (0, 2) to one at (12, 2), hovered.
    CLink* HoverLink()
    {
        CInst* source = bench.Make<CInst>(kPlainType, nullptr, 0, 2);
        CInst* sink = bench.Make<CInst>(kSinkType, nullptr, 12, 2);
        CLink* link = Link(source, 0, sink, 0);
        // The link is marked as hovered by hand, since no mouse move ran to find it. Both fields
        // stay set for the rest of the test.
        view.HoverState().linkHovering = true;
        view.HoverState().hoveredLink = link;
        return link;
    }

    // Members are destroyed in reverse order: the view before the frame, both before the bench
    // whose synth the view uses, and the run mode is put back last.
    ScopedRunMode mode{kRunModeEditor};
    UiLockGuard ui;
    FakeWindowClock& clock = FakeWindowClock::ForTest();
    ScopedEngineSettings settings;
    ModuleBench bench;
    StatusFrame frame;
    TipWnd view;
};

TEST_F(SchematicWindowHover, EachDragModeShowsItsCursorWhateverLiesBelow)
{
    struct Case {
        const char* what;
        int mode;
        int edge, corner; // modes 8 and 11
        unsigned cursor;
    };
    // Edges are numbered 0 to 3 from the left clockwise, while corners are single bits: 1, 2, 4
    // and 8. Opposite sides share a cursor: edges 0 and 2 both give 5022, corners 1 and 8 both
    // give the NW-SE arrow. Rows that use no edge carry -1, and rows that use no corner carry 0.
    const Case cases[] = {
        {"panning", 1, -1, 0, 5005},
        {"a bend point", 4, -1, 0, 5001},
        {"mode 6", 6, -1, 0, kCursorSizeNwse},
        {"mode 7", 7, -1, 0, kCursorArrow},
        {"mode 12", 12, -1, 0, 5001},
        {"the left edge", 8, 0, 0, 5022},
        {"the top edge", 8, 1, 0, 5023},
        {"the right edge", 8, 2, 0, 5022},
        {"the bottom edge", 8, 3, 0, 5023},
        {"the top-left corner", 11, -1, 1, kCursorSizeNwse},
        {"the top-right corner", 11, -1, 2, kCursorSizeNesw},
        {"the bottom-left corner", 11, -1, 4, kCursorSizeNesw},
        {"the bottom-right corner", 11, -1, 8, kCursorSizeNwse},
    };
    bench.Make<CInst>(kPlainType, nullptr, 1, 1); // under the pointer, changing nothing
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case sets all three fields, because the view is shared by the loop and the edge of
        // one row would otherwise still be there in the next.
        view.SetDragMode(c.mode);
        view.DragState().resizedEdge = c.edge;
        view.DragState().resizedCorner = c.corner;
        EXPECT_EQ(Hover(12, 12), c.cursor);
        // The id alone would not show that the cursor reached the window, so the backend's shape
        // is compared as well.
        EXPECT_EQ(Backend().CursorShape(), *CursorShapeFor(c.cursor)) << "the window shows it";
        EXPECT_EQ(frame.hint, "");
    }
}

TEST_F(SchematicWindowHover, LeftAltPansInEveryModeButPanningAndOnlyWithTheEditFlag)
{
    Hold({VK_LMENU});
    // Several of these modes show a cursor of their own when Alt is up, 5001 for mode 4 for
    // example, so 5006 here shows that Alt comes before the mode.
    for (int mode : {0, 2, 3, 4, 8, 11}) {
        view.SetDragMode(mode);
        EXPECT_EQ(Hover(12, 12), 5006u) << "mode " << mode;
    }
    // Alt is still held, yet panning keeps its own cursor.
    view.SetDragMode(1);
    EXPECT_EQ(Hover(12, 12), 5005u);
    view.SetDragMode(4);
    // Without the edit flag Alt is ignored, and mode 4 shows the same 5001 as with no key held.
    view.SetEditFlag(false);
    EXPECT_EQ(Hover(12, 12), 5001u);
}

TEST_F(SchematicWindowHover, MovingComponentsShowsWhereTheyGoAndTheAutoLinkHint)
{
    view.SetDragMode(2);
    EXPECT_EQ(Hover(12, 12), kCursorArrow) << "inside, the button not down";
    EXPECT_EQ(frame.hint, "Auto link by holding connectors opposite each other. Right-click to create the link "
                          "immediately");
    // An x of -5 lies left of the view's client area.
    EXPECT_EQ(Hover(-5, 12), 5004u) << "outside, no toolbox pane under the pointer";
    // Changes the cursor inside the view only; outside it stays 5004.
    view.DragState().takenFromToolbox = true;
    EXPECT_EQ(Hover(12, 12), 5018u);
    EXPECT_EQ(Hover(-5, 12), 5004u);
    view.DragState().snappedBack = true;
    Hover(12, 12);
    EXPECT_EQ(frame.hint, "") << "the move snapped back";
    view.DragState().snappedBack = false;
    GetOptions().autoLink = false;
    Hover(12, 12);
    // Put back before the check; the frame still holds the hint sent while the option was off.
    GetOptions().autoLink = true;
    EXPECT_EQ(frame.hint, "") << "auto link off";
}

TEST_F(SchematicWindowHover, ALinkDragShowsWhetherAndWhereItMayEnd)
{
    struct Case {
        const char* what;
        bool allowed, overConnector, marked, preview;
        unsigned cursor;
    };
    // The rows fix the order of the tests. A drop that is not allowed gives 5009 even with all the
    // other flags set. Then a connector wins over the preview, and its mark turns 5009 into 5010.
    // The preview's 5025 shows only away from connectors, and 5008 is what remains.
    const Case cases[] = {
        {"nowhere to end", true, false, false, false, 5008},
        {"a Ctrl-drop preview", true, false, false, true, 5025},
        {"over a connector", true, true, false, true, 5009},
        {"over a marked connector", true, true, true, false, 5010},
        {"not allowed", false, true, true, true, 5009},
    };
    view.SetDragMode(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view.DragState().linkDropAllowed = c.allowed;
        view.HoverState().connectorHovering = c.overConnector;
        view.HoverState().connectorMarked = c.marked;
        view.DragState().dropPreviewActive = c.preview;
        EXPECT_EQ(Hover(12, 12), c.cursor);
    }
}

TEST_F(SchematicWindowHover, AFrozenLinkShowsItsLongTipAndItsHintHidesTheSelectionStatus)
{
    CLink* link = HoverLink();
    // Two selected components would give the hint "2 Components Selected" if the link's hint did
    // not come first.
    Select(bench.Make<CInst>(kPlainType, nullptr, 20, 10));
    Select(bench.Make<CInst>(kPlainType, nullptr, 20, 14));
    EXPECT_EQ(Hover(50, 20), 5003u);
    EXPECT_EQ(frame.hint, "Click and drag to bend the link; CTRL + click to delete; SHIFT + click to straighten");
    EXPECT_EQ(view.tip, "") << "a link that is not frozen has no tip";
    link->SetTriggerLimitError(true, false);
    ASSERT_TRUE(link->IsOverLimit());
    Hover(50, 20);
    // rfind with position 0 matches only at the start, so this checks how the tip begins and
    // leaves the rest of its text open.
    EXPECT_EQ(view.tip.rfind("Frozen Link\nLinks shown as dotted red lines have been frozen", 0), 0u) << view.tip;
    // From the pointer at (50, 20), 3 pixels each way: 50 - 3 = 47 and 50 + 3 = 53, 20 - 3 = 17
    // and 20 + 3 = 23.
    EXPECT_EQ(view.tipRect, (RECT{47, 17, 53, 23})) << "6 x 6 pixels centred on the pointer";
    EXPECT_EQ(frame.title, "");
    EXPECT_EQ(frame.hint, "Click and drag to bend the link; CTRL + click to delete; SHIFT + click to straighten");
}

TEST_F(SchematicWindowHover, OverALinkTheKeysAndTheBendPointsChooseTheCursor)
{
    CLink* link = HoverLink();
    Hold({VK_SHIFT});
    EXPECT_EQ(Hover(50, 20), 5003u) << "Shift on a link without bend points";
    link->CreatePoints().Append(6, 4); // (48, 32) pixels
    EXPECT_EQ(Hover(50, 20), 5024u) << "Shift straightens a bent link";
    Hold({VK_CONTROL});
    // The pointer is exactly on the bend point, so the arrow shows that Ctrl comes before the
    // point.
    EXPECT_EQ(Hover(48, 32), kCursorArrow) << "Ctrl deletes";
    // With both keys down neither the delete nor the straighten cursor applies, and the hover
    // falls through to the bend point.
    Hold({VK_CONTROL, VK_SHIFT});
    EXPECT_EQ(Hover(48, 32), 5002u) << "both keys: the bend point under the pointer";
    Hold({});
    EXPECT_EQ(Hover(51, 35), 5002u) << "within half a zoom";
    // Half a zoom is 4 pixels, and the range is half open: x from 44 up to but not including 52
    // around the point at 48. So 51 hits, 52 misses, and 44 in the next check still hits.
    EXPECT_EQ(Hover(52, 32), 5003u) << "half a zoom away is off the point";
    EXPECT_EQ(Hover(44, 28), 5002u) << "the tolerance reaches back half a zoom";
}

TEST_F(SchematicWindowHover, AnActionPanelEntryShowsItsNameOverItsRectangle)
{
    // Index 3 is the action id whose name is "Make Module"; -1 further down means that no entry is
    // hovered.
    view.DragState().hoveredActionIndex = 3;
    view.DragState().hoveredActionRect = Gdiplus::RectF(100, 40, 20, 20);
    // It starts at pixel (96, 40), under the tested point. A component's own cursor would be 5014,
    // so the arrow shows that the entry comes first.
    bench.Make<CInst>(kPlainType, nullptr, 12, 5); // the entry stands over a component
    EXPECT_EQ(Hover(104, 44), kCursorArrow);
    EXPECT_EQ(view.tip, "Make Module");
    // The entry's rectangle is given as position and size, the tip's as edges: 100 + 20 = 120 and
    // 40 + 20 = 60.
    EXPECT_EQ(view.tipRect, (RECT{100, 40, 120, 60}));
    view.DragState().hoveredActionIndex = -1;
    Hover(104, 44);
    EXPECT_EQ(view.tip, "");
}

// Needs no window, so it does without the fixture; the names depend on the id and the run mode
// alone.
TEST(SchematicActionNames, EveryIdHasItsNameAndTheLastFollowsTheRunMode)
{
    // The position in the array is the action id, so the order must follow the ids.
    const char* names[] = {"Delete",
                           "Set Name",
                           "Move Into Module",
                           "Make Module",
                           "Link Selected",
                           "Add to Toolbox",
                           "Properties",
                           "Toggle Front Panel",
                           "Toggle Minimize",
                           "Toggle Show in Parent",
                           "Toggle Edit Panel",
                           "Create VST/VSTi",
                           "Create Standalone",
                           "Focus Mode"};
    ScopedRunMode editor{kRunModeEditor};
    for (int id = 0; id < 14; ++id)
        EXPECT_STREQ(CSchematicModifier::GetActionName(id).GetString(), names[id]) << id;
    // An id just outside 0 to 13, on either side, gives an empty name.
    EXPECT_TRUE(CSchematicModifier::GetActionName(-1).IsEmpty());
    EXPECT_TRUE(CSchematicModifier::GetActionName(14).IsEmpty());
    for (int mode : {kRunModeFLStudio, kRunModeFLStudioAlt}) {
        // Nested in the editor scope and ended with each pass, so each host mode is tried on its
        // own.
        ScopedRunMode host{mode};
        EXPECT_STREQ(CSchematicModifier::GetActionName(13).GetString(), "Show This Panel");
    }
}

TEST_F(SchematicWindowHover, AComponentWithoutAnAnswerShowsTheEditingCursors)
{
    bench.Make<CInst>(kPlainType, nullptr, 1, 1);
    EXPECT_EQ(Hover(20, 20), 5014u) << "the component's own cursor";
    EXPECT_EQ(view.tip, "") << "its hover help is empty: no tip";
    view.HoverState().connectorHovering = true;
    EXPECT_EQ(Hover(20, 20), 5009u);
    view.HoverState().connectorMarked = true;
    EXPECT_EQ(Hover(20, 20), 5010u);
    // With the connector out of the way, the component's 5014 would be next, as in the first
    // check. The arrow that follows is therefore due to the missing edit flag.
    view.HoverState().connectorHovering = false;
    view.SetEditFlag(false);
    EXPECT_EQ(Hover(20, 20), kCursorArrow) << "without the edit flag";
    EXPECT_EQ(Hover(200, 150), kCursorArrow) << "nothing under the pointer";
}

TEST_F(SchematicWindowHover, AModulesResizeHandleShowsTheSizingCursorOnlyInTheEditor)
{
    CInstCustom* module = bench.MakeModule();
    Gdiplus::RectF r;
    module->GetBoundingRect(&r, 8);
    const int right = int(r.GetRight()), bottom = int(r.GetBottom());
    // The right and bottom edges lie just outside the rectangle, so one pixel less is the last
    // point on the module.
    EXPECT_EQ(Hover(right - 1, bottom - 1), kCursorSizeNwse);
    EXPECT_EQ(Hover(right - 8, bottom - 8), kCursorSizeNwse) << "one zoom in from the corner";
    // The handle is one zoom square, 8 pixels each way: 8 pixels in from the corner still hits it,
    // 9 does not.
    EXPECT_NE(Hover(right - 9, bottom - 9), kCursorSizeNwse);
    // Ends with the test, before the fixture puts back its own mode.
    ScopedRunMode plugin{kRunModeVst3};
    view.SetEditFlag(false); // as the plug-ins' editors make it
    view.SetBrowseFlag(false);
    EXPECT_EQ(Hover(right - 1, bottom - 1), kCursorArrow) << "a plug-in's panel is not edited";
}

TEST_F(SchematicWindowHover, AModulesPropertiesButtonTellsWhichPanelItSwitchesTo)
{
    CInstCustom* module = bench.MakeModule();
    auto* front = bench.Create<CInstModuleGui>(1191, module);
    ASSERT_NE(front, nullptr);
    // Given in grid squares. The module's bounding rectangle is read only after both panels exist,
    // since the points below are measured from it.
    front->SetPlacement(Gdiplus::RectF(0, 0, 10, 6));
    ASSERT_NE(bench.Create<CInstModuleGui>(CInstModuleGui::kPropertiesPanelTypeId, module), nullptr);
    // The text expected below is the one for switching to the properties, so they must not be
    // showing yet.
    ASSERT_FALSE(module->IsPropertiesGuiShown());
    Gdiplus::RectF r;
    module->GetBoundingRect(&r, 8);
    const int right = int(r.GetRight()), bottom = int(r.GetBottom());
    // Nine pixels in is the first column left of the 8-pixel resize handle, which wins where the
    // two would meet.
    EXPECT_EQ(Hover(right - 9, bottom - 1), 5020u);
    EXPECT_EQ(frame.hint, "Click to show the module properties, CTRL + click to pin properties open");
    EXPECT_EQ(view.tip, "Show Module Properties");
    // The tip's rectangle is two squares wide, 16 pixels, while the button's cursor reaches three,
    // 24 pixels in from the right. The two areas differ, so a change to one need not move the
    // other.
    EXPECT_EQ(view.tipRect, (RECT{right - 16, bottom - 16, right, bottom})) << "two squares at the bottom right";
    EXPECT_EQ(Hover(right - 24, bottom - 1), 5020u) << "three zooms in from the right";
    EXPECT_NE(Hover(right - 25, bottom - 1), 5020u);
    EXPECT_NE(Hover(right - 9, bottom - 17), 5020u) << "two zooms up from the bottom";
    EXPECT_EQ(Hover(right - 1, bottom - 1), kCursorSizeNwse) << "the resize handle beside it";
}

TEST_F(SchematicWindowHover, TheSelectionDescribesItselfWhenNothingElseIsSaid)
{
    CInst* plain = bench.Make<NamedInst>(kPlainType, nullptr, 20, 2);
    Select(plain);
    // Nothing lies under this point near the bottom right of the view, so the selection is all
    // that is left to describe.
    Hover(200, 150);
    EXPECT_EQ(frame.title, "Selected Component: Float");
    EXPECT_EQ(frame.hint, "A number with a fractional part");
    // Beyond one component the count replaces the name and the description: it goes into the hint,
    // and the title is emptied.
    Select(bench.Make<CInst>(kPlainType, nullptr, 20, 6));
    Select(bench.Make<CInst>(kPlainType, nullptr, 20, 10));
    Hover(200, 150);
    EXPECT_EQ(frame.title, "");
    EXPECT_EQ(frame.hint, "3 Components Selected");
}

TEST_F(SchematicWindowHover, ASelectedModuleTellsItsPanelsSizeInPixelsAndGridSquares)
{
    CInstCustom* module = bench.MakeModule();
    Select(module);
    Hover(200, 150);
    EXPECT_EQ(frame.title, "");
    EXPECT_EQ(frame.hint, "1 Module Selected") << "no front panel";
    auto* panel = bench.Create<CInstModuleGui>(1191, module);
    ASSERT_NE(panel, nullptr);
    // At 8 pixels to a square, 12 x 8 squares make 96 x 64 pixels; the panel's position (1, 2) has
    // no part in the text. With a size to tell, the count moves from the hint to the title.
    panel->SetPlacement(Gdiplus::RectF(1, 2, 12, 8));
    Hover(200, 150);
    EXPECT_EQ(frame.title, "1 Module Selected");
    EXPECT_EQ(frame.hint, "96 x 64 pixels (12 x 8 grid squares)");
}

TEST_F(SchematicWindowHover, AWirelessWalkTellsWhereItStands)
{
    struct Case {
        int partners, position;
        bool anchorIsInput;
        const char* title;
        const char* hint;
    };
    // With no partners the other two fields do not matter. Position 0 is the component the walk
    // started from, named by its own kind; at any other position a partner is selected, which is
    // of the opposite kind, so an input as the anchor gives "output". The position is printed as
    // it stands, even -1.
    const Case cases[] = {
        {0, 0, true, "", "No wireless links for selected"},
        {3, 2, true, "Connected wireless output selected", "2 of 3"},
        {3, 1, false, "Connected wireless input selected", "1 of 3"},
        {3, -1, false, "Connected wireless input selected", "-1 of 3"},
        {3, 0, true, "", "Source wireless input selected"},
        {3, 0, false, "", "Source wireless output selected"},
    };
    // Selected so that each row also shows the walk's texts taking the place of the component's
    // own.
    Select(bench.Make<NamedInst>(kPlainType, nullptr, 20, 2));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hint);
        view.SetWirelessWalkStatus(CSchematicWnd::WirelessWalkStatus{c.partners, c.position, c.anchorIsInput});
        Hover(200, 150);
        EXPECT_EQ(frame.title, c.title);
        EXPECT_EQ(frame.hint, c.hint);
    }
    // Clearing the walk brings the selection's text back, as the component is still selected.
    view.SetWirelessWalkStatus(std::nullopt);
    Hover(200, 150);
    EXPECT_EQ(frame.title, "Selected Component: Float");
}

TEST_F(SchematicWindowHover, TheStatusRecordGoesToTheFrameOfOursAndNoWhereElse)
{
    Hover(200, 150);
    EXPECT_EQ(frame.records, 1);
    EXPECT_EQ(frame.from, view.Native());
    EXPECT_EQ(frame.code, kStatusTextsCode);
    EXPECT_EQ(view.GetTopLevelFrame(), &frame);

    // A window in a host's window has no frame of ours: its hover sends nothing.
    const NativeWindow host = Backend().CreateForeign({0, 0, 100, 100});
    TipWnd plugin;
    plugin.GetModifier().AttachSynth(&bench.Synth());
    ASSERT_TRUE(plugin.CreateInForeign(host, WS_CHILD | WS_VISIBLE, {0, 0, 80, 48}));
    EXPECT_EQ(plugin.GetTopLevelFrame(), nullptr);
    Select(bench.Make<CInst>(kPlainType, nullptr, 20, 2));
    plugin.UpdateHoverInfo(POINT{70, 40});
    // Still the one record from the first hover, so the plug-in window's hover did not reach the
    // frame.
    EXPECT_EQ(frame.records, 1);
    plugin.DestroyWindow();
}

} // namespace

namespace {

TEST_F(SchematicWindowHover, ALockedSelectedModulesPanelShowsItsItemsAndEdges)
{
    CInstCustom* module = MakeLockedPanelModule(bench);
    const CInstHandle handle(module);
    Select(module);
    ASSERT_FALSE(handle.IsEditablePanelModule());

    // A second editor on the same module, used only to work out where the panel and its items lie;
    // the hover is answered by the view.
    const CPanelEditor editor(handle);
    ASSERT_EQ(editor.m_items.size(), 1u);
    const Gdiplus::PointF o = editor.GetPanelOrigin(8);
    const Gdiplus::RectF e = handle.GetPanelRect(8);
    // Twelve pixels are one and a half squares in from the panel's origin, each way.
    EXPECT_EQ(Hover(int(o.X) + 12, int(o.Y) + 12), 5002u) << "over the nested panel";
    // Half way down the side, away from the corners. 5022 and 5023 are the cursors that dragging
    // these edges shows too.
    EXPECT_EQ(Hover(int(o.X) + 1, int(o.Y + e.Height / 2)), 5022u) << "the left edge";
    EXPECT_EQ(Hover(int(o.X + e.Width / 2), int(o.Y + e.Height) + 1), 5023u) << "the bottom edge";

    // The window's own editor lets go of its panel when the selection is cleared.
    view.GetPanelEditor().SetModule(handle);
    // Without an edited item to begin with, the empty handles checked below would prove nothing.
    ASSERT_TRUE(view.GetPanelEditor().HasEditedItem());
    view.GetModifier().ClearSelection(false);
    EXPECT_TRUE(view.GetPanelEditor().GetEditedModule().IsEmpty());
    EXPECT_TRUE(view.GetPanelEditor().GetModule().IsEmpty());
}

} // namespace
