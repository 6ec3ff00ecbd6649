// The selection modifier's hit tests over a module of 1,000 named components (40 columns
// of 25), at a point that misses them all so that every component is tried, against a
// plain loop over the same components' rectangles in the same run: the floor of any scan.
// The labels are measured on one measurer per zoom; the per-call measure is shown beside.
#include "editor/CSchematicModifier.h"
#include "engine/modules/CInstCustom.h"
#include "engine/modules/ModuleContents.h"
#include "engine/synth/CSynth.h"
#include "platform/gdiplus/GdiplusStartup.h"
#include "tests/support/EngineBench.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kColumns = 40, kRows = 25;
constexpr float kZoom = 8;

// A component of 4 x 2 grid units with an input and an output.
class CBoxInst : public CInst {
public:
    using CInst::CInst;
    Gdiplus::RectF* GetBoundingRect(Gdiplus::RectF* out, float zoom) override
    {
        *out = Gdiplus::RectF(float(GetX()) * zoom, float(GetY()) * zoom, 4 * zoom, 2 * zoom);
        return out;
    }
};

class HitTestBench {
public:
    HitTestBench() : module(bench.MakeModule())
    {
        Gdiplus::StartGdiplusForProcess();
        bench.Catalogue().Define(950, {ctFloat}, {ctFloat});
        for (int row = 0; row < kRows; ++row) {
            for (int column = 0; column < kColumns; ++column) {
                CInst* box = bench.Make<CBoxInst>(950, module, int16_t(column * 6), int16_t(row * 4));
                box->SetName(("Box " + std::to_string(row * kColumns + column)).c_str());
            }
        }
        module->SetZoom(kZoom);
        bench.Synth().SetViewedModule(module);
        modifier.AttachSynth(&bench.Synth());
    }
    // Right of the last column, level with the middle row.
    const Gdiplus::PointF miss{(kColumns * 6 + 2) * kZoom, kRows * 2 * kZoom};

    EngineBench bench;
    CInstCustom* module;
    CSchematicModifier modifier{nullptr};
};

void HitTestComponent(benchmark::State& state)
{
    HitTestBench b;
    CInstHandle hit;
    for (auto _ : state)
        benchmark::DoNotOptimize(b.modifier.HitTestComponent(b.miss, &hit));
    state.SetItemsProcessed(state.iterations() * kColumns * kRows);
}
BENCHMARK(HitTestComponent)->Unit(benchmark::kMicrosecond);

void HitTestConnector(benchmark::State& state)
{
    HitTestBench b;
    CInstHandle hit;
    int index = -1;
    for (auto _ : state)
        benchmark::DoNotOptimize(b.modifier.HitTestConnector(b.miss, &hit, &index));
    state.SetItemsProcessed(state.iterations() * kColumns * kRows);
}
BENCHMARK(HitTestConnector)->Unit(benchmark::kMicrosecond);

// The name labels alone, each measured as a lone label is: a graphics and a font made for
// every component. What the component hit test would cost without its shared measurer.
void LabelHitsMeasuredPerCall(benchmark::State& state)
{
    HitTestBench b;
    const std::vector<CInst*>& components = b.module->GetContents().GetComponents();
    for (auto _ : state) {
        bool found = false;
        for (auto it = components.rbegin(); it != components.rend() && !found; ++it)
            found = CInstHandle(*it).IsPointOnLabel(nullptr, b.miss, kZoom);
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * kColumns * kRows);
}
BENCHMARK(LabelHitsMeasuredPerCall)->Unit(benchmark::kMicrosecond);

// The floor: each component's rectangle read once and tested, topmost first.
void PlainRectangleScan(benchmark::State& state)
{
    HitTestBench b;
    const std::vector<CInst*>& components = b.module->GetContents().GetComponents();
    for (auto _ : state) {
        CInst* found = nullptr;
        for (auto it = components.rbegin(); it != components.rend() && !found; ++it) {
            Gdiplus::RectF r;
            (*it)->GetBoundingRect(&r, kZoom);
            if (b.miss.X >= r.X && b.miss.X < r.X + r.Width && b.miss.Y >= r.Y && b.miss.Y < r.Y + r.Height)
                found = *it;
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * kColumns * kRows);
}
BENCHMARK(PlainRectangleScan)->Unit(benchmark::kMicrosecond);

} // namespace
