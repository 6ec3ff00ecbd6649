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
//
// The feed-forward chain takes every sample of a host input buffer through 100 steps
// x = x * 0.999 + 0.0001 to a host output, in a plug-in's run mode through the engine's
// render loop in blocks of 512 samples, beside the same steps as a C++ loop built with
// -O3 over the same buffers (FeedForwardChainCpp.cpp). Its code carries nothing from one
// sample to the next, so a pass of it takes four consecutive samples, one a lane, as the
// C++ loop does.
#include "FeedForwardChainCpp.h"
#include "FilteredVoicePatch.h"

#include "devices/host/CInstStreamVstInput.h"
#include "devices/host/CInstStreamVstOutput.h"
#include "engine/events/CTimedEventScheduler.h"
#include "engine/synth/CEngineRegistry.h"
#include "stream/io/CInstFPOut.h"
#include "stream/primitives/CInstStreamCode.h"
#include "tests/support/EngineBench.h"
#include "tests/support/ScopedRunMode.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstring>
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

// The host's input buffer, its output buffer and the blocks the chain renders them in.
class FeedForwardBuffers {
public:
    static constexpr int kBlock = 512;

    FeedForwardBuffers() : m_in(kSamples), m_out(kSamples)
    {
        // A bounded signal that no step turns into a denormal.
        for (int s = 0; s < kSamples; ++s)
            m_in[size_t(s)] = float((s * 37) % 199) / 199.0f - 0.5f;
    }

    const float* In() const { return m_in.data(); }
    float* Out() { return m_out.data(); }

private:
    std::vector<float> m_in;
    std::vector<float> m_out;
};

// Mono code components between a plug-in's host input and its host output, rendered in
// a plug-in's run mode.
class FeedForwardChain : public FeedForwardBuffers {
public:
    FeedForwardChain()
    {
        // Timed events run inside the renders, never on the wall clock's timer.
        m_bench.Synth().GetScheduler()->StopTimer();
        TestCatalogue& c = m_bench.Catalogue();
        c.Define(CInstStreamVstInput::kTypeId, {}, {});
        c.Define(CInstStreamVstOutput::kTypeId, {}, {});
        c.Define(CInstStreamCode::kDspTypeId, {}, {ctString});
        c.Register<CInstStreamVstInput>(CInstStreamVstInput::kTypeId);
        c.Register<CInstStreamVstOutput>(CInstStreamVstOutput::kTypeId);
        m_input = m_bench.Make<CInstStreamVstInput>(CInstStreamVstInput::kTypeId);
        m_input->AddOutput();
        m_input->AddOutput();
        m_output = m_bench.Make<CInstStreamVstOutput>(CInstStreamVstOutput::kTypeId);
        m_output->AddInput();
        m_output->AddInput();
    }

    // A code component whose first input follows the previous one's first stream output
    // (the host input for the first).
    void Add(const std::string& text)
    {
        auto* code = m_bench.Make<CInstStreamCode>(CInstStreamCode::kDspTypeId);
        CMultiLineStateData edit;
        edit.text = text.c_str();
        code->ApplyEditState(edit);
        Follow(code);
    }

    // The same, the component's code saved as an export saves it (its image, no text)
    // and loaded as a product loads it.
    void AddStored(const std::string& text)
    {
        auto* written = m_bench.Make<CInstStreamCode>(CInstStreamCode::kDspTypeId);
        CMultiLineStateData edit;
        edit.text = text.c_str();
        written->ApplyEditState(edit);
        m_bench.Synth().GetRegistry()->m_exporting = true;
        const std::vector<BYTE> bytes = ArchiveBytes([&](CArchive& ar) { written->SaveBin(ar); });
        m_bench.Synth().GetRegistry()->m_exporting = false;
        auto* code = m_bench.Make<CInstStreamCode>(CInstStreamCode::kDspTypeId);
        ReadArchive(bytes, [&](CArchive& ar) { code->LoadBin(ar, kCodeImageFileVersion); });
        code->OnAttach();
        Follow(code);
    }

    bool Compile()
    {
        Link(m_last, kFirstStreamOut, m_output, 0);
        m_bench.Synth().Recompile(true);
        for (CInstStreamCode* code : m_codes) {
            if (code->IsErrorMarked())
                return false;
        }
        return m_output->IsCompiled();
    }

    void RenderAll()
    {
        for (int start = 0; start < kSamples; start += kBlock) {
            float* inputs[2] = {const_cast<float*>(In()) + start, const_cast<float*>(In()) + start};
            float* outputs[2] = {Out() + start, m_right.data()};
            m_bench.Synth().Render(inputs, outputs, 0, kBlock, false, 2);
        }
    }

    // Whether the rendered samples equal the C++ loop's bit for bit (the same operations
    // on the same values), so that both forms are known to do the same work.
    bool MatchesCpp()
    {
        RenderAll();
        std::vector<float> expected(kSamples);
        FeedForwardChainInCpp(In(), expected.data(), kSamples);
        return std::memcmp(expected.data(), Out(), sizeof(float) * size_t(kSamples)) == 0;
    }

    void Run(benchmark::State& state)
    {
        for (auto _ : state) {
            RenderAll();
            benchmark::DoNotOptimize(Out()[kSamples - 1]);
        }
        SetCounters(state);
    }

    bool FourSamplesPerPass() const { return m_output->IsFourSamplesPerPass(); }

private:
    // A code component's output 0 is its text; the stream outputs follow.
    static constexpr int kFirstStreamOut = 1;

    void Follow(CInstStreamCode* code)
    {
        if (m_last)
            Link(m_last, kFirstStreamOut, code, 0);
        else
            Link(m_input, 0, code, 0);
        m_last = code;
        m_codes.push_back(code);
    }

    EngineBench m_bench;
    ScopedRunMode m_mode{kRunModeVst3};
    CInstStreamVstInput* m_input = nullptr;
    CInstStreamVstOutput* m_output = nullptr;
    CInstStreamCode* m_last = nullptr;
    std::vector<CInstStreamCode*> m_codes;
    std::vector<float> m_right = std::vector<float>(size_t(kBlock));
};

void RunFeedForward(benchmark::State& state, const std::vector<std::string>& texts, bool stored = false)
{
    FeedForwardChain chain;
    for (const std::string& text : texts) {
        if (stored)
            chain.AddStored(text);
        else
            chain.Add(text);
    }
    if (!chain.Compile()) {
        state.SkipWithError("the feed-forward chain did not compile");
        return;
    }
    if (!chain.MatchesCpp()) {
        state.SkipWithError("the feed-forward chain renders other samples than the C++ loop");
        return;
    }
    if (!chain.FourSamplesPerPass()) {
        state.SkipWithError("the feed-forward chain runs one sample a pass");
        return;
    }
    chain.Run(state);
}

std::string FeedForwardStatementsText()
{
    std::string text = "streamin in0; streamout out0;\r\nfloat x;\r\nx = in0;\r\n";
    for (int i = 0; i < kFeedForwardSteps; ++i)
        text += std::string("x = ") + kStep + ";\r\n";
    return text + "out0 = x;\r\n";
}

void FeedForwardStatements(benchmark::State& state)
{
    RunFeedForward(state, {FeedForwardStatementsText()});
}

// The statements as an exported product runs them: from the stored image, no text.
void FeedForwardStatementsStored(benchmark::State& state)
{
    RunFeedForward(state, {FeedForwardStatementsText()}, true);
}

void FeedForwardExpression(benchmark::State& state)
{
    std::string expression = "in0";
    for (int i = 0; i < kFeedForwardSteps; ++i)
        expression = "(" + expression + ") * 0.999 + 0.0001";
    RunFeedForward(state, {"streamin in0; streamout out0;\r\nout0 = " + expression + ";\r\n"});
}

void FeedForwardComponents(benchmark::State& state)
{
    const std::string step = std::string("streamin x; streamout o;\r\no = ") + kStep + ";\r\n";
    RunFeedForward(state, std::vector<std::string>(size_t(kFeedForwardSteps), step));
}

void FeedForwardCpp(benchmark::State& state)
{
    FeedForwardBuffers buffers;
    for (auto _ : state) {
        for (int start = 0; start < kSamples; start += FeedForwardBuffers::kBlock)
            FeedForwardChainInCpp(buffers.In() + start, buffers.Out() + start, FeedForwardBuffers::kBlock);
        benchmark::DoNotOptimize(buffers.Out());
        benchmark::ClobberMemory();
    }
    SetCounters(state);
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
BENCHMARK(FeedForwardStatements);
BENCHMARK(FeedForwardStatementsStored);
BENCHMARK(FeedForwardExpression);
BENCHMARK(FeedForwardComponents);
BENCHMARK(FeedForwardCpp);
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
        Ratio("16 voices, compiled / C++ (goal 0.35)", "Poly16Compiled", "Poly16Cpp");
        const double poly = Find("Poly16Compiled"), polyCpp = Find("Poly16Cpp");
        if (poly > 0 && polyCpp > 0)
            std::printf("  %-52s %8.2f / %8.2f ns\n", "16 voices, per voice, compiled / C++",
                        poly / filtered_voice::kVoices, polyCpp / filtered_voice::kVoices);
        Ratio("100 statements / one expression (goal below 1.5)", "ChainStatements", "ChainExpression");
        Ratio("100 statements / C++ on four lanes", "ChainStatements", "ChainCpp4Lanes");
        Ratio("one expression / C++ on four lanes", "ChainExpression", "ChainCpp4Lanes");
        Ratio("100 components / 100 statements", "ChainComponents", "ChainStatements");
        Ratio("mono lanes: C++ four lanes / one lane", "ChainCpp4Lanes", "ChainCpp1Lane");
        Ratio("feed-forward, 100 statements / C++ -O3 (goal 1.3)", "FeedForwardStatements", "FeedForwardCpp");
        Ratio("feed-forward, one expression / C++ -O3 (goal 1.3)", "FeedForwardExpression", "FeedForwardCpp");
        Ratio("feed-forward, 100 components / 100 statements (goal 1.2)", "FeedForwardComponents",
              "FeedForwardStatements");
        Ratio("feed-forward, 100 statements stored / from the text (goal 1.0)", "FeedForwardStatementsStored",
              "FeedForwardStatements");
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
