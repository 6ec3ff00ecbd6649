// The cost of 64 samples of the example synth's voice code (its DSP text as exported, its
// gain and tone fed as streams, summed to mono) for 1 and 4 held voices, run through the
// buffered output's road into compiled code: in the 32-bit x86 build that road enters the
// code once a sample, in x86-64 once a run. Against it, the same arithmetic as a plain C++
// loop built with -O2; the figure is the ratio of the two at each count.
#include "tests/stream/voices/PolyBench.h"
#include "tools/examples/ExampleSchematics.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kSamples = 64;
constexpr int kFirstNote = 57;
constexpr int kVelocity = 100;

void SetCounters(benchmark::State& state)
{
    state.counters["per_sample"] = benchmark::Counter(
        double(kSamples), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void CompiledExampleVoice(benchmark::State& state)
{
    const int voiceCount = int(state.range(0));
    PolyBench bench;
    CInstVoicesToPoly* voices = bench.Voices();
    CInstStreamEnvelope* envelope = bench.Envelope();
    CInstStreamCode* voice = bench.Code(kExampleVoiceText);
    // The product's gain and tone parameters, as streams.
    CInstStreamCode* parameters = bench.Code("streamout gain; streamout tone;\r\ngain = 0.5; tone = 0.3;\r\n");
    auto* sum = bench.EndPoint<CInstStreamPolyToMono>();
    CInstFPOut* output = bench.Output();
    Connect(voices, kVoiceFrequencyOutput, voice, 0);
    Connect(voices, kVoiceVelocityOutput, voice, 1);
    Connect(envelope, 0, voice, 2);
    Connect(parameters, 1, voice, 3);
    Connect(parameters, 2, voice, 4);
    Connect(voice, 1, sum, 0);
    Connect(sum, 0, output, 0);
    bench.Recompile();
    if (voice->IsErrorMarked() || parameters->IsErrorMarked() || !output->IsCompiled() ||
        !sum->IsSectionCompiled()) {
        state.SkipWithError("the example's voice did not compile");
        return;
    }
    for (int v = 0; v < voiceCount; ++v)
        voices->L2R_VoiceNew(voices->NextTriggerId(), v + 1, kFirstNote + 3 * v, kVelocity, 0, nullptr, 0);
    // The level rises from 0 over the first samples: past them, the voice must sound.
    for (int run = 0; run < 16; ++run)
        output->ProcessSamples(0, kSamples, 2);
    const float* left = output->GetLeftBuffer();
    if (std::none_of(left, left + kSamples, [](float sample) { return sample != 0.0f; })) {
        state.SkipWithError("the example's voice is silent");
        return;
    }
    for (auto _ : state) {
        output->ProcessSamples(0, kSamples, 2);
        benchmark::DoNotOptimize(output->GetLeftBuffer()[kSamples - 1]);
    }
    SetCounters(state);
}

// The same work per voice and sample: the envelope's stage step, the voice text's
// arithmetic, the sum.
void SameVoiceInCpp(benchmark::State& state)
{
    const int voiceCount = int(state.range(0));
    std::vector<float> frequencies;
    for (int v = 0; v < voiceCount; ++v)
        frequencies.push_back(GetNoteFrequencyTable()[kFirstNote + 3 * v] / 22050.0f);
    std::vector<float> phases(size_t(voiceCount), 0.0f);
    std::vector<float> levels(size_t(voiceCount), 0.0f);
    std::vector<float> stages(size_t(voiceCount), 1.0f);
    std::vector<float> left(kSamples);
    // Read through the optimiser's blind spot, as the compiled code reads its inputs.
    float gain = 0.5f, tone = 0.3f, velocity = float(kVelocity) / 127.0f;
    benchmark::DoNotOptimize(gain);
    benchmark::DoNotOptimize(tone);
    benchmark::DoNotOptimize(velocity);
    for (auto _ : state) {
        for (int s = 0; s < kSamples; ++s) {
            float total = 0.0f;
            for (size_t v = 0; v < size_t(voiceCount); ++v) {
                const float stage = stages[v];
                if (stage >= 0.5f && stage <= 2.5f)
                    stages[v] = stage + 2.0f;
                float ph = phases[v] + frequencies[v] * 0.5f;
                ph -= std::floor(ph);
                phases[v] = ph;
                const float x = ph * 2.0f - 1.0f;
                const float y = 4.0f * x * (1.0f - std::max(x, 0.0f - x));
                const float level = levels[v] + (stage < 3.5f ? (1.0f - levels[v]) * 0.002f : 0.0f);
                levels[v] = level;
                total += (y + (x - y) * tone) * level * velocity * gain * 0.5f;
            }
            left[size_t(s)] = total;
        }
        benchmark::DoNotOptimize(left.data());
        benchmark::ClobberMemory();
    }
    SetCounters(state);
}

BENCHMARK(CompiledExampleVoice)->Arg(1)->Arg(4);
BENCHMARK(SameVoiceInCpp)->Arg(1)->Arg(4);

} // namespace
