#pragma once
// The 16-voice subtractive patch of the voice benchmarks (FilteredVoiceBuild.h) and the
// same maths as plain C++ (FilteredVoicesInCpp), for the benchmark's translation unit to
// build with -O2; and the two as benchmarks.
#include "codegen/asm/image/WaveTables.h"
#include "tests/stream/voices/FilteredVoiceBuild.h"

#include <benchmark/benchmark.h>

#include <xmmintrin.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace filtered_voice {

// One voice of the C++ patch: the saw's phase, the filter's delays and coefficients.
struct Voice {
    float frequency;
    float phase = 0, d1 = 0, d2 = 0;
    float c0 = 0, c1 = 0, c2 = 0, e1 = 0, e2 = 0;
};

inline float Reciprocal(float x)
{
    return _mm_cvtss_f32(_mm_rcp_ss(_mm_set_ss(x)));
}

inline void UpdateCoefs(Voice& v, float cutoff, float q, const float* sine)
{
    const int i = int(std::nearbyint(std::clamp(cutoff, 0.01f, 0.997f) * 16384.0f));
    const float k = sine[i] / sine[i + 16384];
    const float s = k * k;
    const float n = Reciprocal(s + 1.0f + k / q);
    v.e2 = (s + 1.0f - k / q) * n;
    v.c0 = v.c2 = s * n;
    v.c1 = v.c0 + v.c0;
    v.e1 = v.c1 - n - n;
}

inline float SawSample(Voice& v, const float* saw)
{
    const int wave = int(std::min(Reciprocal(v.frequency), 1023.0f)) & 1023;
    const float* row = saw + wave * 2048;
    const float r = v.phase;
    float next = r + v.frequency * 0.5f;
    v.phase = next - std::trunc(next);
    const float pos = r * 2048.0f;
    const float rounded = std::nearbyint(pos);
    const int i = int(rounded);
    const float s1 = row[i & 2047], s2 = row[(i + 1) & 2047];
    return (rounded - pos) * (s1 - s2) + s1;
}

inline float FilterSample(Voice& v, float x)
{
    const float w = x - v.e1 * v.d1 - v.e2 * v.d2;
    const float y = w * v.c0 + v.c1 * v.d1 + v.c2 * v.d2;
    v.d2 = (v.d1 + 1e-18f) - 1e-18f;
    v.d1 = w;
    return y;
}

// The same patch in plain C++: Render(left) writes kSamples samples of the sum.
class FilteredVoicesInCpp {
public:
    FilteredVoicesInCpp() : m_stages(kVoices, 1.0f)
    {
        for (int v = 0; v < kVoices; ++v)
            m_voices.push_back(Voice{GetNoteFrequencyTable()[Note(v)] / 22050.0f});
    }

    void Render(float* left)
    {
        const float* saw = GetSawTableFloat();
        const float* sine = GetSineTableFloat();
        const float velocity = float(kVelocity) / 127.0f;
        for (int s = 0; s < kSamples; ++s, ++m_counter) {
            float total = 0.0f;
            for (size_t k = 0; k < m_voices.size(); ++k) {
                Voice& v = m_voices[k];
                const float stage = m_stages[k];
                if (stage >= 0.5f && stage <= 2.5f)
                    m_stages[k] = stage + 2.0f;
                if ((m_counter & 3) == 0)
                    UpdateCoefs(v, velocity, velocity, sine);
                total += FilterSample(v, SawSample(v, saw)) * stage;
            }
            left[s] = total;
        }
    }

private:
    std::vector<Voice> m_voices;
    std::vector<float> m_stages;
    unsigned m_counter = 0;
};

// ns per sample, as the benchmarks of the DSP path report it.
inline void SetCounters(benchmark::State& state)
{
    state.counters["per_sample"] = benchmark::Counter(
        double(kSamples), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The patch through the buffered output's per-sample loop.
inline void RunCompiledPatch(benchmark::State& state)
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

inline void RunPatchInCpp(benchmark::State& state)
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

} // namespace filtered_voice
