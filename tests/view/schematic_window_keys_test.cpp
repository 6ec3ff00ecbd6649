// The schematic window's keys and context-menu commands: what reaches the engine's key path
// and the hover refresh in the plug-in view and in the editor, the keyboard moves' arithmetic,
// and the actions the commands build.
#include "editor/actions/CActionChangeLinkPoints.h"
#include "editor/actions/CActionDeleteLink.h"
#include "editor/actions/CActionReorderGuiItem.h"
#include "engine/modules/LinkGeom.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/CLink.h"
#include "engine/protocol/CLinkPoints.h"
#include "engine/protocol/CMouseEvent.h"
#include "engine/protocol/services/EngineSeams.h"
#include "platform/win/KeyState.h"
#include "tests/view/SchematicWindowFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Key and command messages are sent straight to a schematic window, and the tests check what comes
// out: named engine seams, mouse moves arriving at a counting component, recorded actions and
// dialog requests. The fixture puts that window on the shared synth, parks the pointer over a
// panel linked to the counter, and swaps in an observer and a key-state provider that must be
// restored before the fixture goes. One message at a time passes through the Key helper, which
// clears the records first and returns what that message caused. The nudge tests need no window
// and call the static arithmetic directly with tables of positions. The command tests set a
// context link, move the pointer by message, then send the command, because the command itself
// carries no position.
constexpr int kMoveCounter = 9141;

// Counts the plain moves its panel passes on: each hover refresh over the panel gives some.
class CMoveCounter : public CInst {
public:
    using CInst::CInst;
    // Kinds other than mouseMove add nothing, so the count stays a measure of hover refreshes
    // alone.
    void L2R_Mouse(CallId, CMouseEvent* event, int16_t) override { moves += event->kind == mouseMove ? 1 : 0; }
    int moves = 0;
};

// The window with the actions it was asked to perform and the dialog it was asked to open.
class RecordingWnd : public TipRecordingWnd {
public:
    // Takes ownership and stores the action without performing it. A change a test then sees in
    // the model was made by the command itself, not by the action.
    void PerformAction(std::unique_ptr<CAction> action) override { actions.push_back(std::move(action)); }
    void OpenTriggerLimitDialog() override { ++dialogs; }
    std::vector<std::unique_ptr<CAction>> actions;
    int dialogs = 0;
};

class SchematicWindowKeys : public SchematicWindowTest {
protected:
    // The base fixture comes first because it supplies the panel, bench, module, host and backend
    // used here. The observer goes in last but one, after the window is created and the pointer
    // placed, so the setup leaves no seams behind.
    void SetUp() override
    {
        SchematicWindowTest::SetUp();
        panel->SetMouseMovesDefault(true);
        bench.Catalogue().Define(kMoveCounter, {ctView}, {});
        counter = bench.Make<CMoveCounter>(kMoveCounter, module);
        Link(panel, 0, counter, 0);
        keys.GetModifier().AttachSynth(&bench.Synth());
        ASSERT_TRUE(keys.CreateInForeign(host, WS_CHILD | WS_VISIBLE, {0, 0, 80, 48}));
        // The synth's view becomes the window under test in place of the fixture's own wnd;
        // TearDown hands it back.
        bench.Synth().SetView(&keys);
        POINT screen{8, 8}; // over the panel
        keys.ClientToScreen(&screen);
        backend->MoveTo(screen, 1);
        // Two filters apply: the subject must be this bench's synth, and rfind with position 0
        // tests that the name starts with "CSynth::". "CSynth::OnKeyDown" is kept, while a seam
        // such as "DSoundSetActiveSynth" is dropped.
        previous = SetEngineSeamObserver([this](const char* seam, const void* subject) {
            if (subject == &bench.Synth() && std::string(seam).rfind("CSynth::", 0) == 0)
                seams.emplace_back(seam);
        });
        // Windows reports a held key by the sign bit of the SHORT. -128 is 0xFF80: the top bit
        // says down, and the clear lowest bit says not toggled.
        previousKeys = SetKeyStateProvider([this](int vk, KeyStateQuery) { return SHORT(held.count(vk) ? -128 : 0); });
    }
    // Both callbacks capture this, so they are taken out before the fixture dies. The synth gets
    // wnd back as its view before the keys window is destroyed, so it is not left pointing at a
    // destroyed one.
    void TearDown() override
    {
        SetKeyStateProvider(previousKeys);
        SetEngineSeamObserver(previous);
        bench.Synth().SetView(&wnd);
        keys.DestroyWindow();
        SchematicWindowTest::TearDown();
    }
    // The engine's key seams and the moves of one key message.
    struct Outcome {
        std::vector<std::string> seams;
        int moves;
    };
    // SendMessage returns only after the window has handled the key, so the records are complete
    // when they are copied into the Outcome. The low word of lParam is the repeat count, here 1,
    // and bit 30 says the key was already down, which is how Windows marks an auto-repeat.
    Outcome Key(UINT message, int vk, bool repeat = false)
    {
        seams.clear();
        counter->moves = 0;
        keys.SendMessage(message, WPARAM(vk), LPARAM(1) | (repeat ? LPARAM(1) << 30 : 0));
        return {seams, counter->moves};
    }

    RecordingWnd keys;
    CMoveCounter* counter = nullptr;
    std::vector<std::string> seams;
    // Virtual keys the provider reports as down. A test fills this before sending a key, since the
    // message carries no modifier state.
    std::set<int> held;
    EngineSeamObserver previous;
    KeyStateProvider previousKeys;
};

// Whole lists are compared, so an additional engine call or a different order fails as surely as a
// missing call.
const std::vector<std::string> kDown = {"CSynth::OnKeyDown"};
const std::vector<std::string> kUp = {"CSynth::OnKeyUp"};

TEST_F(SchematicWindowKeys, InThePluginViewEveryKeyReachesTheEngineAndTheHoverUnlessItRepeats)
{
    keys.SetEditFlag(false);
    for (int vk : {int('A'), VK_LEFT, VK_DELETE, VK_RETURN, VK_TAB}) {
        SCOPED_TRACE(vk);
        const Outcome first = Key(WM_KEYDOWN, vk);
        EXPECT_EQ(first.seams, kDown);
        EXPECT_GT(first.moves, 0) << "the hover refreshed";
        const Outcome repeat = Key(WM_KEYDOWN, vk, true);
        EXPECT_EQ(repeat.seams, kDown);
        EXPECT_EQ(repeat.moves, 0) << "an auto-repeat skips the hover refresh";
        const Outcome up = Key(WM_KEYUP, vk);
        EXPECT_EQ(up.seams, kUp);
        EXPECT_GT(up.moves, 0);
    }
    EXPECT_TRUE(keys.actions.empty());
}

TEST_F(SchematicWindowKeys, EscapeInThePluginViewTakesTheFocus)
{
    keys.SetEditFlag(false);
    // Establishes that the focus is elsewhere beforehand; without it the check after Escape would
    // prove nothing.
    ASSERT_NE(CWnd::GetFocus(), &keys);
    EXPECT_EQ(Key(WM_KEYDOWN, VK_ESCAPE).seams, kDown);
    EXPECT_EQ(CWnd::GetFocus(), &keys);
}

class SchematicEditorKeys : public SchematicWindowKeys {
protected:
    // As a member it is constructed before SetUp runs and destroyed after TearDown, so the windows
    // are created, used and destroyed in run mode 0.
    ScopedRunMode editorMode{0};
};

TEST_F(SchematicEditorKeys, ArrowsWithNothingSelectedReachNoKeyComponentNorTheHover)
{
    for (int vk : {VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN}) {
        SCOPED_TRACE(vk);
        const Outcome down = Key(WM_KEYDOWN, vk);
        EXPECT_TRUE(down.seams.empty());
        EXPECT_EQ(down.moves, 0);
        EXPECT_EQ(Key(WM_KEYUP, vk).seams, kUp) << "the release still reaches the key components";
    }
    EXPECT_TRUE(keys.actions.empty()) << "nothing to move";
}

TEST_F(SchematicEditorKeys, TableKeysActThenReachTheEngine)
{
    struct Case {
        const char* name;
        int vk;
        std::set<int> modifiers;
        std::vector<std::string> seams;
        std::vector<std::string> actions;
    };
    // The seams are listed in call order: Enter must deliver the MIDI entry before the key-down
    // call. The last column is empty in each row, so a row also asserts that its key builds no
    // action.
    const std::vector<Case> cases = {
        {"a letter", 'A', {}, kDown, {}},
        {"Enter hands the keyboard's MIDI entry over", VK_RETURN, {}, {"CSynth::DeliverKeyboardMidi", kDown[0]}, {}},
        {"Escape with nothing selected", VK_ESCAPE, {}, kDown, {}},
        {"Page Up at the root", VK_PRIOR, {}, kDown, {}},
        {"Page Down at the root", VK_NEXT, {}, kDown, {}},
        {"Home", VK_HOME, {}, kDown, {}},
        {"Delete with nothing selected", VK_DELETE, {}, kDown, {}},
        {"Tab", VK_TAB, {VK_SHIFT}, kDown, {}},
        {"zoom in", VK_OEM_PLUS, {}, kDown, {}},
        {"a bookmark", VK_F1 + 2, {VK_SHIFT}, kDown, {}},
        {"Ctrl+Shift+Alt+T opens the dialog and skips the engine", 'T', {VK_SHIFT, VK_CONTROL, VK_MENU}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Assigning the whole set also releases the modifiers of the row before, so a row with {}
        // starts with no key held.
        held = c.modifiers;
        keys.actions.clear();
        const Outcome down = Key(WM_KEYDOWN, c.vk);
        EXPECT_EQ(down.seams, c.seams);
        std::vector<std::string> actions;
        for (const auto& a : keys.actions)
            actions.emplace_back(a->GetName());
        EXPECT_EQ(actions, c.actions);
    }
    // The count is not reset between rows, so 1 means that a single row opened the dialog.
    EXPECT_EQ(keys.dialogs, 1);
}

TEST_F(SchematicEditorKeys, AKeyDuringALinkDragOnlyReachesTheEngine)
{
    // Mode 3 is a link drag. It is set directly, without a press, so no pointer message mixes with
    // the key being tested.
    keys.SetDragMode(3);
    keys.actions.clear();
    EXPECT_EQ(Key(WM_KEYDOWN, VK_DELETE).seams, kDown);
    EXPECT_TRUE(keys.actions.empty());
    keys.SetDragMode(0);
}

TEST(SchematicWindowNudge, PanelItemsMoveBySquaresEighthsOrToTheNextGridLine)
{
    constexpr float z = 8;
    struct Case {
        int key;
        float x;
        bool ctrl, shift;
        Gdiplus::PointF delta;
    };
    const std::vector<Case> cases = {
        {VK_LEFT, 3.3f, false, true, {(3.0f - 3.3f) * z, 0}},
        {VK_RIGHT, 3.3f, false, true, {(4.0f - 3.3f) * z, 0}},
        {VK_LEFT, 3.0f, false, true, {-z, 0}},
        {VK_RIGHT, 3.0f, false, true, {z, 0}},
        {VK_LEFT, 3.3f, true, false, {-z / 8, 0}},
        {VK_DOWN, 3.3f, true, true, {0, z / 8}}, // Ctrl wins over Shift
        {VK_UP, 3.3f, false, false, {0, -z}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " from " << c.x);
        // The same coordinate serves for x and y, so the key alone decides which axis moves. The
        // tolerance is needed because 3.3f has no exact float value.
        const Gdiplus::PointF d = CSchematicWnd::ComputeGuiItemNudge(WPARAM(c.key), {c.x, c.x}, z, c.ctrl, c.shift);
        EXPECT_NEAR(d.X, c.delta.X, 1e-4);
        EXPECT_NEAR(d.Y, c.delta.Y, 1e-4);
    }
}

TEST(SchematicWindowNudge, ASelectionStaysOnTheCanvasAndScrollsIntoView)
{
    // The canvas is 1024 squares wide and high, 8192 pixels at this zoom; a selection's far edge
    // may touch that value but not pass it.
    constexpr float z = 8, end = 1024 * z;
    const RECT client{0, 0, 400, 300};
    struct Case {
        const char* name;
        int key;
        Gdiplus::RectF bounds;
        Gdiplus::PointF origin;
        Gdiplus::PointF delta, newOrigin;
    };
    // At the right end the bounds finish at 8152 + 40 = 8192, so the move is cut to zero. Beyond
    // the client's right, the edge goes from 430 to 438, past 400, and the origin follows by one
    // and a half squares, 12 pixels. For the selection left of the view the same step back would
    // give 10 - 12 = -2, which is held at 0.
    const std::vector<Case> cases = {
        {"inside", VK_RIGHT, {80, 80, 40, 40}, {0, 0}, {z, 0}, {0, 0}},
        {"at the left edge", VK_LEFT, {0, 80, 40, 40}, {0, 0}, {0, 0}, {0, 0}},
        {"at the top edge", VK_UP, {80, 0, 40, 40}, {0, 0}, {0, 0}, {0, 0}},
        {"at the right end", VK_RIGHT, {end - 40, 80, 40, 40}, {end - 400, 0}, {0, 0}, {end - 400, 0}},
        {"beyond the client's right", VK_RIGHT, {390, 80, 40, 40}, {0, 0}, {z, 0}, {1.5f * z, 0}},
        {"left of the view: scrolls back, not below 0", VK_LEFT, {9, 80, 40, 40}, {10, 0}, {-z, 0}, {0, 0}},
        {"at the bottom end", VK_DOWN, {80, end - 40, 40, 40}, {0, end - 300}, {0, 0}, {0, end - 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Exact comparison works here because the zoom is a power of two and the results are whole
        // numbers.
        const CSchematicWnd::SelectionNudge n =
            CSchematicWnd::ComputeSelectionNudge(WPARAM(c.key), c.bounds, c.origin, client, z);
        EXPECT_EQ(n.delta.X, c.delta.X);
        EXPECT_EQ(n.delta.Y, c.delta.Y);
        EXPECT_EQ(n.origin.X, c.newOrigin.X);
        EXPECT_EQ(n.origin.Y, c.newOrigin.Y);
    }
}

TEST_F(SchematicEditorKeys, ItemOrderCommandsWithoutAnItemBuildActionsFromMinusOne)
{
    // With no item the current order counts as -1: forward gives -1 + 1 = 0 and backward -1 - 1 =
    // -2, which is passed on without being raised to 0.
    const std::vector<std::pair<UINT, int>> commands = {{CSchematicWnd::kCommandGuiItemForward, 0},
                                                        {CSchematicWnd::kCommandGuiItemToFront, 0},
                                                        {CSchematicWnd::kCommandGuiItemBackward, -2},
                                                        {CSchematicWnd::kCommandGuiItemToBack, 0}};
    for (const auto& [command, order] : commands) {
        keys.actions.clear();
        keys.SendMessage(WM_COMMAND, command, 0);
        ASSERT_EQ(keys.actions.size(), 1u) << command;
        auto* reorder = dynamic_cast<CActionReorderGuiItem*>(keys.actions[0].get());
        ASSERT_NE(reorder, nullptr);
        EXPECT_EQ(reorder->GetOrder(), order) << command;
    }
}

TEST_F(SchematicEditorKeys, AddPointPutsABendPointIntoTheSegmentUnderThePointer)
{
    CLink* link = Link(panel, 0, counter, 0);
    ASSERT_NE(link, nullptr);
    keys.SetContextLink(link);
    // Straight through (4, 3) and (6, 3): the middle segment runs along y = 24 pixels.
    link->SetStraightEnd(true);
    link->CreatePoints().Append(4, 3);
    link->GetPoints()->Append(6, 3);
    const Gdiplus::PointF s = link->GetStart()->GetPosition(), e = link->GetEnd()->GetPosition();
    SCOPED_TRACE(testing::Message() << "from " << s.X << ", " << s.Y << " to " << e.X << ", " << e.Y);
    // Client (33, 17) with the origin (8, 8) is module pixel (41, 25): grid (5.1, 3.1).
    keys.SendMessage(WM_MOUSEMOVE, 0, LPARAM((17 << 16) | 33));
    keys.SendMessage(WM_COMMAND, CSchematicWnd::kCommandLinkAddPoint, 0);
    ASSERT_EQ(keys.actions.size(), 1u);
    auto* added = dynamic_cast<CActionChangeLinkPoints*>(keys.actions[0].get());
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetBefore().size(), 2u);
    EXPECT_EQ(added->GetAfter().size(), 3u);
    const CLinkPoints* points = link->GetPoints();
    // The recording window performs nothing, yet the link already has three points: the command
    // changes the link itself and the action carries the lists before and after. The new point
    // sits at index 1, between (4, 3) and (6, 3).
    ASSERT_EQ(points->GetCount(), 3);
    EXPECT_EQ(points->GetX(1), 5);
    EXPECT_EQ(points->GetY(1), 3);
    // Off the link nothing is added and no action made.
    keys.actions.clear();
    // Client (70, 40) is module pixel (78, 48), three squares below the middle segment at y = 24.
    keys.SendMessage(WM_MOUSEMOVE, 0, LPARAM((40 << 16) | 70));
    keys.SendMessage(WM_COMMAND, CSchematicWnd::kCommandLinkAddPoint, 0);
    EXPECT_EQ(link->GetPoints()->GetCount(), 3);
}

TEST_F(SchematicEditorKeys, LinkCommandsChangeTheContextLinksBendPoints)
{
    CLink* link = Link(panel, 0, counter, 0);
    ASSERT_NE(link, nullptr);
    keys.SetContextLink(link);
    // Without bend points the straight-end toggle and straightening do nothing.
    for (UINT command : {CSchematicWnd::kCommandLinkToggleStraightEnd, CSchematicWnd::kCommandLinkStraighten})
        keys.SendMessage(WM_COMMAND, command, 0);
    EXPECT_FALSE(link->HasStraightEnd());
    EXPECT_TRUE(keys.actions.empty());

    link->CreatePoints().Append(3, 2);
    link->GetPoints()->Append(10, 8);
    keys.SendMessage(WM_COMMAND, CSchematicWnd::kCommandLinkToggleStraightEnd, 0);
    EXPECT_TRUE(link->HasStraightEnd());
    EXPECT_TRUE(keys.actions.empty()) << "the toggle is no action";

    keys.SendMessage(WM_COMMAND, CSchematicWnd::kCommandLinkStraighten, 0);
    ASSERT_EQ(keys.actions.size(), 1u);
    auto* straighten = dynamic_cast<CActionChangeLinkPoints*>(keys.actions[0].get());
    ASSERT_NE(straighten, nullptr);
    EXPECT_EQ(straighten->GetBefore().size(), 2u);
    // This action is only recorded, not performed, so the link still has both bend points and the
    // removals below start from two.
    EXPECT_TRUE(straighten->GetAfter().empty());

    // The pointer at client (3, 3) with origin (8, 8) is module pixel (11, 11): bend point
    // (1.375 squares) nowhere near; then near (3, 2) * 8 = (24, 16).
    keys.actions.clear();
    keys.SendMessage(WM_MOUSEMOVE, 0, LPARAM((3 << 16) | 3));
    keys.SendMessage(WM_COMMAND, CSchematicWnd::kCommandLinkRemovePoint, 0);
    EXPECT_TRUE(keys.actions.empty()) << "no bend point within half a square";
    // Client (13, 10) is module pixel (21, 18), 3 left of and 2 below the bend point at (24, 16).
    // That is about 3.6 pixels away, inside the half square of 4.
    keys.SendMessage(WM_MOUSEMOVE, 0, LPARAM(((16 - 8 + 2) << 16) | (24 - 8 - 3)));
    keys.SendMessage(WM_COMMAND, CSchematicWnd::kCommandLinkRemovePoint, 0);
    ASSERT_EQ(keys.actions.size(), 1u);
    ASSERT_EQ(link->GetPoints()->GetCount(), 1);
    // The point at (3, 2) went, so (10, 8) has moved up to index 0.
    EXPECT_EQ(link->GetPoints()->GetX(0), 10);
    // Lands exactly on the remaining bend point, (10, 8) * 8 = (80, 64), once the origin of 8 is
    // taken off.
    keys.SendMessage(WM_MOUSEMOVE, 0, LPARAM(((64 - 8) << 16) | (80 - 8)));
    keys.SendMessage(WM_COMMAND, CSchematicWnd::kCommandLinkRemovePoint, 0);
    EXPECT_FALSE(LinkGeom_HasPoints(CLinkHandle(link))) << "the list goes with its last point";

    keys.actions.clear();
    keys.SendMessage(WM_COMMAND, CSchematicWnd::kCommandLinkDelete, 0);
    ASSERT_EQ(keys.actions.size(), 1u);
    auto* removal = dynamic_cast<CActionDeleteLink*>(keys.actions[0].get());
    ASSERT_NE(removal, nullptr);
    EXPECT_EQ(removal->GetSource().Get(), panel);
    EXPECT_EQ(removal->GetTarget().Get(), counter);
    // Connectors are numbered with the inputs first and the outputs after them, so output 0 has
    // the index equal to the input count.
    EXPECT_EQ(removal->GetOutIndex(), panel->GetInputCount()) << "the combined index of output 0";
    EXPECT_EQ(removal->GetInIndex(), 0);
}

} // namespace
