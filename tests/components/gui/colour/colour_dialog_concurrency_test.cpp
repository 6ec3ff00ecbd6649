// The colour dialog component triggered on another thread while our UI thread runs: the
// trigger returns before the dialog opens, and the dialog runs on the UI thread.
#include "components/gui/colour/CInstColourDialog.h"
#include "tests/components/gui/DialogChooser.h"
#include "tests/components/gui/MouseTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(ColourDialogThreads, ATriggerElsewhereReturnsAndTheDialogRunsOnTheUiThread)
{
    MouseBench b;
    auto* dialog = b.Make<CInstColourDialog>(171, {ctTrigger, ctInt, ctColour}, {ctColour, ctTrigger, ctTrigger});
    DialogChooser chooser;
    chooser.answer = 0x00224466;
    EXPECT_TRUE(TriggerReturnsBeforeTheDialog(chooser, [&] { dialog->L2R_TriggerId(dialog->NextTriggerId(), 0); }));
    EXPECT_EQ(chooser.onUiThread, std::vector<bool>{true});
    EXPECT_EQ(dialog->GetChosen(), 0x00224466u);
}

} // namespace
