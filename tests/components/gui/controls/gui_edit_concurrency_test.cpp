// The front-panel edit's opening trigger sent from another thread while our UI thread
// paints the panel: every opening happens on the UI thread, between paints.
#include "platform/gdiplus/Gdiplus.h"
#include "platform/win/UiThread.h"
#include "tests/components/gui/controls/GuiEditBench.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

namespace {

TEST(GuiEditThreads, OpeningsAskedOnAnotherThreadHappenOnTheUiThreadBetweenPaints)
{
    ASSERT_EQ(Gdiplus::StartGdiplusForProcess(), Gdiplus::Ok);
    GuiEditBench b;
    constexpr int kRounds = 200;
    Gdiplus::Bitmap bitmap(200, 60, Gdiplus::PixelFormat32bppARGB);
    Gdiplus::Graphics graphics(&bitmap);
    std::promise<void> painted;
    std::future<void> paintsDone = painted.get_future();
    UiThread::Start();
    std::thread triggers([&] {
        for (int i = 0; i < kRounds; ++i)
            b.edit->L2R_TriggerId(CallId(100000 + i), 7);
    });
    // Each paint is one piece of UI work; an open edit is ended there, so later triggers
    // open it again.
    std::function<void(int)> paint = [&](int left) {
        b.edit->L2R_Draw(CallId(200000 + left), &graphics, 8, 0, 0, 0, nullptr);
        if (b.edit->IsEditing())
            b.parent.last->End(false, false);
        if (left == 0)
            painted.set_value();
        else
            PostToUiThread([&paint, left] { paint(left - 1); });
    };
    PostToUiThread([&paint] { paint(kRounds); });
    const std::thread::id triggering = triggers.get_id();
    triggers.join();
    ASSERT_EQ(paintsDone.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    // The last trigger's opening may still be queued: one more drain takes it.
    std::promise<void> drained;
    PostToUiThread([&drained] { drained.set_value(); });
    ASSERT_EQ(drained.get_future().wait_for(std::chrono::seconds(30)), std::future_status::ready);
    UiThread::Stop();
    ASSERT_FALSE(b.parent.log.openingThreads.empty());
    for (const std::thread::id& thread : b.parent.log.openingThreads) {
        EXPECT_NE(thread, std::this_thread::get_id());
        EXPECT_NE(thread, triggering);
    }
}

} // namespace
