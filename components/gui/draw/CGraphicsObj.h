#pragma once
// A graphics object: a small shape or text with a rectangle in grid units, a colour and
// a visibility flag, drawn at any zoom and offset. A rectangle R with an offset O (grid
// units) lands at ((R.x + O.x) zoom, (R.y + O.y) zoom, R.width zoom, R.height zoom)
// pixels; pen widths and text sizes are times zoom. Glyph lists of component types,
// component bodies and the toolbox's items are lists of these.
#include "platform/gdiplus/Graphics.h"

class CGraphicsObj {
public:
    CGraphicsObj() = default;
    explicit CGraphicsObj(const Gdiplus::RectF& rect) : m_rect(rect) {}
    CGraphicsObj(const Gdiplus::RectF& rect, Gdiplus::ARGB colour) : m_rect(rect), m_colour(colour) {}
    virtual ~CGraphicsObj() = default;
    CGraphicsObj(const CGraphicsObj&) = delete;
    CGraphicsObj& operator=(const CGraphicsObj&) = delete;

    virtual int GetTypeId() const { return 0; }
    // The setters answer whether the value changed, so owners repaint only then.
    virtual bool SetVisible(bool visible);
    virtual bool IsVisible() const { return m_visible; }
    virtual void SetRect(const Gdiplus::RectF& rect) { m_rect = rect; }
    virtual Gdiplus::RectF GetRect() const { return m_rect; }
    // In grid units; texts measure themselves with graphics.
    virtual Gdiplus::SizeF GetExtent(const Gdiplus::Graphics* graphics) const;
    virtual bool SetColour(Gdiplus::ARGB colour);
    virtual Gdiplus::ARGB GetColour() const { return m_colour; }
    virtual bool SetAltColour(Gdiplus::ARGB colour);
    virtual Gdiplus::ARGB GetAltColour() const { return m_altColour; }
    // A NaN always counts as a change.
    virtual bool SetShadowOffset(float offset);
    virtual float GetShadowOffset() const { return m_shadowOffset; }
    virtual void Draw(Gdiplus::Graphics* graphics, float zoom, const Gdiplus::PointF& offset);
    virtual void DrawIfVisible(Gdiplus::Graphics* graphics, float zoom,
                               const Gdiplus::PointF& offset);
    // The object in half-alpha grey, moved by the shadow offset; its colour is kept.
    virtual void DrawShadow(Gdiplus::Graphics* graphics, float zoom, const Gdiplus::PointF& offset);
    // Itself when visible and the point (grid units) lies inside, right and bottom edge
    // excluded.
    virtual CGraphicsObj* HitTest(const Gdiplus::PointF& point);

protected:
    // The pixel rectangle of the object's rectangle.
    Gdiplus::RectF PixelRect(float zoom, const Gdiplus::PointF& offset) const;

    bool m_visible = true;
    Gdiplus::RectF m_rect;
    Gdiplus::ARGB m_colour = 0xFF000000;
    Gdiplus::ARGB m_altColour = 0x80808080;
    float m_shadowOffset = 0.4f;
};
