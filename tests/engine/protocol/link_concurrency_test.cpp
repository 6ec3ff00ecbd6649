// Chains run on the UI, audio and timer threads at once through the same components and
// links, a loop among them: no data race, the limit stops the loop in every chain as it
// does alone, and no nesting count is left over afterwards.
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/CLink.h"
#include "engine/protocol/TriggerLimit.h"
#include "engine/synth/CEngineRegistry.h"
#include "tests/support/EngineBench.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

constexpr int kRelayType = 170;  // Float in, Float out
constexpr int kSourceType = 171; // Float out

// Passes every trigger on (no call-id check, so a loop goes round until the limit cuts
// it) and answers its input's value plus one; keeps no state a second thread could race.
class CRelayInst : public CInst {
public:
    using CInst::CInst;

    void L2R_TriggerId(CallId id, int16_t) override
    {
        passes.fetch_add(1, std::memory_order_relaxed);
        GetOutputConnector(0)->L2R_TriggerId(id);
    }
    float R2L_GetFloat(CallId id, int16_t) override
    {
        CConnectorIn* in = GetInputCount() > 0 ? GetInputConnector(0) : nullptr;
        return (in ? in->R2L_GetFloat(id) : 0.0f) + 1.0f;
    }

    std::atomic<int> passes{0};
};

// A source, three relays with a loop from the third back to the second, and a sink.
struct LoopedChain {
    explicit LoopedChain(EngineBench& bench)
    {
        bench.Catalogue().Define(kRelayType, {ctFloat}, {ctFloat});
        bench.Catalogue().Define(kSourceType, {}, {ctFloat});
        module = bench.MakeModule();
        source = bench.Make<CRelayInst>(kSourceType, module);
        first = bench.Make<CRelayInst>(kRelayType, module);
        second = bench.Make<CRelayInst>(kRelayType, module);
        third = bench.Make<CRelayInst>(kRelayType, module);
        sink = bench.Make<CRelayInst>(kRelayType, module);
        links = {Link(source, 0, first, 0), Link(first, 0, second, 0), Link(second, 0, third, 0),
                 Link(third, 0, sink, 0)};
        loop = Link(third, 0, second, 0);
        links.push_back(loop);
    }
    bool AnyLinkOverLimit() const
    {
        for (CLink* link : links) {
            if (link->IsOverLimit())
                return true;
        }
        return false;
    }

    CInstCustom* module;
    CRelayInst *source, *first, *second, *third, *sink;
    std::vector<CLink*> links;
    CLink* loop;
};

TEST(LinkConcurrency, SharedChainWithALoopLeavesNoDepthAndStopsTheLoop)
{
    // Up to eight threads count their nesting in a link each on its own, so every chain
    // goes round the loop exactly as often as alone and the limit marks the same links.
    // Threads beyond those share one count: there a chain may be cut sooner, never later.
    struct Case {
        int threads;
        bool eachOnItsOwn;
    };
    for (const Case c : {Case{4, true}, Case{12, false}}) {
        SCOPED_TRACE(c.threads);
        ScopedEngineSettings settings;
        EngineBench bench;
        bench.Synth().GetRegistry()->SetTriggerLimitMode(1000);
        LoopedChain chain(bench);
        const TriggerLimits limits = GetTriggerLimits();

        // Alone, a chain goes round the loop until the limit.
        Trigger(chain.source);
        const int alonePasses = chain.second->passes.exchange(0);
        chain.first->passes = 0;
        const float alone = PullFloat(chain.sink);
        ASSERT_GT(alonePasses, 2);
        ASSERT_LE(alonePasses, limits.limit + limits.margin);

        constexpr int kChains = 200;
        std::atomic<int> pullsAsAlone{0}, pullsWithin{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < c.threads; ++t) {
            threads.emplace_back([&] {
                for (int i = 0; i < kChains; ++i) {
                    Trigger(chain.source);
                    const float value = PullFloat(chain.sink);
                    pullsAsAlone += value == alone;
                    pullsWithin += value > 0.0f && value <= alone;
                }
            });
        }
        for (std::thread& thread : threads)
            thread.join();

        for (CLink* link : chain.links) {
            EXPECT_EQ(link->GetDownstreamDepth(), 0);
            EXPECT_EQ(link->GetUpstreamDepth(), 0);
        }
        // The third component's output fans out to the sink and into the loop.
        EXPECT_EQ(bench.Synth().GetTriggerDepth(), 0);
        const int chains = c.threads * kChains;
        EXPECT_EQ(pullsWithin, chains) << alone;
        EXPECT_EQ(chain.first->passes, chains);
        // Trigger counts are changed by all threads: not one step is lost.
        EXPECT_EQ(chain.source->GetOutputConnector(0)->GetTriggerCount(), uint64_t(chains + 1));
        EXPECT_EQ(chain.first->GetInputConnector(0)->GetTriggerCount(), uint64_t(chains + 1));
        EXPECT_EQ(chain.second->GetInputConnector(0)->GetTriggerCount(),
                  uint64_t(chain.second->passes + alonePasses));
        // A module is marked exactly while a link inside is.
        EXPECT_EQ(chain.module->HasError(), chain.AnyLinkOverLimit());
        if (c.eachOnItsOwn) {
            EXPECT_EQ(chain.second->passes, chains * alonePasses);
            EXPECT_EQ(pullsAsAlone, chains) << alone;
            // The last pass of every chain through the loop is one the limit marked.
            EXPECT_TRUE(chain.loop->GetFlags() & CLink::kDownstreamOver);
            EXPECT_TRUE(chain.loop->GetFlags() & CLink::kUpstreamOver);
            EXPECT_TRUE(chain.module->HasError());
        } else {
            EXPECT_GE(chain.second->passes, chains);
            EXPECT_LE(chain.second->passes, chains * alonePasses);
        }
    }
}

// Asks its own input for an array before it answers its own, so that a link from its
// output to its input makes a request loop; counts how often it was asked.
class CArrayLoopInst : public CInst {
public:
    using CInst::CInst;
    std::vector<float>* R2L_GetFloatArray(CallId id, int16_t) override
    {
        asked.fetch_add(1, std::memory_order_relaxed);
        GetInputConnector(0)->R2L_GetFloatArray(id);
        return &values;
    }

    std::vector<float> values{1.0f};
    std::atomic<int> asked{0};
};

TEST(LinkConcurrency, ArrayRequestLoopsOnFourThreadsAreCutAsAlone)
{
    // The marks an array request leaves below the limit belong to its own thread's
    // request: another thread's outermost request does not take them away.
    constexpr int kArrayLoopType = 172; // FloatArray in, FloatArray out
    ScopedEngineSettings settings;
    EngineBench bench;
    bench.Catalogue().Define(kArrayLoopType, {ctFloatArray}, {ctFloatArray});
    bench.Synth().GetRegistry()->SetTriggerLimitMode(1000);
    CInstCustom* module = bench.MakeModule();
    auto* puller = bench.Make<CArrayLoopInst>(kArrayLoopType, module);
    CLink* loop = Link(puller, 0, puller, 0);
    ASSERT_EQ(PullFloatArray(puller), &puller->values);
    const int alone = puller->asked.exchange(0);
    ASSERT_GT(alone, 2);

    constexpr int kThreads = 4, kRequests = 300;
    std::atomic<int> answered{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < kRequests; ++i)
                answered += PullFloatArray(puller) == &puller->values;
        });
    }
    for (std::thread& thread : threads)
        thread.join();

    EXPECT_EQ(answered, kThreads * kRequests);
    EXPECT_EQ(puller->asked, kThreads * kRequests * alone);
    EXPECT_EQ(loop->GetUpstreamDepth(), 0);
    EXPECT_TRUE(loop->GetFlags() & CLink::kUpstreamOver);
    EXPECT_TRUE(module->HasError());
}

} // namespace
