// The schematic window's buffers: a paint that copies the kept view picture against a full
// render of a module of 300 components, and the repaint of one knob of the example synth's
// panel (through a bitmap of its area) against a redraw of the whole panel. Each benchmark
// times both in the same run and reports the ratio.
#include "bench/CheapDearComparison.h"
#include "bench/ExampleEditorSession.h"
#include "engine/modules/CInstCustom.h"
#include "engine/synth/CSynth.h"
#include "platform/gdiplus/Gdiplus.h"
#include "platform/gdiplus/GdiplusStartup.h"
#include "platform/win/UiLock.h"
#include "platform/window/HeadlessBackend.h"
#include "platform/window/WindowLayer.h"
#include "tests/support/ModuleBench.h"
#include "tests/support/ScopedRunMode.h"
#include "tools/examples/ExamplePanel.h"
#include "view/CSchematicWnd.h"

#include <benchmark/benchmark.h>

#include <functional>

namespace {

constexpr int kComponents = 300;
constexpr int kColumns = 20;
constexpr float kZoom = 8;

void BM_CachedPaintAgainstFullRender(benchmark::State& state)
{
    if (Gdiplus::StartGdiplusForProcess() != Gdiplus::Ok) {
        state.SkipWithError("the drawing library does not start");
        return;
    }
    ScopedRunMode editor(kRunModeEditor);
    UiLockGuard ui;
    ScopedEngineSettings settings;
    HeadlessBackend& backend = WindowLayer::UseHeadless();
    ModuleBench bench;
    for (int i = 0; i < kComponents; ++i)
        bench.Create<CInst>(1, bench.Top(), 2 + (i % kColumns) * 6, 2 + (i / kColumns) * 6);
    bench.Top()->SetZoom(kZoom);
    const NativeWindow host = backend.CreateForeign({0, 0, 1024, 768});
    CSchematicWnd wnd;
    wnd.GetModifier().AttachSynth(&bench.Synth());
    if (!wnd.CreateInForeign(host, WS_CHILD | WS_VISIBLE, {0, 0, 1024, 768})) {
        state.SkipWithError("no window");
        return;
    }
    bench.Synth().SetView(&wnd);
    SyncAndDispatch();
    CompareCheapAndDear(
        state,
        [&] {
            wnd.InvalidateRect(nullptr);
            SyncAndDispatch(); // one WM_PAINT from the kept picture
        },
        [&] { wnd.Redraw(); });
    bench.Synth().SetView(nullptr);
    wnd.DestroyWindow();
}

void BM_KnobRepaintAgainstPanelRedraw(benchmark::State& state)
{
    if (Gdiplus::StartGdiplusForProcess() != Gdiplus::Ok) {
        state.SkipWithError("the drawing library does not start");
        return;
    }
    ExampleEditorSession session;
    if (!session.IsOpen()) {
        state.SkipWithError("no window");
        return;
    }
    CSchematicWnd& wnd = *session.editor.Window();
    const int left = int(kExampleGainKnobX * kZoom), top = int(kExampleKnobY * kZoom);
    const int side = int(kExampleKnobSize * kZoom);
    const RECT knob{left, top, left + side, top + side};
    // A knob's repaint request reaches the window as the root module's area.
    CompareCheapAndDear(
        state, [&] { wnd.RedrawInstanceArea(session.example.module, knob); }, [&] { wnd.Redraw(); });
}

} // namespace

BENCHMARK(BM_CachedPaintAgainstFullRender)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KnobRepaintAgainstPanelRedraw)->UseManualTime()->Unit(benchmark::kMicrosecond);
