#pragma once
// Gradient fills of front panels: an area's rectangle or inscribed ellipse filled with a
// linear gradient between two colours, or a path gradient from a centre colour out to a
// surround colour. The shape is chosen by a text input, by substring after lower-casing.
// The brush spans the area grown by one pixel on every side, so the outermost colour of
// the gradient lies just outside the filled shape. Without an area or either colour, or
// with an angle, centre or focus that is not a finite number, a fill draws nothing of its
// own.
#include "components/gui/views/CInstDrawPrimitive.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/GraphicsPath.h"

#include <memory>

class CInstGradientFill : public CInstDrawPrimitive {
public:
    using CInstDrawPrimitive::CInstDrawPrimitive;

protected:
    struct Fill {
        Gdiplus::RectF shape;  // pixels
        Gdiplus::RectF brush;  // the shape grown by one pixel
        CString shapeText;     // lower case
        Gdiplus::Color first;  // input 3
        Gdiplus::Color second; // input 4
    };
    void DrawSelf(const DrawCall& call) override;
    virtual void Paint(const DrawCall& call, const Fill& fill) = 0;
    static void FillShape(Gdiplus::Graphics& graphics, const Gdiplus::Brush& brush, const Gdiplus::RectF& shape,
                          bool ellipse);
};

// Inputs 1 Area, 2 shape (an ellipse when it holds "ell", else the rectangle), 3 start
// colour, 4 end colour, 5 angle in degrees as the library measures it, not scaled with
// the area's proportions.
class CInstFillLinearGradRect : public CInstGradientFill {
public:
    using CInstGradientFill::CInstGradientFill;

protected:
    void Paint(const DrawCall& call, const Fill& fill) override;
};

// Inputs 1 Area, 2 shape (the rectangle when it holds "rect", else the ellipse), 3 centre
// colour, 4 surround colour, 5 and 6 the centre (grid squares; the path's own centre
// unless either has a link), 7 and 8 the focus scales.
class CInstFillRadialGradRect : public CInstGradientFill {
public:
    using CInstGradientFill::CInstGradientFill;

    // The brush over the path; the centre point only when given.
    static std::unique_ptr<Gdiplus::PathGradientBrush> Brush(const Gdiplus::GraphicsPath& path,
                                                             const Gdiplus::Color& centre,
                                                             const Gdiplus::Color& surround,
                                                             const Gdiplus::PointF& focus,
                                                             const Gdiplus::PointF* centrePoint);

protected:
    void Paint(const DrawCall& call, const Fill& fill) override;
};
