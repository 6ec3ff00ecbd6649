// Call ids are taken on the UI, audio and timer threads at once; every id is distinct.
#include "tests/support/EngineBench.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

namespace {

// Four threads each take 2000 ids from a component inside an engine and 2000 from one without, and
// each source must then have given 8000 distinct ids.
TEST(CallIdConcurrency, IdsFromSeveralThreadsAreDistinct)
{
    EngineBench bench;
    bench.Catalogue().Define(160, {}, {});
    CInst* inEngine = bench.Make<CInst>(160);
    CInst loose(160, nullptr, nullptr, 0, 0);
    constexpr int kThreads = 4, kIds = 2000;
    // Each thread appends to its own inner vector and the outer ones are sized beforehand, so
    // recording needs no lock.
    std::vector<std::vector<CallId>> engineIds(kThreads), processIds(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kIds; ++i) {
                engineIds[size_t(t)].push_back(inEngine->NextTriggerId());
                processIds[size_t(t)].push_back(loose.NextTriggerId());
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    // The sources are checked apart because they count separately and may share ids. A set drops
    // duplicates, so one repeat would leave 7999.
    for (auto* ids : {&engineIds, &processIds}) {
        std::set<CallId> all;
        for (const auto& list : *ids)
            all.insert(list.begin(), list.end());
        EXPECT_EQ(all.size(), size_t(kThreads * kIds));
    }
}

} // namespace
