#pragma once
// A pen: colour or brush, width in world units, caps, joins and dashes.
#include "platform/gdiplus/Color.h"
#include "platform/gdiplus/GdiplusFlat.h"
#include "platform/gdiplus/LastStatus.h"

namespace Gdiplus {

class Pen : public LastStatus {
public:
    explicit Pen(const Color& color, REAL width = 1.0f);
    explicit Pen(const Brush* brush, REAL width = 1.0f);
    ~Pen();
    Pen(const Pen&) = delete;
    Pen& operator=(const Pen&) = delete;

    Pen* Clone() const; // the caller owns the copy

    Status SetWidth(REAL width);
    REAL GetWidth() const;
    Status SetColor(const Color& color);
    Status GetColor(Color* color) const;
    Status SetBrush(const Brush* brush);

    Status SetStartCap(LineCap cap);
    Status SetEndCap(LineCap cap);
    Status SetDashCap(DashCap cap);
    Status SetLineCap(LineCap startCap, LineCap endCap, DashCap dashCap);
    LineCap GetStartCap() const;
    LineCap GetEndCap() const;
    DashCap GetDashCap() const;
    Status SetLineJoin(LineJoin join);
    LineJoin GetLineJoin() const;
    // PenTypeUnknown when the library cannot tell.
    PenType GetPenType() const;
    Status SetMiterLimit(REAL limit);
    REAL GetMiterLimit() const;
    Status SetAlignment(PenAlignment alignment);
    PenAlignment GetAlignment() const;

    Status SetDashStyle(DashStyle style);
    DashStyle GetDashStyle() const;
    Status SetDashOffset(REAL offset);
    // Dash and gap lengths in pen widths; the style becomes DashStyleCustom.
    Status SetDashPattern(const REAL* dashes, INT count);

    Status ResetTransform();
    Status ScaleTransform(REAL sx, REAL sy, MatrixOrder order = MatrixOrderPrepend);
    Status RotateTransform(REAL angle, MatrixOrder order = MatrixOrderPrepend);

    Flat::GpPen* Native() const { return m_native; }

private:
    Pen(Flat::GpPen* native, Status status);

    Flat::GpPen* m_native = nullptr;
};

} // namespace Gdiplus
