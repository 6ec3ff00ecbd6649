// A trigger through a chain of 100 type-generic adders and the value pulled back through
// them, against a plain C++ chain of virtual calls doing the same (a call-id check on the
// way down, an addition per node on the way back). ns_per_hop counts one trigger and one
// pull per link.
#include "catalogue/types/ConnectorType.h"
#include "components/data/primitives/CInstAllArithmetic.h"
#include "engine/protocol/CConnectorOut.h"
#include "tests/support/EngineBench.h"
#include "tests/support/TestComponents.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

// Measures a signal sent forward through a chain of nodes and a float fetched back from the far
// end, once with engine components and once with a minimal class of virtual calls. Both build
// their chain first and open a timing scope only around the loop, so setup is not counted. Each
// iteration uses a new call id, which the trigger carries down and the pull then reuses.
constexpr int kHops = 100;
constexpr int kAddId = 1042;
constexpr int kSourceId = 9002;

// Runs from construction to the end of the enclosing block. The iteration count is read in the
// destructor, so the block must close after the loop has finished: 1000 iterations in 500000 ns
// give 500000 / (1000 * 100) = 5 ns per hop.
class ScopedNsPerHop {
public:
    explicit ScopedNsPerHop(benchmark::State& state)
        : m_state(state), m_start(std::chrono::steady_clock::now())
    {
    }
    ~ScopedNsPerHop()
    {
        const double ns = double(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                     std::chrono::steady_clock::now() - m_start)
                                     .count());
        m_state.counters["ns_per_hop"] = ns / double(m_state.iterations() * kHops);
    }

private:
    benchmark::State& m_state;
    std::chrono::steady_clock::time_point m_start;
};

void AdderChain(benchmark::State& state)
{
    EngineBench bench;
    bench.Catalogue().Define(kAddId, {ctTemplate, ctTemplate}, {ctTemplate});
    bench.Catalogue().Define(kSourceId, {}, {ctFloat});
    auto* source = bench.Make<CValueInst>(kSourceId);
    source->floatValue = 1.0f;
    CInst* previous = source;
    CInstAllAdd* last = nullptr;
    for (int i = 0; i < kHops; ++i) {
        last = bench.Make<CInstAllAdd>(kAddId);
        // The connectors are declared as templates, so both inputs are given the float type before
        // the link is made.
        last->SetInputType(0, ctFloat);
        last->SetInputType(1, ctFloat);
        Link(previous, 0, last, 0);
        previous = last;
    }
    float sum = 0;
    {
        ScopedNsPerHop timing(state);
        for (auto _ : state) {
            const CallId id = Trigger(source);
            sum += last->R2L_GetFloat(id, 0);
        }
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(AdderChain);

class Node {
public:
    virtual ~Node() = default;
    virtual void Trigger(uint32_t id)
    {
        // A repeated id stops here, so a node passes each trigger on once. The caller must
        // therefore change the id every time, or only the first node would be reached.
        if (id == m_lastId)
            return;
        m_lastId = id;
        if (next)
            next->Trigger(id);
    }
    // Recurses back to the first node, which has no predecessor and supplies 1.0.
    virtual float Pull(uint32_t id) { return (previous ? previous->Pull(id) : 1.0f) + 0.0f; }

    // Neither pointer owns its node; the vector in the benchmark does.
    Node* next = nullptr;
    Node* previous = nullptr;

private:
    // The starting value differs from the first id sent, which is 1, so the first trigger is not
    // taken for a repeat.
    uint32_t m_lastId = ~0u;
};

void PlainVirtualChain(benchmark::State& state)
{
    std::vector<std::unique_ptr<Node>> nodes;
    // One node more than the hops, as 101 nodes have 100 links.
    for (int i = 0; i <= kHops; ++i) {
        nodes.push_back(std::make_unique<Node>());
        if (i > 0) {
            nodes[size_t(i - 1)]->next = nodes[size_t(i)].get();
            nodes[size_t(i)]->previous = nodes[size_t(i - 1)].get();
        }
    }
    uint32_t id = 0;
    float sum = 0;
    {
        ScopedNsPerHop timing(state);
        for (auto _ : state) {
            nodes.front()->Trigger(++id);
            sum += nodes.back()->Pull(id);
        }
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(PlainVirtualChain);

} // namespace
