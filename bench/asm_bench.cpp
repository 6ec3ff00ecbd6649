// The assembler's throughput on a text of 1000 instruction lines, and what a component
// pays for code the snippet cache already holds.
#include "codegen/asm/text/AssembleCode.h"
#include "codegen/asm/text/SnippetCache.h"
#include "catalogue/types/ConnectorType.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kLines = 1000;

// A stream component's kind of code: vector arithmetic on its connectors, integer
// bookkeeping, x87 conversions and forward jumps, ten lines a round.
std::string ThousandLineText()
{
    std::string text = "streamin in0, in1; streamout out0; float gain = 0.5; double acc[8];\n";
    for (int round = 0; round < kLines / 10; ++round) {
        const std::string skip = "skip" + std::to_string(round);
        text += "movaps xmm0,in0;\nmulps xmm0,gain;\naddps xmm0,in1[0];\nmovaps out0,xmm0;\n"
                "mov eax,[rbp+4144];\nadd eax,1;\ncmp eax,100;\njl " +
                skip +
                ";\n"
                "fld in0[1];\ndfstp acc[2];\n" +
                skip + ":\n";
    }
    return text;
}

void BM_AssembleThousandLines(benchmark::State& state)
{
    const CString text = ThousandLineText().c_str();
    for (auto _ : state) {
        auto image = AssembleCode(text, 2);
        benchmark::DoNotOptimize(image.get());
    }
    state.counters["lines/s"] = benchmark::Counter(kLines, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_AssembleThousandLines);

// A built-in snippet that is already cached: its text is built and looked up.
void BM_SnippetCacheHit(benchmark::State& state)
{
    benchmark::DoNotOptimize(GetBuiltInCodeSnippet(asLoadBase + 4));
    for (auto _ : state)
        benchmark::DoNotOptimize(GetBuiltInCodeSnippet(asLoadBase + 4));
}
BENCHMARK(BM_SnippetCacheHit);

// A component's code under its class key, cloned for placing.
void BM_SnippetCacheHitClone(benchmark::State& state)
{
    AssembleIntoCache("BenchComponent",
                      "streamin in0; streamout out0; movaps xmm0,in0; addps xmm0,in0; movaps out0,xmm0;");
    for (auto _ : state) {
        auto image = CloneCachedCodeImage("BenchComponent");
        image->SetVariableAddress("in0", 12528);
        benchmark::DoNotOptimize(image.get());
    }
}
BENCHMARK(BM_SnippetCacheHitClone);

// A conversion of a link: the snippet's clone with its value and scratch placed.
void BM_StreamConversionCode(benchmark::State& state)
{
    for (auto _ : state) {
        auto image = GetStreamLoadCode(ctStream, ctStreamDouble, 12528, 12560);
        benchmark::DoNotOptimize(image.get());
    }
}
BENCHMARK(BM_StreamConversionCode);

} // namespace
