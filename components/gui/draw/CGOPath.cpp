/*
 * Keeps a private clone of a path and draws it through a transformed second copy. The base class
 * works out the placement, and the two drawing classes differ only in stroking or filling the
 * result. A null path leaves an object that draws nothing.
 */
#include "components/gui/draw/CGOPath.h"

#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/Matrix.h"
#include "platform/gdiplus/Pen.h"

using namespace Gdiplus;

CGOPathBase::CGOPathBase(const GraphicsPath* path, ARGB colour)
    : CGraphicsObj(RectF(), colour), m_path(path ? path->Clone() : nullptr)
{
    // Writes the rectangle directly, because SetRect does nothing here.
    if (m_path)
        m_path->GetBounds(&m_rect);
}

std::unique_ptr<GraphicsPath> CGOPathBase::PlacedCopy(float zoom, const PointF& offset) const
{
    if (!m_path)
        return nullptr;
    RectF bounds;
    m_path->GetBounds(&bounds);
    // A flat path has no scale of its own on that axis: it keeps its points there, which
    // draws it at (p + offset) zoom like every other path.
    const float sx = bounds.Width != 0 ? m_rect.Width / bounds.Width * zoom : zoom;
    const float sy = bounds.Height != 0 ? m_rect.Height / bounds.Height * zoom : zoom;
    Matrix matrix;
    // Prepending makes the scale act on the points first and the translation after it. With zoom 2
    // and offset 5, a point at 10 goes to 20 + 10 = 30, which is (10 + 5) * 2.
    matrix.Translate((m_rect.X - bounds.X + offset.X) * zoom, (m_rect.Y - bounds.Y + offset.Y) * zoom,
                     MatrixOrderPrepend);
    matrix.Scale(sx, sy, MatrixOrderPrepend);
    // Transforming a copy keeps the stored path in its own units, so scaling does not build up
    // over repeated draws.
    std::unique_ptr<GraphicsPath> copy(m_path->Clone());
    if (copy)
        copy->Transform(&matrix);
    return copy;
}

CGOPath::CGOPath(const GraphicsPath* path, ARGB colour, float penWidth, int dashStyle)
    : CGOPathBase(path, colour), m_penWidth(penWidth), m_dashStyle(dashStyle)
{
}

void CGOPath::Draw(Graphics* graphics, float zoom, const PointF& offset)
{
    std::unique_ptr<GraphicsPath> placed = PlacedCopy(zoom, offset);
    if (!placed)
        return;
    Pen pen(Color(m_colour), zoom * m_penWidth);
    pen.SetDashStyle(DashStyle(m_dashStyle));
    graphics->DrawPath(&pen, placed.get());
}

void CGOPathFilled::Draw(Graphics* graphics, float zoom, const PointF& offset)
{
    std::unique_ptr<GraphicsPath> placed = PlacedCopy(zoom, offset);
    if (!placed)
        return;
    SolidBrush brush{Color(m_colour)};
    graphics->FillPath(&brush, placed.get());
}
