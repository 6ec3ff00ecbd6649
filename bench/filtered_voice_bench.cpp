// The cost per sample of ST2's 16-voice subtractive patch (FilteredVoicePatch.h) run
// through the buffered output's per-sample loop; and, in the same run, the same maths as
// a plain C++ loop built with -O2. The figure is the ratio of the two.
#include "FilteredVoicePatch.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace filtered_voice;

void SetCounters(benchmark::State& state)
{
    state.counters["per_sample"] = benchmark::Counter(
        double(kSamples), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void CompiledPatch(benchmark::State& state)
{
    PolyBench bench;
    const char* error = nullptr;
    CInstFPOut* output = BuildPatch(bench, error);
    if (!output) {
        state.SkipWithError(error);
        return;
    }
    for (auto _ : state) {
        output->ProcessSamples(0, kSamples, 2);
        benchmark::DoNotOptimize(output->GetLeftBuffer()[kSamples - 1]);
    }
    SetCounters(state);
}

void SamePatchInCpp(benchmark::State& state)
{
    FilteredVoicesInCpp patch;
    std::vector<float> left(kSamples);
    for (auto _ : state) {
        patch.Render(left.data());
        benchmark::DoNotOptimize(left.data());
        benchmark::ClobberMemory();
    }
    SetCounters(state);
}

BENCHMARK(CompiledPatch);
BENCHMARK(SamePatchInCpp);

} // namespace
