// The schematic's painting over a module of 1,000 components (40 columns of 25) on one
// surface that holds them all: PaintArea with every one of them selected (frames,
// captions, the whole selection's outline and the action bar over the contents) against
// PaintView of them unselected in the same run, so that the ratio of the two is the
// selection overlay's cost.
#include "editor/CSchematicModifier.h"
#include "engine/modules/CInstCustom.h"
#include "engine/synth/CSynth.h"
#include "platform/gdiplus/Gdiplus.h"
#include "platform/gdiplus/GdiplusStartup.h"
#include "tests/editor/NullSchematicView.h"
#include "tests/support/EngineBench.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kColumns = 40, kRows = 25;
constexpr float kZoom = 8;
constexpr int kWidth = int(kColumns * 6 * kZoom), kHeight = int(kRows * 4 * kZoom);

// A component of 4 x 2 grid units with an input and an output.
class CBoxInst : public CInst {
public:
    using CInst::CInst;
    Gdiplus::RectF* GetBoundingRect(Gdiplus::RectF* out, float zoom) override
    {
        *out = Gdiplus::RectF(float(GetX()) * zoom, float(GetY()) * zoom, 4 * zoom, 2 * zoom);
        return out;
    }
};

class PaintBench {
public:
    PaintBench() : module(bench.MakeModule())
    {
        Gdiplus::StartGdiplusForProcess();
        bench.Catalogue().Define(950, {ctFloat}, {ctFloat});
        for (int row = 0; row < kRows; ++row)
            for (int column = 0; column < kColumns; ++column)
                boxes.push_back(bench.Make<CBoxInst>(950, module, int16_t(column * 6), int16_t(row * 4)));
        module->SetZoom(kZoom);
        bench.Synth().SetViewedModule(module);
        modifier.AttachSynth(&bench.Synth());
    }
    void SelectAll()
    {
        for (CInst* box : boxes)
            modifier.SetSelected(CInstHandle(box), true);
    }

    EngineBench bench;
    CInstCustom* module;
    std::vector<CInst*> boxes;
    NullSchematicView view{RECT{0, 0, kWidth, kHeight}};
    CSchematicModifier modifier{&view};
    Gdiplus::Bitmap surface{kWidth, kHeight, Gdiplus::PixelFormat32bppPARGB};
    const Gdiplus::RectF all{0, 0, float(kWidth), float(kHeight)};
};

void PaintViewUnselected(benchmark::State& state)
{
    PaintBench b;
    Gdiplus::Graphics g(&b.surface);
    for (auto _ : state)
        b.modifier.PaintView(&g, b.all, false);
    state.counters["components"] = double(b.boxes.size());
}
BENCHMARK(PaintViewUnselected)->Unit(benchmark::kMillisecond);

void PaintAreaAllSelected(benchmark::State& state)
{
    PaintBench b;
    b.SelectAll();
    Gdiplus::Graphics g(&b.surface);
    for (auto _ : state)
        b.modifier.PaintArea(&g, b.all, true);
    state.counters["components"] = double(b.boxes.size());
}
BENCHMARK(PaintAreaAllSelected)->Unit(benchmark::kMillisecond);

} // namespace
