// The module path bar's Render over a path of six modules of 200 components each, on a
// bar 800 x 80: with every thumbnail cached (what each repaint and animated scroll step
// costs) against a first render, which draws every thumbnail again.
#include "editor/CModulePathBar.h"
#include "editor/CSchematicModifier.h"
#include "engine/modules/CInstCustom.h"
#include "engine/synth/CSynth.h"
#include "platform/gdiplus/GdiplusStartup.h"
#include "platform/win/UiLock.h"
#include "platform/window/HeadlessBackend.h"
#include "platform/window/WindowLayer.h"
#include "tests/support/EngineBench.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kDepth = 6, kPerModule = 200;
constexpr LONG kWidth = 800, kHeight = 80;

class PathBarBench {
public:
    PathBarBench()
    {
        Gdiplus::StartGdiplusForProcess();
        bench.Catalogue().Define(951, {ctFloat}, {ctFloat}).SetBounds(Gdiplus::RectF(0, 0, 4, 2));
        CInstCustom* parent = nullptr;
        for (int level = 0; level < kDepth; ++level) {
            CInstCustom* module = bench.MakeModule(parent);
            module->MoveBy(int16_t(3 + level), 3);
            for (int i = 0; i < kPerModule; ++i)
                bench.Make(951, module, int16_t((i % 20) * 6), int16_t((i / 20) * 4 + 10));
            parent = module;
        }
        bench.Synth().SetViewedModule(parent);
        modifier.AttachSynth(&bench.Synth());
        HeadlessBackend& backend = WindowLayer::UseHeadless();
        const NativeWindow host = backend.CreateForeign({0, 0, kWidth, kHeight});
        bar.CreateInForeign(host, WS_CHILD | WS_VISIBLE, {0, 0, kWidth, kHeight});
        bar.Attach(&modifier);
    }

    UiLockGuard ui;
    EngineBench bench;
    CSchematicModifier modifier{nullptr};
    CModulePathBar bar;
    Gdiplus::Bitmap image{kWidth, kHeight, Gdiplus::PixelFormat32bppPARGB};
};

void RenderWithCachedThumbnails(benchmark::State& state)
{
    PathBarBench b;
    Gdiplus::Graphics g(&b.image);
    b.bar.Render(g); // fills the cache
    for (auto _ : state)
        b.bar.Render(g);
}
BENCHMARK(RenderWithCachedThumbnails)->Unit(benchmark::kMicrosecond);

void FirstRender(benchmark::State& state)
{
    PathBarBench b;
    Gdiplus::Graphics g(&b.image);
    for (auto _ : state) {
        b.bar.DropThumbnails();
        b.bar.Render(g);
    }
}
BENCHMARK(FirstRender)->Unit(benchmark::kMicrosecond);

} // namespace
