// The wheel under a private Xvfb, driven through XTest: two editor schematic windows side
// by side in one host window, the keyboard focus in the left one. The server sends the
// wheel to the window under the pointer, or to the window that holds the mouse capture,
// without any help from the schematic window.
#include "platform/win/Clock.h"
#include "platform/win/UiLock.h"
#include "platform/win/UiThread.h"
#include "platform/window/WindowLayer.h"
#include "tests/platform/window/WindowTestSupport.h"
#include "tests/platform/window/x11/XvfbServer.h"
#include "tests/view/x11/XvfbHostWindow.h"
#include "tests/support/EngineBench.h"
#include "tests/support/ModuleBench.h"
#include "tests/support/ScopedRunMode.h"
#include "view/CSchematicWnd.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <gtest/gtest.h>

namespace {

// MoveTo adds the host's origin to a point, so the tests can give points relative to the host
// window. The host is split at x = 100, which puts x = 50 in the middle of the left editor and x =
// 150 in the middle of the right one.
constexpr int kHostX = 0, kHostY = 100, kWidth = 200, kHeight = 80;

// Counts the wheel messages that reach one editor and still hands each on, so the schematic's own
// wheel handling runs as usual.
class WheelCountingWnd : public CSchematicWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_MOUSEWHEEL)
            ++wheels;
        return CSchematicWnd::WindowProc(message, wParam, lParam);
    }
    int wheels = 0;
};

class SchematicWindowWheelX11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        REQUIRE_XVFB(SharedXvfbServer());
        ASSERT_TRUE(m_hostWindow.Open(kHostX, kHostY, kWidth, kHeight));
        // Set only once the host window is open; TearDown takes a null here to mean that there is
        // nothing to undo.
        m_test = m_hostWindow.XDisplay();
        const Window host = m_hostWindow.XWindow();
        SetClock(&m_clock);
        for (WheelCountingWnd* w : {&m_left, &m_right})
            w->GetModifier().AttachSynth(&m_bench.Synth());
        ASSERT_TRUE(m_left.CreateInForeign(host, WS_CHILD | WS_VISIBLE, {0, 0, kWidth / 2, kHeight}));
        ASSERT_TRUE(m_right.CreateInForeign(host, WS_CHILD | WS_VISIBLE, {kWidth / 2, 0, kWidth, kHeight}));
        Settle();
        m_left.SetFocus();
        Settle();
    }
    void TearDown() override
    {
        if (!m_test)
            return;
        // The two children go before the host window that contains them, and the fake clock stays
        // installed until both are gone.
        m_left.DestroyWindow();
        m_right.DestroyWindow();
        SetClock(nullptr);
        m_hostWindow.Close();
    }
    void Settle() { m_hostWindow.Settle(m_clock); }
    void MoveTo(int hostX, int hostY)
    {
        // Screen -1 is the one the pointer is on. The last argument is a delay, and CurrentTime is
        // 0 there, so the event goes out at once.
        XTestFakeMotionEvent(m_test, -1, kHostX + hostX, kHostY + hostY, CurrentTime);
        Settle();
    }
    // One notch away from the user (button 4).
    void Wheel()
    {
        // X reports a notch as a press and a release of button 4; the tests expect one
        // WM_MOUSEWHEEL for the pair.
        XTestFakeButtonEvent(m_test, 4, True, CurrentTime);
        XTestFakeButtonEvent(m_test, 4, False, CurrentTime);
        Settle();
    }

    ScopedRunMode m_runMode{0};
    UiLockGuard m_ui;
    FakeWindowClock& m_clock = FakeWindowClock::ForTest();
    ScopedEngineSettings m_settings;
    // Declared before the editors, so its synth outlives the windows attached to it.
    ModuleBench m_bench;
    XvfbHostWindow m_hostWindow;
    Display* m_test = nullptr;
    WheelCountingWnd m_left;
    WheelCountingWnd m_right;
};

TEST_F(SchematicWindowWheelX11, TheWheelReachesTheWindowUnderThePointerNotTheFocusedOne)
{
    ASSERT_EQ(CWnd::GetFocus(), &m_left);
    MoveTo(150, 40);
    Wheel();
    EXPECT_EQ(m_right.wheels, 1);
    EXPECT_EQ(m_left.wheels, 0);
    EXPECT_EQ(CWnd::GetFocus(), &m_left) << "the wheel moves no focus";

    // The counters run on from the first half, so the right one must stay at 1.
    MoveTo(50, 40);
    Wheel();
    EXPECT_EQ(m_left.wheels, 1);
    EXPECT_EQ(m_right.wheels, 1);
}

TEST_F(SchematicWindowWheelX11, WhileAWindowHoldsTheCaptureTheWheelGoesToIt)
{
    MoveTo(50, 40);
    m_left.SetCapture();
    MoveTo(150, 40);
    Wheel();
    EXPECT_EQ(m_left.wheels, 1);
    EXPECT_EQ(m_right.wheels, 0);
    // The pointer has not moved since x = 150, so the next notch shows that releasing the capture
    // alone sends the wheel back to the right window.
    m_left.ReleaseCapture();
    Settle();
    Wheel();
    EXPECT_EQ(m_right.wheels, 1);
}

} // namespace
