/*
 * Draws each shape by converting its rectangle to pixels with PixelRect and handing it to a GDI+
 * call with a pen or brush made for that draw. Outlined shapes share one pen builder, while filled
 * ones use a solid brush of the object's colour. No drawing resources are kept between draws.
 */
#include "components/gui/draw/CGOShapes.h"

#include "components/gui/draw/DrawShapes.h"

#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/Pen.h"

#include <memory>

using namespace Gdiplus;

namespace {

// The caller owns the pen and may still alter it before drawing, as the line does with its caps.
std::unique_ptr<Pen> MakePen(ARGB colour, float zoom, const GOStroke& stroke)
{
    // The width is in grid units: 0.1 at zoom 20 gives a 2 pixel pen.
    auto pen = std::make_unique<Pen>(Color(colour), zoom * stroke.penWidth);
    pen->SetDashStyle(DashStyle(stroke.dashStyle));
    return pen;
}

}  // namespace

CGOArc::CGOArc(const RectF& rect, ARGB colour, float penWidth, float startAngle, float sweepAngle,
               int dashStyle)
    : CGraphicsObj(rect, colour), m_penWidth(penWidth), m_startAngle(startAngle),
      m_sweepAngle(sweepAngle), m_dashStyle(dashStyle)
{
}

void CGOArc::Draw(Graphics* graphics, float zoom, const PointF& offset)
{
    auto pen = MakePen(m_colour, zoom, {m_penWidth, m_dashStyle});
    graphics->DrawArc(pen.get(), PixelRect(zoom, offset), m_startAngle, m_sweepAngle);
}

CGOEllipse::CGOEllipse(const RectF& rect, ARGB colour, float penWidth, int dashStyle)
    : CGraphicsObj(rect, colour), m_stroke{penWidth, dashStyle}
{
}

void CGOEllipse::Draw(Graphics* graphics, float zoom, const PointF& offset)
{
    auto pen = MakePen(m_colour, zoom, m_stroke);
    graphics->DrawEllipse(pen.get(), PixelRect(zoom, offset));
}

void CGOEllipseFilled::Draw(Graphics* graphics, float zoom, const PointF& offset)
{
    SolidBrush brush{Color(m_colour)};
    graphics->FillEllipse(&brush, PixelRect(zoom, offset));
}

CGOLine::CGOLine(const RectF& rect, ARGB colour, float penWidth, int dashStyle)
    : CGraphicsObj(rect, colour), m_stroke{penWidth, dashStyle}
{
}

void CGOLine::Draw(Graphics* graphics, float zoom, const PointF& offset)
{
    auto pen = MakePen(m_colour, zoom, m_stroke);
    // Round caps reach half a pen width beyond both end points.
    pen->SetStartCap(LineCapRound);
    pen->SetEndCap(LineCapRound);
    const RectF p = PixelRect(zoom, offset);
    // The far end is start plus size, so a negative size runs left or up: from x 10 with width -4
    // the line ends at 6.
    graphics->DrawLine(pen.get(), p.X, p.Y, p.X + p.Width, p.Y + p.Height);
}

void CGORectFilled::Draw(Graphics* graphics, float zoom, const PointF& offset)
{
    SolidBrush brush{Color(m_colour)};
    graphics->FillRectangle(&brush, PixelRect(zoom, offset));
}

void CGORoundRectFilled::Draw(Graphics* graphics, float zoom, const PointF& offset)
{
    SolidBrush brush{Color(m_colour)};
    // Zoom is passed along so that the corner radius scales with the rectangle.
    FillRoundRect(graphics, &brush, PixelRect(zoom, offset), zoom);
}
