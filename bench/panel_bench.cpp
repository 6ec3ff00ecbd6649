// One full paint of a reference front panel (100 shapes, 30 texts, 10 bitmaps) at zoom 8
// through the panel's cached bitmap: what the schematic window pays per panel and paint;
// the same panel painted by the schematic window (canvas, grid, the panel, the copy to
// the window), in the same run, on the headless window layer; and the same shapes, texts
// and bitmaps drawn by one draw method of a Ruby component on the panel.
#include "catalogue/types/ConnectorType.h"
#include "engine/synth/CSynth.h"
#include "platform/gdiplus/Gdiplus.h"
#include "platform/gdiplus/ImageCodec.h"
#include "platform/win/UiLock.h"
#include "platform/window/HeadlessBackend.h"
#include "platform/window/WindowLayer.h"
#include "ruby/component/CInstRubyEdit.h"
#include "ruby/host/CRubyHost.h"
#include "ruby/classes/RubyBitmapClasses.h"
#include "tests/components/gui/views/PanelBuilder.h"
#include "tests/support/ModuleBench.h"
#include "tests/support/ScopedRunMode.h"
#include "view/CSchematicWnd.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// At this zoom a panel placed at (1, 1) with size 40 x 30 covers pixels 8 to 328 across and 8 to
// 248 down, so the 328 x 256 target holds all of it.
constexpr float kZoom = 8;
constexpr int kWindowWidth = 41 * 8, kWindowHeight = 32 * 8;

// Lays out all content from the loop index, so each run paints the same picture. The shapes fill
// ten columns 4 units wide and ten rows 3 units high, exactly the panel's 40 x 30.
// RubyReferenceDrawing repeats these formulas, so a change here has to be made there too.
CInstModuleGui* BuildReferencePanel(ModuleBench& bench, CInstCustom* module)
{
    auto* panel = bench.Create<CInstModuleGui>(1191, module);
    panel->SetPlacement(Gdiplus::RectF(1, 1, 40, 30));
    PanelBuilder shapes(bench, module);
    for (int i = 0; i < 100; ++i) {
        // Shape 37 lands in column 7, row 3: position (28, 9), and being odd it is an ellipse.
        const Gdiplus::RectF area(float(i % 10) * 4, float(i / 10) * 3, 3.5f, 2.5f);
        // The largest product, 99 * 0x020304 = 0xC72A8C, still fits in 24 bits, so the alpha byte
        // stays 0xFF and every shape is opaque.
        const Gdiplus::ARGB colour = 0xFF000000u | Gdiplus::ARGB(i * 0x020304);
        if (i % 2)
            shapes.FillEllipse(panel, area, colour);
        else
            shapes.FillRect(panel, area, colour);
    }
    // Five columns and six rows, lying over the shapes; the last text starts at (32, 25).
    for (int i = 0; i < 30; ++i)
        shapes.Text(panel, Gdiplus::RectF(float(i % 5) * 8, float(i / 5) * 5, 8, 2), 0xFF202020, "Level 12.5 dB");
    // One row along the bottom edge, y 26 to 30. Four units at zoom 8 are 32 pixels, the bitmap's
    // own size.
    for (int i = 0; i < 10; ++i)
        shapes.Image(panel, Gdiplus::RectF(float(i) * 4, 26, 4, 4),
                     std::make_unique<Gdiplus::Bitmap>(32, 32, Gdiplus::PixelFormat32bppARGB));
    return panel;
}

void BM_PaintReferencePanel(benchmark::State& state)
{
    // The drawing library has to run before any bitmap or graphics object is made. After
    // SkipWithError the function returns, so nothing is timed.
    if (Gdiplus::StartGdiplusForProcess() != Gdiplus::Ok) {
        state.SkipWithError("the drawing library does not start");
        return;
    }
    ModuleBench bench;
    CInstModuleGui* panel = BuildReferencePanel(bench, bench.MakeModule());
    Gdiplus::Bitmap window(kWindowWidth, kWindowHeight, Gdiplus::PixelFormat32bppPARGB);
    Gdiplus::Graphics graphics(&window);
    for (auto _ : state) {
        panel->PaintPanel(1, 1, &graphics, kZoom, nullptr, true);
        // Drawing may be queued; the synchronous flush makes each iteration pay for its own paint.
        graphics.Flush(Gdiplus::FlushIntentionSync);
    }
}

void BM_PaintReferencePanelThroughTheWindow(benchmark::State& state)
{
    if (Gdiplus::StartGdiplusForProcess() != Gdiplus::Ok) {
        state.SkipWithError("the drawing library does not start");
        return;
    }
    ScopedRunMode plugin(3);
    UiLockGuard ui;
    HeadlessBackend& backend = WindowLayer::UseHeadless();
    const NativeWindow host = backend.CreateForeign({0, 0, kWindowWidth, kWindowHeight});
    ModuleBench bench;
    // The returned panel is not needed here: the window reaches it through the synth.
    BuildReferencePanel(bench, bench.MakeModule());
    bench.Top()->SetZoom(kZoom);
    bench.Top()->SetViewOffset(Gdiplus::PointF(kZoom, kZoom));
    CSchematicWnd wnd;
    wnd.GetModifier().AttachSynth(&bench.Synth());
    if (!wnd.CreateInForeign(host, WS_CHILD | WS_VISIBLE, {0, 0, kWindowWidth, kWindowHeight})) {
        state.SkipWithError("no window");
        return;
    }
    // The synth holds a plain pointer to a local window from here on, and the early return above
    // comes before it, so there is nothing to undo there.
    bench.Synth().SetView(&wnd);
    for (auto _ : state) {
        // Marks the whole client area as dirty. Without it no paint would be pending after the
        // first pass and the loop would time an empty dispatch.
        wnd.InvalidateRect(nullptr);
        SyncAndDispatch(); // one WM_PAINT of the whole client
    }
    // The window is destroyed before the bench that owns the synth, so the pointer is cleared
    // while both still exist.
    bench.Synth().SetView(nullptr);
}

// The reference panel's content as Ruby code: its brushes, font and bitmaps made once.
std::string RubyReferenceDrawing()
{
    // The bitmap travels inside the script as hex text of its PNG bytes. Encoding it needs the
    // drawing library, so callers start that first.
    Gdiplus::Bitmap empty(32, 32, Gdiplus::PixelFormat32bppARGB);
    std::vector<BYTE> png;
    empty.Save(png, Gdiplus::PngCodecId);
    // The globals are made when the script runs, and draw only reads them, so a paint creates no
    // brush, font or bitmap. The shifts split the colour as the C++ panel does: i = 99 gives red
    // 0xC7, green 0x2A, blue 0x8C.
    return "$fills = (0...100).map { |i| c = i * 0x020304; Brush.new(Color.new(c >> 16 & 255, c >> 8 & 255, c & 255)) }\n"
           "$font = Font.new('Arial', 1, 0)\n$format = StringFormat.new\n$ink = Color.new(0x20, 0x20, 0x20)\n"
           "$bitmap = Bitmap._load('" +
           BitmapBytesToHexText(std::vector<uint8_t>(png.begin(), png.end())) +
           "')\n"
           "def draw(v)\n"
           "  100.times { |i| a = [i % 10 * 4, i / 10 * 3, 3.5, 2.5]; "
           "i.odd? ? v.drawEllipse($fills[i], a) : v.drawRectangle($fills[i], a) }\n"
           "  30.times { |i| v.drawString('Level 12.5 dB', $font, $format, [i % 5 * 8, i / 5 * 5, 8, 2], $ink) }\n"
           "  10.times { |i| v.drawBitmap($bitmap, [i * 4, 26, 4, 4]) }\n"
           "end\n";
}

void BM_PaintRubyReferencePanel(benchmark::State& state)
{
    if (Gdiplus::StartGdiplusForProcess() != Gdiplus::Ok) {
        state.SkipWithError("the drawing library does not start");
        return;
    }
    GetRubyHost().Start();
    ModuleBench bench;
    bench.Catalogue().Define(CInstRubyEdit::kTypeId, {{ctView, "view"}}, {});
    CInstCustom* module = bench.MakeModule();
    auto* panel = bench.Create<CInstModuleGui>(1191, module);
    panel->SetPlacement(Gdiplus::RectF(1, 1, 40, 30));
    auto* ruby = bench.Make<CInstRubyEdit>(CInstRubyEdit::kTypeId, module);
    Link(panel, 0, ruby, 0);
    ruby->SetCode(CString(RubyReferenceDrawing().c_str()));
    ruby->RunCode(false, true);
    // A non-empty status is taken as a failed script. Without this check a panel that draws
    // nothing would be timed as a very fast one.
    if (!std::string(ruby->GetStatusText()).empty()) {
        state.SkipWithError(ruby->GetStatusText().GetString());
        return;
    }
    // Same target size, pixel format and paint call as BM_PaintReferencePanel, so the two times
    // differ by how the content is drawn.
    Gdiplus::Bitmap window(kWindowWidth, kWindowHeight, Gdiplus::PixelFormat32bppPARGB);
    Gdiplus::Graphics graphics(&window);
    for (auto _ : state) {
        panel->PaintPanel(1, 1, &graphics, kZoom, nullptr, true);
        graphics.Flush(Gdiplus::FlushIntentionSync);
    }
}

} // namespace

BENCHMARK(BM_PaintReferencePanel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintReferencePanelThroughTheWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintRubyReferencePanel)->Unit(benchmark::kMillisecond);
