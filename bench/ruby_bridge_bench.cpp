// Nanoseconds per sample of a block's round trip through Ruby: a frame of the block's
// samples to a Ruby component whose event method sends it on, played again as a stream,
// against the plain pass-through of the host's input to its output, in the same run.
#include "ruby/host/CRubyHost.h"
#include "tests/ruby/bridges/BridgeChain.h"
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
        DefineBridgeTypes(bench.Catalogue());
        toFrame = MakeFrameRoundTrip(*this, "def event(c, v, t); output(0, v); end").toFrame;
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
