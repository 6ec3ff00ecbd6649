// The example synth's front panel in the plug-in's editor window on the headless window
// layer: the repaint of one knob's area, which a drag or a host change asks for, against
// a full repaint of the panel, in the same run.
#include "bench/ExampleEditorSession.h"
#include "platform/gdiplus/Gdiplus.h"
#include "platform/gdiplus/GdiplusStartup.h"
#include "tools/examples/ExamplePanel.h"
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
    ExampleEditorSession session;
    if (!session.IsOpen()) {
        state.SkipWithError("no window");
        return;
    }
    for (auto _ : state) {
        session.editor.Window()->InvalidateRect(rect);
        SyncAndDispatch(); // one WM_PAINT
    }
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
