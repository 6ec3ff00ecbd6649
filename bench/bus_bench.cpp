// What a bus costs: a Mono stream through a bus group and a bus end (one load and one
// store more in the compiled code) against the same stream linked directly, per sample;
// and a value pull of the last of 255 members by name against a direct pull.
#include "components/data/bus/CInstBusEnd.h"
#include "components/data/bus/CInstBusGroup.h"
#include "tests/components/data/bus/BusRenderBench.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kGroup = BusRenderBench::kGroup;
constexpr int kEnd = BusRenderBench::kEnd;
constexpr int kFloatSource = 971;

class BusBench : public BusRenderBench {
public:
    BusBench()
    {
        bench.Catalogue().Define(kFloatSource, {}, {ctFloat});
        MakeEndPoints(2, 2);
    }
};

void RenderMono(benchmark::State& state, bool throughBus)
{
    BusBench b;
    if (throughBus) {
        auto* group = b.Named<CInstBusGroup>(kGroup, "a");
        auto* end = b.Named<CInstBusEnd>(kEnd, "a");
        b.Connect(b.hostIn, 0, group, 1);
        b.Connect(group, 0, end, 1);
        b.Connect(end, 0, b.hostOut, 0);
    } else {
        b.Connect(b.hostIn, 0, b.hostOut, 0);
    }
    b.Synth().Recompile(true);
    for (auto _ : state) {
        b.Render(0, RenderBench::kBlock);
        benchmark::DoNotOptimize(b.out[0].data());
    }
    state.SetItemsProcessed(state.iterations() * RenderBench::kBlock);
}

void MonoThroughBus(benchmark::State& state)
{
    RenderMono(state, true);
}
void MonoLinkedDirectly(benchmark::State& state)
{
    RenderMono(state, false);
}

void PullLastOf255Members(benchmark::State& state)
{
    BusBench b;
    std::string names;
    for (int k = 0; k < 255; ++k)
        names.append(k ? ",m" : "m").append(std::to_string(k));
    auto* group = b.Named<CInstBusGroup>(kGroup, names.c_str());
    auto* source = b.bench.Make<CValueInst>(kFloatSource);
    source->floatValue = 0.5f;
    b.Connect(source, 0, group, 255);
    auto* end = b.Named<CInstBusEnd>(kEnd, names.c_str());
    b.Connect(group, 0, end, 1);
    CallId id = 1;
    for (auto _ : state)
        benchmark::DoNotOptimize(end->R2L_GetFloat(++id, 254));
}

void PullDirectly(benchmark::State& state)
{
    BusBench b;
    auto* source = b.bench.Make<CValueInst>(kFloatSource);
    source->floatValue = 0.5f;
    CallId id = 1;
    for (auto _ : state)
        benchmark::DoNotOptimize(source->GetOutput(0)->R2L_GetFloat(++id));
}

BENCHMARK(MonoThroughBus);
BENCHMARK(MonoLinkedDirectly);
BENCHMARK(PullLastOf255Members);
BENCHMARK(PullDirectly);

} // namespace
