// The cost per sample of an 8-source, 8-destination modulation matrix with 16 routes (each
// destination the sum of two sources) in the buffered output's per-sample loop, against
// the same sums over four-float vectors written in C++ and built with -O2. The outputs
// take destinations 0 to 3 and 4 to 7 on their two inputs, so both sides also add those.
#include "catalogue/types/ConnectorType.h"
#include "components/logic/CInstModMatrix.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/CLink.h"
#include "engine/sound/CSoundProcess.h"
#include "stream/io/CInstFPOut.h"
#include "stream/base/CInstStreamBase.h"
#include "tests/support/EngineBench.h"
#include "tests/support/TestComponents.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstring>

namespace {

constexpr int kSamples = 4096;
constexpr int kSize = 8;
constexpr int kSourceType = 9301;
constexpr int kTextType = 9302;
constexpr int kMatrix = 541;

using Lanes = std::array<float, 4>;

// A stream component without code: its output lanes are set in the data block.
class CLaneSource : public CInstStreamBase {
public:
    using CInstStreamBase::CInstStreamBase;
};

Lanes SourceLanes(int s)
{
    const float base = 0.01f * float(s + 1);
    return {base, base * 2, base * 3, base * 4};
}

// Destination d is the sum of sources d and d + 1 (mod 8).
CString RouteText()
{
    CString text;
    for (int d = 0; d < kSize; ++d) {
        CString pair;
        pair.Format("%d,%d,%d,%d,", d, d, (d + 1) % kSize, d);
        text += pair;
    }
    return text;
}

void SetSampleCounter(benchmark::State& state)
{
    state.counters["per_sample"] = benchmark::Counter(
        double(kSamples), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void Connect(CInst* from, int output, CInst* to, int input)
{
    CLink* link = Link(from, output, to, input);
    link->GetStart()->OnLinksChanged();
    link->GetEnd()->OnLinksChanged();
}

void CompiledMatrix(benchmark::State& state)
{
    EngineBench bench;
    TestCatalogue& c = bench.Catalogue();
    c.Define(kSourceType, {}, {ctStream});
    c.Register<CLaneSource>(kSourceType);
    c.Define(kTextType, {}, {ctString});
    c.Define(kMatrix, {{ctString, "", 0, 3}, {ctTemplate, "", 0, 5}}, {{ctTemplate, "", 6, 3}});
    c.Define(CInstFPOut::kTypeId, {ctMono, ctMono}, {ctString});
    auto* matrix = bench.Make<CInstModMatrix>(kMatrix);
    auto* text = bench.Make<CValueInst>(kTextType);
    text->stringValue = RouteText();
    Connect(text, 0, matrix, 0);
    std::array<CLaneSource*, kSize> sources{};
    for (int s = 0; s < kSize; ++s) {
        sources[size_t(s)] = bench.Make<CLaneSource>(kSourceType);
        Connect(sources[size_t(s)], 0, matrix, s + 1);
    }
    auto* output = bench.Make<CInstFPOut>(CInstFPOut::kTypeId);
    for (int d = 0; d < kSize; ++d)
        Connect(matrix, d, output, d < kSize / 2 ? 0 : 1);
    bench.Synth().Recompile(false);
    if (!output->IsCompiled()) {
        state.SkipWithError("the matrix did not compile");
        return;
    }
    BYTE* data = bench.Synth().GetMainSoundProcess()->GetData();
    for (int s = 0; s < kSize; ++s) {
        const Lanes lanes = SourceLanes(s);
        std::memcpy(data + sources[size_t(s)]->GetOutputOffsets()[0], lanes.data(), sizeof lanes);
    }
    // Destinations 0 to 3 hold sources 0 to 4, source 1 to 3 twice: lane 0 of the left.
    output->ProcessSamples(0, kSamples, 2);
    float expected = 0;
    for (int d = 0; d < kSize / 2; ++d)
        expected += SourceLanes(d)[0] + SourceLanes((d + 1) % kSize)[0];
    if (output->GetLeftBuffer()[kSamples - 1] != expected) {
        state.SkipWithError("the matrix did not add its routes");
        return;
    }
    for (auto _ : state) {
        output->ProcessSamples(0, kSamples, 2);
        benchmark::DoNotOptimize(output->GetLeftBuffer()[kSamples - 1]);
    }
    SetSampleCounter(state);
}

void SameSumsInCpp(benchmark::State& state)
{
    std::array<Lanes, kSize> sources{};
    for (int s = 0; s < kSize; ++s)
        sources[size_t(s)] = SourceLanes(s);
    std::array<Lanes, kSize> destinations{};
    std::array<float, kSamples> left{};
    std::array<float, kSamples> right{};
    for (auto _ : state) {
        for (int n = 0; n < kSamples; ++n) {
            // Read from memory every sample, as the compiled mix reads its source slots.
            benchmark::DoNotOptimize(sources);
            for (size_t d = 0; d < kSize; ++d)
                for (size_t lane = 0; lane < 4; ++lane)
                    destinations[d][lane] = sources[d][lane] + sources[(d + 1) % kSize][lane];
            benchmark::DoNotOptimize(destinations);
            float l = 0;
            float r = 0;
            for (size_t d = 0; d < kSize / 2; ++d) {
                l += destinations[d][0];
                r += destinations[d + kSize / 2][0];
            }
            left[size_t(n)] = l;
            right[size_t(n)] = r;
        }
        benchmark::DoNotOptimize(left.data());
        benchmark::DoNotOptimize(right.data());
        benchmark::ClobberMemory();
    }
    SetSampleCounter(state);
}

BENCHMARK(CompiledMatrix);
BENCHMARK(SameSumsInCpp);

} // namespace
