// Chains run on the UI, audio and timer threads at once through the same components and
// links, a loop among them: no data race, the limit stops the loop in every chain, and
// no nesting count is left over afterwards.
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

TEST(LinkConcurrency, SharedChainWithALoopLeavesNoDepthAndStopsTheLoop)
{
    ScopedEngineSettings settings;
    EngineBench bench;
    bench.Catalogue().Define(kRelayType, {ctFloat}, {ctFloat});
    bench.Catalogue().Define(kSourceType, {}, {ctFloat});
    bench.Synth().GetRegistry()->SetTriggerLimitMode(1000);
    CInstCustom* module = bench.MakeModule();
    auto* source = bench.Make<CRelayInst>(kSourceType, module);
    auto* first = bench.Make<CRelayInst>(kRelayType, module);
    auto* second = bench.Make<CRelayInst>(kRelayType, module);
    auto* third = bench.Make<CRelayInst>(kRelayType, module);
    auto* sink = bench.Make<CRelayInst>(kRelayType, module);
    std::vector<CLink*> links = {Link(source, 0, first, 0), Link(first, 0, second, 0),
                                 Link(second, 0, third, 0), Link(third, 0, sink, 0)};
    CLink* loop = Link(third, 0, second, 0);
    links.push_back(loop);

    constexpr int kThreads = 4, kChains = 200;
    const TriggerLimits limits = GetTriggerLimits();
    // Alone, a pull goes round the loop until the limit; beside other chains it may be
    // cut sooner (their nesting counts too), never later.
    const float alone = PullFloat(sink);
    std::atomic<bool> pullsAnswered{true};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < kChains; ++i) {
                Trigger(source);
                const float value = PullFloat(sink);
                if (!(value > 0.0f && value <= alone))
                    pullsAnswered = false;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();

    for (CLink* link : links) {
        EXPECT_EQ(link->GetDownstreamDepth(), 0);
        EXPECT_EQ(link->GetUpstreamDepth(), 0);
    }
    // The third component's output fans out to the sink and into the loop.
    EXPECT_EQ(bench.Synth().m_triggerDepth, 0);
    EXPECT_TRUE(pullsAnswered) << alone;
    // The last pass of every chain through the loop is the one the limit cut.
    EXPECT_TRUE(loop->GetFlags() & CLink::kDownstreamOver);
    EXPECT_TRUE(loop->GetFlags() & CLink::kUpstreamOver);
    EXPECT_TRUE(module->HasError());
    const int chains = kThreads * kChains;
    EXPECT_EQ(first->passes, chains);
    // Trigger counts are changed by all four threads: not one step is lost.
    EXPECT_EQ(source->GetOutputConnector(0)->GetTriggerCount(), uint64_t(chains));
    EXPECT_EQ(first->GetInputConnector(0)->GetTriggerCount(), uint64_t(chains));
    EXPECT_EQ(second->GetInputConnector(0)->GetTriggerCount(), uint64_t(second->passes));
    EXPECT_GE(second->passes, 2 * chains);
    EXPECT_LE(second->passes, chains * (limits.limit + limits.margin));
}

} // namespace
