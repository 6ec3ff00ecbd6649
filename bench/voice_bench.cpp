// The cost per sample of a poly synth voice: a DSP code oscillator with the stream
// envelope in its poly section, summed to mono, for 1, 4, 16 and 64 held voices, run
// through the buffered output's per-sample loop; and, in the same run, the same patch
// as a plain C++ loop built with -O2. The figure is the ratio of the two at each count.
#include "tests/stream/voices/PolyBench.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

constexpr int kSamples = 4096;
constexpr const char* kOscillator =
    "polyin f; polyin st; polyout o; float ph;\r\n"
    "ph = ph + f * 0.5; ph = ph - floor(ph); o = (ph - 0.5) & (st < 3.5);\r\n";

void SetCounters(benchmark::State& state)
{
    state.counters["per_sample"] = benchmark::Counter(
        double(kSamples), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void CompiledVoices(benchmark::State& state)
{
    const int voiceCount = int(state.range(0));
    PolyBench bench;
    CInstVoicesToPoly* voices = bench.Voices();
    CInstStreamEnvelope* envelope = bench.Envelope();
    CInstStreamCode* oscillator = bench.Code(kOscillator);
    auto* sum = bench.EndPoint<CInstStreamPolyToMono>();
    CInstFPOut* output = bench.Output();
    Connect(voices, 0, oscillator, 0);
    Connect(envelope, 0, oscillator, 1);
    Connect(oscillator, 1, sum, 0);
    Connect(sum, 0, output, 0);
    bench.Recompile();
    if (oscillator->IsErrorMarked() || !output->IsCompiled() || !sum->IsSectionCompiled()) {
        state.SkipWithError("the patch did not compile");
        return;
    }
    for (int v = 0; v < voiceCount; ++v)
        voices->L2R_VoiceNew(voices->NextTriggerId(), v + 1, 40 + v % 48, 100, 0, nullptr, 0);
    for (auto _ : state) {
        output->ProcessSamples(0, kSamples, 2);
        benchmark::DoNotOptimize(output->GetLeftBuffer()[kSamples - 1]);
    }
    SetCounters(state);
}

// The same work per voice: the envelope's stage step, the phasor and its gate, the sum.
void SamePatchInCpp(benchmark::State& state)
{
    const int voiceCount = int(state.range(0));
    std::vector<float> increments;
    for (int v = 0; v < voiceCount; ++v)
        increments.push_back(GetNoteFrequencyTable()[40 + v % 48] / 22050.0f * 0.5f);
    std::vector<float> phases(size_t(voiceCount), 0.0f);
    std::vector<float> stages(size_t(voiceCount), 1.0f);
    std::vector<float> left(kSamples);
    for (auto _ : state) {
        for (int s = 0; s < kSamples; ++s) {
            float total = 0.0f;
            for (size_t v = 0; v < size_t(voiceCount); ++v) {
                const float stage = stages[v];
                if (stage >= 0.5f && stage <= 2.5f)
                    stages[v] = stage + 2.0f;
                float ph = phases[v] + increments[v];
                ph -= std::floor(ph);
                phases[v] = ph;
                total += stage < 3.5f ? ph - 0.5f : 0.0f;
            }
            left[size_t(s)] = total;
        }
        benchmark::DoNotOptimize(left.data());
        benchmark::ClobberMemory();
    }
    SetCounters(state);
}

BENCHMARK(CompiledVoices)->Arg(1)->Arg(4)->Arg(16)->Arg(64);
BENCHMARK(SamePatchInCpp)->Arg(1)->Arg(4)->Arg(16)->Arg(64);

} // namespace
