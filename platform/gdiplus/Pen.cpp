#include "platform/gdiplus/Pen.h"

#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/CustomLineCap.h"

namespace Gdiplus {

namespace {

// The library strokes a wide pen by tracing its outline point by point, and keeps
// coordinates in a fixed-point form that wraps far out: a width of 1e13 took it 13 s and
// 1.6 GB for one small ellipse, and painted nothing a narrower pen would not. A million
// units is wider than any surface at any scale a View draws with, so a wider pen is
// given to the library at that width. It reads back, and so is saved, as it was set.
constexpr REAL kWidestPen = 1e6f;

REAL StrokableWidth(REAL width)
{
    return width > kWidestPen ? kWidestPen : width; // NaN and narrow widths pass as they are
}

} // namespace

Pen::Pen(const Color& color, REAL width) : m_width(width)
{
    Record(Flat::GdipCreatePen1(color.GetValue(), StrokableWidth(width), UnitWorld, &m_native));
}

Pen::Pen(const Brush* brush, REAL width) : m_width(width)
{
    Record(Flat::GdipCreatePen2(NativeOf(brush), StrokableWidth(width), UnitWorld, &m_native));
}

Pen::Pen(Flat::GpPen* native, Status status) : m_native(native)
{
    Record(status);
}

Pen::~Pen()
{
    if (m_native)
        Flat::GdipDeletePen(m_native); // before the fill it may point at
}

// The library's copy points at the same fill brush; the copy gets one of its own.
Pen* Pen::Clone() const
{
    Flat::GpPen* clone = nullptr;
    Status status = Record(Flat::GdipClonePen(m_native, &clone));
    Pen* copy = new Pen(clone, status);
    copy->m_width = m_width;
    if (m_fill && status == Ok)
        copy->SetBrush(m_fill.get());
    return copy;
}

Status Pen::SetWidth(REAL width)
{
    const Status status = Record(Flat::GdipSetPenWidth(m_native, StrokableWidth(width)));
    if (status == Ok)
        m_width = width;
    return status;
}

REAL Pen::GetWidth() const
{
    REAL width = 0;
    Record(Flat::GdipGetPenWidth(m_native, &width));
    return width == kWidestPen && m_width > kWidestPen ? m_width : width;
}

Status Pen::SetColor(const Color& color)
{
    return Record(Flat::GdipSetPenColor(m_native, color.GetValue()));
}

Status Pen::GetColor(Color* color) const
{
    if (!color)
        return Record(InvalidParameter);
    ARGB argb = 0;
    Status status = Record(Flat::GdipGetPenColor(m_native, &argb));
    if (status == Ok)
        color->SetValue(argb);
    return status;
}

Status Pen::SetBrush(const Brush* brush)
{
    if (!brush || !brush->Native())
        return Record(InvalidParameter);
    std::unique_ptr<Brush> fill(brush->Clone());
    const Status status = Record(Flat::GdipSetPenBrushFill(m_native, fill->Native()));
    if (status == Ok)
        m_fill = std::move(fill); // the one it pointed at before is no longer used
    return status;
}

Brush* Pen::GetBrush() const
{
    return m_fill ? m_fill->Clone() : nullptr;
}

// The library keeps a copy of the cap but forgets one it held before; setting the plain
// cap first lets it free that one.
Status Pen::SetCustomStartCap(const CustomLineCap* cap)
{
    if (!cap || !cap->Native())
        return Record(InvalidParameter);
    Flat::GdipSetPenStartCap(m_native, LineCapFlat);
    return Record(Flat::GdipSetPenCustomStartCap(m_native, cap->Native()));
}

Status Pen::SetCustomEndCap(const CustomLineCap* cap)
{
    if (!cap || !cap->Native())
        return Record(InvalidParameter);
    Flat::GdipSetPenEndCap(m_native, LineCapFlat);
    return Record(Flat::GdipSetPenCustomEndCap(m_native, cap->Native()));
}

Status Pen::SetStartCap(LineCap cap)
{
    return Record(Flat::GdipSetPenStartCap(m_native, cap));
}

Status Pen::SetEndCap(LineCap cap)
{
    return Record(Flat::GdipSetPenEndCap(m_native, cap));
}

Status Pen::SetDashCap(DashCap cap)
{
    return Record(Flat::GdipSetPenDashCap197819(m_native, cap));
}

Status Pen::SetLineCap(LineCap startCap, LineCap endCap, DashCap dashCap)
{
    Status status = SetStartCap(startCap);
    if (status == Ok)
        status = SetEndCap(endCap);
    if (status == Ok)
        status = SetDashCap(dashCap);
    return status;
}

LineCap Pen::GetStartCap() const
{
    LineCap cap = LineCapFlat;
    Record(Flat::GdipGetPenStartCap(m_native, &cap));
    return cap;
}

LineCap Pen::GetEndCap() const
{
    LineCap cap = LineCapFlat;
    Record(Flat::GdipGetPenEndCap(m_native, &cap));
    return cap;
}

DashCap Pen::GetDashCap() const
{
    DashCap cap = DashCapFlat;
    Record(Flat::GdipGetPenDashCap197819(m_native, &cap));
    return cap;
}

Status Pen::SetLineJoin(LineJoin join)
{
    return Record(Flat::GdipSetPenLineJoin(m_native, join));
}

LineJoin Pen::GetLineJoin() const
{
    LineJoin join = LineJoinMiter;
    Record(Flat::GdipGetPenLineJoin(m_native, &join));
    return join;
}

PenType Pen::GetPenType() const
{
    PenType type = PenTypeUnknown;
    if (Record(Flat::GdipGetPenFillType(m_native, &type)) != Ok)
        return PenTypeUnknown;
    return type;
}

Status Pen::SetMiterLimit(REAL limit)
{
    return Record(Flat::GdipSetPenMiterLimit(m_native, limit));
}

REAL Pen::GetMiterLimit() const
{
    REAL limit = 0;
    Record(Flat::GdipGetPenMiterLimit(m_native, &limit));
    return limit;
}

Status Pen::SetAlignment(PenAlignment alignment)
{
    return Record(Flat::GdipSetPenMode(m_native, alignment));
}

PenAlignment Pen::GetAlignment() const
{
    PenAlignment alignment = PenAlignmentCenter;
    Record(Flat::GdipGetPenMode(m_native, &alignment));
    return alignment;
}

Status Pen::SetDashStyle(DashStyle style)
{
    return Record(Flat::GdipSetPenDashStyle(m_native, style));
}

DashStyle Pen::GetDashStyle() const
{
    DashStyle style = DashStyleSolid;
    Record(Flat::GdipGetPenDashStyle(m_native, &style));
    return style;
}

Status Pen::SetDashOffset(REAL offset)
{
    return Record(Flat::GdipSetPenDashOffset(m_native, offset));
}

Status Pen::SetDashPattern(const REAL* dashes, INT count)
{
    return Record(Flat::GdipSetPenDashArray(m_native, dashes, count));
}

Status Pen::ResetTransform()
{
    return Record(Flat::GdipResetPenTransform(m_native));
}

Status Pen::ScaleTransform(REAL sx, REAL sy, MatrixOrder order)
{
    return Record(Flat::GdipScalePenTransform(m_native, sx, sy, order));
}

Status Pen::RotateTransform(REAL angle, MatrixOrder order)
{
    return Record(Flat::GdipRotatePenTransform(m_native, angle, order));
}

} // namespace Gdiplus
