// The edit control's caret placement by a click: a click in a line of 2,000 characters
// against one of 20. Each click finds the character nearest the pointer by measuring text
// prefixes; the long line costs more, and how much more shows whether the search grows
// with the line's length or with its square.
//
// And in the same run, reading an edit's pen text (colour, width, dash style and the pen
// made from them) against reading its width alone with strtof: what the text's grammar
// costs beyond the number, per request of a linked pen input.
#include "components/gui/controls/ValueTexts.h"
#include "platform/gdiplus/Gdiplus.h"
#include "platform/gdiplus/GdiplusStartup.h"
#include "platform/gdiplus/Pen.h"
#include "platform/win/UiLock.h"
#include "platform/window/CInPlaceEdit.h"
#include "platform/window/HeadlessBackend.h"
#include "platform/window/WindowLayer.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

struct NoListener : IInPlaceEditListener {
    void OnEditTextChanged() override {}
    void OnEditEnded(bool, bool) override {}
};

// A host window at (100, 50) of the screen, the edit at (10, 10) of it, 300 x 24 pixels.
constexpr RECT kEditRect{10, 10, 310, 34};

void BM_CaretPlacementByClick(benchmark::State& state)
{
    if (Gdiplus::StartGdiplusForProcess() != Gdiplus::Ok) {
        state.SkipWithError("the drawing library does not start");
        return;
    }
    UiLockGuard ui;
    HeadlessBackend& backend = WindowLayer::UseHeadless();
    const NativeWindow host = backend.CreateForeign({100, 50, 500, 350});
    CWnd parent;
    if (!parent.CreateInForeign(host, WS_CHILD | WS_VISIBLE, {0, 0, 400, 300})) {
        state.SkipWithError("no window");
        return;
    }
    NoListener listener;
    CInPlaceEdit edit(&listener);
    edit.CreateEdit(WS_CHILD | WS_VISIBLE, kEditRect, &parent, 4);
    std::string text;
    for (int64_t i = 0; i < state.range(0); ++i)
        text += char('a' + i % 26);
    edit.SetWindowText(text);
    edit.SetFocus();
    SyncAndDispatch();
    uint32_t time = 1000;
    bool left = false;
    for (auto _ : state) {
        // Alternately near each end of the visible part, so every click moves the caret.
        const POINT at{100 + 10 + (left ? 20 : 280), 50 + 10 + 12};
        left = !left;
        backend.MoveTo(at, time++);
        backend.Button(1, true, time++);
        backend.Button(1, false, time++);
        SyncAndDispatch();
    }
    state.SetLabel(std::to_string(state.range(0)) + " characters");
    edit.EndEdit();
    parent.DestroyWindow();
    SyncAndDispatch();
}
BENCHMARK(BM_CaretPlacementByClick)->Arg(20)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_PenTextRead(benchmark::State& state)
{
    if (Gdiplus::StartGdiplusForProcess() != Gdiplus::Ok) {
        state.SkipWithError("the drawing library does not start");
        return;
    }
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
