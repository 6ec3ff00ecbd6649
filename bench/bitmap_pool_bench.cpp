// A pasted image going into the schematic's bitmap pool, as two pastes share one pooled
// bitmap: into a pool of 50 other images (the equality search looks at each) against an
// empty pool, in the same run. Each paste is let go again, so the pool keeps its size.
#include "base/CBitmapPool.h"
#include "base/RunMode.h"
#include "platform/gdiplus/Gdiplus.h"
#include "platform/gdiplus/GdiplusStartup.h"
#include "tests/support/ScopedRunMode.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kSide = 64;
constexpr int kPooled = 50;

// A kSide square of one colour, with one pixel that tells it from its neighbours.
std::unique_ptr<Gdiplus::Bitmap> Image(Gdiplus::ARGB colour, int marker)
{
    auto image = std::make_unique<Gdiplus::Bitmap>(kSide, kSide, Gdiplus::PixelFormat32bppARGB);
    {
        Gdiplus::Graphics graphics(image.get());
        graphics.Clear(Gdiplus::Color(colour));
    }
    image->SetPixel(marker % kSide, marker / kSide, Gdiplus::Color(0xFF000000));
    return image;
}

void PasteInto(benchmark::State& state, int pooled)
{
    if (Gdiplus::StartGdiplusForProcess() != Gdiplus::Ok) {
        state.SkipWithError("the drawing library does not start");
        return;
    }
    ScopedRunMode plugin(kRunModeVst3); // a bitmap let go is deleted, as in the products
    CBitmapPool pool;
    for (int i = 0; i < pooled; ++i)
        pool.Add(CLMBitmap::FromDrawing(Image(0xFF3060A0, i)).release());
    const std::unique_ptr<Gdiplus::Bitmap> pasted = Image(0xFF3060A0, kSide * kSide - 1);
    for (auto _ : state) {
        std::unique_ptr<Gdiplus::Bitmap> copy(pasted->Clone());
        CLMBitmap* shared = pool.Add(CLMBitmap::FromDrawing(std::move(copy)).release());
        benchmark::DoNotOptimize(shared);
        pool.ReleaseBitmap(shared);
    }
    state.counters["pooled"] = pool.GetCount();
}

void BM_PasteIntoAPoolOf50(benchmark::State& state) { PasteInto(state, kPooled); }
void BM_PasteIntoAnEmptyPool(benchmark::State& state) { PasteInto(state, 0); }

} // namespace

BENCHMARK(BM_PasteIntoAPoolOf50)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PasteIntoAnEmptyPool)->Unit(benchmark::kMicrosecond);
