// Selecting, moving and resizing components with the left button in the editor, the
// double-click's way into and out of modules, and the rename box a name label opens.
#include "engine/handle/CInstHandle.h"
#include "base/COptions.h"
#include "engine/modules/CInstCustom.h"
#include "engine/protocol/EditNotifyRecord.h"
#include "platform/win/KeyState.h"
#include "platform/win/UiThread.h"
#include "tests/support/ModuleWithPanels.h"
#include "tests/view/SchematicEditorFixture.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Drives the editor window with synthetic left-button messages and judges the outcome by the
// selection, the component rectangles and the names of the actions the window performed. Key state
// comes from a provider that reads a set the tests fill, so Shift and Ctrl are held by changing
// that set before a message is sent. Client coordinates follow from the grid at zoom 8: square n
// begins at pixel 8n while the view offset is zero. Tests that run several cases on one component
// clear the action list before a case and bring the component back to a known state, because a
// later case starts from what the earlier one left.
class SchematicWindowSelect : public SchematicEditorTest {
protected:
    void SetUp() override
    {
        SchematicEditorTest::SetUp();
        // -128 as a SHORT has its high bit set, which is how Windows reports a key that is down; 0
        // means up. The lambda captures this, so it must not stay installed longer than the
        // fixture lives.
        previousKeys = SetKeyStateProvider([this](int vk, KeyStateQuery) { return SHORT(held.count(vk) ? -128 : 0); });
    }
    void TearDown() override
    {
        // Put back before the base tears down, so nothing that runs from here on asks a provider
        // tied to this fixture.
        SetKeyStateProvider(previousKeys);
        SchematicEditorTest::TearDown();
    }
    // The mask keeps a negative x from spreading its sign bits into y: -3000 goes out as 0xF448 in
    // the low word, with y untouched in the high word.
    static LPARAM At(int x, int y) { return LPARAM((y << 16) | (x & 0xFFFF)); }
    void Send(UINT message, int x, int y, WPARAM w = 0) { wnd->SendMessage(message, w, At(x, y)); }
    // A left drag in two moves; each drag starts from a point no earlier move ended on.
    void Drag(POINT from, POINT to)
    {
        // The middle point lies one pixel below the straight line, so even a drag that ends where
        // it began contains a real movement: from (96, 43) to (96, 43) it passes through (96, 44).
        // The release carries no button flag, since the button is up by then.
        Send(WM_LBUTTONDOWN, from.x, from.y, MK_LBUTTON);
        Send(WM_MOUSEMOVE, (from.x + to.x) / 2, (from.y + to.y) / 2 + 1, MK_LBUTTON);
        Send(WM_MOUSEMOVE, to.x, to.y, MK_LBUTTON);
        Send(WM_LBUTTONUP, to.x, to.y);
    }
    std::vector<CInstHandle> Selection() { return Modifier().CopySelection(); }
    // Comparing the whole list of names catches an extra action as well as a missing one, and an
    // empty list proves that no action was performed.
    std::vector<std::string> Performed()
    {
        std::vector<std::string> names;
        for (const auto& p : wnd->performed)
            names.push_back(p.name);
        return names;
    }

    // Virtual key codes that count as held down; empty means no key.
    std::set<int> held;
    KeyStateProvider previousKeys;
};

// Fifteen pixels are 1.875 squares. Truncation towards zero makes that 1 to the right (10 to 11)
// and 1 to the left (10 to 9), where rounding down would give 8. A drag that ends at its start
// must perform no action at all.
TEST_F(SchematicWindowSelect, AMoveAtZoomEightGoesByWholeSquaresTruncated)
{
    const struct {
        int dx;
        int x;
        std::vector<std::string> actions;
    } moves[] = {
        {15, 11, {"CActionOffsetSelected"}},
        {-15, 9, {"CActionOffsetSelected"}},
        {0, 10, {}},
    };
    // One component for all the moves: each is undone, so every move starts from (10, 5).
    CInst* c = bench.Make(kPlain, nullptr, 10, 5);
    // Raised before each drag, so the presses fall at y 41, 42 and 43, all inside the box's
    // 40..71.
    int y = 40;
    for (const auto& m : moves) {
        SCOPED_TRACE(m.dx);
        wnd->performed.clear();
        // Grid (10, 5) at 8 pixels a square: the box covers 80..111 by 40..71.
        ++y;
        Drag({96, y}, {96 + m.dx, y});
        EXPECT_EQ(CInstHandle(c).GetRect().X, m.x);
        EXPECT_EQ(CInstHandle(c).GetRect().Y, 5);
        EXPECT_EQ(Performed(), m.actions);
        EXPECT_EQ(Selection(), std::vector<CInstHandle>{CInstHandle(c)}) << "the press selected it";
        EXPECT_EQ(wnd->GetDragMode(), 0);
        EXPECT_TRUE(wnd->GetMovedComponents().empty());
        // The zero move performed nothing, so there is no step of its own to take back.
        if (!m.actions.empty()) {
            ASSERT_TRUE(wnd->UndoLast());
        }
        EXPECT_EQ(CInstHandle(c).GetRect().X, 10) << "one undo step puts it back";
        // Without this the next case would find the component already selected, and the check that
        // the press selects it would prove nothing.
        Modifier().ClearSelection(false);
    }
}

// The first drag asks for 3056 pixels, 382 squares, to the left, the second for 19984 pixels, 2498
// squares, to the right. Both go far past the canvas, so the final position comes from the limit
// alone.
TEST_F(SchematicWindowSelect, TheCanvasEdgesStopTheMovedSelectionWhateverTheOrigin)
{
    CInst* c = bench.Make(kPlain, nullptr, 10, 5);
    bench.Top()->SetViewOffset({40, 0});
    // Its box now starts at client x 40.
    Drag({56, 50}, {-3000, 50});
    EXPECT_EQ(CInstHandle(c).GetRect().X, 0) << "the left edge of the canvas";
    // With the offset back at zero the component, now at square 0, covers client x 0..31, so the
    // press at 16 hits it.
    bench.Top()->SetViewOffset({0, 0});
    Drag({16, 52}, {20000, 52});
    EXPECT_EQ(CInstHandle(c).GetRect().GetRight(), 1024) << "the right edge, 1024 squares";
}

// The horizontal direction of the drag picks the rule. The first band covers x 4..56 and encloses
// a alone. The second covers 40..88, which cuts into both boxes and encloses neither. Each band
// starts below y 47, where the boxes end, because a press on a component would move it instead.
TEST_F(SchematicWindowSelect, ABandFromTheRightSelectsWhatItTouchesFromTheLeftWhatItEncloses)
{
    const CInstHandle a(bench.Make(kPlain, nullptr, 2, 2));   // pixels 16..47
    const CInstHandle b(bench.Make(kPlain, nullptr, 10, 2));  // pixels 80..111
    Drag({4, 80}, {56, 8});
    EXPECT_EQ(Selection(), std::vector<CInstHandle>{a}) << "left to right: only what lies wholly inside";
    Drag({88, 81}, {40, 9});
    EXPECT_EQ(Selection(), (std::vector<CInstHandle>{a, b})) << "right to left: what the band touches";
    held = {VK_SHIFT};
    // Left to right again, so the band catches the enclosed a and takes it out of the selection of
    // both.
    Drag({4, 82}, {56, 10});
    EXPECT_EQ(Selection(), std::vector<CInstHandle>{b}) << "with Shift the band takes out what it catches";
    held = {};
    EXPECT_TRUE(wnd->performed.empty()) << "selecting is no edit";
    EXPECT_EQ(wnd->GetDragMode(), 0);
}

TEST_F(SchematicWindowSelect, ShiftClicksToggleAndAPlainClickSelectsOneAlone)
{
    const CInstHandle a(bench.Make(kPlain, nullptr, 2, 2));
    const CInstHandle b(bench.Make(kPlain, nullptr, 10, 2));
    Send(WM_LBUTTONDOWN, 24, 24, MK_LBUTTON);
    Send(WM_LBUTTONUP, 24, 24);
    held = {VK_SHIFT};
    Send(WM_LBUTTONDOWN, 88, 24, MK_LBUTTON);
    Send(WM_LBUTTONUP, 88, 24);
    EXPECT_EQ(Selection(), (std::vector<CInstHandle>{a, b}));
    // A second Shift click on a, which is selected by now, takes it out again and leaves b.
    Send(WM_LBUTTONDOWN, 24, 25, MK_LBUTTON);
    Send(WM_LBUTTONUP, 24, 25);
    EXPECT_EQ(Selection(), std::vector<CInstHandle>{b});
    held = {};
    // The selection holds b at this point, so ending with a alone shows that a plain click
    // replaces the selection and does not add to it.
    Send(WM_LBUTTONDOWN, 25, 24, MK_LBUTTON);
    Send(WM_LBUTTONUP, 25, 24);
    EXPECT_EQ(Selection(), std::vector<CInstHandle>{a});
    EXPECT_TRUE(wnd->performed.empty());
}

TEST_F(SchematicWindowSelect, TheResizeHandleFollowsThePointerBySquaresAsOneAction)
{
    CInstCustom* module = bench.MakeModule();
    // A reference that is never dragged: resizing it directly gives the expected size, so the test
    // need not know the sizes a module snaps to.
    CInstCustom* twin = bench.MakeModule();
    const CInstHandle m(module);
    const Gdiplus::Rect before = m.GetRect();
    ASSERT_TRUE(m.IsResizable());
    Modifier().SetSelected(m, true);
    // The handle is the bottom-right square; the pointer starts half a square inside it
    // and ends two squares right and one down, in two moves of a square each that snap.
    const Gdiplus::RectF r = Modifier().RectToModule(m.GetScaledRect(8));
    const int x = int(r.GetRight()) - 4, y = int(r.GetBottom()) - 4;
    // The handle's hit test takes a point in the modifier's own space, so the client point is
    // converted back first. If the press missed the handle, the drag would test something else.
    ASSERT_TRUE(m.HitTestResizeHandle(Modifier().PointFromModule({float(x), float(y)}), 8));
    Drag({x, y}, {x + 16, y + 8});
    const CInstHandle expected(twin);
    // The same two steps the drag makes. Its middle point is 8 right and 5 down, one whole square
    // across and none down; its end is 16 and 8, which adds one square each way.
    expected.ResizeBy(1, 0);
    expected.ResizeBy(1, 1);
    EXPECT_EQ(m.GetRect().Width, expected.GetRect().Width);
    EXPECT_EQ(m.GetRect().Height, expected.GetRect().Height);
    // Guards against a twin and a module that are equal only because neither changed size.
    EXPECT_NE(m.GetRect().Width, before.Width);
    EXPECT_EQ(Performed(), std::vector<std::string>{"CActionResizeSelected"});
    ASSERT_TRUE(wnd->UndoLast());
    EXPECT_EQ(m.GetRect().Width, before.Width);
    EXPECT_EQ(m.GetRect().Height, before.Height);
}

TEST_F(SchematicWindowSelect, ADoubleClickEntersTheSelectedModuleAndOnTheCanvasGoesUp)
{
    CInstCustom* module = bench.MakeModule();
    module->MoveBy(10, 2);
    const Gdiplus::Rect r = CInstHandle(module).GetRect();
    const int x = r.X * 8 + 12, y = r.Y * 8 + 12;
    // The order Windows uses for a double-click: press, release, double-click message, release.
    // The first press selects the module that the double-click then enters.
    Send(WM_LBUTTONDOWN, x, y, MK_LBUTTON);
    Send(WM_LBUTTONUP, x, y);
    Send(WM_LBUTTONDBLCLK, x, y, MK_LBUTTON);
    Send(WM_LBUTTONUP, x, y);
    EXPECT_EQ(Modifier().GetShownModule(), module);
    Send(WM_LBUTTONDBLCLK, 150, 100, MK_LBUTTON);
    Send(WM_LBUTTONUP, 150, 100);
    EXPECT_EQ(Modifier().GetShownModule(), bench.Top());
    EXPECT_EQ(Selection(), std::vector<CInstHandle>{CInstHandle(module)}) << "going up selects the module left";
    EXPECT_TRUE(wnd->performed.empty());
}

TEST_F(SchematicWindowSelect, AClickOnANameLabelOpensTheBoxAndItsEndRenamesOnce)
{
    CInst* c = bench.Make(kPlain, nullptr, 10, 5);
    c->SetName("Saw");
    CInst* next = bench.Make(kPlain, nullptr, 20, 5);
    next->SetName("Env");
    const Gdiplus::RectF label = CInstHandle(c).GetLabelRect(wnd.get(), 8);
    // An empty label would leave no point inside it to click on.
    ASSERT_GT(label.Width, 0);
    const int x = int(label.X + label.Width / 2), y = int(label.Y + label.Height / 2);
    // Typed into the open box (all its text selected), then ended by the key.
    const auto typeAndEnd = [&](const char* text, WPARAM key) {
        // Looked up at each call, since every edit opens a box of its own and the focus tells
        // which one is open.
        CWnd* box = CWnd::GetFocus();
        ASSERT_NE(box, wnd.get()) << "the box has the focus";
        for (const char* t = text; *t; ++t)
            box->SendMessage(WM_CHAR, WPARAM(*t), 0);
        box->SendMessage(WM_KEYDOWN, key, 0);
        // The callers check the state after the UI thread's queue has been drained once.
        UiThread::RunOneDrain();
    };
    // Return on the unchanged text is no edit, Escape drops the typed text, and Return on a new
    // text renames. The renaming case stands last because the click point was worked out from the
    // label "Saw".
    const struct {
        const char* typed;
        WPARAM key;
        const char* name;
        std::vector<std::string> actions;
    } cases[] = {
        {"Saw", VK_RETURN, "Saw", {}},
        {"Tri", VK_ESCAPE, "Saw", {}},
        {"Osc", VK_RETURN, "Osc", {"CActionRenameComponent"}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.typed);
        wnd->performed.clear();
        Send(WM_LBUTTONDOWN, x, y, MK_LBUTTON);
        Send(WM_LBUTTONUP, x, y);
        ASSERT_TRUE(wnd->IsLabelEditing());
        EXPECT_EQ(wnd->GetChildWindowCount(), 1u) << "the box over the label";
        EXPECT_EQ(wnd->GetDragMode(), 0) << "a press on a label moves nothing";
        typeAndEnd(k.typed, k.key);
        EXPECT_FALSE(wnd->IsLabelEditing());
        EXPECT_EQ(wnd->GetChildWindowCount(), 0u);
        EXPECT_EQ(std::string(c->GetName()), k.name);
        EXPECT_EQ(Performed(), k.actions);
    }
    // Also brings the label back to the text it was measured with, so the same point hits it again
    // below.
    ASSERT_TRUE(wnd->UndoLast());
    EXPECT_EQ(std::string(c->GetName()), "Saw") << "one undo step";

    // Tab renames and opens the box on the next component's name.
    wnd->performed.clear();
    Send(WM_LBUTTONDOWN, x, y, MK_LBUTTON);
    Send(WM_LBUTTONUP, x, y);
    typeAndEnd("Osc", VK_TAB);
    EXPECT_EQ(std::string(c->GetName()), "Osc");
    ASSERT_TRUE(wnd->IsLabelEditing()) << "the box is open again";
    EXPECT_EQ(wnd->DragState().labelEditTarget, CInstHandle(next));
    // Finds the second box through the focus and types there, so this text must end up on the next
    // component and not on the first.
    typeAndEnd("Adsr", VK_RETURN);
    EXPECT_EQ(std::string(next->GetName()), "Adsr");
    EXPECT_EQ(Performed(), (std::vector<std::string>{"CActionRenameComponent", "CActionRenameComponent"}));
}

TEST_F(SchematicWindowSelect, ThePropertiesButtonSwitchesThePanelAndCtrlPinsIt)
{
    // The panel's state is read straight after each press, so the switch is made without
    // animation.
    GetOptions().animateModules = false;
    CInstCustom* module = MakeModuleWithPanels(bench);
    const CInstHandle m(module);
    ASSERT_TRUE(m.HasPropertiesGui());
    Modifier().SetSelected(m, true);
    // The button's place follows the panel shown: found anew before each press.
    const auto pressButton = [&] {
        // Scans the module's rectangle from its bottom-right corner, row by row upwards, and
        // presses the first pixel the hit test accepts. If none is accepted it returns false and
        // the caller's assertion stops the test.
        const Gdiplus::RectF r = m.GetScaledRect(8);
        for (int y = int(r.GetBottom()) - 1; y > int(r.Y); --y)
            for (int x = int(r.GetRight()) - 1; x > int(r.X); --x)
                if (m.HitTestPropertiesButton(Gdiplus::PointF(float(x), float(y)), 8)) {
                    // The hit test works in the module's scaled coordinates, the mouse messages in
                    // the window's client coordinates.
                    const Gdiplus::PointF client = Modifier().PointToModule(Gdiplus::PointF(float(x), float(y)));
                    Send(WM_LBUTTONDOWN, int(client.X), int(client.Y), MK_LBUTTON);
                    Send(WM_LBUTTONUP, int(client.X), int(client.Y));
                    return true;
                }
        return false;
    };
    // The rows form a chain: each starts from the state the row before left, so they cannot be
    // reordered. The fourth is a plain press with the properties showing, which goes back to the
    // front panel.
    const struct {
        bool ctrl;
        bool properties;
        bool pinned;
    } presses[] = {
        {false, true, false}, // to the properties, unpinned
        {true, true, true},   // Ctrl on the properties: pinned
        {true, true, false},  // and unpinned again
        {false, false, false},
        {true, true, true},   // Ctrl on the front panel: switched and pinned
    };
    for (const auto& p : presses) {
        SCOPED_TRACE(testing::Message() << (p.ctrl ? "ctrl, " : "") << "to " << p.properties);
        held = p.ctrl ? std::set<int>{VK_CONTROL} : std::set<int>{};
        ASSERT_TRUE(pressButton());
        EXPECT_EQ(m.IsShowingProperties(), p.properties);
        EXPECT_EQ(m.GetKeepPropertiesOpen(), p.pinned);
        EXPECT_EQ(wnd->GetDragMode(), 0) << "the press moves nothing";
    }
    held = {};
}

// One commit and what it must cause. The cases cross a changed or unchanged text with a commit by
// click or without one, which shows that the action depends on the text alone and the selection on
// the click alone.
struct CommitCase {
    const char* oldText;
    const char* newText;
    bool clickThrough;
    std::vector<std::string> actions;
    bool clickActs;
};

TEST_F(SchematicWindowSelect, AnEditsCommitIsOneActionWhenTheTextChangedAndItsClickActsToo)
{
    const CommitCase cases[] = {
        {"1", "2", false, {"CActionChangeEdit"}, false},
        {"1", "1", false, {}, false},
        {"1", "2", true, {"CActionChangeEdit"}, true},
        {"1", "1", true, {}, true},
    };
    CInst* edit = bench.Make(kPlain, nullptr, 2, 2);
    CInst* other = bench.Make(kPlain, nullptr, 10, 5); // pixels 80..111 by 40..71
    wnd->recordOnly = true;
    // The record is given no position, so the pointer itself is put over the second component:
    // (90, 50) lies inside its box. The edit belongs to the first one, so the selection shows
    // which of the two was pressed.
    POINT screen{90, 50};
    wnd->ClientToScreen(&screen);
    backend->MoveTo(screen, 1);
    for (const CommitCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.oldText << " to " << c.newText << (c.clickThrough ? ", click" : ""));
        Modifier().ClearSelection(false);
        wnd->performed.clear();
        EditNotifyRecord record;
        record.component = edit;
        record.oldText = c.oldText;
        record.newText = c.newText;
        record.clickThrough = c.clickThrough;
        // The answer is 1 for each case, also when the text is unchanged and no action follows.
        EXPECT_EQ(wnd->SendMessage(WM_NOTIFY, kEditCommitNotify, reinterpret_cast<LPARAM>(&record)), 1);
        EXPECT_EQ(Performed(), c.actions);
        EXPECT_EQ(Selection(), c.clickActs ? std::vector<CInstHandle>{CInstHandle(other)} : std::vector<CInstHandle>{})
            << "the click that ended the edit pressed on the component under the pointer";
        // Ends the press that a click-through began; in the other cases it is a release without a
        // press, which must leave the drag mode at 0 too.
        Send(WM_LBUTTONUP, 90, 50);
        EXPECT_EQ(wnd->GetDragMode(), 0);
    }
}

} // namespace
