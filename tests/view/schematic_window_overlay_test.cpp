// The selection overlay as the headless window shows it: a selected component's frame in
// the selection's blue over the canvas, and white while the selection flashes.
#include "SchematicEditorFixture.h"

#include "editor/SchematicPaintColours.h"

namespace {

// An opaque background under a translucent colour, per channel rounded down.
Gdiplus::ARGB Over(Gdiplus::ARGB src, Gdiplus::ARGB dst)
{
    const unsigned a = src >> 24;
    const auto ch = [&](int shift) {
        return (((src >> shift) & 0xFF) * a + ((dst >> shift) & 0xFF) * (255 - a)) / 255;
    };
    return 0xFF000000u | ch(16) << 16 | ch(8) << 8 | ch(0);
}

void ExpectNear(Gdiplus::ARGB got, Gdiplus::ARGB want)
{
    for (int shift : {16, 8, 0})
        EXPECT_NEAR(int((got >> shift) & 0xFF), int((want >> shift) & 0xFF), 2) << std::hex << got << " " << want;
}

} // namespace

TEST_F(SchematicEditorTest, TheWindowShowsASelectedComponentsFrameAndItsFlash)
{
    CInst* c = bench.Make(kPlain, bench.Top(), 4, 4); // client pixels 32..64
    SyncAndDispatch();
    const auto at = [&](int x, int y) { return backend->Picture(host)[size_t(y) * 400 + size_t(x)] | 0xFF000000u; };
    EXPECT_EQ(at(36, 60), CSchematicModifier::kCanvas) << "unselected: the canvas shows through";
    Modifier().SetSelected(CInstHandle(c), true);
    wnd->Redraw();
    SyncAndDispatch();
    ExpectNear(at(36, 60), Over(kSchematicPaint.frameFill, CSchematicModifier::kCanvas));
    Modifier().FlashSelection(); // rebuilds the buffers; the next paint shows them
    wnd->InvalidateRect(nullptr);
    SyncAndDispatch();
    ExpectNear(at(36, 60), Over(kSchematicPaint.highlightFill, CSchematicModifier::kCanvas));
}
