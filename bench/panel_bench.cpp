// One full paint of a reference front panel (100 shapes, 30 texts, 10 bitmaps) at zoom 8
// through the panel's cached bitmap: what the schematic window pays per panel and paint.
#include "platform/gdiplus/Gdiplus.h"
#include "tests/support/ModuleBench.h"
#include "tests/support/PanelPrimitives.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void BM_PaintReferencePanel(benchmark::State& state)
{
    if (Gdiplus::StartGdiplusForProcess() != Gdiplus::Ok) {
        state.SkipWithError("the drawing library does not start");
        return;
    }
    ModuleBench bench;
    DefinePanelPrimitives(bench.Catalogue());
    CInstCustom* module = bench.MakeModule();
    auto* panel = bench.Create<CInstModuleGui>(1191, module);
    panel->SetPlacement(Gdiplus::RectF(1, 1, 40, 30));
    Gdiplus::Bitmap picture(32, 32, Gdiplus::PixelFormat32bppARGB);
    for (int i = 0; i < 100; ++i) {
        const float x = float(i % 10) * 4, y = float(i / 10) * 3;
        AddPanelPrimitive(module, panel, i % 2 ? PanelShape::ellipse : PanelShape::rectangle,
                          Gdiplus::RectF(x, y, 3.5f, 2.5f), 0xFF000000u | Gdiplus::ARGB(i * 0x020304));
    }
    for (int i = 0; i < 30; ++i)
        AddPanelPrimitive(module, panel, PanelShape::text,
                          Gdiplus::RectF(float(i % 5) * 8, float(i / 5) * 5, 8, 2), 0xFF202020, "Level 12.5 dB");
    for (int i = 0; i < 10; ++i)
        AddPanelPrimitive(module, panel, PanelShape::bitmap, Gdiplus::RectF(float(i) * 4, 26, 4, 4), 0xFF000000,
                          "", &picture);
    Gdiplus::Bitmap window(41 * 8, 32 * 8, Gdiplus::PixelFormat32bppPARGB);
    Gdiplus::Graphics graphics(&window);
    for (auto _ : state) {
        panel->PaintPanel(1, 1, &graphics, 8, nullptr, true);
        graphics.Flush(Gdiplus::FlushIntentionSync);
    }
}

} // namespace

BENCHMARK(BM_PaintReferencePanel)->Unit(benchmark::kMillisecond);
