// The cost per sample of a chain of 32 arithmetic primitives on one stream (multiply and
// add by a second stream, alternating), run through the buffered output's per-sample
// loop, against the same arithmetic on four lanes written in C++ and built with -O2.
#include "catalogue/types/ConnectorType.h"
#include "engine/sound/CSoundProcess.h"
#include "stream/io/CInstFPOut.h"
#include "stream/primitives/CInstStreamMath.h"
#include "tests/support/EngineBench.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstring>

namespace {

constexpr int kSamples = 4096;
constexpr int kChain = 32;
constexpr int kSourceType = 9301;
constexpr int kAdd = 15;
constexpr int kMul = 20;
constexpr std::array<float, 4> kInput = {0.5f, 0.25f, -0.5f, 1.0f};
constexpr std::array<float, 4> kFactor = {0.999f, 0.998f, 0.997f, 0.996f};

// A stream component without code: its output lanes are set in the data block.
class CLaneSource : public CInstStreamBase {
public:
    using CInstStreamBase::CInstStreamBase;
};

void SetSampleCounter(benchmark::State& state)
{
    state.counters["per_sample"] = benchmark::Counter(
        double(kSamples), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void SetLanes(EngineBench& bench, CInstStreamBase* source, const std::array<float, 4>& lanes)
{
    BYTE* data = bench.Synth().GetMainSoundProcess()->GetData();
    std::memcpy(data + source->GetOutputOffsets()[0], lanes.data(), sizeof lanes);
}

void CompiledPrimitiveChain(benchmark::State& state)
{
    EngineBench bench;
    TestCatalogue& c = bench.Catalogue();
    c.Define(kSourceType, {}, {ctStream});
    c.Register<CLaneSource>(kSourceType);
    for (int id : {kAdd, kMul}) {
        c.Define(id, {ctStream, ctStream}, {ctStream});
        c.Register<CInstStreamMath>(id);
    }
    c.Define(CInstFPOut::kTypeId, {ctMono, ctMono}, {ctString});
    auto* input = bench.Make<CLaneSource>(kSourceType);
    auto* factor = bench.Make<CLaneSource>(kSourceType);
    CInst* previous = input;
    for (int k = 0; k < kChain; ++k) {
        auto* math = bench.Make<CInstStreamMath>(k % 2 ? kAdd : kMul);
        Link(previous, 0, math, 0);
        Link(factor, 0, math, 1);
        previous = math;
    }
    auto* output = bench.Make<CInstFPOut>(CInstFPOut::kTypeId);
    Link(previous, 0, output, 0);
    bench.Synth().Recompile(false);
    if (!output->IsCompiled()) {
        state.SkipWithError("the chain did not compile");
        return;
    }
    SetLanes(bench, input, kInput);
    SetLanes(bench, factor, kFactor);
    for (auto _ : state) {
        output->ProcessSamples(0, kSamples, 2);
        benchmark::DoNotOptimize(output->GetLeftBuffer()[kSamples - 1]);
    }
    SetSampleCounter(state);
}

void SameArithmeticInCpp(benchmark::State& state)
{
    std::array<float, 4> input = kInput;
    std::array<float, 4> factor = kFactor;
    std::array<float, kSamples> left{};
    for (auto _ : state) {
        for (int s = 0; s < kSamples; ++s) {
            // Read from memory every sample, as the compiled chain reads its source slots.
            benchmark::DoNotOptimize(input);
            benchmark::DoNotOptimize(factor);
            std::array<float, 4> x = input;
            for (int k = 0; k < kChain; k += 2) {
                for (size_t lane = 0; lane < 4; ++lane)
                    x[lane] *= factor[lane];
                for (size_t lane = 0; lane < 4; ++lane)
                    x[lane] += factor[lane];
            }
            left[size_t(s)] = x[0];
        }
        benchmark::DoNotOptimize(left.data());
        benchmark::ClobberMemory();
    }
    SetSampleCounter(state);
}

BENCHMARK(CompiledPrimitiveChain);
BENCHMARK(SameArithmeticInCpp);

} // namespace
