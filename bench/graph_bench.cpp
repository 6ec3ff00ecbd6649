// A graph of 1024 values as a curve filled down to its baseline, painted through its
// front panel (PaintPanel, straight onto the window's graphics) against the same path and
// fill drawn straight on the graphics, in the same run: the ratio is what the component
// and the panel's road add to the drawing itself.
#include "components/gui/views/CInstDrawGraphs.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/Gdiplus.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "tests/components/gui/views/PanelBuilder.h"
#include "tests/support/ModuleBench.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

// Paints one sine-shaped graph in two ways onto equal off-screen bitmaps and times each paint. The
// first way builds a module, a panel and a graph component fed by source components, then asks the
// panel to paint itself. The second maps the same values to pixels and builds the fill and outline
// paths by hand. Shared constants keep size, colour and zoom alike, so a change to the geometry
// must suit both. The drawing library has to be started before either creates a bitmap.
constexpr float kZoom = 8;
constexpr int kValues = 1024;
// 42 by 12 grid squares at zoom 8 give 336 by 96 pixels: the 40 by 10 panel placed at (1, 1), with
// one square of margin on every side.
constexpr int kWidth = 42 * 8, kHeight = 12 * 8;
const Gdiplus::RectF kArea(0, 0, 40, 10); // grid squares of the panel
constexpr Gdiplus::ARGB kColour = 0xFF2060C0;

std::vector<float> Values()
{
    std::vector<float> values(kValues);
    // The values stay between 0.1 and 0.9, inside the area, and run through about eight periods.
    for (int i = 0; i < kValues; ++i)
        values[size_t(i)] = 0.5f + 0.4f * std::sin(float(i) * 0.05f);
    return values;
}

// On false the benchmark is already marked as skipped, and the caller must return before it
// creates any drawing object.
bool Started(benchmark::State& state)
{
    if (Gdiplus::StartGdiplusForProcess() == Gdiplus::Ok)
        return true;
    state.SkipWithError("the drawing library does not start");
    return false;
}

void BM_GraphCurveThroughThePanel(benchmark::State& state)
{
    if (!Started(state))
        return;
    ModuleBench bench;
    CInstCustom* module = bench.MakeModule();
    auto* panel = bench.Create<CInstModuleGui>(1191, module);
    panel->SetPlacement(Gdiplus::RectF(1, 1, 40, 10));
    PanelBuilder build(bench, module);
    auto* graph = build.Primitive<CInstDrawGraphLines>(
        230, panel, {ctView, ctFloatArray, ctArea, ctPen, ctBoolean, ctBoolean, ctBoolean, ctInt});
    // The second argument is the input's position in the type list above: 1 is the float array, 2
    // the area, 3 the pen.
    build.Source(graph, 1)->values = Values();
    build.Source(graph, 2)->area = kArea;
    build.Source(graph, 3)->pen = std::make_unique<Gdiplus::Pen>(Gdiplus::Color(kColour), 0.25f);
    build.Source(graph, 6)->number = 1; // curve
    build.Source(graph, 7)->number = 1; // solid fill
    Gdiplus::Bitmap window(kWidth, kHeight, Gdiplus::PixelFormat32bppPARGB);
    Gdiplus::Graphics graphics(&window);
    for (auto _ : state) {
        panel->PaintPanel(1, 1, &graphics, kZoom, nullptr, false);
        // Waits for the drawing to finish, so that its cost falls inside the timed iteration.
        graphics.Flush(Gdiplus::FlushIntentionSync);
    }
}

void BM_GraphCurveStraightOnTheGraphics(benchmark::State& state)
{
    if (!Started(state))
        return;
    const std::vector<float> values = Values();
    Gdiplus::Bitmap window(kWidth, kHeight, Gdiplus::PixelFormat32bppPARGB);
    Gdiplus::Graphics graphics(&window);
    const float x = kZoom, y = kZoom, w = kArea.Width * kZoom, h = kArea.Height * kZoom;
    for (auto _ : state) {
        std::vector<Gdiplus::PointF> points(values.size());
        // The first value lands at x = 8 and the last at 8 + 320 = 328. Pixel y grows downwards,
        // hence 1 - value: 0.5 gives 8 + 80 * 0.5 = 48.
        for (size_t i = 0; i < values.size(); ++i)
            points[i] = Gdiplus::PointF(x + w * float(i) / float(kValues - 1), y + h * (1 - values[i]));
        Gdiplus::GraphicsPath fill;
        // The outline climbs from the baseline to the first point, follows the curve and drops
        // back to the baseline; closing the figure adds the bottom edge.
        fill.AddLine(Gdiplus::PointF(x, y + h), points.front());
        fill.AddCurve(points.data(), kValues);
        fill.AddLine(points.back(), Gdiplus::PointF(points.back().X, y + h));
        fill.CloseFigure();
        Gdiplus::SolidBrush brush{Gdiplus::Color(kColour)};
        graphics.FillPath(&brush, &fill);
        // The line needs a path of its own, since stroking the fill path would also draw its sides
        // and bottom edge.
        Gdiplus::GraphicsPath line;
        line.AddCurve(points.data(), kValues);
        Gdiplus::Pen pen(Gdiplus::Color(kColour), 0.25f * kZoom);
        pen.SetLineJoin(Gdiplus::LineJoinRound);
        graphics.DrawPath(&pen, &line);
        graphics.Flush(Gdiplus::FlushIntentionSync);
    }
}

} // namespace

BENCHMARK(BM_GraphCurveThroughThePanel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GraphCurveStraightOnTheGraphics)->Unit(benchmark::kMillisecond);
