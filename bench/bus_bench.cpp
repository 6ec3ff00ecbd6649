// What a bus costs: a Mono stream through a bus group and a bus end (one load and one
// store more in the compiled code) against the same stream linked directly, per sample;
// and a value pull of the last of 255 members by name against a direct pull.
#include "components/data/CInstBusEnd.h"
#include "components/data/CInstBusGroup.h"
#include "engine/protocol/CLink.h"
#include "tests/devices/RenderBench.h"
#include "tests/support/ScopedRunMode.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kGroup = 134;
constexpr int kEnd = 200;
constexpr int kText = 970;
constexpr int kFloatSource = 971;

class BusBench : public RenderBench {
public:
    BusBench()
    {
        TestCatalogue& c = bench.Catalogue();
        c.Define(kGroup, {{ctString, "", 0, 3}}, {{ctBus, "", 6, 3}}).SetBounds(Gdiplus::RectF(-1, 0, 8, 7));
        c.Define(kEnd, {{ctString, "", 0, 3}, {ctBus, "", 0, 5}}, {}).SetBounds(Gdiplus::RectF(-1, 0, 8, 7));
        c.Define(kText, {}, {ctString});
        c.Define(kFloatSource, {}, {ctFloat});
        MakeEndPoints(2, 2);
    }
    void Connect(CInst* from, int output, CInst* to, int input)
    {
        CLink* link = Link(from, output, to, input);
        link->GetStart()->OnLinksChanged();
        link->GetEnd()->OnLinksChanged();
    }
    template <class T> T* Named(int type, const std::string& names)
    {
        auto* text = bench.Make<CValueInst>(kText);
        text->stringValue = names.c_str();
        auto* component = bench.Make<T>(type);
        Connect(text, 0, component, 0);
        component->L2R_TriggerId(component->NextTriggerId(), 0);
        return component;
    }
    ScopedRunMode mode{kRunModeVst3};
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
        names += (k ? "," : "") + std::string("m") + std::to_string(k);
    auto* group = b.Named<CInstBusGroup>(kGroup, names);
    auto* source = b.bench.Make<CValueInst>(kFloatSource);
    source->floatValue = 0.5f;
    b.Connect(source, 0, group, 255);
    auto* end = b.Named<CInstBusEnd>(kEnd, names);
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
