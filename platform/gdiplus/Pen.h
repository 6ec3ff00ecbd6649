#pragma once
// A pen: colour or brush, width in world units, caps, joins and dashes. The library only
// points at a fill brush it is given, so the pen keeps its own copy for as long as it
// lives: the caller's brush may go at once.
#include "platform/gdiplus/Color.h"
#include "platform/gdiplus/GdiplusFlat.h"
#include "platform/gdiplus/LastStatus.h"

#include <memory>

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
    // A copy of the pen's fill brush (the caller owns it); null when it has none.
    Brush* GetBrush() const;

    Status SetStartCap(LineCap cap);
    Status SetEndCap(LineCap cap);
    Status SetDashCap(DashCap cap);
    Status SetLineCap(LineCap startCap, LineCap endCap, DashCap dashCap);
    // The pen keeps its own copy of the cap; its cap value becomes LineCapCustom.
    Status SetCustomStartCap(const CustomLineCap* cap);
    Status SetCustomEndCap(const CustomLineCap* cap);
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
    std::unique_ptr<Brush> m_fill; // the brush the library pen points at, or none
    REAL m_width = 1.0f;           // as set: the library may stroke with a narrower one
};

} // namespace Gdiplus
