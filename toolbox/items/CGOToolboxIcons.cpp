/*
 * Draws the star and the label as polygons computed from the icon's pixel rectangle, so they scale
 * with the zoom and stretch with the rectangle's proportions. Both fill first and outline
 * afterwards, so that the line stays whole on top of the fill, and either step is skipped when its
 * colour has alpha 0.
 */
#include "toolbox/items/CGOToolboxIcons.h"

#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/Pen.h"

#include <algorithm>
#include <array>

using namespace Gdiplus;

namespace {

constexpr bool HasAlpha(ARGB colour) { return (colour >> 24) != 0; }

// Where the line a-b crosses the line c-d (they are never parallel in the star).
PointF Crossing(const PointF& a, const PointF& b, const PointF& c, const PointF& d)
{
    const float r = b.X - a.X, s = b.Y - a.Y, u = d.X - c.X, v = d.Y - c.Y;
    // Solves a + t * (b - a) for the point on c-d. Parallel lines would make the divisor 0, so
    // callers must pass lines that cross.
    const float t = ((c.X - a.X) * v - (c.Y - a.Y) * u) / (r * v - s * u);
    return PointF(a.X + t * r, a.Y + t * s);
}

void Outline(Graphics* graphics, ARGB colour, float height, const PointF* points, int count)
{
    // The line grows with the icon but stays at least one pixel wide: 12 high gives 1, 24 high
    // gives 2.
    Pen pen(Color(colour), std::max(1.0f, height / 12));
    pen.SetLineJoin(LineJoinRound);
    graphics->DrawPolygon(&pen, points, count);
}

} // namespace

void CGOFavouriteIcon::Draw(Graphics* graphics, float zoom, const PointF& offset)
{
    const RectF b = PixelRect(zoom, offset);
    const float cx = b.X + b.Width / 2, cy = b.Y + b.Height / 2, bottom = b.Y + b.Height;
    const std::array<PointF, 5> outer = {PointF(cx, b.Y), PointF(b.X + b.Width, cy - b.Height / 8),
                                         PointF(cx + 0.65f * b.Width / 2, bottom),
                                         PointF(cx - 0.65f * b.Width / 2, bottom), PointF(b.X, cy - b.Height / 8)};
    // Between outer points i and i + 1 the contour turns where the star's edge from i to
    // i + 2 meets the edge from i + 1 to i - 1.
    std::array<PointF, 10> contour;
    // Even slots hold the outer points, odd slots the inner ones; i + 4 is i - 1 modulo 5. In a 16
    // x 16 box at the origin, i = 0 crosses the edge (8, 0)-(13.2, 16) with the line y = 6 at t =
    // 0.375, which gives (9.95, 6).
    for (size_t i = 0; i < 5; ++i) {
        contour[2 * i] = outer[i];
        contour[2 * i + 1] = Crossing(outer[i], outer[(i + 2) % 5], outer[(i + 1) % 5], outer[(i + 4) % 5]);
    }
    if (HasAlpha(GetFill())) {
        SolidBrush brush{Color(GetFill())};
        graphics->FillPolygon(&brush, contour.data(), int(contour.size()));
    }
    if (HasAlpha(GetColour()))
        Outline(graphics, GetColour(), b.Height, contour.data(), int(contour.size()));
}

void CGOTagIcon::Draw(Graphics* graphics, float zoom, const PointF& offset)
{
    const RectF b = PixelRect(zoom, offset);
    const float x = b.X, y = b.Y, w = b.Width, h = b.Height;
    const PointF label[] = {PointF(x + 0.55f * w, y), PointF(x + w, y + 0.45f * h), PointF(x + 0.45f * w, y + h),
                            PointF(x, y + h), PointF(x, y + 0.55f * h)};
    const RectF hole(x + 0.18f * w, y + 0.64f * h, 0.18f * w, 0.18f * h);
    if (HasAlpha(GetFill())) {
        const GraphicsState saved = graphics->Save();
        GraphicsPath holePath;
        holePath.AddEllipse(hole);
        // The hole is cut out of the clip, so the background shows through it instead of the fill.
        // The saved state must be restored before the outline, or the inner half of the ring's
        // line would be clipped away and later drawing would keep the gap.
        graphics->SetClip(&holePath, CombineModeExclude);
        SolidBrush brush{Color(GetFill())};
        graphics->FillPolygon(&brush, label, 5);
        graphics->Restore(saved);
    }
    if (HasAlpha(GetColour())) {
        Outline(graphics, GetColour(), h, label, 5);
        Pen pen(Color(GetColour()), std::max(1.0f, h / 12));
        graphics->DrawEllipse(&pen, hole);
    }
}
