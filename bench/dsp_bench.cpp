// Translating DSP code and assembling the result, for texts of 10, 100 and 1000 lines:
// what a DSP code component pays each time its text changes.
#include "codegen/asm/text/AssembleCode.h"
#include "codegen/dsp/TranslateDspCode.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

namespace {

// Declarations, then statements of the usual mix: arithmetic on connectors, a
// comparison and selection, a built-in function, an array access and a block.
std::string DspText(int lines)
{
    std::string text = "streamin in0, in1; streamout out0; float gain = 0.5, acc, buf[64];\n"
                       "int idx;\n";
    const char* statements[] = {
        "acc = acc + in0 * gain;\n",
        "out0 = in1 > 0 ? acc : -acc;\n",
        "acc = sin1(acc * 0.25) + min(in0, in1);\n",
        "buf[idx] = acc; idx = idx + 1;\n",
        "hop(16) { gain = gain * 0.99; }\n",
    };
    for (int line = 2; line < lines; ++line)
        text += statements[line % 5];
    return text;
}

void BM_TranslateAndAssemble(benchmark::State& state)
{
    const int lines = int(state.range(0));
    const CString code = DspText(lines).c_str();
    for (auto _ : state) {
        const DspTranslation translation = TranslateDspCode(code);
        auto image = AssembleCode(translation.text, 2);
        benchmark::DoNotOptimize(image.get());
    }
    state.counters["lines/s"] = benchmark::Counter(lines, benchmark::Counter::kIsIterationInvariantRate);
}

// The two halves apart: where the time of a change goes.
void BM_Translate(benchmark::State& state)
{
    const CString code = DspText(int(state.range(0))).c_str();
    for (auto _ : state) {
        const DspTranslation translation = TranslateDspCode(code);
        benchmark::DoNotOptimize(translation.text.GetLength());
    }
}

void BM_Assemble(benchmark::State& state)
{
    const DspTranslation translation = TranslateDspCode(DspText(int(state.range(0))).c_str());
    for (auto _ : state) {
        auto image = AssembleCode(translation.text, 2);
        benchmark::DoNotOptimize(image.get());
    }
    state.counters["asm lines/s"] = benchmark::Counter(
        double(std::count(translation.text.GetString(), translation.text.GetString() + translation.text.GetLength(), '\n')),
        benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_TranslateAndAssemble)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_Translate)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_Assemble)->Arg(10)->Arg(100)->Arg(1000);

} // namespace
