#pragma once
// The shape objects: outlined and filled ellipses, arcs, lines, rectangles and rounded
// rectangles. Pens are solid, zoom x pen width pixels wide, made for one draw.
#include "components/gui/draw/CGraphicsObj.h"

// Fields of the outlined shapes.
struct GOStroke {
    float penWidth = 0;
    int dashStyle = 0; // DashStyle; 0 solid
};

class CGOArc : public CGraphicsObj {
public:
    CGOArc(const Gdiplus::RectF& rect, Gdiplus::ARGB colour, float penWidth, float startAngle,
           float sweepAngle, int dashStyle);
    int GetTypeId() const override { return 1; }
    // The arc of the inscribed ellipse, degrees clockwise from the x axis.
    void Draw(Gdiplus::Graphics* graphics, float zoom, const Gdiplus::PointF& offset) override;

private:
    float m_penWidth;
    float m_startAngle;
    float m_sweepAngle;
    int m_dashStyle;
};

class CGOEllipse : public CGraphicsObj {
public:
    CGOEllipse(const Gdiplus::RectF& rect, Gdiplus::ARGB colour, float penWidth, int dashStyle);
    int GetTypeId() const override { return 3; }
    void Draw(Gdiplus::Graphics* graphics, float zoom, const Gdiplus::PointF& offset) override;

private:
    GOStroke m_stroke;
};

class CGOEllipseFilled : public CGraphicsObj {
public:
    CGOEllipseFilled(const Gdiplus::RectF& rect, Gdiplus::ARGB colour) : CGraphicsObj(rect, colour) {}
    int GetTypeId() const override { return 4; }
    void Draw(Gdiplus::Graphics* graphics, float zoom, const Gdiplus::PointF& offset) override;
};

// The rectangle's width and height are the line's direction and may be negative.
class CGOLine : public CGraphicsObj {
public:
    CGOLine(const Gdiplus::RectF& rect, Gdiplus::ARGB colour, float penWidth, int dashStyle);
    int GetTypeId() const override { return 5; }
    void Draw(Gdiplus::Graphics* graphics, float zoom, const Gdiplus::PointF& offset) override;

private:
    GOStroke m_stroke;
};

class CGORectFilled : public CGraphicsObj {
public:
    CGORectFilled(const Gdiplus::RectF& rect, Gdiplus::ARGB colour) : CGraphicsObj(rect, colour) {}
    int GetTypeId() const override { return 10; }
    void Draw(Gdiplus::Graphics* graphics, float zoom, const Gdiplus::PointF& offset) override;
};

// Corners of half a grid unit radius.
class CGORoundRectFilled : public CGraphicsObj {
public:
    CGORoundRectFilled(const Gdiplus::RectF& rect, Gdiplus::ARGB colour) : CGraphicsObj(rect, colour) {}
    int GetTypeId() const override { return 11; }
    void Draw(Gdiplus::Graphics* graphics, float zoom, const Gdiplus::PointF& offset) override;
};

// The body of a standard primitive.
class CGOStdPrimitiveBackground : public CGORoundRectFilled {
public:
    static constexpr Gdiplus::ARGB kColour = 0xFF606060;
    explicit CGOStdPrimitiveBackground(const Gdiplus::RectF& rect) : CGORoundRectFilled(rect, kColour) {}
    int GetTypeId() const override { return 20; }
};
