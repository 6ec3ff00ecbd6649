// The tooltip window on the headless window layer with the test's clock: its lines, its
// size, when it shows and where, and what hides it.
#include "components/gui/CToolTip.h"
#include "platform/gdiplus/GdiplusStartup.h"
#include "platform/win/UiThread.h"
#include "tests/platform/window/WindowTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Runs a tip and its owner window on a simulated backend, so pointer, time and screen size change
// only when a test changes them.
class ToolTipTest : public HeadlessWindowTest {
protected:
    void SetUp() override
    {
        HeadlessWindowTest::SetUp();
        Gdiplus::StartGdiplusForProcess();
        Open(owner, {10, 20, 210, 170}); // the owner's client origin at (110, 70) of the screen
        // Has to follow Open, because the tip is told here that its owner's window exists.
        tip.OnOwnerCreated();
        owner.handlers[WM_NOTIFY] = [this](WPARAM id, LPARAM header) {
            // Stores true only for the tip's own showing notice and false for any other
            // notification, so comparing with a single true also rules out extra messages.
            notified.push_back(id == CToolTip::kShowingNotify &&
                               reinterpret_cast<const NMHDR*>(header)->hwndFrom == tip.Native());
            return LRESULT(1);
        };
    }
    // Moves the simulated pointer first and relays the move by hand afterwards, so the tip finds
    // the pointer already at the new place.
    void PointerAt(POINT screen)
    {
        backend->MoveTo(screen, 1);
        SyncAndDispatch();
        tip.RelayMouseMessage({&owner, WM_MOUSEMOVE, 0, 0, 0, {}});
    }
    void Advance(uint64_t ms)
    {
        // The clock counts microseconds. The tick then runs the timers that have come due, and the
        // last step delivers the window changes they caused.
        clock.now += ms * 1000;
        UiThread::RunOneTick();
        SyncAndDispatch();
    }
    bool Shown() const { return tip.IsWindow() && backend->Visible(tip.Native()); }

    RecordingWnd owner;
    CToolTip tip{&owner};
    std::vector<bool> notified;
};

TEST(ToolTipLines, EmptyPiecesAreDroppedAndTheFirstOfSeveralIsBold)
{
    EXPECT_EQ(CToolTip::SplitLines("A\n\nB"), (std::vector<CString>{"A", "B"}));
    EXPECT_EQ(CToolTip::SplitLines("\nGain\n"), (std::vector<CString>{"Gain"}));
    EXPECT_TRUE(CToolTip::SplitLines("").empty());
    Gdiplus::StartGdiplusForProcess();
    // A bold line measures wider than the same line in regular weight.
    EXPECT_GT(CToolTip::MeasureLines({"WWWW", "i"}).Width(), CToolTip::MeasureLines({"WWWW"}).Width());
    // Only the first of several lines is bold and a lone line is not, so WWWW in second place is
    // as wide as WWWW alone.
    EXPECT_EQ(CToolTip::MeasureLines({"i", "WWWW"}).Width(), CToolTip::MeasureLines({"WWWW"}).Width());
    const RECT one = CToolTip::MeasureLines({"Gain"}), two = CToolTip::MeasureLines({"Gain", "Gain"});
    EXPECT_GT(two.Height(), one.Height() + 6);
    // With no lines only the margins remain, 18 wide and 8 high.
    EXPECT_EQ(CToolTip::MeasureLines({}), (RECT{0, 0, 18, 8}));
}

TEST_F(ToolTipTest, ARestOfASecondShowsTheTipBelowRightOfThePointerAndAMinuteHidesIt)
{
    PointerAt({150, 100});
    tip.ShowText("Gain\nDrag up", {0, 0, 100, 100});
    Advance(999);
    EXPECT_FALSE(Shown());
    Advance(1);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(notified, std::vector<bool>{true});
    const RECT size = CToolTip::MeasureLines({"Gain", "Drag up"});
    // The tip's corner sits 8 right of and 24 below the pointer: (150, 100) gives (158, 124).
    EXPECT_EQ(backend->Geometry(tip.Native()), (RECT{158, 124, 158 + size.Width(), 124 + size.Height()}));
    EXPECT_EQ(tip.RunningTimer(), CToolTip::kHideTimer);
    // The minute counts from the moment of showing, so 59999 ms leave the tip up and one more
    // hides it.
    Advance(59999);
    EXPECT_TRUE(Shown());
    Advance(1);
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(tip.IsActive());
    EXPECT_TRUE(tip.HotRect().IsEmpty());
}

TEST_F(ToolTipTest, AOnePixelMoveHidesTheShownTipAndRestingAgainShowsItAfterAnotherSecond)
{
    PointerAt({150, 100});
    tip.ShowText("Gain", {0, 0, 100, 100});
    Advance(1000);
    ASSERT_TRUE(Shown());
    PointerAt({151, 100});
    // Hiding also ends the tip's activity, so resting alone would not bring it back; it takes a
    // new ShowText, which starts a full second again.
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(tip.IsActive());
    tip.ShowText("Gain", {0, 0, 100, 100}); // the owner's hover update after the move
    Advance(999);
    EXPECT_FALSE(Shown());
    Advance(1);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(backend->Geometry(tip.Native()).left, 159);
}

TEST_F(ToolTipTest, AnyClickOrTheWheelHidesItAtOnce)
{
    for (UINT message : {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN, WM_MOUSEWHEEL}) {
        SCOPED_TRACE(message);
        PointerAt({150, 100});
        tip.ShowText("Gain", {0, 0, 100, 100});
        Advance(1000);
        ASSERT_TRUE(Shown());
        tip.RelayMouseMessage({&owner, message, 0, 0, 0, {}});
        EXPECT_FALSE(Shown());
        EXPECT_FALSE(tip.IsActive());
        // Zero means no timer is running: the hide timer must go with the tip, or it would fire
        // into the next round of this loop.
        EXPECT_EQ(tip.RunningTimer(), 0u);
    }
    // A click while the delay runs: it never shows.
    PointerAt({150, 100});
    tip.ShowText("Gain", {0, 0, 100, 100});
    tip.RelayMouseMessage({&owner, WM_LBUTTONDOWN, 0, 0, 0, {}});
    Advance(1000);
    EXPECT_FALSE(Shown());
}

TEST_F(ToolTipTest, NearTheRightEdgeItsRightEdgeMeetsTheScreensWidth)
{
    backend->SetScreenRect({0, 0, 320, 240});
    // The usual offset would put the left edge at 308, leaving 12 pixels of the 320, less than
    // even an empty tip's 18. The tip has to shift left.
    PointerAt({300, 100});
    tip.ShowText("A long tooltip text", {0, 0, 200, 150});
    Advance(1000);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(backend->Geometry(tip.Native()).right, 320);
}

TEST_F(ToolTipTest, ItShowsOnlyOverItsHotRectangleAndWhileThePointerIsStillInTheOwner)
{
    PointerAt({150, 100}); // client (40, 30)
    // The pointer at client (40, 30) is outside this rectangle, which begins at 50, so the delay
    // runs out without a tip.
    tip.ShowText("Gain", {50, 50, 60, 60});
    Advance(1000);
    EXPECT_FALSE(Shown());
    tip.Hide();
    tip.ShowText("Gain", {0, 0, 100, 100});
    // This move is not relayed, so the tip can learn that the pointer has left only by checking
    // when the delay ends.
    backend->MoveTo({5, 5}, 2); // off the owner before the delay ends
    SyncAndDispatch();
    Advance(1000);
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(notified.empty());
}

TEST_F(ToolTipTest, WithoutAnOwnerWindowNothingShowsAndDestroyingTheTipStopsItsTimers)
{
    CToolTip orphan(nullptr);
    orphan.ShowText("Gain", {0, 0, 100, 100});
    EXPECT_FALSE(orphan.IsWindow());
    EXPECT_EQ(orphan.MeasureText(), RECT{});

    PointerAt({150, 100});
    tip.ShowText("Gain", {0, 0, 100, 100});
    EXPECT_EQ(tip.RunningTimer(), CToolTip::kShowTimer);
    // Destroyed while the show timer runs. Advancing past its due time proves that it neither
    // fires nor creates the window again.
    tip.DestroyTipWindow();
    Advance(1000);
    EXPECT_FALSE(tip.IsWindow());
    EXPECT_EQ(tip.RunningTimer(), 0u);
}

} // namespace
