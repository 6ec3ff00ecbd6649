// Nanoseconds per sample of a block's round trip through a frame library component: a
// frame of the block's samples through the component (its two copy jobs and the call of
// the test library's "Scale" with factor 1) and played again as a stream, against the same
// round trip through a Ruby component whose event method sends the frame on, in the same
// run.
#include "components/system/CInstFrameDll.h"
#include "ruby/CRubyHost.h"
#include "tests/ruby/bridges/BridgeChain.h"
#include "tests/support/ScopedRunMode.h"

#include <benchmark/benchmark.h>

#include <bit>

namespace {

struct FramedChain : RenderBench {
    explicit FramedChain(bool library)
    {
        for (int ch = 0; ch < 2; ++ch) {
            in[ch].assign(size_t(kBlock), 0.5f);
            out[ch].assign(size_t(kBlock), 0.0f);
            inPtr[ch] = in[ch].data();
            outPtr[ch] = out[ch].data();
        }
        MakeEndPoints(1, 2);
        GetRubyHost().Start();
        DefineBridgeTypes(bench.Catalogue());
        if (!library) {
            toFrame = MakeFrameRoundTrip(*this, "def event(c, v, t); output(0, v); end").toFrame;
            return;
        }
        bench.Catalogue().Define(CInstFrameDll::kTypeId, {ctValue, ctString, ctString, ctFloatArray}, {ctValue});
        bench.Catalogue().Register<CInstFrameDll>(CInstFrameDll::kTypeId);
        toFrame = bench.Make<CInstStreamToRuby>(CInstStreamToRuby::kFrameTypeId);
        frameDll = bench.Make<CInstFrameDll>(CInstFrameDll::kTypeId);
        const std::vector<BYTE> body = ArchiveBytes([](CArchive& ar) {
            ar << CString(CORVANE_FRAME_SCALE_LIBRARY) << CString("Scale") << INT(1) << std::bit_cast<UINT>(1.0f);
        });
        ReadArchive(body, [&](CArchive& ar) { frameDll->LoadBin(ar, 0); });
        frameDll->Attach();
        auto* toMono = bench.Make<CInstStreamRubyToMono>(CInstStreamRubyToMono::kPlayTypeId);
        Link(hostIn, 0, toFrame, 0);
        Link(toFrame, 0, frameDll, 0);
        Link(frameDll, 0, toMono, 0);
        Link(toMono, 0, hostOut, 0);
        Synth().Recompile(true);
    }
    ScopedRunMode mode{kRunModeVst3};
    ScopedEngineSettings settings;
    CInstStreamToRuby* toFrame = nullptr;
    CInstFrameDll* frameDll = nullptr;
};

void Blocks(benchmark::State& state, bool library)
{
    FramedChain chain(library);
    constexpr int kBlock = RenderBench::kBlock;
    for (int warm = 0; warm < 3; ++warm)
        chain.Render(0, kBlock);
    for (auto _ : state)
        chain.Render(0, kBlock);
    state.counters["ns_per_sample"] = benchmark::Counter(
        double(state.iterations()) * kBlock, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    if (chain.out[0][size_t(kBlock - 1)] != 0.5f)
        state.SkipWithError("the chain did not pass the samples on");
    if (chain.toFrame->CountMissedFrames() != 0 || (chain.frameDll && chain.frameDll->CountMissedFrames() != 0))
        state.SkipWithError("frames were missed");
}

void BM_FrameThroughTheLibraryComponent(benchmark::State& state)
{
    Blocks(state, true);
}
// The interpreter's thread does the copies while the audio thread waits: wall time.
BENCHMARK(BM_FrameThroughTheLibraryComponent)->UseRealTime();

void BM_FrameThroughARubyComponent(benchmark::State& state)
{
    Blocks(state, false);
}
BENCHMARK(BM_FrameThroughARubyComponent)->UseRealTime();

} // namespace
