// The SVG component's costs against their floors: parsing a 200 KB drawing against
// libxml2 reading the same text alone, and drawing it at 512 x 512 against the same
// paths, already built, drawn straight through the drawing layer.
#include "components/system/files/SvgImage.h"
#include "components/system/files/SvgRenderer.h"
#include "platform/gdiplus/Gdiplus.h"

#include <benchmark/benchmark.h>
#include <libxml/parser.h>

#include <memory>
#include <string>

namespace {

// About 200 KB: groups of styled, transformed paths with curves, arcs and basic shapes.
const std::string& Drawing()
{
    // Built on the first call and kept, so all the benchmarks here read one identical text and
    // later calls pay only for the initialisation check.
    static const std::string text = [] {
        std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='256' height='256' viewBox='0 0 256 256'>";
        // The length is tested before a whole group is added, so the text ends past 200 KB by less
        // than one group plus the closing tag.
        for (int i = 0; svg.size() < 200 * 1024; ++i) {
            // 37 and 53 share no factor with 230, so x and y each visit all of 0 to 229 before
            // repeating; i = 7 gives x = 29 and y = 141.
            const int x = i * 37 % 230, y = i * 53 % 230;
            svg += "<g transform='translate(" + std::to_string(x % 7) + " 1)' stroke='#203040' stroke-width='1.5'>";
            // The colour stays between 100000 and 899999, which keeps it at exactly six digits, as
            // #rrggbb needs.
            svg += "<path fill='#" + std::to_string(100000 + i % 800000) + "' d='M" + std::to_string(x) + " " +
                   std::to_string(y) + " c 5 -8 12 -8 17 0 s 12 8 17 0 q 4 9 -6 14 a 6 6 0 1 1 -12 0 z'/>";
            svg += "<rect x='" + std::to_string(y) + "' y='" + std::to_string(x) +
                   "' width='9' height='5' rx='2' style='fill:red;fill-opacity:0.5'/>";
            svg += "<circle cx='" + std::to_string(x) + "' cy='" + std::to_string(y) + "' r='4' fill='none'/></g>";
        }
        return svg + "</svg>";
    }();
    return text;
}

void SvgParse(benchmark::State& state)
{
    // The parsed result is a temporary that dies within the iteration, so its destruction is timed
    // too, as xmlFreeDoc is in the libxml2 baseline.
    for (auto _ : state)
        benchmark::DoNotOptimize(ParseSvg(Drawing()));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Drawing().size()));
}
BENCHMARK(SvgParse)->Unit(benchmark::kMillisecond);

void LibxmlParseAlone(benchmark::State& state)
{
    const std::string& text = Drawing();
    for (auto _ : state) {
        xmlDoc* doc = xmlReadMemory(text.data(), int(text.size()), nullptr, nullptr,
                                    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
        benchmark::DoNotOptimize(doc);
        xmlFreeDoc(doc);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(LibxmlParseAlone)->Unit(benchmark::kMillisecond);

constexpr float kBitmapSide = 512;

void SvgRender512(benchmark::State& state)
{
    Gdiplus::StartGdiplusForProcess();
    // Parsing and placement happen once before the loop, which leaves RenderSvg as the only timed
    // work.
    const SvgImage image = *ParseSvg(Drawing());
    const SvgPlacement at = PlaceSvg(image, kBitmapSide, kBitmapSide, "fit", "fit");
    for (auto _ : state)
        benchmark::DoNotOptimize(RenderSvg(image, at));
}
BENCHMARK(SvgRender512)->Unit(benchmark::kMillisecond);

void GdiplusDirect512(benchmark::State& state)
{
    using namespace Gdiplus;
    StartGdiplusForProcess();
    const SvgImage image = *ParseSvg(Drawing());
    // One factor serves both axes because the drawing and the bitmap are both square: a width of
    // 256 gives 512 / 256 = 2.
    const float scale = kBitmapSide / image.width;
    std::vector<std::unique_ptr<GraphicsPath>> paths;
    for (const SvgShape& shape : image.shapes) {
        auto path = std::make_unique<GraphicsPath>(shape.evenOdd ? FillModeAlternate : FillModeWinding);
        for (const auto& subpath : shape.subpaths) {
            // Without a new figure, AddBeziers would join this subpath to the end of the previous
            // one with a straight line.
            path->StartFigure();
            std::vector<PointF> points;
            for (const SvgPoint& p : subpath)
                points.emplace_back(p.x * scale, p.y * scale);
            // AddBeziers takes a start point followed by three points per curve, so a subpath of
            // two curves has seven.
            path->AddBeziers(points.data(), INT(points.size()));
        }
        // One path is stored per shape, in order; the drawing loop relies on paths[i] belonging to
        // image.shapes[i].
        paths.push_back(std::move(path));
    }
    for (auto _ : state) {
        Bitmap bitmap{INT(kBitmapSide), INT(kBitmapSide), PixelFormat32bppARGB};
        Graphics graphics(&bitmap);
        graphics.SetSmoothingMode(SmoothingModeHighQuality);
        for (size_t i = 0; i < paths.size(); ++i) {
            const SvgShape& shape = image.shapes[i];
            // Fill goes before stroke, so the outline lies over the filled area, and shapes later
            // in the list cover earlier ones.
            if (!shape.fill.none) {
                SolidBrush brush(Color(shape.fill.argb));
                graphics.FillPath(&brush, paths[i].get());
            }
            if (!shape.stroke.none) {
                // The points were scaled by hand and not by a transform, so the pen width needs
                // the same factor: 1.5 becomes 3.
                Pen pen(Color(shape.stroke.argb), shape.strokeWidth * scale);
                graphics.DrawPath(&pen, paths[i].get());
            }
        }
        benchmark::DoNotOptimize(bitmap.NativeBitmap());
    }
}
BENCHMARK(GdiplusDirect512)->Unit(benchmark::kMillisecond);

} // namespace
