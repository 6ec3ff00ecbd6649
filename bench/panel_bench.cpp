// One full paint of a reference front panel (100 shapes, 30 texts, 10 bitmaps) at zoom 8
// through the panel's cached bitmap: what the schematic window pays per panel and paint.
#include "platform/gdiplus/Gdiplus.h"
#include "tests/components/gui/PanelBuilder.h"
#include "tests/support/ModuleBench.h"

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
    CInstCustom* module = bench.MakeModule();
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
    Gdiplus::Bitmap window(41 * 8, 32 * 8, Gdiplus::PixelFormat32bppPARGB);
    Gdiplus::Graphics graphics(&window);
    for (auto _ : state) {
        panel->PaintPanel(1, 1, &graphics, 8, nullptr, true);
        graphics.Flush(Gdiplus::FlushIntentionSync);
    }
}

} // namespace

BENCHMARK(BM_PaintReferencePanel)->Unit(benchmark::kMillisecond);
