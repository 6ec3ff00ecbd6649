#include "CatalogueTestSupport.h"

#include "catalogue/ComponentFactory.h"
#include "engine/protocol/CInst.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace {

// The first uses of the catalogue and of the factory race from several threads: each
// sees the one table, built once, and creates components from it.
TEST(CatalogueFirstUse, FromManyThreadsAtOnce)
{
    ScopedRunMode mode(3);
    InstallComponentCatalogue();
    constexpr int kThreads = 8;
    std::atomic<int> ready{0};
    std::vector<const CPrimitiveSymbol*> seen(kThreads);
    std::vector<int> inputs(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            ready.fetch_add(1);
            while (ready.load() < kThreads) {
            }
            seen[size_t(t)] = t % 2 ? GetPrimitiveSymbol(190) : GetPrimitiveSymbols()[190];
            std::unique_ptr<CInst> inst(CreateInstByTypeId(596, nullptr, nullptr, 0, 0));
            inputs[size_t(t)] = inst ? inst->GetInputCount() : -1;
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(seen[size_t(t)], seen[0]);
        EXPECT_EQ(inputs[size_t(t)], 6);
    }
    ASSERT_NE(seen[0], nullptr);
    EXPECT_EQ(seen[0]->GetInputCount(), 11);
}

}  // namespace
