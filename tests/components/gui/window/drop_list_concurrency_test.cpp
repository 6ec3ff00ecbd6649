// The drop list triggered on another thread (a timed event, the audio thread): the menu
// opens on the UI thread, the triggering thread goes on while it is up, and the choice
// fires from the UI thread.
#include "platform/win/UiThread.h"
#include "tests/components/gui/window/DropListBench.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

namespace {

TEST(DropListThreads, AMenuTriggeredOnAnotherThreadOpensOnTheUiThreadWithoutHoldingIt)
{
    DropListBench b;
    b.SetEntries("A,B,C");
    std::promise<void> triggerReturned, menuClosed;
    std::shared_future<void> returned = triggerReturned.get_future().share();
    b.window.choose = 64001;
    bool triggerWasFree = false;
    b.window.whileUp = [&] {
        // The menu is up: the triggering thread has long returned.
        triggerWasFree = returned.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    };
    UiThread::Start();
    std::thread trigger([&] {
        b.list->L2R_TriggerId(CallId(100000), 4);
        triggerReturned.set_value();
    });
    const std::thread::id triggering = trigger.get_id();
    trigger.join();
    PostToUiThread([&] { menuClosed.set_value(); }); // after the posted opening
    ASSERT_EQ(menuClosed.get_future().wait_for(std::chrono::seconds(30)), std::future_status::ready);
    UiThread::Stop();
    ASSERT_EQ(b.window.threads.size(), 1u);
    EXPECT_NE(b.window.threads[0], triggering);
    EXPECT_NE(b.window.threads[0], std::this_thread::get_id());
    EXPECT_TRUE(triggerWasFree);
    ASSERT_EQ(b.probes[1]->triggers.size(), 1u);
    EXPECT_EQ(b.probes[1]->triggers[0].thread, b.window.threads[0]) << "the choice fires from the UI thread";
    EXPECT_EQ(b.list->GetSelected(), 1);
}

} // namespace
