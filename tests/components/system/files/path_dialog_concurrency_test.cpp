// The file and folder dialog components triggered on another thread while our UI thread
// runs: the trigger returns before the dialog opens, and the dialog runs on the UI thread.
#include "components/system/files/CInstFileDialog.h"
#include "components/system/files/CInstFolderDialog.h"
#include "tests/components/gui/DialogChooser.h"
#include "tests/components/system/waves/WaveBench.h"

#include <gtest/gtest.h>

namespace {

TEST(PathDialogThreads, ATriggerElsewhereReturnsAndTheDialogRunsOnTheUiThread)
{
    for (const bool folder : {false, true}) {
        SCOPED_TRACE(folder ? "folder" : "file");
        WaveBench bench;
        bench.Bench().Catalogue().Define(103, {ctTrigger, ctString, ctInt, ctString, ctString, ctString, ctString},
                                         {ctString, ctTrigger, ctTrigger});
        bench.Bench().Catalogue().Define(1193, {ctTrigger, ctString, ctString}, {ctString, ctTrigger, ctTrigger});
        CInstPathDialog* dialog = folder ? static_cast<CInstPathDialog*>(bench.Make<CInstFolderDialog>(1193))
                                         : bench.Make<CInstFileDialog>(103);
        DialogChooser chooser;
        chooser.path = CString("/picked");
        EXPECT_TRUE(
            TriggerReturnsBeforeTheDialog(chooser, [&] { dialog->L2R_TriggerId(dialog->NextTriggerId(), 0); }));
        EXPECT_EQ(chooser.onUiThread, std::vector<bool>{true});
        EXPECT_EQ(dialog->GetPath(), "/picked");
    }
}

} // namespace
