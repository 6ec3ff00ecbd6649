// What an image costs between two image components, each against a plain copy of the same
// pixels: a 640 x 480 bitmap turned into a matrix (the one copy of the hand-over), and a
// matrix handed to a directly linked neighbour (no copy at all).
#include "components/x86/vision/CInstGaussianBlur.h"
#include "components/x86/vision/OpenCvLibrary.h"
#include "platform/gdiplus/GdiplusStartup.h"
#include "platform/gdiplus/Image.h"
#include "tests/support/ModuleBench.h"
#include "tests/support/TestComponents.h"
#include "catalogue/types/ConnectorType.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kWidth = 640, kHeight = 480;
constexpr int kSource = 9300;

struct Chain {
    Chain()
    {
        Gdiplus::StartGdiplusForProcess();
        CheckOpenCVDlls(false, false);
        bench.Catalogue().Define(595, {ctBitmap, ctInt, ctInt, ctFloat, ctFloat}, {ctBitmap});
        bench.Catalogue().Register<CInstGaussianBlur>(595);
        bench.Catalogue().Define(kSource, {}, {ctBitmap});
        bench.Catalogue().Register<CValueInst>(kSource);
        bitmap = std::make_unique<Gdiplus::Bitmap>(kWidth, kHeight, Gdiplus::PixelFormat24bppRGB);
        source = bench.Create<CValueInst>(kSource);
        source->bitmap = bitmap.get();
        first = bench.Create<CInstGaussianBlur>(595);
        second = bench.Create<CInstGaussianBlur>(595);
        Link(source, 0, first, 0);
        Link(first, 0, second, 0);
        first->L2R_TriggerId(first->NextTriggerId(), 0);
    }
    ModuleBench bench;
    std::unique_ptr<Gdiplus::Bitmap> bitmap;
    CValueInst* source = nullptr;
    CInstGaussianBlur* first = nullptr;
    CInstGaussianBlur* second = nullptr;
};

Chain& TheChain()
{
    static Chain chain;
    return chain;
}

void BM_BitmapIntoMatrix(benchmark::State& state)
{
    Chain& chain = TheChain();
    for (auto _ : state) {
        InputImage image = chain.first->GetInputMat(chain.first->NextTriggerId(), 0);
        benchmark::DoNotOptimize(image.Mat());
    }
}
BENCHMARK(BM_BitmapIntoMatrix);

void BM_DirectHandOver(benchmark::State& state)
{
    Chain& chain = TheChain();
    for (auto _ : state) {
        InputImage image = chain.second->GetInputMat(chain.second->NextTriggerId(), 0);
        benchmark::DoNotOptimize(image.Mat());
    }
}
BENCHMARK(BM_DirectHandOver);

// The reference: the same 640 x 480 x 3 bytes copied once, row by row.
void BM_PlainCopy(benchmark::State& state)
{
    std::vector<unsigned char> from(size_t(kWidth) * kHeight * 3, 7), to(from.size());
    for (auto _ : state) {
        for (int y = 0; y < kHeight; ++y)
            std::memcpy(to.data() + size_t(y) * kWidth * 3, from.data() + size_t(y) * kWidth * 3, size_t(kWidth) * 3);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainCopy);

} // namespace
