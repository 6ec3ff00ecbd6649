// The view resize component triggered on another thread while our UI thread runs: the
// trigger returns at once and the layout runs on the UI thread.
#include "platform/win/UiThread.h"
#include "tests/components/gui/views/ViewResizeBench.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

namespace {

TEST(ViewResizeThreads, ATriggerOnAnotherThreadLaysOutOnTheUiThread)
{
    ViewResizeBench b;
    std::promise<bool> laidOut;
    std::future<bool> onUiThread = laidOut.get_future();
    b.sizeLog->watch = [&] {
        if (b.sizeLog->inputs.size() == 1) // the height follows on the same thread
            laidOut.set_value(UiThread::IsUiThread());
        return 0.0f;
    };
    UiThread::Start();
    std::thread([&] { Trigger(b.trigger); }).join();
    ASSERT_EQ(onUiThread.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_TRUE(onUiThread.get());
    UiThread::Stop();
    EXPECT_EQ(b.panel->GetPanelRect().Width, 30.0f);
    EXPECT_EQ(b.panel->GetPanelRect().Height, 12.0f);
}

} // namespace
