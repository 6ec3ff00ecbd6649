// The editor program's toolbox with the real directory watcher its loading starts, over
// XDG folders of the test's own: a module file copied into the user's folder after loading
// joins the list once the watcher has reported it and one watch period has passed on the
// window clock. The test waits only on the watcher's own signals.
#include "tests/platform/gdiplus/GdiplusTestSupport.h"
#include "tests/platform/window/WindowTestSupport.h"
#include "EditContainers.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/ScratchFolder.h"
#include "toolbox/modules/CModule.h"
#include "tools/editor/EditorToolbox.h"
#include "view/CSchematicWnd.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Only a hang reaches it.
constexpr std::chrono::milliseconds kBound{20000};

class EditorToolboxWatch : public HeadlessWindowTest {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(Gdiplus::StartGdiplusForProcess(), Gdiplus::Ok); }

    void SetUp() override
    {
        HeadlessWindowTest::SetUp();
        ASSERT_TRUE(schematic.CreateInForeign(host, WS_CHILD | WS_VISIBLE, {0, 0, 200, 200}));
        ASSERT_TRUE(toolbox.Open(schematic, {200, 0, 200 + EditorToolbox::kWidth, 300}));
        for (int ticks = 0; toolbox.IsLoading() && ticks < 100; ++ticks)
            Tick(EditorToolbox::kLoadPeriodMs);
        ASSERT_FALSE(toolbox.IsLoading());
        ASSERT_TRUE(toolbox.Watcher().WaitUntilWatching(kBound));
    }
    void TearDown() override
    {
        toolbox.Close();
        schematic.DestroyWindow();
        HeadlessWindowTest::TearDown();
    }
    void Tick(UINT ms)
    {
        clock.now += uint64_t(ms) * 1000;
        UiThread::RunOneTick();
    }
    std::vector<CString> ShownModules()
    {
        std::vector<CString> names;
        for (CGOToolboxItem* item : toolbox.Window().GetItemsWnd().GetItems())
            if (item->IsModuleItem())
                names.push_back(item->GetName());
        return names;
    }

    ScratchFolder folder{"corvane-editor-toolbox-watch"};
    ScopedEnvironmentVariable data{"XDG_DATA_HOME", folder / "data"};
    ScopedEnvironmentVariable config{"XDG_CONFIG_HOME", folder / "config"};
    CSchematicWnd schematic;
    EditorToolbox toolbox;
};

TEST_F(EditorToolboxWatch, AModuleFileCopiedInAfterLoadingJoinsTheListOnTheWatchTimer)
{
    EXPECT_EQ(schematic.GetToolbox(), &toolbox.Toolbox()) << "attached to the schematic";
    EXPECT_TRUE(ShownModules().empty());

    const std::string source = folder / "Amp.hom";
    editor_test::WriteEditModuleContainer(folder, "scratch.cvx", [&](ExampleSchematic& example) {
        CModule entry("Amp", example.module);
        ASSERT_TRUE(entry.Save(source.c_str()));
    });
    fs::create_directories(folder / "data/Corvane/Modules/User");
    fs::copy_file(source, folder / "data/Corvane/Modules/User/Amp.hom");
    ASSERT_TRUE(toolbox.Watcher().WaitForChanges(kBound));
    EXPECT_TRUE(ShownModules().empty()) << "not before the watch timer";
    Tick(CToolboxWnd::kWatchPeriodMs);
    EXPECT_EQ(ShownModules(), std::vector<CString>{"Amp"});
}

} // namespace
