// The popup list window's painting: a list of 10,000 entries scrolled to its middle against
// one of 8. Only the visible rows are drawn, so both should cost about the same; a paint
// that walked every entry would grow with the list.
#include "components/gui/window/CInstGuiPopupList.h"
#include "platform/gdiplus/Gdiplus.h"
#include "platform/gdiplus/GdiplusStartup.h"
#include "platform/win/UiLock.h"
#include "platform/window/HeadlessBackend.h"
#include "platform/window/WindowLayer.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

void BM_PopupListPaint(benchmark::State& state)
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
    const int count = int(state.range(0));
    std::vector<CString> entries;
    for (int i = 0; i < count; ++i)
        entries.push_back(CString(("entry " + std::to_string(i)).c_str()));
    CLMGuiPopupList list(nullptr);
    list.SetEntries(entries);
    list.SetCurrentByText(entries[size_t(count / 2)]);
    if (!list.Show(&parent, {10, 10, 110, 26}, "Arial", 0)) {
        state.SkipWithError("no list window");
        return;
    }
    for (auto _ : state) {
        list.InvalidateRect(nullptr);
        list.SendMessage(WM_PAINT);
    }
    state.SetLabel(std::to_string(count) + " entries, first shown " + std::to_string(list.GetFirstVisible()));
    list.Abandon();
    parent.DestroyWindow();
    SyncAndDispatch();
}
BENCHMARK(BM_PopupListPaint)->Arg(8)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace
