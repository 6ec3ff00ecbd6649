// The link sets and bulk edits of a selection that holds a whole module of 250 or 1,000
// components, each feeding the next two (two links each): the touching and inside links,
// moving them with their bend points, and taking them out of the module and putting them
// back, against a plain baseline in the same run (the links' ends looked up in a set of
// the components, and the components moved one by one). Equal ratios at both sizes mean
// the operations grow linearly.
#include "editor/CSchematicModifier.h"
#include "engine/handle/CInstHandle.h"
#include "engine/modules/CInstCustom.h"
#include "engine/modules/ModuleContents.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/CLink.h"
#include "engine/protocol/CLinkPoints.h"
#include "platform/gdiplus/GdiplusStartup.h"
#include "tests/support/EngineBench.h"

#include <benchmark/benchmark.h>

#include <unordered_set>
#include <vector>

namespace {

constexpr int kLinked = 990; // in: Float; out: Float

class SelectionBench {
public:
    explicit SelectionBench(int count) : module(bench.MakeModule())
    {
        Gdiplus::StartGdiplusForProcess();
        bench.Catalogue().Define(kLinked, {ctFloat}, {ctFloat});
        for (int i = 0; i < count; ++i)
            handles.emplace_back(bench.Make<CInst>(kLinked, module, int16_t(4 + 6 * (i % 40)), int16_t(4 + 4 * (i / 40))));
        for (int i = 0; i + 1 < count; ++i)
            for (int step : {1, 2})
                if (i + step < count)
                    handles[size_t(i)].CreateLink(1, handles[size_t(i + step)], 0, false, -1, -1)->CreatePoints().Append(9, 9);
        bench.Synth().SetViewedModule(module);
        modifier.AttachSynth(&bench.Synth());
    }

    EngineBench bench;
    CInstCustom* module;
    std::vector<CInstHandle> handles;
    CSchematicModifier modifier{nullptr};
};

void Sizes(benchmark::internal::Benchmark* b) { b->Arg(250)->Arg(1000)->Unit(benchmark::kMicrosecond); }

void CollectTouchingLinks(benchmark::State& state)
{
    SelectionBench s(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(CInstHandle::CollectTouchingLinks(s.handles));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(CollectTouchingLinks)->Apply(Sizes);

void CollectInternalLinks(benchmark::State& state)
{
    SelectionBench s(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(CInstHandle::CollectInternalLinks(s.handles));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(CollectInternalLinks)->Apply(Sizes);

// The floor of any inside-link search: every link's two ends looked up in a set of the
// selected components.
void BaselineSetMembership(benchmark::State& state)
{
    SelectionBench s(int(state.range(0)));
    const std::vector<CLink*>& links = s.module->GetContents().GetLinks();
    for (auto _ : state) {
        std::unordered_set<const CInst*> members;
        for (const CInstHandle& h : s.handles)
            members.insert(h.Get());
        std::vector<CLink*> inside;
        for (CLink* link : links)
            if (members.count(link->GetStart()->GetOwner()) && members.count(link->GetEnd()->GetOwner()))
                inside.push_back(link);
        benchmark::DoNotOptimize(inside);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BaselineSetMembership)->Apply(Sizes);

void MoveComponents(benchmark::State& state)
{
    SelectionBench s(int(state.range(0)));
    float step = 8;
    for (auto _ : state) {
        s.modifier.MoveComponents(s.handles, step, step);
        step = -step;
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(MoveComponents)->Apply(Sizes);

void BaselineDirectMoves(benchmark::State& state)
{
    SelectionBench s(int(state.range(0)));
    int step = 1;
    for (auto _ : state) {
        for (const CInstHandle& h : s.handles)
            h.MoveBy(step, step);
        for (CLink* link : s.module->GetContents().GetLinks())
            link->GetPoints()->Offset(step, step);
        step = -step;
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BaselineDirectMoves)->Apply(Sizes);

void RemoveAndReinsert(benchmark::State& state)
{
    SelectionBench s(int(state.range(0)));
    std::vector<CInstHandle> half;
    for (size_t i = 0; i < s.handles.size(); i += 2)
        half.push_back(s.handles[i]);
    for (auto _ : state) {
        s.modifier.RemoveComponents(half);
        s.modifier.ReinsertComponents(half);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(RemoveAndReinsert)->Apply(Sizes);

} // namespace
