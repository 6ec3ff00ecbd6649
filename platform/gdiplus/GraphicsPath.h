#pragma once
// A path: figures of lines, arcs, curves and shapes, each open or closed, with a fill
// mode. Points are in world units.
#include "platform/gdiplus/GdiplusFlat.h"
#include "platform/gdiplus/LastStatus.h"
#include "platform/mfc/CString.h"

namespace Gdiplus {

class GraphicsPath : public LastStatus {
public:
    explicit GraphicsPath(FillMode fillMode = FillModeAlternate);
    // types are the library's point types (start, line, bezier, with close and marker bits).
    GraphicsPath(const PointF* points, const BYTE* types, INT count,
                 FillMode fillMode = FillModeAlternate);
    ~GraphicsPath();
    GraphicsPath(const GraphicsPath&) = delete;
    GraphicsPath& operator=(const GraphicsPath&) = delete;

    GraphicsPath* Clone() const; // the caller owns the copy

    Status Reset();
    FillMode GetFillMode() const;
    Status SetFillMode(FillMode fillMode);
    INT GetPointCount() const;
    Status GetPathPoints(PointF* points, INT count) const;
    Status GetPathTypes(BYTE* types, INT count) const;
    Status GetLastPoint(PointF* point) const;

    Status StartFigure();
    Status CloseFigure();
    Status CloseAllFigures();

    Status AddLine(REAL x1, REAL y1, REAL x2, REAL y2);
    Status AddLine(const PointF& p1, const PointF& p2);
    Status AddLines(const PointF* points, INT count);
    Status AddArc(REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle);
    Status AddArc(const RectF& rect, REAL startAngle, REAL sweepAngle);
    Status AddBezier(const PointF& p1, const PointF& p2, const PointF& p3, const PointF& p4);
    Status AddBeziers(const PointF* points, INT count);
    // Cardinal splines through the points, of tension 0.5 unless given; the third form
    // adds only numberOfSegments segments from the point at offset.
    Status AddCurve(const PointF* points, INT count);
    Status AddCurve(const PointF* points, INT count, REAL tension);
    Status AddCurve(const PointF* points, INT count, INT offset, INT numberOfSegments, REAL tension);
    Status AddClosedCurve(const PointF* points, INT count);
    Status AddClosedCurve(const PointF* points, INT count, REAL tension);
    Status AddRectangle(const RectF& rect);
    Status AddEllipse(REAL x, REAL y, REAL width, REAL height);
    Status AddEllipse(const RectF& rect);
    Status AddPie(REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle);
    Status AddPie(const RectF& rect, REAL startAngle, REAL sweepAngle);
    Status AddPolygon(const PointF* points, INT count);
    Status AddPath(const GraphicsPath* path, BOOL connect);
    // length -1: up to the terminating NUL.
    Status AddString(const WCHAR* text, INT length, const FontFamily* family, INT style,
                     REAL emSize, const RectF& layoutRect, const StringFormat* format);
    Status AddString(const CString& text, const FontFamily* family, INT style, REAL emSize,
                     const RectF& layoutRect, const StringFormat* format);

    Status Transform(const Matrix* matrix);
    // The bounds of the points, of the points after matrix, or of the outline the pen
    // draws.
    Status GetBounds(RectF* bounds, const Matrix* matrix = nullptr, const Pen* pen = nullptr) const;
    // Curves become line segments no further than flatness from them.
    Status Flatten(const Matrix* matrix = nullptr, REAL flatness = FlatnessDefault);
    // The path becomes the outline of the stroke the pen would draw.
    Status Widen(const Pen* pen, const Matrix* matrix = nullptr, REAL flatness = FlatnessDefault);

    BOOL IsVisible(REAL x, REAL y, const Graphics* graphics = nullptr) const;
    BOOL IsVisible(const PointF& point, const Graphics* graphics = nullptr) const;
    BOOL IsOutlineVisible(REAL x, REAL y, const Pen* pen, const Graphics* graphics = nullptr) const;
    BOOL IsOutlineVisible(const PointF& point, const Pen* pen,
                          const Graphics* graphics = nullptr) const;

    Flat::GpPath* Native() const { return m_native; }

private:
    GraphicsPath(Flat::GpPath* native, Status status);

    Flat::GpPath* m_native = nullptr;
};

} // namespace Gdiplus
