// The menu window's hit test: a level of 2,000 items in columns of 40 against a level of
// 20 in one column. The column is found by its left edge and the item by its top, so the
// long level should cost a few steps more, not a hundred times more.
#include "platform/window/CMenu.h"
#include "platform/window/CPopupMenuWndLayout.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

CPopupMenuWndLayout Level(int count, int rowsPerColumn)
{
    std::vector<CPopupMenuWndLayout::Cell> cells;
    for (int i = 0; i < count; ++i)
        cells.push_back({120, 20, i > 0 && i % rowsPerColumn == 0 ? MF_MENUBARBREAK : 0u});
    return CPopupMenuWndLayout(cells, 1024);
}

void BM_MenuHitTest(benchmark::State& state)
{
    const CPopupMenuWndLayout level = Level(int(state.range(0)), 40);
    const RECT client = level.ClientRect();
    // Points spread over the whole level, as a moving pointer would visit them.
    std::vector<POINT> points;
    for (int i = 0; i < 997; ++i)
        points.push_back({LONG((i * 7919) % client.right), LONG((i * 104729) % client.bottom)});
    size_t k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(level.ItemAt(points[k], 0));
        k = k + 1 == points.size() ? 0 : k + 1;
    }
}
BENCHMARK(BM_MenuHitTest)->Arg(20)->Arg(2000);

} // namespace
