/*
 * Draws two nested arcs and a dot from one set of proportions, mirrored through a small table of
 * values for each side and scaled by zoom.
 */
#include "engine/wireless/WirelessGlyph.h"

#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/Pen.h"

namespace {

constexpr Gdiplus::ARGB kLinkedColour = 0xFF96FF96;
constexpr Gdiplus::ARGB kUnlinkedColour = 0xFF8C8C8C;

// One side of the glyph: where the arcs sit and which way they open.
struct GlyphSide {
    float outerLeft;       // grid units from the component's x
    float outerStart;      // degrees
    float innerStart;      // degrees
    bool opensRight;
};

// GDI+ measures angles clockwise from the right, so 280 plus the 160 degree sweep ends at 80,
// centred on the right; 100 ends at 260, centred on the left.
constexpr GlyphSide kOutputSide{5.5f, 280.0f, 275.0f, true};
constexpr GlyphSide kInputSide{-0.5f, 100.0f, 95.0f, false};

} // namespace

void DrawWirelessGlyph(Gdiplus::Graphics* graphics, float x, float y, float zoom, bool isOutput,
                       bool linked)
{
    if (!graphics || zoom == 0)
        return;
    const GlyphSide& side = isOutput ? kOutputSide : kInputSide;
    const Gdiplus::Color colour(linked ? kLinkedColour : kUnlinkedColour);
    Gdiplus::Pen pen(colour, 0.2f * zoom);
    Gdiplus::SolidBrush brush(colour);
    const Gdiplus::RectF outer((x + side.outerLeft) * zoom, (y + 0.25f) * zoom, zoom, 1.5f * zoom);
    graphics->DrawArc(&pen, outer, side.outerStart, 160.0f);
    const float w = outer.Width, h = outer.Height;
    // The inner box spans 0.1 to 0.6 of the outer width when opening right and 0.4 to 0.9 when
    // opening left, which keeps the two sides mirror images.
    const float innerLeft = side.opensRight ? outer.X + w - 0.5f * w - 0.4f * w : outer.X + 0.4f * w;
    const Gdiplus::RectF inner(innerLeft, outer.Y + 0.2f * h, 0.5f * w, 0.6f * h);
    graphics->DrawArc(&pen, inner, side.innerStart, 170.0f);
    const float d = 0.3f * inner.Height;
    const float dotLeft = side.opensRight ? inner.X + inner.Width - d - 0.24f * w : inner.X + 0.24f * w;
    // Starting at 0.35 with a height of 0.3 centres the dot vertically in the inner box.
    graphics->FillEllipse(&brush, dotLeft, inner.Y + 0.35f * inner.Height, d, d);
}
