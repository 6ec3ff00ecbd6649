/*
 * Swaps the message box handler 2000 times while four threads raise boxes, so that a call racing
 * with a swap must still find a usable handler and return a valid answer.
 */
#include "platform/win/MessageBox.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

TEST(MessageBox, HandlersCanBeSwappedWhileOtherThreadsRaiseBoxes)
{
    std::atomic<bool> stop{false};
    std::atomic<int> wrong{0};
    std::vector<std::thread> raisers;
    for (int t = 0; t < 4; ++t) {
        raisers.emplace_back([&] {
            while (!stop.load()) {
                const int answer = MessageBoxA(nullptr, "x", "y", MB_YESNO);
                // The default handler answers IDYES and the test's handler IDNO, so either one is
                // right at any moment.
                if (answer != IDYES && answer != IDNO)
                    ++wrong;
            }
        });
    }
    testing::internal::CaptureStderr(); // the default handler may answer some of them
    for (int i = 0; i < 2000; ++i)
        SetMessageBoxHandler(i % 2 ? MessageBoxHandler{} : [](const MessageBoxRequest&) { return IDNO; });
    stop = true;
    for (std::thread& t : raisers)
        t.join();
    SetMessageBoxHandler(nullptr);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(wrong.load(), 0);
}

} // namespace
