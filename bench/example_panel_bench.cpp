// The example synth's front panel in the plug-in's editor window on the headless window
// layer: the repaint of one knob's area, which a drag or a host change asks for, against
// a full repaint of the panel, in the same run.
#include "engine/synth/CSynth.h"
#include "platform/gdiplus/Gdiplus.h"
#include "platform/gdiplus/GdiplusStartup.h"
#include "platform/win/UiLock.h"
#include "platform/window/HeadlessBackend.h"
#include "platform/window/WindowLayer.h"
#include "shell/CVstEditorBase.h"
#include "tests/support/ScopedRunMode.h"
#include "tools/examples/ExamplePanel.h"
#include "tools/examples/ExampleSchematics.h"
#include "view/CSchematicWnd.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kZoom = 8;

// Repaints the rectangle of the example's editor (null: all of it) once an iteration.
void RepaintExampleEditor(benchmark::State& state, const RECT* rect)
{
    if (Gdiplus::StartGdiplusForProcess() != Gdiplus::Ok) {
        state.SkipWithError("the drawing library does not start");
        return;
    }
    ScopedRunMode plugin(3);
    UiLockGuard ui;
    HeadlessBackend& backend = WindowLayer::UseHeadless();
    ExampleSchematic example = MakeExampleSynth(".");
    CVstEditorBase editor(example.synth.get(), example.module);
    const ViewSize size = editor.GetViewSize();
    const NativeWindow host = backend.CreateForeign({0, 0, size.width, size.height});
    if (!editor.Open(host)) {
        state.SkipWithError("no window");
        return;
    }
    SyncAndDispatch();
    for (auto _ : state) {
        editor.Window()->InvalidateRect(rect);
        SyncAndDispatch(); // one WM_PAINT
    }
    editor.Close();
}

void BM_RepaintExamplePanel(benchmark::State& state)
{
    RepaintExampleEditor(state, nullptr);
}

void BM_RepaintExampleGainKnob(benchmark::State& state)
{
    const int left = int(kExampleGainKnobX * kZoom), top = int(kExampleKnobY * kZoom);
    const int side = int(kExampleKnobSize * kZoom);
    const RECT knob{left, top, left + side, top + side};
    RepaintExampleEditor(state, &knob);
}

} // namespace

BENCHMARK(BM_RepaintExamplePanel)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RepaintExampleGainKnob)->Unit(benchmark::kMicrosecond);
