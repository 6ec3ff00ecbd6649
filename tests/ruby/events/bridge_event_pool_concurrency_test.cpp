// The pooled value events of the stream bridges, taken and disposed of from several
// threads at once (the audio thread, the timer path and the interpreter's hand-back): no
// event is ever out twice, and a pool lives on while one of its events is out.
#include "ruby/events/CBridgeEventPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

TEST(BridgeEventPool, NoEventIsHandedOutTwiceAcrossThreads)
{
    std::shared_ptr<CBridgeEventPool> pool = CBridgeEventPool::Make(nullptr, CBridgeEventPool::kNoFrame, false);
    std::atomic<int> doubles{0}, taken{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 20000; ++i) {
                CTimedEventBridgeValue* event = pool->Take();
                if (!event)
                    continue;
                ++taken;
                // The marker is the event's own field: a second holder would find it set.
                if (event->m_index != 0)
                    ++doubles;
                event->m_index = 1;
                std::this_thread::yield();
                event->m_index = 0;
                delete event; // as the scheduler disposes of it: back to the pool
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(doubles.load(), 0);
    EXPECT_GT(taken.load(), 0);
    EXPECT_EQ(taken.load() + pool->CountMissedPosts(), 4 * 20000);

    // All are free again: as many as the pool holds, then a miss.
    std::set<CTimedEventBridgeValue*> out;
    for (int i = 0; i < CBridgeEventPool::kEvents; ++i)
        out.insert(pool->Take());
    EXPECT_EQ(out.size(), size_t(CBridgeEventPool::kEvents));
    EXPECT_EQ(out.count(nullptr), 0u);
    const int64_t missed = pool->CountMissedPosts();
    EXPECT_EQ(pool->Take(), nullptr);
    EXPECT_EQ(pool->CountMissedPosts(), missed + 1);

    // The owner lets go while the events are out: the last one given back frees the pool.
    std::weak_ptr<CBridgeEventPool> watch = pool;
    pool.reset();
    for (CTimedEventBridgeValue* event : out) {
        EXPECT_FALSE(watch.expired());
        delete event;
    }
    EXPECT_TRUE(watch.expired());
}
