// The window's mouse road in the plug-in run mode: what a module's panel receives for each
// sequence of window messages.
#include "components/gui/mouse/CInstMouseArea.h"
#include "engine/protocol/CMouseEvent.h"
#include "engine/protocol/PanelHitInfo.h"
#include "platform/window/CMenu.h"
#include "platform/window/CursorTable.h"
#include "tests/view/SchematicWindowFixture.h"

#include <gtest/gtest.h>

namespace {

// The type id under which SetUp defines the recorder in the catalogue, with one mouse input and no
// output, and then makes it.
constexpr int kRecorder = 9140;

// Every event that reaches it, as (kind, x, y); it takes the capture on a left press, as a
// drag component does, so that captured events reach it.
class CMouseRecorder : public CInst {
public:
    using CInst::CInst;
    // Asked through the area before the area answers itself.
    PanelHitInfo* L2R_GetMousePositionInfo(CallId, Gdiplus::PointF*, int16_t) override
    {
        // Null hands the question back to the area, which then gives its own cursor. Otherwise the
        // caller gets a pointer to the member, so the recorder keeps ownership and a test can
        // change the answer between messages.
        return answer.cursor == kNoAnswer ? nullptr : &answer;
    }
    static constexpr int kNoAnswer = -100;
    PanelHitInfo answer{0, kNoAnswer, CString()};
    void L2R_Mouse(CallId, CMouseEvent* event, int16_t) override
    {
        // The fields are copied out, so a check made later does not depend on the event still
        // existing.
        seen.push_back({event->kind, event->x, event->y, event->wheel});
        if (event->kind == mouseLDown) {
            // This is the engine's capture, held by a component; the taker's SetCapture below is
            // the window system's. The two are separate, and the tests check that both are free
            // after a release.
            GetInputConnector(0)->R2L_SetMouseCapture(NextTriggerId());
            if (taker)
                taker->SetCapture(); // as a popup list opened by the press does
        }
    }
    // Not owned. While it is set, each left press hands the pointer to this window, so a test must
    // reset it before a press that should behave normally.
    CWnd* taker = nullptr;
    struct Seen {
        int kind;
        float x, y, wheel;
    };
    // Grows until a test clears it, which the tests do to leave out events caused by their own
    // preparation.
    std::vector<Seen> seen;
    std::vector<int> Kinds() const
    {
        std::vector<int> kinds;
        for (const Seen& s : seen)
            kinds.push_back(s.kind);
        return kinds;
    }
};

class SchematicWindowMouse : public SchematicWindowTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first, because the lines below use its panel, module, shapes and
        // bench.
        SchematicWindowTest::SetUp();
        panel->SetMouseMovesDefault(true);
        // Both types are defined before they are made and linked. Mouse events then run from the
        // panel through the area to the recorder, so the recorder sees what the area passes on and
        // not the raw window messages.
        bench.Catalogue().Define(65, {ctView, ctArea, ctString}, {ctMouse});
        bench.Catalogue().Define(kRecorder, {ctMouse}, {});
        area = bench.Make<CInstMouseArea>(65, module);
        Link(panel, 0, area, 0);
        // In grid squares from the panel's corner, which lies at grid (1, 1). Client (8, 8) is (8
        // + 8) / 8 = 2 on the view, so (1, 1) on the panel and inside. Client (40, 24) is grid (6,
        // 4), so (5, 3) on the panel, past the 4 by 3 area.
        shapes->Source(area, 1)->area = Gdiplus::RectF(0, 0, 4, 3);
        recorder = bench.Make<CMouseRecorder>(kRecorder, module);
        Link(area, 0, recorder, 0);
    }
    // Packs a point as mouse messages carry it, x in the low word and y in the high word. The name
    // hides the fixture's own At, which the paint test therefore calls with its class name.
    static LPARAM At(int x, int y) { return LPARAM((y << 16) | (x & 0xFFFF)); }
    void Send(UINT message, int x, int y, WPARAM w = 0) { wnd.SendMessage(message, w, At(x, y)); }

    CInstMouseArea* area = nullptr;
    CMouseRecorder* recorder = nullptr;
};

struct Message {
    UINT message;
    int x, y;
    WPARAM w = 0;
};

TEST_F(SchematicWindowMouse, EachSequenceOfMessagesGivesThePanelItsKinds)
{
    // Client (8, 8) is grid (2, 2): on the area. Client (40, 24) lies on the module
    // outside the area; client (70, 45) off the module.
    struct Case {
        const char* name;
        std::vector<Message> messages;
        std::vector<int> kinds;
    };
    const std::vector<Case> cases = {
        {"press, moves, release",
         {{WM_LBUTTONDOWN, 8, 8}, {WM_MOUSEMOVE, 9, 8}, {WM_MOUSEMOVE, 10, 8}, {WM_LBUTTONUP, 10, 8}},
         // the area follows each captured move with a plain one
         {mouseLDown, mouseMove, mouseMoveCaptured, mouseMove, mouseMoveCaptured, mouseMove, mouseLUpCaptured,
          mouseLUp}},
        {"a press outside every item", {{WM_LBUTTONDOWN, 40, 24}, {WM_LBUTTONUP, 40, 24}}, {}},
        {"a move over an item", {{WM_MOUSEMOVE, 8, 8}}, {mouseMove, mouseMove}},
        {"a repeated point", {{WM_MOUSEMOVE, 8, 8}, {WM_MOUSEMOVE, 8, 8}}, {mouseMove, mouseMove}},
        {"a double-click",
         {{WM_LBUTTONDOWN, 8, 8}, {WM_LBUTTONUP, 8, 8}, {WM_LBUTTONDBLCLK, 8, 8}, {WM_LBUTTONUP, 8, 8}},
         {mouseLDown, mouseLUpCaptured, mouseLUp, mouseLDown, mouseLDouble, mouseLUpCaptured, mouseLUp}},
    };
    for (const Case& c : cases) {
        Send(WM_MOUSEMOVE, 70, 45); // off the module, so every case starts without a hover
        // Cleared after the move away, since leaving an item can itself send moves to the
        // recorder.
        recorder->seen.clear();
        for (const Message& m : c.messages)
            Send(m.message, m.x, m.y, m.w);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(recorder->Kinds(), c.kinds);
        // Each sequence must end with both captures free, or the next case would start in the
        // middle of a press.
        EXPECT_EQ(CWnd::GetCapture(), nullptr);
        EXPECT_EQ(bench.Synth().GetMouseCaptureHolder(), nullptr);
    }
}

TEST_F(SchematicWindowMouse, AMoveOverAnItemReachesItsModuleTwiceAndARepeatOnlyAfterARefresh)
{
    Send(WM_MOUSEMOVE, 8, 8);
    EXPECT_EQ(recorder->Kinds(), (std::vector<int>{mouseMove, mouseMove}));
    recorder->seen.clear();
    Send(WM_MOUSEMOVE, 8, 8);
    EXPECT_TRUE(recorder->seen.empty()) << "a repeated point is dropped";
    POINT screen{8, 8};
    wnd.ClientToScreen(&screen);
    // RefreshHover takes no point, so the backend's pointer is put on the spot of the dropped
    // move, in screen coordinates. The two moves that follow show that a refresh is not held back
    // as a repeat.
    backend->MoveTo(screen, 1);
    recorder->seen.clear();
    wnd.RefreshHover();
    EXPECT_EQ(recorder->Kinds(), (std::vector<int>{mouseMove, mouseMove}));
}

TEST_F(SchematicWindowMouse, TheWheelGivesNotchesAndTheCapturedKindWhilePressed)
{
    struct Case {
        short delta;
        bool pressed;
        int kind;
        // The wheel delta divided by 120, sign kept: 60 gives 0.5 and -120 gives -1.
        float notches;
    };
    const Case cases[] = {{120, false, mouseWheel, 1.0f}, {60, false, mouseWheel, 0.5f},
                          {-120, false, mouseWheel, -1.0f}, {120, true, mouseWheelCaptured, 1.0f}};
    for (const Case& c : cases) {
        Send(WM_MOUSEMOVE, 8 + int(c.delta & 1), 8);
        if (c.pressed)
            Send(WM_LBUTTONDOWN, 8, 8);
        recorder->seen.clear();
        POINT screen{8, 8};
        wnd.ClientToScreen(&screen);
        // The cast to WORD keeps a negative delta within 16 bits before the shift: -120 becomes
        // 0xFF88. The low word, which carries the button flags, stays 0 even in the pressed case,
        // so the captured kind comes from the press sent before. Unlike the other mouse messages,
        // the wheel carries a screen point.
        wnd.SendMessage(WM_MOUSEWHEEL, WPARAM(WORD(c.delta)) << 16, At(screen.x, screen.y));
        ASSERT_EQ(recorder->seen.size(), 1u) << c.delta;
        EXPECT_EQ(recorder->seen[0].kind, c.kind);
        EXPECT_EQ(recorder->seen[0].wheel, c.notches);
        if (c.pressed)
            Send(WM_LBUTTONUP, 8, 8);
        // Ends the hover, so the next case's move to the same point is not dropped as a repeat.
        Send(WM_MOUSEMOVE, 70, 45);
    }
}

TEST_F(SchematicWindowMouse, LeavingSendsAMoveAtTheLastPointThenAtTheFarPoint)
{
    Send(WM_MOUSEMOVE, 16, 8);
    recorder->seen.clear();
    // The (0, 0) sent here is not the point reported: it would give 0 on the panel, while the
    // check below expects 2, from the earlier move to client x 16.
    Send(WM_MOUSELEAVE, 0, 0);
    ASSERT_EQ(recorder->seen.size(), 2u);
    EXPECT_EQ(recorder->seen[0].kind, mouseMove);
    EXPECT_EQ(recorder->seen[0].x, 2.0f); // grid 3 on the view, less the panel's corner at 1
    EXPECT_EQ(recorder->seen[1].kind, mouseMove);
    // Only a bound is checked: the point must lie far outside any item, so that components see the
    // pointer as gone.
    EXPECT_LT(recorder->seen[1].x, -900.0f);
    EXPECT_LT(recorder->seen[1].y, -900.0f);
}

TEST_F(SchematicWindowMouse, WhileAChildWindowIsOpenMovesAndTheWheelChangeNothingAndPressesStillWork)
{
    RecordingWnd editor; // stands for an in-place edit box of a component
    ASSERT_TRUE(editor.Create(WS_CHILD | WS_VISIBLE, {60, 40, 70, 45}, &wnd));
    // Called directly to see the result: 1 while the child window is open, 0 once it is destroyed.
    EXPECT_EQ(wnd.ProcessMouseMove(0, {8, 8}, true), 1u);
    POINT screen{8, 8};
    wnd.ClientToScreen(&screen);
    wnd.SendMessage(WM_MOUSEWHEEL, WPARAM(WORD(120)) << 16, At(screen.x, screen.y));
    EXPECT_TRUE(recorder->seen.empty()) << "no hover, no wheel";
    Send(WM_LBUTTONDOWN, 8, 8);
    Send(WM_LBUTTONUP, 8, 8);
    EXPECT_EQ(recorder->Kinds(), (std::vector<int>{mouseLDown, mouseLUpCaptured, mouseLUp}));

    editor.DestroyWindow();
    recorder->seen.clear();
    // One pixel away from the press and release above, so the move cannot be taken for a repeated
    // point.
    EXPECT_EQ(wnd.ProcessMouseMove(0, {9, 8}, true), 0u);
    EXPECT_EQ(recorder->Kinds(), (std::vector<int>{mouseMove, mouseMove}));
}

TEST_F(SchematicWindowMouse, TheCursorFollowsThePanelsHoverAnswer)
{
    struct Case {
        const char* what;
        int x, y;
        int answerKind; // what the component behind the area answers
        unsigned cursor;
    };
    // The first three points all lie on the area but differ by a pixel, because a repeated point
    // is dropped and the new answer would not be asked for. In the last two rows the recorder
    // still answers 6, yet the arrow shows, as the area is not under the pointer.
    const Case cases[] = {
        {"the area's own answer", 8, 8, CMouseRecorder::kNoAnswer, 5011},
        {"a vertical drag behind the area", 9, 8, 6, 5021},
        {"the arrow asked for", 10, 8, 2, kCursorArrow},
        {"on the module beside the area", 40, 24, 6, kCursorArrow},
        {"off the module", 70, 45, 6, kCursorArrow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        recorder->answer.cursor = c.answerKind;
        Send(WM_MOUSEMOVE, c.x, c.y);
        EXPECT_EQ(wnd.GetHoverCursorId(), c.cursor);
        EXPECT_EQ(backend->CursorShape(), *CursorShapeFor(c.cursor));
    }
    // The press and the release share one point and only the answer changes between them, so each
    // new cursor proves that the message itself asked again.
    recorder->answer.cursor = 6;
    Send(WM_LBUTTONDOWN, 8, 8);
    EXPECT_EQ(wnd.GetHoverCursorId(), 5021u) << "a press updates it too";
    recorder->answer.cursor = 2;
    Send(WM_LBUTTONUP, 8, 8);
    EXPECT_EQ(wnd.GetHoverCursorId(), kCursorArrow) << "and a release";
    // TRUE tells the system that the cursor is already set; for a window other than this one the
    // message is left to default handling.
    EXPECT_EQ(wnd.SendMessage(WM_SETCURSOR, WPARAM(&wnd), 0), TRUE) << "the hover's cursor stays";
    RecordingWnd other;
    EXPECT_EQ(wnd.SendMessage(WM_SETCURSOR, WPARAM(&other), 0), FALSE);
}

TEST_F(SchematicWindowMouse, InTheEditorAPaintWaitsForAPanelPressToEnd)
{
    ScopedRunMode editor{0};
    const auto paint = [&](float x) {
        // The square at (x, 4) on the panel is read back at its middle: for x = 0, client (4, 36)
        // is grid (1.5, 5.5), so (0.5, 4.5) on the panel.
        shapes->FillRect(panel, Gdiplus::RectF(x, 4, 1, 1), kBlue);
        wnd.SetBuffersStale(); // the kept picture is rebuilt by the paint that runs
        wnd.InvalidateRect(nullptr);
        SyncAndDispatch();
    };
    const auto blueAt = [&](float x) { return SchematicWindowTest::At(int(x * kZoom) + 4, 36) == kBlue; };
    Send(WM_LBUTTONDOWN, 8, 8); // the focus was elsewhere: this press activated the window
    paint(0);
    EXPECT_TRUE(blueAt(0)) << "the activating press lets its first paint run";
    paint(1);
    EXPECT_FALSE(blueAt(1)) << "the press is still held";
    Send(WM_LBUTTONUP, 8, 8);
    // Nothing is invalidated again here, so the blue square can only come from the paint held back
    // during the press.
    SyncAndDispatch();
    EXPECT_TRUE(blueAt(1)) << "the waiting paint runs once the press ended";
}

TEST_F(SchematicWindowMouse, TheAreasTooltipShowsOverItsModuleAndHidesElsewhere)
{
    CTestValueSource* text = shapes->Source(area, 2);
    // The text holds two characters, a backslash and an n, which the shown tip must turn into one
    // line break.
    text->text = "Gain\\nin decibels"; // typed with a backslash and an n
    Send(WM_MOUSEMOVE, 8, 8);
    EXPECT_STREQ(wnd.tip.GetString(), "Gain\nin decibels");
    // The module's rectangle at zoom 8, less the view's origin (8, 8).
    Gdiplus::RectF module;
    panel->GetParent()->GetBoundingRect(&module, kZoom);
    EXPECT_EQ(wnd.tipRect.left, LONG(module.X) - 8);
    EXPECT_EQ(wnd.tipRect.top, LONG(module.Y) - 8);
    EXPECT_EQ(wnd.tipRect.right, LONG(module.X + module.Width) - 8);
    EXPECT_EQ(wnd.tipRect.bottom, LONG(module.Y + module.Height) - 8);
    Send(WM_MOUSEMOVE, 70, 45);
    EXPECT_TRUE(wnd.tip.IsEmpty()) << "off the module";
    // Going back over the area with the text still set separates the two causes: the tip hidden at
    // the next move is due to the empty text and not to having left the module.
    Send(WM_MOUSEMOVE, 9, 8);
    text->text = "";
    Send(WM_MOUSEMOVE, 10, 8);
    EXPECT_TRUE(wnd.tip.IsEmpty()) << "an empty text shows none";
}

// The press that opened a window taking the pointer (a popup list) ends, once that window
// lets go, as a release would: the next press and release reach the component clicked.
TEST_F(SchematicWindowMouse, APressWhoseReleaseAnotherWindowTookEndsWhenThatWindowLetsGo)
{
    RecordingWnd popup;
    ASSERT_TRUE(popup.Create(WS_POPUP | WS_VISIBLE, {300, 300, 340, 340}, nullptr));
    recorder->taker = &popup;
    Send(WM_LBUTTONDOWN, 8, 8);
    EXPECT_EQ(CWnd::GetCapture(), &popup);
    // Reset now, so that the second press below does not hand the pointer to the popup again.
    recorder->taker = nullptr;
    Send(WM_MOUSEMOVE, 9, 8); // the popup still holds the pointer: the press goes on
    recorder->seen.clear();
    CWnd::ReleaseCapture(); // the popup closed on the real release
    // The window learns of the lost release only at this move: it first ends the old press with
    // the two release kinds, then treats the move as a fresh hover.
    Send(WM_MOUSEMOVE, 10, 8);
    EXPECT_EQ(recorder->Kinds(), (std::vector<int>{mouseLUpCaptured, mouseLUp, mouseMove, mouseMove}));
    EXPECT_EQ(bench.Synth().GetMouseCaptureHolder(), nullptr);
    recorder->seen.clear();
    Send(WM_LBUTTONDOWN, 8, 8);
    Send(WM_LBUTTONUP, 8, 8);
    EXPECT_EQ(recorder->Kinds(), (std::vector<int>{mouseLDown, mouseLUpCaptured, mouseLUp}));
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    popup.DestroyWindow();
}

} // namespace

TEST_F(SchematicWindowMouse, ARightPressInThePlugInShowsNoMenuAndSendsOnlyItsKind)
{
    int menus = 0;
    const PopupMenuChooser before = SetPopupMenuChooser([&](const CMenu&, POINT) {
        ++menus;
        // Zero stands for no command chosen, so an opened menu would be counted without running
        // anything.
        return 0u;
    });
    for (const POINT p : {POINT{8, 8}, POINT{40, 24}, POINT{70, 45}}) {
        Send(WM_MOUSEMOVE, 70, 45);
        recorder->seen.clear();
        Send(WM_RBUTTONDOWN, p.x, p.y, MK_RBUTTON);
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        // Of the three points only the first lies on the area. The kinds are compared before the
        // release is sent, so they belong to the press alone.
        EXPECT_EQ(recorder->Kinds(), p.x == 8 ? std::vector<int>{mouseRDown} : std::vector<int>{});
        Send(WM_RBUTTONUP, p.x, p.y);
    }
    EXPECT_EQ(menus, 0);
    // The chooser refers to the local counter, so it must be replaced before this function
    // returns.
    SetPopupMenuChooser(before);
}
