// Nanoseconds per sample of a block's round trip through Ruby: a frame of the block's
// samples to a Ruby component whose event method sends it on, played again as a stream,
// against the plain pass-through of the host's input to its output, in the same run.
#include "catalogue/types/ConnectorType.h"
#include "ruby/CInstRubyEdit.h"
#include "ruby/CRubyHost.h"
#include "ruby/bridges/CInstStreamRubyToMono.h"
#include "ruby/bridges/CInstStreamToRuby.h"
#include "tests/devices/RenderBench.h"
#include "tests/support/ScopedRunMode.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kLargestBlock = 1024;

struct BridgeChain : RenderBench {
    explicit BridgeChain(bool ruby)
    {
        for (int ch = 0; ch < 2; ++ch) {
            in[ch].assign(kLargestBlock, 0.5f);
            out[ch].assign(kLargestBlock, 0.0f);
            inPtr[ch] = in[ch].data();
            outPtr[ch] = out[ch].data();
        }
        MakeEndPoints(1, 2);
        if (!ruby) {
            Link(hostIn, 0, hostOut, 0);
            Synth().Recompile(true);
            return;
        }
        GetRubyHost().Start();
        TestCatalogue& c = bench.Catalogue();
        c.Define(CInstStreamToRuby::kFrameTypeId, {ctMono}, {ctValue});
        c.Define(CInstStreamRubyToMono::kPlayTypeId, {ctValue}, {ctMono});
        c.Define(CInstRubyEdit::kTypeId, {{ctValue, "v"}}, {{ctValue, "o"}});
        c.Register<CInstStreamToRuby>(CInstStreamToRuby::kFrameTypeId);
        c.Register<CInstStreamRubyToMono>(CInstStreamRubyToMono::kPlayTypeId);
        c.Register<CInstRubyEdit>(CInstRubyEdit::kTypeId);
        toFrame = bench.Make<CInstStreamToRuby>(CInstStreamToRuby::kFrameTypeId);
        auto* rubyEdit = bench.Make<CInstRubyEdit>(CInstRubyEdit::kTypeId);
        rubyEdit->SetCode(CString("def event(c, v, t); output(0, v); end"));
        rubyEdit->RunCode(false, true);
        auto* toMono = bench.Make<CInstStreamRubyToMono>(CInstStreamRubyToMono::kPlayTypeId);
        Link(hostIn, 0, toFrame, 0);
        Link(toFrame, 0, rubyEdit, 0);
        Link(rubyEdit, 0, toMono, 0);
        Link(toMono, 0, hostOut, 0);
        Synth().Recompile(true);
    }
    ScopedRunMode mode{kRunModeVst3};
    ScopedEngineSettings settings;
    CInstStreamToRuby* toFrame = nullptr;
};

void Blocks(benchmark::State& state, bool ruby)
{
    const int block = int(state.range(0));
    BridgeChain chain(ruby);
    // The first block makes what lives for good; a short block's samples arrive one
    // largest block (256 at the start) later.
    for (int warm = 0; warm <= 256 / block + 1; ++warm)
        chain.Render(0, block);
    for (auto _ : state)
        chain.Render(0, block);
    state.SetItemsProcessed(state.iterations() * block);
    state.counters["ns_per_sample"] = benchmark::Counter(
        double(state.iterations()) * block, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    if (chain.out[0][size_t(block - 1)] != 0.5f)
        state.SkipWithError("the chain did not pass the samples on");
    if (chain.toFrame && chain.toFrame->CountMissedFrames() != 0)
        state.SkipWithError("frames were missed");
}

void BM_FrameRoundTripThroughRuby(benchmark::State& state)
{
    Blocks(state, true);
}
// The interpreter's thread does the Ruby work while the audio thread waits: wall time.
BENCHMARK(BM_FrameRoundTripThroughRuby)->Arg(64)->Arg(256)->Arg(1024)->UseRealTime();

void BM_PlainStreamPassThrough(benchmark::State& state)
{
    Blocks(state, false);
}
BENCHMARK(BM_PlainStreamPassThrough)->Arg(64)->Arg(256)->Arg(1024)->UseRealTime();

} // namespace
