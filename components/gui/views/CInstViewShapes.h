#pragma once
// The shape primitives of front panels. Input 0 and output 0 are View; input 1 is the
// Area, input 2 the Colour (filled shapes) or the Pen (outlined shapes).
#include "components/gui/views/CInstDrawPrimitive.h"

// A primitive whose style is a colour: fills its shape with a solid brush.
class CInstFillPrimitive : public CInstDrawPrimitive {
public:
    using CInstDrawPrimitive::CInstDrawPrimitive;

protected:
    void DrawSelf(const DrawCall& call) override;
    virtual void Fill(const DrawCall& call, const Gdiplus::Brush& brush, const Gdiplus::RectF& pixels) = 0;
};

// A primitive whose style is a pen: outlines its shape with the zoomed copy of the pen.
class CInstOutlinePrimitive : public CInstDrawPrimitive {
public:
    using CInstDrawPrimitive::CInstDrawPrimitive;

protected:
    void DrawSelf(const DrawCall& call) override;
    // The pen is asked with the draw's call id unless this says otherwise.
    virtual bool PenWithFreshCallId() const { return false; }
    virtual void Outline(const DrawCall& call, const Gdiplus::Pen& pen, const Gdiplus::RectF& pixels) = 0;
};

class CInstViewFillRect : public CInstFillPrimitive {
public:
    using CInstFillPrimitive::CInstFillPrimitive;

protected:
    void Fill(const DrawCall& call, const Gdiplus::Brush& brush, const Gdiplus::RectF& pixels) override;
};

class CInstViewDrawRect : public CInstOutlinePrimitive {
public:
    using CInstOutlinePrimitive::CInstOutlinePrimitive;

protected:
    void Outline(const DrawCall& call, const Gdiplus::Pen& pen, const Gdiplus::RectF& pixels) override;
};

// Input 3: the corner size in grid squares, 1 while unlinked.
class CInstDrawFRRect : public CInstFillPrimitive {
public:
    using CInstFillPrimitive::CInstFillPrimitive;

protected:
    void Fill(const DrawCall& call, const Gdiplus::Brush& brush, const Gdiplus::RectF& pixels) override;
};

class CInstDrawRRect : public CInstOutlinePrimitive {
public:
    using CInstOutlinePrimitive::CInstOutlinePrimitive;

protected:
    void Outline(const DrawCall& call, const Gdiplus::Pen& pen, const Gdiplus::RectF& pixels) override;
};

class CInstDrawFEllipse : public CInstFillPrimitive {
public:
    using CInstFillPrimitive::CInstFillPrimitive;

protected:
    void Fill(const DrawCall& call, const Gdiplus::Brush& brush, const Gdiplus::RectF& pixels) override;
};

class CInstDrawEllipse : public CInstOutlinePrimitive {
public:
    using CInstOutlinePrimitive::CInstOutlinePrimitive;

protected:
    void Outline(const DrawCall& call, const Gdiplus::Pen& pen, const Gdiplus::RectF& pixels) override;
};

// From the area's corner (x, y) to (x + width, y + height); negative sizes draw left or up.
class CInstDrawLine : public CInstOutlinePrimitive {
public:
    using CInstOutlinePrimitive::CInstOutlinePrimitive;

protected:
    void Outline(const DrawCall& call, const Gdiplus::Pen& pen, const Gdiplus::RectF& pixels) override;
};

// Inputs 3 and 4: start and sweep angles in degrees, clockwise from the x axis; 0 while
// unlinked. The pen and the angles are asked anew for every draw.
class CInstDrawArc : public CInstOutlinePrimitive {
public:
    using CInstOutlinePrimitive::CInstOutlinePrimitive;

protected:
    bool PenWithFreshCallId() const override { return true; }
    void Outline(const DrawCall& call, const Gdiplus::Pen& pen, const Gdiplus::RectF& pixels) override;
};

// Has the connectors of a view primitive and no behaviour: it draws nothing, answers
// nothing and ends the view chain.
class CInstDrawCustom : public CInst {
public:
    using CInst::CInst;
};
