// Nanoseconds per sample of a block's round trip through a frame library component: a
// frame of the block's samples through the component (its two copy jobs and the call of
// the test library's "Scale" with factor 1) and played again as a stream, against the same
// round trip through a Ruby component whose event method sends the frame on, and through
// a Value row of the external library component (the frame reaches the row and then the
// call input; the recording library's "DoubleFrames" doubles it), in the same run.
#include "catalogue/types/ConnectorType.h"
#include "components/system/dll/CInstExternalDll.h"
#include "components/system/dll/CInstFrameDll.h"
#include "ruby/host/CRubyHost.h"
#include "tests/ruby/bridges/BridgeChain.h"
#include "tests/support/ScopedRunMode.h"

#include <benchmark/benchmark.h>

#include <bit>

namespace {

enum class Through { ruby, frameLibrary, valueRow };

struct FramedChain : RenderBench {
    explicit FramedChain(Through through)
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
        if (through == Through::ruby) {
            toFrame = MakeFrameRoundTrip(*this, "def event(c, v, t); output(0, v); end").toFrame;
            return;
        }
        if (through == Through::valueRow) {
            MakeValueRow();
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
    void MakeValueRow()
    {
        bench.Catalogue().Define(1070, {ctString, ctString, ctBoolean, ctTrigger, ctTrigger, ctValue},
                                 {ctBoolean, ctBoolean, ctBoolean, ctInvisible, ctInvisible, ctInvisible});
        toFrame = bench.Make<CInstStreamToRuby>(CInstStreamToRuby::kFrameTypeId);
        externalDll = bench.Make<CInstExternalDll>(1070);
        const std::vector<BYTE> body = ArchiveBytes([](CArchive& ar) {
            ar << CString(CORVANE_ROWS_LIBRARY) << CString("DoubleFrames") << INT(1) << SHORT(ctValue)
               << CString("frame") << BYTE(0);
        });
        ReadArchive(body, [&](CArchive& ar) { externalDll->LoadBin(ar, 170); });
        auto* toMono = bench.Make<CInstStreamRubyToMono>(CInstStreamRubyToMono::kPlayTypeId);
        constexpr int kRow = CInstExternalDll::kFirstRow;
        Link(hostIn, 0, toFrame, 0);
        Link(toFrame, 0, externalDll, kRow);
        Link(toFrame, 0, externalDll, 5);
        Link(externalDll, kRow, toMono, 0);
        Link(toMono, 0, hostOut, 0);
        Synth().Recompile(true);
    }

    int64_t CountMissedFrames() const
    {
        return toFrame->CountMissedFrames() + (frameDll ? frameDll->CountMissedFrames() : 0) +
               (externalDll ? externalDll->CountMissedFrames() : 0);
    }

    ScopedRunMode mode{kRunModeVst3};
    ScopedEngineSettings settings;
    CInstStreamToRuby* toFrame = nullptr;
    CInstFrameDll* frameDll = nullptr;
    CInstExternalDll* externalDll = nullptr;
};

void Blocks(benchmark::State& state, Through through)
{
    FramedChain chain(through);
    constexpr int kBlock = RenderBench::kBlock;
    for (int warm = 0; warm < 3; ++warm)
        chain.Render(0, kBlock);
    for (auto _ : state)
        chain.Render(0, kBlock);
    state.counters["ns_per_sample"] = benchmark::Counter(
        double(state.iterations()) * kBlock, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    const float expected = through == Through::valueRow ? 1.0f : 0.5f;
    if (chain.out[0][size_t(kBlock - 1)] != expected)
        state.SkipWithError("the chain did not pass the samples on");
    if (chain.CountMissedFrames() != 0)
        state.SkipWithError("frames were missed");
}

void BM_FrameThroughTheLibraryComponent(benchmark::State& state)
{
    Blocks(state, Through::frameLibrary);
}
// The interpreter's thread does the copies while the audio thread waits: wall time.
BENCHMARK(BM_FrameThroughTheLibraryComponent)->UseRealTime();

void BM_FrameThroughARubyComponent(benchmark::State& state)
{
    Blocks(state, Through::ruby);
}
BENCHMARK(BM_FrameThroughARubyComponent)->UseRealTime();

void BM_FrameThroughAValueRow(benchmark::State& state)
{
    Blocks(state, Through::valueRow);
}
BENCHMARK(BM_FrameThroughAValueRow)->UseRealTime();

} // namespace
