// One full paint of a reference front panel (100 shapes, 30 texts, 10 bitmaps) at zoom 8
// through the panel's cached bitmap: what the schematic window pays per panel and paint;
// and the same panel painted by the schematic window (canvas, grid, the panel, the copy to
// the window), in the same run, on the headless window layer.
#include "engine/synth/CSynth.h"
#include "platform/gdiplus/Gdiplus.h"
#include "platform/win/UiLock.h"
#include "platform/window/HeadlessBackend.h"
#include "platform/window/WindowLayer.h"
#include "tests/components/gui/PanelBuilder.h"
#include "tests/support/ModuleBench.h"
#include "tests/support/ScopedRunMode.h"
#include "view/CSchematicWnd.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr float kZoom = 8;
constexpr int kWindowWidth = 41 * 8, kWindowHeight = 32 * 8;

CInstModuleGui* BuildReferencePanel(ModuleBench& bench, CInstCustom* module)
{
    auto* panel = bench.Create<CInstModuleGui>(1191, module);
    panel->SetPlacement(Gdiplus::RectF(1, 1, 40, 30));
    PanelBuilder shapes(bench, module);
    for (int i = 0; i < 100; ++i) {
        const Gdiplus::RectF area(float(i % 10) * 4, float(i / 10) * 3, 3.5f, 2.5f);
        const Gdiplus::ARGB colour = 0xFF000000u | Gdiplus::ARGB(i * 0x020304);
        if (i % 2)
            shapes.FillEllipse(panel, area, colour);
        else
            shapes.FillRect(panel, area, colour);
    }
    for (int i = 0; i < 30; ++i)
        shapes.Text(panel, Gdiplus::RectF(float(i % 5) * 8, float(i / 5) * 5, 8, 2), 0xFF202020, "Level 12.5 dB");
    for (int i = 0; i < 10; ++i)
        shapes.Image(panel, Gdiplus::RectF(float(i) * 4, 26, 4, 4),
                     std::make_unique<Gdiplus::Bitmap>(32, 32, Gdiplus::PixelFormat32bppARGB));
    return panel;
}

void BM_PaintReferencePanel(benchmark::State& state)
{
    if (Gdiplus::StartGdiplusForProcess() != Gdiplus::Ok) {
        state.SkipWithError("the drawing library does not start");
        return;
    }
    ModuleBench bench;
    CInstModuleGui* panel = BuildReferencePanel(bench, bench.MakeModule());
    Gdiplus::Bitmap window(kWindowWidth, kWindowHeight, Gdiplus::PixelFormat32bppPARGB);
    Gdiplus::Graphics graphics(&window);
    for (auto _ : state) {
        panel->PaintPanel(1, 1, &graphics, kZoom, nullptr, true);
        graphics.Flush(Gdiplus::FlushIntentionSync);
    }
}

void BM_PaintReferencePanelThroughTheWindow(benchmark::State& state)
{
    if (Gdiplus::StartGdiplusForProcess() != Gdiplus::Ok) {
        state.SkipWithError("the drawing library does not start");
        return;
    }
    ScopedRunMode plugin(3);
    UiLockGuard ui;
    HeadlessBackend& backend = WindowLayer::UseHeadless();
    const NativeWindow host = backend.CreateForeign({0, 0, kWindowWidth, kWindowHeight});
    ModuleBench bench;
    BuildReferencePanel(bench, bench.MakeModule());
    bench.Top()->SetZoom(kZoom);
    bench.Top()->SetViewOffset(Gdiplus::PointF(kZoom, kZoom));
    CSchematicWnd wnd;
    wnd.GetModifier().SetEngine(&bench.Synth());
    if (!wnd.CreateInForeign(host, WS_CHILD | WS_VISIBLE, {0, 0, kWindowWidth, kWindowHeight})) {
        state.SkipWithError("no window");
        return;
    }
    bench.Synth().SetView(&wnd);
    for (auto _ : state) {
        wnd.InvalidateRect(nullptr);
        SyncAndDispatch(); // one WM_PAINT of the whole client
    }
    bench.Synth().SetView(nullptr);
}

} // namespace

BENCHMARK(BM_PaintReferencePanel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintReferencePanelThroughTheWindow)->Unit(benchmark::kMillisecond);
