// The editor's walks over a module of 2,000 components (40 columns of 50 controls): the
// Tab order, and the right neighbours of one component in the middle, against a plain
// loop over the same components' rectangles in the same run. The walks read each
// rectangle once, then compare; the loop is the floor of any walk over the contents.
#include "engine/modules/CInstCustom.h"
#include "engine/modules/ModuleContents.h"
#include "tests/support/EngineBench.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

constexpr int kColumns = 40, kRows = 50;

// A control of 4 x 2 grid units at its position.
class CControlInst : public CInst {
public:
    using CInst::CInst;
    Gdiplus::RectF* GetBoundingRect(Gdiplus::RectF* out, float zoom) override
    {
        *out = Gdiplus::RectF(float(GetX()) * zoom, float(GetY()) * zoom, 4 * zoom, 2 * zoom);
        return out;
    }
    bool AcceptsFocus() override { return true; }
};

// Controls added row by row, so that the Tab order has to regroup them into columns.
class WalkBench {
public:
    WalkBench() : module(bench.MakeModule())
    {
        for (int row = 0; row < kRows; ++row)
            for (int column = 0; column < kColumns; ++column)
                bench.Make<CControlInst>(921, module, int16_t(column * 6), int16_t(row * 3));
    }
    ModuleContents& Contents() { return module->GetContents(); }
    CInst* Middle() { return Contents().GetComponents()[size_t(kRows / 2 * kColumns + kColumns / 2)]; }

    EngineBench bench;
    CInstCustom* module;
};

void NavigationOrder(benchmark::State& state)
{
    WalkBench walk;
    for (auto _ : state)
        benchmark::DoNotOptimize(walk.Contents().GetNavigationOrder(true));
    state.SetItemsProcessed(state.iterations() * kColumns * kRows);
}
BENCHMARK(NavigationOrder)->Unit(benchmark::kMicrosecond);

void RightNeighbours(benchmark::State& state)
{
    WalkBench walk;
    CInst* middle = walk.Middle();
    std::vector<CInst*> found;
    for (auto _ : state) {
        found.clear();
        benchmark::DoNotOptimize(walk.Contents().CollectRightNeighbours(middle, found, 5));
    }
    state.SetItemsProcessed(state.iterations() * kColumns * kRows);
}
BENCHMARK(RightNeighbours)->Unit(benchmark::kMicrosecond);

void PlainLoopOverRectangles(benchmark::State& state)
{
    WalkBench walk;
    for (auto _ : state) {
        float right = 0;
        for (CInst* component : walk.Contents().GetComponents()) {
            Gdiplus::RectF r;
            component->GetBoundingRect(&r, 1.0f);
            right = std::max(right, r.X + r.Width);
        }
        benchmark::DoNotOptimize(right);
    }
    state.SetItemsProcessed(state.iterations() * kColumns * kRows);
}
BENCHMARK(PlainLoopOverRectangles)->Unit(benchmark::kMicrosecond);

} // namespace
