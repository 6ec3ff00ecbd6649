// The schematic window's life in the editor run mode on the headless window layer: the
// recovery save of timer 102 and its saver, the auto-link timers 1 to 3, the crash-report
// timer that follows the focus between two windows, the process's active and last focus
// windows, the view changes of zoom, middle button and horizontal scroll, and what a focus
// loss forgets. Timers run on a fake clock, ten milliseconds a tick.
#include "base/COptions.h"
#include "engine/modules/CInstCustom.h"
#include "engine/protocol/services/EngineSeams.h"
#include "engine/synth/CSynth.h"
#include "platform/win/Clock.h"
#include "platform/win/UiLock.h"
#include "platform/win/UiThread.h"
#include "platform/window/HeadlessBackend.h"
#include "platform/window/WindowLayer.h"
#include "tests/platform/window/WindowTestSupport.h"
#include "tests/support/EngineBench.h"
#include "tests/support/ModuleBench.h"
#include "tests/support/ScopedRunMode.h"
#include "view/CSchematicWnd.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace {

// Counts its timers' ticks by id.
class CountingWnd : public CSchematicWnd {
public:
    // Counts before the base class handles the message, so a tick is recorded even when the window
    // then decides to do nothing with it. That lets a test tell a skipped save from a timer that
    // has stopped.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_TIMER)
            ++ticks[UINT_PTR(wParam)];
        return CSchematicWnd::WindowProc(message, wParam, lParam);
    }
    // Reading an id that never ticked inserts it with 0, so tests can index freely. Clearing the
    // map starts a fresh measuring period.
    std::map<UINT_PTR, int> ticks;
};

class CountingSaver : public ISchematicRecoverySaver {
public:
    // Counts the attempt whatever the answer, so a failed save also raises saves.
    bool SaveRecoveryCopy() override
    {
        ++saves;
        return succeeds;
    }
    void RecoveryEnded() override { ++ended; }
    bool succeeds = true;
    int saves = 0;
    int ended = 0;
};

// Member order matters: the run mode and UI lock are built first and released last, while wnd
// comes last and is therefore destroyed first, with the saver, bench and settings it was used with
// still alive.
class SchematicWindowLifetimeTest : public ::testing::Test {
protected:
    // The fake clock goes in before a window exists, so no window timer is started on the real
    // one. Zoom 8 and origin (8, 8) are the starting point for the arithmetic in the view tests.
    void SetUp() override
    {
        SetClock(&clock);
        backend = &WindowLayer::UseHeadless();
        host = backend->CreateForeign({0, 0, 400, 200});
        bench.Top()->SetZoom(8);
        bench.Top()->SetViewOffset(Gdiplus::PointF(8, 8));
        // In seconds: the recovery tests expect the first tick at 30'000 ms. The completion delay
        // below is in milliseconds.
        GetOptions().recoverySaveFrequency = 30;
        GetOptions().autoRecovery = true;
        GetOptions().autoComplete = true;
        GetOptions().completionDelay = 350;
        GetOptions().defaultZoom = 8;
        Open(wnd);
        bench.Synth().SetView(&wnd);
        wnd.SetRecoverySaver(&saver);
    }
    // The synth lets go of wnd here because the window is a member and is destroyed only after
    // TearDown.
    void TearDown() override
    {
        bench.Synth().SetView(nullptr);
        SetClock(nullptr);
    }
    // The synth is attached before the window is created, and the messages creation leaves waiting
    // are handled before the test goes on. A failed ASSERT leaves only this helper, not the test
    // that called it.
    void Open(CountingWnd& w, RECT r = {0, 0, 80, 48})
    {
        w.GetModifier().AttachSynth(&bench.Synth());
        ASSERT_TRUE(w.CreateInForeign(host, WS_CHILD | WS_VISIBLE, r));
        SyncAndDispatch();
    }
    // The clock moves first and the tick follows, so a timer due exactly at the end of the span
    // still fires: Advance(340) stops short of a 350 ms timer and another Advance(10) reaches it.
    // Spans should be multiples of 10, since 345 would run 35 ticks, that is 350 ms. The clock
    // counts microseconds, hence 10'000 a step.
    void Advance(int ms)
    {
        for (int t = 0; t < ms; t += 10) {
            clock.now += 10'000;
            UiThread::RunOneTick();
        }
    }
    Gdiplus::PointF Origin() { return bench.Top()->GetViewOffset(); }

    ScopedRunMode runMode{0};
    UiLockGuard ui;
    FakeWindowClock& clock = FakeWindowClock::ForTest();
    ScopedEngineSettings settings;
    ModuleBench bench;
    HeadlessBackend* backend = nullptr;
    NativeWindow host = 0;
    CountingSaver saver;
    CountingWnd wnd;
};

// ---- Recovery -----------------------------------------------------------------------------

TEST_F(SchematicWindowLifetimeTest, TheRecoveryTimerSavesOncePerCompletedActionWhileFocused)
{
    wnd.SetFocus();
    wnd.StartRecoveryTimer();
    Advance(29'990);
    EXPECT_EQ(saver.saves, 0);
    Advance(10);
    EXPECT_EQ(saver.saves, 1) << "due at 30 s";
    EXPECT_TRUE(wnd.IsRecoveryTimerRunning());
    EXPECT_TRUE(wnd.IsActionRunning()) << "the next tick waits for another action";
    Advance(90'000);
    EXPECT_EQ(saver.saves, 1) << "no action ran since: the ticks skip the save";
    // The ticks came at 30, 60, 90 and 120 s. The timer is periodic, and a skipped save neither
    // stops nor delays it.
    EXPECT_EQ(wnd.ticks[CSchematicWnd::kRecoveryTimer], 4);

    wnd.StartRecoveryTimer(); // what an action's end does: the flag cleared, the timer kept
    EXPECT_FALSE(wnd.IsActionRunning());
    Advance(30'000);
    EXPECT_EQ(saver.saves, 2);
    EXPECT_EQ(saver.ended, 0);
}

TEST_F(SchematicWindowLifetimeTest, ASetActionRunningFlagSkipsThatTicksSave)
{
    wnd.SetFocus();
    wnd.StartRecoveryTimer();
    // Has to follow StartRecoveryTimer, which clears this flag.
    wnd.SetActionRunning(true);
    Advance(30'000);
    EXPECT_EQ(saver.saves, 0);
    EXPECT_TRUE(wnd.IsRecoveryTimerRunning());
    EXPECT_TRUE(GetOptions().autoRecovery);
}

// One failed save runs the whole ending: a single message box, the option switched off, the timer
// stopped and the saver told. A later start must not undo it, or the user would get a box at each
// interval.
TEST_F(SchematicWindowLifetimeTest, AFailingSaverGivesOneBoxAndTurnsRecoveryOff)
{
    MessageBoxCapture boxes;
    saver.succeeds = false;
    wnd.SetFocus();
    wnd.StartRecoveryTimer();
    Advance(30'000);
    EXPECT_EQ(saver.saves, 1);
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_FALSE(GetOptions().autoRecovery);
    EXPECT_FALSE(wnd.IsRecoveryTimerRunning());
    EXPECT_EQ(saver.ended, 1) << "the saver hears that recovery ended";

    wnd.StartRecoveryTimer(); // a later action: recovery stays ended in this window
    EXPECT_FALSE(wnd.IsRecoveryTimerRunning());
    Advance(60'000);
    EXPECT_EQ(saver.saves, 1);
    EXPECT_EQ(boxes.Texts().size(), 1u);
}

// The focus is looked at after the save, not before, so the last changes are still written. Unlike
// a failure this only stops the timer: the option stays on and the saver does not hear of an end.
TEST_F(SchematicWindowLifetimeTest, WithoutTheFocusTheRecoveryTimerStopsAfterItsSave)
{
    wnd.StartRecoveryTimer(); // the window never took the focus
    Advance(30'000);
    EXPECT_EQ(saver.saves, 1);
    EXPECT_FALSE(wnd.IsRecoveryTimerRunning());
    EXPECT_TRUE(GetOptions().autoRecovery);
    EXPECT_EQ(saver.ended, 0);
}

TEST_F(SchematicWindowLifetimeTest, NoSaverIsAFailedSaveAndRecoveryOffSavesNothing)
{
    MessageBoxCapture boxes;
    wnd.SetFocus();
    GetOptions().autoRecovery = false;
    wnd.StartRecoveryTimer();
    Advance(30'000);
    EXPECT_EQ(saver.saves, 0);
    EXPECT_FALSE(wnd.IsRecoveryTimerRunning()) << "recovery off ends it";
    // Switching the option off ends recovery just as a failure does, but without an attempt to
    // save.
    EXPECT_EQ(saver.ended, 1);

    GetOptions().autoRecovery = true;
    CountingWnd unsaved; // recovery ended in wnd: its timer does not start again
    Open(unsaved, {100, 0, 180, 48});
    unsaved.SetFocus();
    // This window has no saver, and the tick treats that like a saver that answered false.
    unsaved.StartRecoveryTimer();
    Advance(30'000);
    // The capture spans both halves of the test: ending recovery by the option adds no box to the
    // one the failed save gives.
    EXPECT_EQ(boxes.Texts().size(), 1u);
    EXPECT_FALSE(GetOptions().autoRecovery);
}

TEST_F(SchematicWindowLifetimeTest, InAPlugInTheRecoveryTicksDoNothing)
{
    wnd.SetFocus();
    wnd.StartRecoveryTimer();
    // Changed only after the timer has started in the editor mode, so the ticks themselves must
    // look at the run mode. The object stays in scope to the end of the test.
    ScopedRunMode plugin{3};
    Advance(90'000);
    EXPECT_EQ(saver.saves, 0);
    // Ticks at 30, 60 and 90 s reached the window although nothing was saved.
    EXPECT_EQ(wnd.ticks[CSchematicWnd::kRecoveryTimer], 3);
    EXPECT_TRUE(wnd.IsRecoveryTimerRunning()) << "the timer keeps running";
    EXPECT_EQ(saver.ended, 0);
}

// ---- Auto-link ----------------------------------------------------------------------------

class AutoLinkTest : public SchematicWindowLifetimeTest {
protected:
    void SetUp() override
    {
        SchematicWindowLifetimeTest::SetUp();
        a = bench.MakeModule();
        b = bench.MakeModule();
        // The third candidate repeats the first, so three entries must end as two links.
        wnd.DragState().candidates = {CLinkCandidate(CInstHandle(a), 0, CInstHandle(b), 0), CLinkCandidate(CInstHandle(a), 1, CInstHandle(b), 0), CLinkCandidate(CInstHandle(a), 0, CInstHandle(b), 0)};
    }
    int Ticks(UINT_PTR id) { return wnd.ticks[id]; }
    CInst* a = nullptr;
    CInst* b = nullptr;
};

// Measured from the restart, the delay timer fires at 350 ms, the flashes at 450, 500, 550, 600
// and 650 ms, and the link step at 700 ms. Just one of the three timers is armed at a time, and
// GetAutoLinkTimer returns its id, or 0 when none is.
TEST_F(AutoLinkTest, TimerOneLeadsToFiveFlashesAndTheLinkStepOnce)
{
    wnd.RestartAutoComplete();
    EXPECT_EQ(wnd.GetAutoLinkTimer(), CSchematicWnd::kAutoLinkDelayTimer);
    Advance(340);
    EXPECT_EQ(Ticks(1), 0);
    Advance(10);
    EXPECT_EQ(Ticks(1), 1) << "at the completion delay";
    EXPECT_EQ(wnd.GetAutoLinkTimer(), CSchematicWnd::kAutoLinkFlashTimer);
    Advance(100);
    EXPECT_EQ(Ticks(2), 1);
    EXPECT_EQ(wnd.DragState().candidateCount, 1);
    // After the first flash's 100 ms the following ones are 50 ms apart. The flash count is kept
    // in candidateCount, which is not the number of candidates.
    for (int count = 2; count <= 4; ++count) {
        Advance(50);
        EXPECT_EQ(wnd.DragState().candidateCount, count);
        EXPECT_EQ(wnd.GetAutoLinkTimer(), CSchematicWnd::kAutoLinkFlashTimer) << "count " << count << " re-arms 2";
    }
    Advance(50);
    EXPECT_EQ(Ticks(2), 5);
    EXPECT_EQ(wnd.GetAutoLinkTimer(), CSchematicWnd::kAutoLinkMakeTimer) << "the fifth starts 3";
    EXPECT_TRUE(wnd.GetPendingLinks().empty());
    Advance(50); // 350 + 100 + 5 x 50 ms
    EXPECT_EQ(Ticks(3), 1);
    // Each candidate once became a link, made at once while the drag is provisional.
    ASSERT_EQ(wnd.GetProvisionalLinks().size(), 2u) << "each candidate once";
    EXPECT_TRUE(wnd.GetProvisionalLinks()[1]->GetFlag());
    EXPECT_TRUE(wnd.GetPendingLinks().empty());
    EXPECT_TRUE(wnd.DragState().candidates.empty());
    EXPECT_EQ(wnd.DragState().candidateCount, 0);
    EXPECT_EQ(wnd.GetAutoLinkTimer(), 0u);
    Advance(1'000);
    EXPECT_EQ(Ticks(1) + Ticks(2) + Ticks(3), 1 + 5 + 1) << "nothing runs after the link step";
}

// By 500 ms two flashes have run. The restart puts the count back to 0 but keeps the candidates,
// and the full 700 ms must pass again before the link step.
TEST_F(AutoLinkTest, AChangeInBetweenStartsOverFromTimerOneAndCancelStopsIt)
{
    wnd.RestartAutoComplete();
    Advance(500);
    EXPECT_GT(wnd.DragState().candidateCount, 0);
    wnd.RestartAutoComplete();
    EXPECT_EQ(wnd.DragState().candidateCount, 0);
    Advance(690);
    EXPECT_EQ(Ticks(3), 0);
    Advance(10);
    EXPECT_EQ(Ticks(3), 1) << "700 ms after the last change";

    // The link step emptied the list, so the cancel half needs a new candidate.
    wnd.DragState().candidates = {CLinkCandidate(CInstHandle(a), 0, CInstHandle(b), 0)};
    wnd.RestartAutoComplete();
    // Falls between the delay timer at 350 ms and the first flash at 450 ms, so the cancel meets
    // an armed flash timer.
    Advance(400);
    wnd.CancelAutoLink();
    EXPECT_EQ(wnd.GetAutoLinkTimer(), 0u);
    EXPECT_TRUE(wnd.DragState().candidates.empty());
    EXPECT_TRUE(wnd.GetPendingLinks().empty());
    EXPECT_EQ(wnd.DragState().candidateCount, 0);
    Advance(1'000);
    // Still the one tick from the first half; the cancelled run adds none.
    EXPECT_EQ(Ticks(3), 1);
}

TEST_F(AutoLinkTest, WithAutoCompleteOffNoTimerStarts)
{
    GetOptions().autoComplete = false;
    wnd.RestartAutoComplete();
    EXPECT_EQ(wnd.GetAutoLinkTimer(), 0u);
    Advance(2'000);
    EXPECT_EQ(Ticks(1) + Ticks(2) + Ticks(3), 0);
}

TEST_F(AutoLinkTest, AFocusLossCancelsTheAutoLinkUnlessAnActionEntryIsHovered)
{
    CountingWnd other;
    Open(other, {100, 0, 180, 48});
    wnd.SetFocus();
    wnd.RestartAutoComplete();
    // Any index from 0 up stands for a hovered entry and -1 for none. While one is hovered, losing
    // the focus must leave the candidates and the timer as they are.
    wnd.DragState().hoveredActionIndex = 2;
    other.SetFocus();
    EXPECT_EQ(wnd.GetAutoLinkTimer(), CSchematicWnd::kAutoLinkDelayTimer);
    EXPECT_EQ(wnd.DragState().candidates.size(), 3u);

    wnd.SetFocus();
    wnd.DragState().hoveredActionIndex = -1;
    // The hover state is set by hand, with phases other than zero, so the checks below can show
    // that the focus loss resets both flags and both phases.
    wnd.HoverState().linkHovering = true;
    wnd.HoverState().linkPhase = 3;
    wnd.HoverState().connectorHovering = true;
    wnd.HoverState().connectorPhase = 2;
    other.SetFocus();
    EXPECT_EQ(wnd.GetAutoLinkTimer(), 0u);
    EXPECT_TRUE(wnd.DragState().candidates.empty());
    EXPECT_FALSE(wnd.HoverState().linkHovering);
    EXPECT_EQ(wnd.HoverState().linkPhase, 0);
    EXPECT_FALSE(wnd.HoverState().connectorHovering);
    EXPECT_EQ(wnd.HoverState().connectorPhase, 0);
}

// ---- Hover phases -------------------------------------------------------------------------

TEST_F(SchematicWindowLifetimeTest, HoverPhasesRiseOneASecondAndWrapPast3600)
{
    wnd.HoverState().linkHovering = true;
    Advance(1'000);
    EXPECT_NEAR(wnd.HoverState().linkPhase, 1.0f, 1e-3f);
    EXPECT_EQ(wnd.HoverState().connectorPhase, 0) << "no connector hovered";
    wnd.HoverState().connectorHovering = true;
    wnd.HoverState().connectorPhase = 3599.99f;
    Advance(20);
    EXPECT_NEAR(wnd.HoverState().connectorPhase, 1800.01f, 1e-2f) << "just above 1800";
    Advance(20);
    EXPECT_GT(wnd.HoverState().connectorPhase, 1800.02f) << "and rising";
}

// ---- Focus and the process's windows ------------------------------------------------------

TEST_F(SchematicWindowLifetimeTest, TwoEditorWindowsHandTheCrashReportTimerToTheFocusedOne)
{
    CountingWnd other;
    Open(other, {100, 0, 180, 48});
    wnd.SetFocus();
    other.SetFocus();
    EXPECT_EQ(CSchematicWnd::GetActiveSchematicWindow(), &other);
    EXPECT_EQ(CSchematicWnd::GetLastFocusWindow(), &wnd);
    // Creating and focusing the windows may already have produced ticks; clearing the counts
    // limits the check to the second that follows.
    wnd.ticks.clear();
    other.ticks.clear();
    Advance(1'000);
    EXPECT_EQ(wnd.ticks[CSchematicWnd::kCrashReportTimer], 0);
    // Ten ticks in 1'000 ms: the timer runs every 100 ms, and only in the window with the focus.
    EXPECT_EQ(other.ticks[CSchematicWnd::kCrashReportTimer], 10);

    wnd.SetFocus();
    wnd.ticks.clear();
    other.ticks.clear();
    Advance(1'000);
    EXPECT_EQ(wnd.ticks[CSchematicWnd::kCrashReportTimer], 10);
    EXPECT_EQ(other.ticks[CSchematicWnd::kCrashReportTimer], 0);
    EXPECT_EQ(CSchematicWnd::GetActiveSchematicWindow(), &wnd);
}

// The process-wide pointers must not outlive the windows they name. The windows are opened and
// focused first and the run mode is changed just before they are destroyed, so it is the cleanup
// on destruction that is tried in each mode.
TEST_F(SchematicWindowLifetimeTest, AGoneWindowIsForgottenAsActiveAndLastFocusInEveryRunMode)
{
    for (const int mode : {0, 1, 2, 3, 4}) {
        auto first = std::make_unique<CountingWnd>();
        auto second = std::make_unique<CountingWnd>();
        Open(*first, {100, 0, 180, 48});
        Open(*second, {200, 0, 280, 48});
        first->SetFocus();
        second->SetFocus();
        ASSERT_EQ(CSchematicWnd::GetActiveSchematicWindow(), second.get());
        ASSERT_EQ(CSchematicWnd::GetLastFocusWindow(), first.get());
        ScopedRunMode scoped{mode};
        // Goes while the second window has the focus, so the last focus pointer is cleared by the
        // window's end and not by another focus change.
        first.reset();
        EXPECT_EQ(CSchematicWnd::GetLastFocusWindow(), nullptr) << "run mode " << mode;
        second.reset();
        EXPECT_EQ(CSchematicWnd::GetActiveSchematicWindow(), nullptr) << "run mode " << mode;
    }
}

TEST_F(SchematicWindowLifetimeTest, TheAudioDevicesFollowTheFocusUnlessItComesBackFromTheLastFocusWindow)
{
    int follows = 0;
    // Counts just the calls that make this bench's synth the active one for sound.
    const EngineSeamObserver before = SetEngineSeamObserver([&](const char* seam, const void* subject) {
        if (std::string(seam) == "DSoundSetActiveSynth" && subject == &bench.Synth())
            ++follows;
    });
    RecordingWnd plain; // a window of the editor that is no schematic window
    ASSERT_TRUE(plain.CreateInForeign(host, WS_CHILD | WS_VISIBLE, {100, 0, 180, 48}));
    wnd.SetFocus(); // from no window at all
    EXPECT_EQ(follows, 1);
    plain.SetFocus();
    wnd.SetFocus();
    // The first return from plain still counts. From then on plain is the last focus window, so
    // the next return from it leaves the devices alone.
    EXPECT_EQ(follows, 2);
    EXPECT_EQ(CSchematicWnd::GetLastFocusWindow(), &plain);
    plain.SetFocus();
    wnd.SetFocus(); // back from where it went last
    EXPECT_EQ(follows, 2);
    // The observer captures follows by reference, so it has to be removed before this function's
    // locals go.
    SetEngineSeamObserver(before);
}

// ---- The view -----------------------------------------------------------------------------

TEST_F(SchematicWindowLifetimeTest, AZoomChangeKeepsTheCentreAndACanvasNarrowerThanTheClientSitsAtZero)
{
    // The zoom is set beforehand; OnZoomChanged is told the old and new values and adjusts only
    // the origin. Across that is (40 + 8) * 10 / 8 - 40 = 20, and down (24 + 8) * 10 / 8 - 24 =
    // 16.
    bench.Top()->SetZoom(10);
    wnd.OnZoomChanged(8, 10); // centre (40, 24) + origin (8, 8) moves to a quarter further
    EXPECT_EQ(Origin().X, 20);
    EXPECT_EQ(Origin().Y, 16);

    CountingWnd wide;
    Open(wide, {0, 60, 200, 108}); // 200 x 48
    bench.Synth().SetView(&wide);
    bench.Top()->SetViewOffset(Gdiplus::PointF(30, 30));
    bench.Top()->SetZoom(0.15f);
    // The canvas is 1024 * 0.15 = 153.6 pixels. That is less than the 200 pixel width, so x
    // becomes 0. It is more than the height of 48, so y keeps the centre: (24 + 30) * 1.5 - 24 =
    // 57.
    wide.OnZoomChanged(0.1f, 0.15f); // the canvas is 154 pixels: narrower, not lower
    EXPECT_EQ(Origin().X, 0);
    EXPECT_EQ(Origin().Y, 57);

    bench.Top()->SetViewOffset(Gdiplus::PointF(30, 30));
    // The new origin depends on the ratio of new to old zoom, which does not exist for an old zoom
    // of 0, so the origin stays at 30.
    wide.OnZoomChanged(0, 0.15f); // a broken old zoom moves nothing
    EXPECT_EQ(Origin().Y, 30);
    // wide is a local and is destroyed at the end of this test, so the synth must have its earlier
    // view back by then.
    bench.Synth().SetView(&wnd);
}

TEST_F(SchematicWindowLifetimeTest, HorizontalScrollRequestsMoveTheViewByGridSquares)
{
    struct Row {
        WORD code;
        WORD position;
        float expectedX;
    };
    // Zoom 8, origin (8, 8), a page of 80 / 8 = 10 squares.
    const Row rows[] = {
        {SB_LINERIGHT, 0, 16}, {SB_LINELEFT, 0, 0},       {SB_PAGERIGHT, 0, 88}, {SB_PAGELEFT, 0, 0},
        {SB_THUMBTRACK, 400, 400}, {SB_THUMBPOSITION, 96, 96}, {7, 0, 8},
    };
    for (const Row& row : rows) {
        // Put back for each row, so that no result depends on the row before.
        bench.Top()->SetViewOffset(Gdiplus::PointF(8, 8));
        // WM_HSCROLL carries the request code in the low word of wParam and the thumb position in
        // the high word.
        wnd.SendMessage(WM_HSCROLL, WPARAM(row.code) | (WPARAM(row.position) << 16), 0);
        EXPECT_EQ(Origin().X, row.expectedX) << "code " << row.code;
        EXPECT_EQ(Origin().Y, 8) << "code " << row.code;
    }
    // With both flags off the window is a run-time view. Either scroll message must then leave the
    // origin alone.
    wnd.SetEditFlag(false);
    wnd.SetBrowseFlag(false);
    bench.Top()->SetViewOffset(Gdiplus::PointF(8, 8));
    wnd.SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
    wnd.SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(Origin().X, 8) << "a run-time view does not scroll";
}

TEST_F(SchematicWindowLifetimeTest, TheMiddleButtonResetsTheViewInTheEditorOnly)
{
    bench.Top()->SetZoom(3);
    bench.Top()->SetViewOffset(Gdiplus::PointF(50, 40));
    {
        // Edit and browse flags are still as they were, so here the run mode by itself blocks the
        // reset.
        ScopedRunMode plugin{2};
        wnd.SendMessage(WM_MBUTTONDOWN, 0, 0);
        EXPECT_EQ(bench.Top()->GetZoom(), 3);
    }
    wnd.SetEditFlag(false);
    wnd.SetBrowseFlag(false);
    wnd.SendMessage(WM_MBUTTONDOWN, 0, 0);
    EXPECT_EQ(bench.Top()->GetZoom(), 3);
    // The edit flag is still off: browsing alone is enough for the reset, which takes the zoom
    // from defaultZoom, 8.
    wnd.SetBrowseFlag(true);
    // An entry's index would no longer match what lies under the pointer once the view has jumped,
    // and the reset puts it back to -1.
    wnd.DragState().hoveredActionIndex = 1;
    wnd.SendMessage(WM_MBUTTONDOWN, 0, 0);
    EXPECT_EQ(bench.Top()->GetZoom(), 8);
    EXPECT_EQ(Origin().X, 0);
    EXPECT_EQ(Origin().Y, 0);
    EXPECT_EQ(wnd.DragState().hoveredActionIndex, -1);
}

} // namespace
