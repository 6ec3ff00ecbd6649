// The plug-in export command around its dialog: the central tickers paused while it runs
// and as they were afterwards, and a cancelled dialog that stores nothing.
#include "base/COptions.h"
#include "engine/events/IWindowsTicker.h"
#include "engine/modules/ModuleExportSeam.h"
#include "tests/shell/ShellTestSupport.h"
#include "tests/support/ModuleBench.h"
#include "toolbox/export/CExportVst.h"
#include "toolbox/export/ExportCommands.h"

#include <gtest/gtest.h>

namespace {

class PauseWatcher : public DialogHandler {
public:
    PauseWatcher() { SetDialogHandler(this); }
    ~PauseWatcher() override { SetDialogHandler(nullptr); }
    bool RunForm(const FormRequest& request) override
    {
        dialogs.push_back(request.model->DialogId());
        pausedInDialog = AreCentralTickersPaused();
        return false;
    }
    std::vector<int> dialogs;
    bool pausedInDialog = false;
};

} // namespace

TEST(ExportCommands, TheTickersArePausedDuringTheCommandAndACancelStoresNothing)
{
    shell_test::TempHome home;
    ScopedEngineSettings settings;
    ModuleBench bench;
    CInstCustom* module = bench.MakeModule();
    InstallExportCommands();
    for (bool pausedBefore : {false, true}) {
        SetCentralTickersPaused(pausedBefore);
        PauseWatcher watcher;
        module->ExportVst();
        EXPECT_EQ(watcher.dialogs, std::vector<int>{kExportVstDialog});
        EXPECT_TRUE(watcher.pausedInDialog);
        EXPECT_EQ(AreCentralTickersPaused(), pausedBefore) << "the previous value comes back";
    }
    SetCentralTickersPaused(false);
    InstallModuleExportCommands({});
    EXPECT_EQ(bench.Synth().FindVstExportSettings(module), nullptr) << "a cancelled dialog stores no records";
}
