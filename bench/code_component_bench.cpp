// The cost per sample of a code component's compiled DSP text of 100 operations (50
// multiply-adds on a state variable), run through the buffered output's per-sample loop,
// against the same arithmetic on four lanes written in C++ and built with -O2.
#include "catalogue/types/ConnectorType.h"
#include "stream/io/CInstFPOut.h"
#include "stream/primitives/CInstStreamCode.h"
#include "tests/support/EngineBench.h"

#include <benchmark/benchmark.h>

#include <array>
#include <string>

namespace {

// Each benchmark times whole blocks of 4096 samples and passes its state to SetSampleCounter, so
// both results read as time per sample and can be compared directly. The compiled side builds its
// component, link and output once, checks that compilation succeeded, and only then enters the
// timed loop. The C++ side needs no setup beyond its arrays. In both, the state variable starts at
// 0.5 and climbs towards 1, the fixed point of the step.
constexpr int kSamples = 4096;
constexpr int kMultiplyAdds = 50;

std::string DspText()
{
    std::string text = "streamout out0;\r\nfloat x = 0.5;\r\n";
    for (int i = 0; i < kMultiplyAdds; ++i)
        text += "x = x * 0.999 + 0.001;\r\n";
    return text + "out0 = x;\r\n";
}

void SetSampleCounter(benchmark::State& state)
{
    // The rate flag multiplies by the iterations and divides by the elapsed time, and kInvert
    // turns samples per second into seconds per sample: 4096 samples in 40.96 microseconds show as
    // 10 ns.
    state.counters["per_sample"] = benchmark::Counter(
        double(kSamples), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void CompiledDspText(benchmark::State& state)
{
    EngineBench bench;
    bench.Catalogue().Define(CInstStreamCode::kDspTypeId, {}, {ctString});
    bench.Catalogue().Define(CInstFPOut::kTypeId, {ctMono, ctMono}, {ctString});
    auto* code = bench.Make<CInstStreamCode>(CInstStreamCode::kDspTypeId);
    CMultiLineStateData edit;
    edit.text = DspText().c_str();
    code->ApplyEditState(edit);
    auto* output = bench.Make<CInstFPOut>(CInstFPOut::kTypeId);
    // Output 0 of a code component is its text, so the first stream output is number 1.
    Link(code, 1, output, 0);
    bench.Synth().Recompile(false);
    if (code->IsErrorMarked() || !output->IsCompiled()) {
        state.SkipWithError("the DSP text did not compile");
        return;
    }
    for (auto _ : state) {
        output->ProcessSamples(0, kSamples, 2);
        benchmark::DoNotOptimize(output->GetLeftBuffer()[kSamples - 1]);
    }
    SetSampleCounter(state);
}

void SameArithmeticInCpp(benchmark::State& state)
{
    std::array<float, 4> x = {0.5f, 0.5f, 0.5f, 0.5f};
    std::array<float, kSamples> left{};
    for (auto _ : state) {
        for (int s = 0; s < kSamples; ++s) {
            for (int i = 0; i < kMultiplyAdds; ++i) {
                for (float& lane : x)
                    lane = lane * 0.999f + 0.001f;
            }
            // The lanes carry over into the next sample, so the steps form one dependent chain and
            // samples cannot be computed independently.
            left[size_t(s)] = x[0];
        }
        benchmark::DoNotOptimize(left.data());
        benchmark::ClobberMemory();
    }
    SetSampleCounter(state);
}

BENCHMARK(CompiledDspText);
BENCHMARK(SameArithmeticInCpp);

} // namespace
