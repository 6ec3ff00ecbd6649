/*
 * Supplies the default behaviour shared by graphics objects: state setters, visibility-guarded
 * drawing, the shadow pass and hit testing. Draw is empty here, so a subclass gains its picture by
 * overriding it, and both DrawIfVisible and DrawShadow reach that override through the virtual
 * call. DrawShadow borrows the object's own colour while it draws, so the object is briefly
 * altered.
 */
#include "components/gui/draw/CGraphicsObj.h"

#include "components/gui/draw/DrawGeometry.h"

#include <cmath>

using namespace Gdiplus;

bool CGraphicsObj::SetVisible(bool visible)
{
    bool changed = m_visible != visible;
    m_visible = visible;
    return changed;
}

SizeF CGraphicsObj::GetExtent(const Graphics*) const
{
    return SizeF(m_rect.Width, m_rect.Height);
}

bool CGraphicsObj::SetColour(ARGB colour)
{
    bool changed = m_colour != colour;
    m_colour = colour;
    return changed;
}

bool CGraphicsObj::SetAltColour(ARGB colour)
{
    bool changed = m_altColour != colour;
    m_altColour = colour;
    return changed;
}

bool CGraphicsObj::SetShadowOffset(float offset)
{
    bool changed = std::isnan(offset) || m_shadowOffset != offset;
    m_shadowOffset = offset;
    return changed;
}

void CGraphicsObj::Draw(Graphics*, float, const PointF&) {}

void CGraphicsObj::DrawIfVisible(Graphics* graphics, float zoom, const PointF& offset)
{
    if (IsVisible())
        Draw(graphics, zoom, offset);
}

void CGraphicsObj::DrawShadow(Graphics* graphics, float zoom, const PointF& offset)
{
    if (!IsVisible())
        return;
    const ARGB saved = GetColour();
    // The shift by 25 and back by 24 halves the alpha and drops the colour bits: 0xFF000000 gives
    // 0x7F000000, and with the grey 0x7F808080. Going through the virtual SetColour lets overrides
    // recolour their parts too.
    SetColour(((saved >> 25) << 24) | 0x808080);
    Draw(graphics, zoom, offset + PointF(m_shadowOffset, m_shadowOffset));
    SetColour(saved);
}

CGraphicsObj* CGraphicsObj::HitTest(const PointF& point)
{
    if (!IsVisible())
        return nullptr;
    const bool inside = m_rect.X <= point.X && point.X < m_rect.X + m_rect.Width &&
                        m_rect.Y <= point.Y && point.Y < m_rect.Y + m_rect.Height;
    return inside ? this : nullptr;
}

RectF CGraphicsObj::PixelRect(float zoom, const PointF& offset) const
{
    RectF r = m_rect;
    r.Offset(offset);
    return ScaleRectF(r, zoom, true);
}
