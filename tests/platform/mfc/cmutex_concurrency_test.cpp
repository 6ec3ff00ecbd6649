#include "platform/mfc/CMutex.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

TEST(CMutex, InnerUnlockOfARecursiveLockKeepsOtherThreadsOut)
{
    CMutex mutex;
    int counter = 0; // plain int: a lost exclusion shows as a race under TSan and a wrong sum
    constexpr int kThreads = 4, kRounds = 2000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < kRounds; ++i) {
                CSingleLock outer(&mutex, TRUE);
                {
                    CSingleLock inner(&mutex, TRUE);
                    ++counter;
                }
                ++counter; // still owned through the outer lock
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(counter, 2 * kThreads * kRounds);
}

TEST(CSingleLock, TracksItsOwnHoldAndReleasesItWhenDestroyed)
{
    CMutex mutex;
    {
        CSingleLock lock(&mutex);
        EXPECT_FALSE(lock.IsLocked());
        EXPECT_TRUE(lock.Lock());
        EXPECT_TRUE(lock.Lock()); // held already: not taken twice
        EXPECT_TRUE(lock.IsLocked());
        EXPECT_TRUE(lock.Unlock());
        EXPECT_FALSE(lock.IsLocked());
        EXPECT_TRUE(lock.Unlock()); // not held: nothing to release
        lock.Lock();
    }
    // Had the destructor or the double Lock left a hold, this thread would never finish.
    std::thread other([&] { CSingleLock lock(&mutex, TRUE); });
    other.join();

    CSingleLock none(nullptr, TRUE);
    EXPECT_FALSE(none.IsLocked());
}

} // namespace
