// The editor's gestures at the scale of large schematics: one step of moving a selection
// of 500 components against a plain loop moving 500 positions, and one hover update (the
// move handling of the window, the action panel's hover with it) over a module of 2,000
// components against a plain scan of their rectangles. Each benchmark times both in the
// same run and reports the ratio.
#include "bench/CheapDearComparison.h"
#include "engine/modules/CInstCustom.h"
#include "engine/modules/ModuleContents.h"
#include "engine/synth/CSynth.h"
#include "platform/gdiplus/GdiplusStartup.h"
#include "platform/win/UiLock.h"
#include "platform/window/HeadlessBackend.h"
#include "platform/window/WindowLayer.h"
#include "tests/support/ModuleBench.h"
#include "tests/support/ScopedRunMode.h"
#include "view/CSchematicWnd.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kColumns = 50;
constexpr float kZoom = 8;

// An editor window over a top module of that many components in rows of 50.
struct GestureSession {
    explicit GestureSession(int components)
    {
        for (int i = 0; i < components; ++i)
            bench.Create<CInst>(1, bench.Top(), 2 + (i % kColumns) * 6, 2 + (i / kColumns) * 6);
        bench.Top()->SetZoom(kZoom);
        const NativeWindow host = backend.CreateForeign({0, 0, 1024, 768});
        wnd.GetModifier().AttachSynth(&bench.Synth());
        open = wnd.CreateInForeign(host, WS_CHILD | WS_VISIBLE, {0, 0, 1024, 768});
        bench.Synth().SetView(&wnd);
        SyncAndDispatch();
    }
    ~GestureSession()
    {
        bench.Synth().SetView(nullptr);
        wnd.DestroyWindow();
    }
    ScopedRunMode editor{kRunModeEditor};
    UiLockGuard ui;
    ScopedEngineSettings settings;
    HeadlessBackend& backend = WindowLayer::UseHeadless();
    ModuleBench bench;
    CSchematicWnd wnd;
    bool open = false;
};

void BM_MoveStepOf500AgainstPlainLoop(benchmark::State& state)
{
    if (Gdiplus::StartGdiplusForProcess() != Gdiplus::Ok) {
        state.SkipWithError("the drawing library does not start");
        return;
    }
    GestureSession session(500);
    if (!session.open) {
        state.SkipWithError("no window");
        return;
    }
    CSchematicModifier& modifier = session.wnd.GetModifier();
    const std::vector<CInstHandle> all = modifier.GetShownComponents();
    for (const CInstHandle& h : all)
        modifier.SetSelected(h, true);
    std::vector<Gdiplus::PointF> positions(all.size());
    float step = kZoom;
    CompareCheapAndDear(
        state,
        [&] {
            for (Gdiplus::PointF& p : positions)
                p.X += step;
            benchmark::DoNotOptimize(positions.data());
            benchmark::ClobberMemory();
        },
        [&] {
            modifier.MoveComponents(all, step, 0);
            step = -step; // back and forth, so the selection stays where it started
        });
}

void BM_HoverOver2000AgainstRectangleScan(benchmark::State& state)
{
    if (Gdiplus::StartGdiplusForProcess() != Gdiplus::Ok) {
        state.SkipWithError("the drawing library does not start");
        return;
    }
    GestureSession session(2000);
    if (!session.open) {
        state.SkipWithError("no window");
        return;
    }
    const std::vector<CInst*>& components = session.bench.Top()->GetContents().GetComponents();
    // Right of the last column, so that every component is tried.
    const POINT client{LONG((2 + kColumns * 6) * kZoom), 300};
    const Gdiplus::PointF grid(float(client.x) / kZoom, float(client.y) / kZoom);
    CompareCheapAndDear(
        state,
        [&] {
            CInst* found = nullptr;
            for (auto it = components.rbegin(); it != components.rend() && !found; ++it) {
                Gdiplus::RectF r;
                (*it)->GetBoundingRect(&r, 1.0f);
                if (r.Contains(grid))
                    found = *it;
            }
            benchmark::DoNotOptimize(found);
        },
        [&] { session.wnd.ProcessMouseMove(0, client, false); });
}

} // namespace

BENCHMARK(BM_MoveStepOf500AgainstPlainLoop)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HoverOver2000AgainstRectangleScan)->UseManualTime()->Unit(benchmark::kMicrosecond);
