// The toolbox window with the real directory watcher on the user's module folder: a
// module file copied in, read, changed or removed reaches the item list on the window's
// watch timer. The test waits only on the watcher's own signals (its watches standing, a
// change listed) and then moves the window clock by one watch period.
#include "base/CDirectoryWatcher.h"
#include "platform/win/UiThread.h"
#include "tests/platform/gdiplus/GdiplusTestSupport.h"
#include "tests/platform/window/WindowTestSupport.h"
#include "tests/toolbox/lists/ToolboxBench.h"
#include "toolbox/window/CToolboxWnd.h"

#include <chrono>
#include <filesystem>
#include <fstream>

using namespace Gdiplus;

namespace {

// Only a hang reaches it.
constexpr std::chrono::milliseconds kBound{20000};

class ToolboxWatcherTest : public HeadlessWindowTest {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(StartGdiplusForProcess(), Ok); }

    void SetUp() override
    {
        HeadlessWindowTest::SetUp();
        ASSERT_TRUE(wnd.CreateInForeign(host, WS_CHILD | WS_VISIBLE, {0, 0, 300, 400}, 0));
        SyncAndDispatch();
        for (int ticks = 0; wnd.IsLayingOut() && ticks < 100; ++ticks)
            Tick(CToolboxWnd::kLayoutPeriodMs);
        bench.toolbox->WatchModuleFolders(watcher);
        ASSERT_TRUE(watcher.WaitUntilWatching(kBound));
    }
    void TearDown() override
    {
        watcher.Stop();
        wnd.DestroyWindow();
        HeadlessWindowTest::TearDown();
    }

    void Tick(UINT ms)
    {
        clock.now += uint64_t(ms) * 1000;
        UiThread::RunOneTick();
    }
    // Waits for the watcher's report, then lets one watch period pass.
    void TickAfterReport()
    {
        ASSERT_TRUE(watcher.WaitForChanges(kBound));
        Tick(CToolboxWnd::kWatchPeriodMs);
    }
    std::vector<CString> Shown()
    {
        std::vector<CString> names;
        for (CGOToolboxItem* item : wnd.GetItemsWnd().GetItems())
            names.push_back(item->GetName());
        return names;
    }

    ToolboxBench bench;
    CToolboxWnd wnd{*bench.toolbox};
    CDirectoryWatcher watcher;
};

TEST_F(ToolboxWatcherTest, AModuleFileCopiedInChangedAndRemovedReachesTheListOnTheWatchTimer)
{
    const std::string source = bench.DataFolder() + "/Source.hom";
    const std::string copied = bench.UserFolder() + "/Copied.hom";
    ToolboxBench::WriteModuleFile(source, "Copied");
    Tick(CToolboxWnd::kWatchPeriodMs);
    EXPECT_TRUE(Shown().empty());

    std::filesystem::copy_file(source, copied);
    TickAfterReport();
    ASSERT_EQ(Shown(), std::vector<CString>{"Copied"});
    CGOToolboxItem* item = bench.toolbox->GetAllItems().at(0);

    // A read of the file is reported too, and leaves the item as it is.
    item->GetEntry()->SetName("Named here");
    const uint64_t redraws = wnd.GetItemsWnd().GetRedrawCount();
    std::string bytes;
    std::getline(std::ifstream(copied, std::ios::binary), bytes);
    TickAfterReport();
    EXPECT_EQ(Shown(), std::vector<CString>{"Named here"});
    EXPECT_EQ(wnd.GetItemsWnd().GetRedrawCount(), redraws) << "nothing changed, nothing drawn";

    ToolboxBench::WriteModuleFile(copied, "Changed");
    TickAfterReport();
    EXPECT_EQ(Shown(), std::vector<CString>{"Changed"});
    EXPECT_EQ(bench.toolbox->GetAllItems(), std::vector<CGOToolboxItem*>{item}) << "the same item, read again";

    std::filesystem::remove(copied);
    TickAfterReport();
    EXPECT_TRUE(Shown().empty());
    EXPECT_TRUE(bench.toolbox->GetAllItems().empty());
}

} // namespace
