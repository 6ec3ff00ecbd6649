// The colour dialog component triggered on another thread while our UI thread runs: the
// trigger returns before the dialog opens, and the dialog runs on the UI thread.
#include "components/gui/CInstColourDialog.h"
#include "tests/components/gui/DialogChooser.h"
#include "tests/components/gui/MouseTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

namespace {

TEST(ColourDialogThreads, ATriggerElsewhereReturnsAndTheDialogRunsOnTheUiThread)
{
    MouseBench b;
    auto* dialog = b.Make<CInstColourDialog>(171, {ctTrigger, ctInt, ctColour}, {ctColour, ctTrigger, ctTrigger});
    DialogChooser chooser;
    chooser.answer = 0x00224466;
    std::promise<void> triggerReturned, answered;
    std::shared_future<void> returned = triggerReturned.get_future().share();
    bool returnedFirst = false;
    chooser.meanwhile = [&] {
        returnedFirst = returned.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
        answered.set_value();
    };
    UiThread::Start();
    std::thread([&] {
        dialog->L2R_TriggerId(dialog->NextTriggerId(), 0);
        triggerReturned.set_value();
    }).join();
    ASSERT_EQ(answered.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
    UiThread::Stop();
    EXPECT_TRUE(returnedFirst);
    EXPECT_EQ(chooser.onUiThread, std::vector<bool>{true});
    EXPECT_EQ(dialog->GetChosen(), 0x00224466u);
}

} // namespace
