// Reading an edit's pen text (colour, width, dash style and the pen made from them)
// against reading its width alone with strtof: what the text's grammar costs beyond the
// number, per request of a linked pen input.
#include "components/gui/controls/ValueTexts.h"
#include "platform/gdiplus/Gdiplus.h"
#include "platform/gdiplus/Pen.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

void BM_PenTextRead(benchmark::State& state)
{
    Gdiplus::StartGdiplusForProcess();
    ValueTexts texts(ValueTexts::FontNames::NameAlone);
    const CString text("(255:200:100:50),2.5,dashdot");
    for (auto _ : state)
        benchmark::DoNotOptimize(texts.Pen(text, 8.0f));
}
BENCHMARK(BM_PenTextRead);

void BM_WidthByStrtof(benchmark::State& state)
{
    const char* text = "2.5";
    for (auto _ : state)
        benchmark::DoNotOptimize(std::strtof(text, nullptr));
}
BENCHMARK(BM_WidthByStrtof);

} // namespace
