/*
 * Draws the badge, tests a point against its area, asks for its repaint and shows its message box.
 * Drawing works in pixels, from the type record's bounds scaled by the zoom, while the hit test
 * works in grid units from the component's bounding rectangle, so the two take their measurements
 * from separate constants. No state is kept here: whether a badge is showing is for the caller to
 * know before it draws or tests a hit.
 */
#include "components/hardware/tessboard/TessBadge.h"

#include "catalogue/StringResources.h"
#include "engine/protocol/CInst.h"
#include "engine/protocol/services/EngineServices.h"
#include "engine/protocol/ITypeRecord.h"
#include "platform/gdiplus/Gdiplus.h"
#include "platform/win/MessageBox.h"

#include <cmath>

namespace tess_badge {

namespace {

// The badge's area, in grid units from the component's position: its width from the
// left, its height up from the bottom of the bounding rectangle.
constexpr float kHitWidth = 4.5f;
constexpr float kHitHeight = 2.0f;

// The body at the zoom in whole pixels, its left edge one grid unit in.
Gdiplus::RectF BadgeBox(const ITypeRecord& record, float x, float y, float zoom)
{
    const Gdiplus::RectF body = record.GetBounds();
    const float left = std::trunc((body.X + x) * zoom);
    const float top = std::trunc((body.Y + y) * zoom);
    const float right = std::trunc((body.X + body.Width + x) * zoom);
    const float bottom = std::trunc((body.Y + body.Height + y) * zoom);
    return Gdiplus::RectF(left + zoom, top, right - left - zoom, bottom - top);
}

// The top line, the rounded corner and the right edge, from the left.
void AddUpperEdge(Gdiplus::GraphicsPath& path, float l, float b, float z)
{
    // The arc lies on a circle of diameter 3z centred at (l + 4z, b - 0.5z). It runs from the top
    // of that circle to its right side, where the last line takes over; GDI+ joins the gap from l
    // + 3.5z to l + 4z by itself.
    path.AddLine(l, b - 2 * z, l + 3.5f * z, b - 2 * z);
    path.AddArc(l + 2.5f * z, b - 2 * z, 3 * z, 3 * z, -90, 90);
    path.AddLine(l + 5.5f * z, b - 0.5f * z, l + 5.5f * z, b);
}

} // namespace

void Draw(Gdiplus::Graphics& graphics, const CInst& component, float x, float y, float zoom)
{
    const ITypeRecord* record = component.GetTypeRecord();
    if (!record || zoom <= 0)
        return;
    const Gdiplus::RectF box = BadgeBox(*record, x, y, zoom);
    const float l = box.X;
    const float b = box.Y + box.Height;
    const float z = zoom;

    Gdiplus::Region previous;
    graphics.GetClip(&previous);
    graphics.SetClip(box, Gdiplus::CombineModeIntersect);

    Gdiplus::GraphicsPath fill;
    // This arc rounds the bottom left corner, and CloseFigure later adds the bottom line.
    fill.AddArc(l, b - z, z, z, 90, 90);
    AddUpperEdge(fill, l, b, z);
    fill.CloseFigure();
    Gdiplus::SolidBrush red{Gdiplus::Color(kFill)};
    graphics.FillPath(&red, &fill);

    // The outline stays an open figure, so the left and bottom edges get no line.
    Gdiplus::GraphicsPath outline;
    AddUpperEdge(outline, l, b, z);
    Gdiplus::Pen pen(Gdiplus::Color(kOutline), 0.2f * z);
    graphics.DrawPath(&pen, &outline);

    Gdiplus::Font font(CString("Arial"), 1.1f * z, Gdiplus::FontStyleBold, Gdiplus::UnitPixel);
    Gdiplus::SolidBrush white{Gdiplus::Color(0xFFFFFFFF)};
    Gdiplus::StringFormat format;
    graphics.DrawString(CString("! Click"), &font, Gdiplus::RectF(l + 0.75f * z, b - 1.625f * z, 4.5f * z, 2 * z),
                        &format, &white);

    graphics.SetClip(&previous);
}

bool Hits(CInst& component, const Gdiplus::PointF& point)
{
    Gdiplus::RectF bounds;
    // Zoom 1 keeps the bounds in grid units, like the point. With a height of 10, y hits from 8 up
    // to but not including 10.
    component.GetBoundingRect(&bounds, 1.0f);
    const float x = point.X - float(component.GetX());
    const float y = point.Y - float(component.GetY());
    const float h = bounds.Height;
    return x >= 0 && x < kHitWidth && y >= h - kHitHeight && y < h;
}

void Repaint(CInst& component)
{
    if (IEngineServices* engine = component.Engine())
        engine->InvalidateView(&component, false, Gdiplus::Rect(), false, false);
}

void ShowMessage(unsigned id, const char* fallback)
{
    const CString text = LoadStringResource(id);
    AfxMessageBox(text.IsEmpty() ? fallback : text.GetString(), MB_OK | MB_ICONEXCLAMATION);
}

} // namespace tess_badge
