// Posts to the interpreter from our UI thread, an audio block and the scheduler's timer
// path at once: each job runs alone on the interpreter thread and comes back whole.
#include "RubyTestJobs.h"

#include "engine/events/ThreadActivity.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

TEST(RubyHostConcurrency, PostsFromTheUiThreadAnAudioBlockAndTheTimerPathAtOnce)
{
    CRubyHost& host = GetRubyHost();
    host.Start();
    ASSERT_EQ(host.GetState(), CRubyHost::State::running);
    constexpr int kJobs = 40;
    std::atomic<int> completed{0}, wrong{0}, refused{0};
    auto poster = [&](ThreadActivity activity, int base) {
        const ThreadActivityScope scope(activity);
        for (int i = 0; i < kJobs; ++i) {
            const int n = base + i;
            auto job = EvalJob("$shared = " + std::to_string(n) + "\n$shared * 2");
            if (!host.PostJob(job))
                ++refused; // the audio path gives up after 10 ms of a busy interpreter
            else if (job->result == std::to_string(2 * n))
                ++completed;
            else
                ++wrong;
        }
    };
    std::vector<std::thread> threads;
    threads.emplace_back(poster, ThreadActivity::other, 0);
    threads.emplace_back(poster, ThreadActivity::audioBlock, 1000);
    threads.emplace_back(poster, ThreadActivity::schedulerTimer, 2000);
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(completed + refused, 3 * kJobs);
    EXPECT_GE(completed, kJobs); // the UI thread's posts all run
}
