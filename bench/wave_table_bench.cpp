// A wave table rebuild at N = 2048 (1024 tables: one forward and 1024 inverse
// transforms), beside the same transforms called directly, so the component's own share
// (pulls, table copies, the handshake) shows.
#include "catalogue/types/ConnectorType.h"
#include "components/data/memory/CInstWaveTables.h"
#include "components/shared/fft/FFTInPlace.h"
#include "tests/support/EngineBench.h"
#include "tests/support/TestComponents.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

constexpr int kWaveId = 9002;
constexpr int kN = 2048;

std::vector<float> Saw()
{
    std::vector<float> wave(kN);
    for (int i = 0; i < kN; ++i)
        wave[size_t(i)] = float(i) / kN * 2.0f - 1.0f;
    return wave;
}

void WaveTableRebuild(benchmark::State& state)
{
    EngineBench bench;
    bench.Catalogue().Define(1178, {ctFloatArray, ctBoolean, ctIntArray, ctTrigger}, {ctMem, ctTrigger});
    bench.Catalogue().Define(kWaveId, {}, {ctFloatArray});
    auto* table = bench.Make<CInstCreateWaveTable>(1178);
    auto* wave = bench.Make<CValueInst>(kWaveId);
    wave->floats = Saw();
    Link(wave, 0, table, 0);
    for (auto _ : state)
        table->L2R_TriggerId(table->NextTriggerId(), 3);
    benchmark::DoNotOptimize(table->R2L_GetMem(0, 0));
}

void TransformsOfARebuild(benchmark::State& state)
{
    const std::vector<float> saw = Saw();
    std::vector<double> re(kN), im(kN), tableRe(kN), tableIm(kN);
    std::vector<float> out(size_t(kN) * kN / 2);
    for (auto _ : state) {
        std::copy(saw.begin(), saw.end(), re.begin());
        std::fill(im.begin(), im.end(), 0.0);
        FFTInPlace(1, kN, re.data(), im.data());
        for (int k = 0; k < kN / 2; ++k) {
            std::fill(tableRe.begin(), tableRe.end(), 0.0);
            std::fill(tableIm.begin(), tableIm.end(), 0.0);
            for (int i = 1; i <= k; ++i) {
                tableRe[size_t(i)] = re[size_t(i)];
                tableIm[size_t(i)] = im[size_t(i)];
                tableRe[size_t(kN - i)] = re[size_t(kN - i)];
                tableIm[size_t(kN - i)] = im[size_t(kN - i)];
            }
            FFTInPlace(-1, kN, tableRe.data(), tableIm.data());
            for (int i = 0; i < kN; ++i)
                out[size_t(k) * kN + size_t(i)] = float(tableRe[size_t(i)]);
        }
        benchmark::DoNotOptimize(out.data());
    }
}

} // namespace

BENCHMARK(WaveTableRebuild)->Unit(benchmark::kMillisecond);
BENCHMARK(TransformsOfARebuild)->Unit(benchmark::kMillisecond);
