/*
 * Works out and draws the rectangles of a code box: a coloured body, a white text area inside it
 * and arrows for text scrolled out of view. CodeBodyRect and CodeAreaRect turn the same grid
 * position into pixel rectangles, which DrawCodeBody and then DrawCodeArea take; the body comes
 * first, as it would cover the area. CodeAreaPixels and CodeAreaRequest instead take the area in
 * grid units and place an editor over it, allowing for scrolling.
 */
#include "components/gui/draw/CodeAreaDrawing.h"

#include "engine/protocol/IMultiLineEditor.h"
#include "components/gui/draw/ShadowSwitch.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/Pen.h"
#include "platform/win/Crt.h"

#include <cmath>

namespace {

constexpr Gdiplus::ARGB kWhite = 0xFFFFFFFF;
constexpr Gdiplus::ARGB kArrowGrey = 0xFF808080;
constexpr Gdiplus::ARGB kShadowColour = 0x80808080;

// Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3.
int Rounded(float value)
{
    return crt::FloatToInt(std::round(value));
}

// A triangle 0.625 grid units wide at the area's right edge, its tip up or down.
void DrawArrow(Gdiplus::Graphics& g, const Gdiplus::Pen& pen, const Gdiplus::RectF& area, float zoom, bool up)
{
    const float w = 0.625f * zoom;
    const float right = area.GetRight() - 0.25f * zoom;
    const float left = right - w;
    // The base lies half a width further in than the tip, which stays 0.25 units from the edge. At
    // zoom 16 w is 10 and the gap 4: in an area from 0 to 100, the upper arrow has its base at 9
    // and tip at 4, the lower one 91 and 96.
    const float base = up ? area.Y + 0.25f * zoom + w / 2 : area.GetBottom() - 0.25f * zoom - w / 2;
    const float tip = up ? base - w / 2 : base + w / 2;
    const Gdiplus::PointF points[] = {{left, base}, {right, base}, {left + w / 2, tip}};
    g.DrawPolygon(&pen, points, 3);
}

} // namespace

// The body exceeds the text area by 1 unit left and right and 0.4 above and below. For x 2, y 3,
// width 10, height 5 and zoom 10, the body is (20, 26, 120, 58) and the area (30, 30, 100, 50).
Gdiplus::RectF CodeBodyRect(float x, float y, float width, float height, float zoom)
{
    return {x * zoom, (y - 0.4f) * zoom, (width + 2.0f) * zoom, (height + 0.8f) * zoom};
}

Gdiplus::RectF CodeAreaRect(float x, float y, float width, float height, float zoom)
{
    return {(x + 1.0f) * zoom, y * zoom, width * zoom, height * zoom};
}

void DrawCodeBody(Gdiplus::Graphics& g, const Gdiplus::RectF& body, Gdiplus::ARGB colour, float zoom,
                  const std::function<void()>& shadows)
{
    // The body's shadow and the caller's shadows are drawn before the fill, so the body hides the
    // parts that lie under it. The callback may be empty, and it is not called while shadows are
    // switched off.
    if (AreShadowsDrawn()) {
        Gdiplus::RectF shadow = body;
        shadow.Offset(0.4f * zoom, 0.4f * zoom);
        const Gdiplus::SolidBrush grey{Gdiplus::Color(kShadowColour)};
        g.FillRectangle(&grey, shadow);
        if (shadows)
            shadows();
    }
    const Gdiplus::SolidBrush fill{Gdiplus::Color(colour)};
    g.FillRectangle(&fill, body);
}

void DrawCodeArea(Gdiplus::Graphics& g, IMultiLineEditor* display, const Gdiplus::RectF& area, float zoom,
                  bool arrows)
{
    const Gdiplus::SolidBrush white{Gdiplus::Color(kWhite)};
    g.FillRectangle(&white, area);
    // Without a display the white area is still drawn.
    if (!display)
        return;
    const Gdiplus::Rect pixels(Rounded(area.X), Rounded(area.Y), Rounded(area.Width), Rounded(area.Height));
    display->RenderToGraphics(g, pixels, zoom);
    if (!arrows)
        return;
    // The arrows follow the text so that they lie over it. Both can show at once when the view is
    // in the middle of a long text.
    const Gdiplus::Pen grey(Gdiplus::Color(kArrowGrey), 0.2f * zoom);
    if (display->HasMoreBelow())
        DrawArrow(g, grey, area, zoom, false);
    if (display->GetTopLine() > 0)
        DrawArrow(g, grey, area, zoom, true);
}

// The scroll is in pixels, so it is subtracted after zooming: an area at X 3 with zoom 10 and
// scroll 15 starts at 15.
Gdiplus::Rect CodeAreaPixels(const Gdiplus::RectF& area, float zoom, const Gdiplus::PointF& scroll)
{
    const float x = area.X * zoom - scroll.X;
    const float y = area.Y * zoom - scroll.Y;
    return Gdiplus::Rect(Rounded(x), Rounded(y), Rounded(area.Width * zoom), Rounded(area.Height * zoom));
}

CodeEditorRequest CodeAreaRequest(const Gdiplus::RectF& area, float zoom, const Gdiplus::PointF& scroll,
                                  const Gdiplus::PointF& point)
{
    CodeEditorRequest request;
    request.pixels = CodeAreaPixels(area, zoom, scroll);
    // A point with a coordinate of zero or less counts as no click, leaving hasClick as the
    // request initialised it.
    if (point.X > 0 && point.Y > 0) {
        request.hasClick = true;
        // The click is relative to the area's corner, and both are in grid units, so the scroll
        // plays no part: point (5, 4) in an area at (3, 3) gives (20, 10) at zoom 10.
        request.click = Gdiplus::Point(Rounded((point.X - area.X) * zoom), Rounded((point.Y - area.Y) * zoom));
    }
    return request;
}
