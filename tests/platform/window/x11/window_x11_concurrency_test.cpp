// The window layer losing its X server while the UI thread's timer runs: the layer ends,
// the process goes on. Run under the thread checker too: the display's connection dies
// under the UI thread and our own.
#include "../WindowTestSupport.h"
#include "XvfbServer.h"

#include "platform/win/UiThread.h"

#include <cstdlib>

namespace {

// In a process of its own: the layer there has never met another server.
void LoseTheServer()
{
    XvfbServer own;
    if (!own.Running())
        std::exit(2);
    UiLockGuard ui;
    if (!WindowLayer::Get())
        std::exit(3);
    RecordingWnd wnd;
    if (!wnd.Create(WS_POPUP | WS_VISIBLE, {0, 0, 40, 40}, nullptr))
        std::exit(4);
    wnd.SetTimer(1, 10);
    own.Kill();
    SyncAndDispatch();
    if (WindowLayer::Get())
        std::exit(5);
    RecordingWnd later;
    if (later.Create(WS_POPUP, {0, 0, 5, 5}, nullptr))
        std::exit(6);
    wnd.InvalidateRect(nullptr);
    SyncAndDispatch();
    wnd.DestroyWindow();
    std::exit(0);
}

TEST(X11ServerLoss, ALostServerEndsTheLayerNotTheProcess)
{
    if (!XvfbServer::Installed())
        GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps installs it)";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(LoseTheServer(), ::testing::ExitedWithCode(0), "");
}

} // namespace
