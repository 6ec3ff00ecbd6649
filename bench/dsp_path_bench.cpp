// The DSP path's cost per sample in one run: ST2's 16-voice patch, a chain of 100
// dependent steps x = x * 0.999 + 0.0001 (as 100 statements, as one nested expression
// and as 100 code components in series) and "out = in" alone (in the editor, whose value
// probe runs after every sample, and in a plug-in), each through the buffered output's
// per-sample loop; and the same maths as plain C++ loops built with -O2. After
// the runs it prints the ratios the DSP path is judged by.
//
// Mono code computes the same sample in all four lanes; the chain is therefore measured
// in C++ both on four lanes (what the compiled code does) and on one (what a mono sample
// needs), and the table shows what the three extra lanes cost.
#include "FilteredVoicePatch.h"

#include "stream/io/CInstFPOut.h"
#include "stream/primitives/CInstStreamCode.h"
#include "tests/support/EngineBench.h"
#include "tests/support/ScopedRunMode.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

using filtered_voice::kSamples;
using filtered_voice::SetCounters;
constexpr int kSteps = 100;
constexpr const char* kStep = "x * 0.999 + 0.0001";

std::string StatementsText()
{
    std::string text = "streamout out0;\r\nfloat x = 0.5;\r\n";
    for (int i = 0; i < kSteps; ++i)
        text += std::string("x = ") + kStep + ";\r\n";
    return text + "out0 = x;\r\n";
}

std::string ExpressionText()
{
    std::string expression = "x";
    for (int i = 0; i < kSteps; ++i)
        expression = "(" + expression + ") * 0.999 + 0.0001";
    return "streamout out0;\r\nfloat x = 0.5;\r\nx = " + expression + ";\r\nout0 = x;\r\n";
}

// Mono code components and a buffered output in one module.
class CodeChain {
public:
    CodeChain()
    {
        m_bench.Catalogue().Define(CInstStreamCode::kDspTypeId, {}, {ctString});
        m_bench.Catalogue().Define(CInstFPOut::kTypeId, {ctMono, ctMono}, {ctString});
        m_output = m_bench.Make<CInstFPOut>(CInstFPOut::kTypeId);
    }

    CInstStreamCode* Add(const std::string& text)
    {
        auto* code = m_bench.Make<CInstStreamCode>(CInstStreamCode::kDspTypeId);
        CMultiLineStateData edit;
        edit.text = text.c_str();
        code->ApplyEditState(edit);
        m_codes.push_back(code);
        return code;
    }

    // Compiles with the last code's first output on the output's left input.
    bool Compile(int outputIndex)
    {
        Link(m_codes.back(), outputIndex, m_output, 0);
        m_bench.Synth().Recompile(false);
        for (CInstStreamCode* code : m_codes) {
            if (code->IsErrorMarked())
                return false;
        }
        return m_output->IsCompiled();
    }

    void Run(benchmark::State& state)
    {
        for (auto _ : state) {
            m_output->ProcessSamples(0, kSamples, 2);
            benchmark::DoNotOptimize(m_output->GetLeftBuffer()[kSamples - 1]);
        }
        SetCounters(state);
    }

    const std::vector<CInstStreamCode*>& Codes() const { return m_codes; }

private:
    EngineBench m_bench;
    CInstFPOut* m_output = nullptr;
    std::vector<CInstStreamCode*> m_codes;
};

void RunText(benchmark::State& state, const std::string& text)
{
    CodeChain chain;
    chain.Add(text);
    if (!chain.Compile(1)) {
        state.SkipWithError("the DSP text did not compile");
        return;
    }
    chain.Run(state);
}

void ChainStatements(benchmark::State& state)
{
    RunText(state, StatementsText());
}

void ChainExpression(benchmark::State& state)
{
    RunText(state, ExpressionText());
}

void ChainComponents(benchmark::State& state)
{
    CodeChain chain;
    CInstStreamCode* previous =
        chain.Add(std::string("streamout o; float x = 0.5;\r\nx = ") + kStep + ";\r\no = x;\r\n");
    for (int i = 1; i < kSteps; ++i) {
        CInstStreamCode* next = chain.Add("streamin x; streamout o;\r\no = x * 0.999 + 0.0001;\r\n");
        Link(previous, 0, next, 0);
        previous = next;
    }
    if (!chain.Compile(1)) {
        state.SkipWithError("the chain did not compile");
        return;
    }
    chain.Run(state);
}

constexpr const char* kOutEqualsIn = "streamin in0; streamout out0;\r\nout0 = in0;\r\n";

void OutEqualsIn(benchmark::State& state)
{
    RunText(state, kOutEqualsIn);
}

void OutEqualsInPlugIn(benchmark::State& state)
{
    ScopedRunMode mode(kRunModeVst3);
    RunText(state, kOutEqualsIn);
}

template <int Lanes> void ChainCpp(benchmark::State& state)
{
    std::array<float, Lanes> x;
    x.fill(0.5f);
    std::vector<float> left(kSamples);
    for (auto _ : state) {
        for (int s = 0; s < kSamples; ++s) {
            for (int i = 0; i < kSteps; ++i) {
                for (float& lane : x)
                    lane = lane * 0.999f + 0.0001f;
            }
            left[size_t(s)] = x[0];
        }
        benchmark::DoNotOptimize(left.data());
        benchmark::ClobberMemory();
    }
    SetCounters(state);
}

BENCHMARK(filtered_voice::RunCompiledPatch)->Name("Poly16Compiled");
BENCHMARK(filtered_voice::RunPatchInCpp)->Name("Poly16Cpp");
BENCHMARK(ChainStatements);
BENCHMARK(ChainExpression);
BENCHMARK(ChainComponents);
BENCHMARK(ChainCpp<4>)->Name("ChainCpp4Lanes");
BENCHMARK(ChainCpp<1>)->Name("ChainCpp1Lane");
BENCHMARK(OutEqualsIn);
BENCHMARK(OutEqualsInPlugIn);

// Passes every result on to the console and keeps each benchmark's ns per sample: the
// median when the run repeats (--benchmark_repetitions, advised on a busy machine),
// else the single run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const auto counter = run.counters.find("per_sample");
            if (counter == run.counters.end() || run.error_occurred)
                continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Iteration || median)
                m_perSample[run.run_name.str()] = counter->second.value * 1e9;
        }
    }

    void PrintRatios() const
    {
        std::printf("\nns per sample and ratios (greater than 1: the first is slower)\n");
        Ratio("16 voices, compiled / C++ (goal below 0.67)", "Poly16Compiled", "Poly16Cpp");
        const double poly = Find("Poly16Compiled"), polyCpp = Find("Poly16Cpp");
        if (poly > 0 && polyCpp > 0)
            std::printf("  %-52s %8.2f / %8.2f ns\n", "16 voices, per voice, compiled / C++",
                        poly / filtered_voice::kVoices, polyCpp / filtered_voice::kVoices);
        Ratio("100 statements / one expression (goal below 1.5)", "ChainStatements", "ChainExpression");
        Ratio("100 statements / C++ on four lanes", "ChainStatements", "ChainCpp4Lanes");
        Ratio("one expression / C++ on four lanes", "ChainExpression", "ChainCpp4Lanes");
        Ratio("100 components / 100 statements", "ChainComponents", "ChainStatements");
        Ratio("mono lanes: C++ four lanes / one lane", "ChainCpp4Lanes", "ChainCpp1Lane");
        const double out = Find("OutEqualsIn"), plugIn = Find("OutEqualsInPlugIn");
        if (out > 0)
            std::printf("  out = in alone in the editor, with its value probe: %.2f ns per sample\n", out);
        if (plugIn > 0)
            std::printf("  out = in alone in a plug-in: %.2f ns per sample (goal below 3)\n", plugIn);
    }

private:
    double Find(const std::string& name) const
    {
        const auto found = m_perSample.find(name);
        return found == m_perSample.end() ? 0.0 : found->second;
    }

    void Ratio(const char* what, const std::string& a, const std::string& b) const
    {
        const double x = Find(a), y = Find(b);
        if (x > 0 && y > 0)
            std::printf("  %-52s %8.2f / %8.2f ns = %.2f\n", what, x, y, x / y);
    }

    std::map<std::string, double> m_perSample;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
