#include "components/gui/draw/CGOConnectorIcons.h"

#include "catalogue/types/CInOutSymbol.h"
#include "components/gui/draw/CGraphicsQualityScope.h"
#include "components/gui/draw/DrawImages.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/Pen.h"

#include <algorithm>
#include <array>

using namespace Gdiplus;

namespace {

constexpr bool HasAlpha(ARGB colour) { return (colour >> 24) != 0; }

void DrawSegments(Graphics* graphics, ARGB colour, float penWidth,
                  std::initializer_list<std::array<PointF, 2>> segments)
{
    Pen pen(Color(colour), penWidth);
    for (const auto& segment : segments)
        graphics->DrawLine(&pen, segment[0], segment[1]);
}

} // namespace

CGOConnectorIcon::CGOConnectorIcon(int type, const RectF& rect, bool visible) : CGraphicsObj(rect), m_type(type)
{
    m_visible = visible;
}

void CGOConnectorIcon::SetOpacity(float opacity, float grey)
{
    m_opacity = opacity;
    m_grey = grey;
}

void CGOConnectorIcon::Draw(Graphics* graphics, float zoom, const PointF& offset)
{
    const CInOutSymbol* symbol = GetInOutSymbol(m_type);
    if (symbol == nullptr)
        return;
    const RectF box = PixelRect(zoom, offset);
    const int width = int(box.Width), height = int(box.Height);
    if (width <= 0 || height <= 0)
        return;
    if (!m_bitmap || int(m_bitmap->GetWidth()) != width || int(m_bitmap->GetHeight()) != height) {
        m_bitmap = std::make_unique<Bitmap>(width, height, PixelFormat32bppARGB);
        Graphics canvas(m_bitmap.get());
        CGraphicsQualityScope quality(&canvas, false);
        symbol->DrawInRect(&canvas, RectF(0.1f * box.Width, 0.1f * box.Height, 0.8f * box.Width, 0.8f * box.Height),
                           false);
    }
    DrawImageWithOpacity(graphics, m_bitmap.get(), box.X, box.Y, m_opacity, m_grey);
}

void CGOAddConnectorIcon::Draw(Graphics* graphics, float zoom, const PointF& offset)
{
    const RectF b = PixelRect(zoom, offset);
    DrawSegments(graphics, GetColour(), std::max(1.0f, b.Height / 12),
                 {{PointF(b.X, b.Y + b.Height / 2), PointF(b.X + b.Width, b.Y + b.Height / 2)},
                  {PointF(b.X + b.Width / 2, b.Y), PointF(b.X + b.Width / 2, b.Y + b.Height)}});
}

void CGORemoveConnectorIcon::Draw(Graphics* graphics, float zoom, const PointF& offset)
{
    const RectF b = PixelRect(zoom, offset);
    DrawSegments(graphics, GetColour(), std::max(1.0f, b.Height / 16),
                 {{PointF(b.X, b.Y), PointF(b.X + b.Width, b.Y + b.Height)},
                  {PointF(b.X, b.Y + b.Height), PointF(b.X + b.Width, b.Y)}});
}

void CGORenameConnectorIcon::Draw(Graphics* graphics, float zoom, const PointF& offset)
{
    const RectF b = PixelRect(zoom, offset);
    const PointF letterN[] = {PointF(b.X, b.Y + b.Height), PointF(b.X, b.Y + 0.5f),
                              PointF(b.X + b.Width, b.Y + b.Height - 0.5f), PointF(b.X + b.Width, b.Y)};
    Pen pen(Color(GetColour()), std::max(1.0f, b.Height / 16));
    pen.SetLineJoin(LineJoinBevel);
    graphics->DrawLines(&pen, letterN, 4);
}

bool CGOFilledIcon::SetFill(ARGB fill)
{
    bool changed = m_fill != fill;
    m_fill = fill;
    return changed;
}

void CGOMoveConnectorIcon::Draw(Graphics* graphics, float zoom, const PointF& offset)
{
    const RectF b = PixelRect(zoom, offset);
    const float tip = m_down ? b.Y + b.Height : b.Y;
    const float base = m_down ? b.Y : b.Y + b.Height;
    const PointF triangle[] = {PointF(b.X + b.Width / 2, tip), PointF(b.X + b.Width, base), PointF(b.X, base)};
    if (HasAlpha(GetFill())) {
        SolidBrush brush{Color(GetFill())};
        graphics->FillPolygon(&brush, triangle, 3);
    }
    Pen pen(Color(GetColour()), std::max(1.0f, b.Height / 16));
    pen.SetLineJoin(LineJoinBevel);
    graphics->DrawPolygon(&pen, triangle, 3);
}
