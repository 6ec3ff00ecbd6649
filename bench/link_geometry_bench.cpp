// The link hit test on a link with 8 bend points at zoom 8, at a point on the curve and at
// one beside it, against the floor of any such test in the same run: the distance from the
// point to the polyline through the same 10 path points.
#include "engine/modules/LinkGeom.h"
#include "engine/protocol/CLink.h"
#include "engine/protocol/CLinkPoints.h"
#include "platform/gdiplus/GdiplusStartup.h"
#include "tests/support/ModuleBench.h"
#include "tests/support/ScopedRunMode.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr float kZoom = 8;

class LinkBench {
public:
    LinkBench()
    {
        Gdiplus::StartGdiplusForProcess();
        bench.Catalogue().Define(960, {}, {ctFloat});
        bench.Catalogue().Define(961, {ctFloat}, {});
        CLink* l = Connect(bench.Create(960, nullptr, 2, 20), 0, bench.Create(961, nullptr, 92, 20), 0);
        for (int i = 1; i <= 8; ++i)
            l->CreatePoints().Append(2 + 10 * i, i % 2 ? 10 : 30);
        link = CLinkHandle(l);
        LinkGeom_GetPathPoints(link, path);
        for (Gdiplus::PointF& p : path)
            p = Gdiplus::PointF(p.X * kZoom, p.Y * kZoom);
    }

    ScopedRunMode mode{kRunModeEditor};
    ModuleBench bench;
    CLinkHandle link;
    std::vector<Gdiplus::PointF> path; // pixels
    // Bend point 4 (grid (42, 30)), a point 5 pixels beside the curve between bend points 4
    // and 5 (inside the link's box), and one 20 pixels below bend point 4 (outside it).
    const Gdiplus::PointF on{42 * kZoom, 30 * kZoom}, beside{47 * kZoom + 5, 20 * kZoom},
        away{42 * kZoom, 30 * kZoom + 20};
    const Gdiplus::PointF& At(int64_t which) const { return which == 0 ? on : which == 1 ? beside : away; }
};

// Within half the hit pen of a chord of the path.
bool NearPolyline(const std::vector<Gdiplus::PointF>& line, const Gdiplus::PointF& p, float width)
{
    const float reach2 = width * width / 4;
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        const float dx = line[i + 1].X - line[i].X, dy = line[i + 1].Y - line[i].Y;
        const float vx = p.X - line[i].X, vy = p.Y - line[i].Y;
        const float l2 = dx * dx + dy * dy;
        const float t = l2 > 0 ? std::clamp((vx * dx + vy * dy) / l2, 0.0f, 1.0f) : 0.0f;
        const float ex = vx - t * dx, ey = vy - t * dy;
        if (ex * ex + ey * ey <= reach2)
            return true;
    }
    return false;
}

void IsOnPath(benchmark::State& state)
{
    LinkBench b;
    const Gdiplus::PointF at = b.At(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(LinkGeom_IsOnPath(b.link, at, kZoom));
}
BENCHMARK(IsOnPath)->ArgName("on_beside_away")->DenseRange(0, 2);

void PointToPolylineBaseline(benchmark::State& state)
{
    LinkBench b;
    const Gdiplus::PointF at = b.At(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(NearPolyline(b.path, at, LinkGeom_HitPenWidth(kZoom)));
}
BENCHMARK(PointToPolylineBaseline)->ArgName("on_beside_away")->DenseRange(0, 2);

void HitTestSegment(benchmark::State& state)
{
    LinkBench b;
    for (auto _ : state)
        benchmark::DoNotOptimize(LinkGeom_HitTestSegment(b.link, b.beside, kZoom));
}
BENCHMARK(HitTestSegment);

} // namespace

