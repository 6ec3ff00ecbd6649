/*
 * Builds, changes and queries one GDI+ path through the library's flat functions. Each object owns
 * a single native path, made by a constructor or by Clone and deleted by the destructor. The
 * status of every library call but that deletion goes through Record, which is where a failure
 * shows for methods that return a value instead of a Status. Overloads taking a PointF, a RectF or
 * a CString unpack it and forward to the plain form, so that the library is called in one place.
 * The Add methods append to the current figure or start new ones, so their order decides the
 * shape.
 */
#include "platform/gdiplus/GraphicsPath.h"

#include "platform/gdiplus/FontFamily.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/Matrix.h"
#include "platform/gdiplus/Pen.h"
#include "platform/gdiplus/StringFormat.h"
#include "platform/mfc/Cp1252.h"

namespace Gdiplus {

// m_native starts as nullptr, so if the library stores no path the object still destroys cleanly
// and the recorded status tells what happened.
GraphicsPath::GraphicsPath(FillMode fillMode)
{
    Record(Flat::GdipCreatePath(fillMode, &m_native));
}

// points and types run in parallel: types[i] says how points[i] is used, so both arrays need count
// entries.
GraphicsPath::GraphicsPath(const PointF* points, const BYTE* types, INT count, FillMode fillMode)
{
    Record(Flat::GdipCreatePath2(points, types, count, fillMode, &m_native));
}

// Takes over native, which the destructor will delete, so the caller must not delete it too. A
// null native with a failing status makes an object that only reports the failure.
GraphicsPath::GraphicsPath(Flat::GpPath* native, Status status) : m_native(native)
{
    Record(status);
}

GraphicsPath::~GraphicsPath()
{
    if (m_native)
        Flat::GdipDeletePath(m_native);
}

// The status is recorded here and again in the new object, so either one can be asked. A failed
// clone still returns an object, not nullptr; callers have to check its status.
GraphicsPath* GraphicsPath::Clone() const
{
    Flat::GpPath* clone = nullptr;
    Status status = Record(Flat::GdipClonePath(m_native, &clone));
    return new GraphicsPath(clone, status);
}

Status GraphicsPath::Reset()
{
    return Record(Flat::GdipResetPath(m_native));
}

FillMode GraphicsPath::GetFillMode() const
{
    // The mode returned if the library writes none, so a failed call looks like a path with
    // alternate fill until the status is read.
    FillMode fillMode = FillModeAlternate;
    Record(Flat::GdipGetPathFillMode(m_native, &fillMode));
    return fillMode;
}

Status GraphicsPath::SetFillMode(FillMode fillMode)
{
    return Record(Flat::GdipSetPathFillMode(m_native, fillMode));
}

INT GraphicsPath::GetPointCount() const
{
    INT count = 0;
    Record(Flat::GdipGetPointCount(m_native, &count));
    return count;
}

// points needs room for count entries; GetPointCount gives the number to allocate. GetPathTypes
// called with the same count fills the matching types, provided that the path isn't changed
// between the calls.
Status GraphicsPath::GetPathPoints(PointF* points, INT count) const
{
    return Record(Flat::GdipGetPathPoints(m_native, points, count));
}

Status GraphicsPath::GetPathTypes(BYTE* types, INT count) const
{
    return Record(Flat::GdipGetPathTypes(m_native, types, count));
}

Status GraphicsPath::GetLastPoint(PointF* point) const
{
    return Record(Flat::GdipGetPathLastPoint(m_native, point));
}

// Begins a new figure and leaves the current one open. Without it, the next line, arc or curve is
// joined to the last point of the open figure by a straight line.
Status GraphicsPath::StartFigure()
{
    return Record(Flat::GdipStartPathFigure(m_native));
}

// Joins the current figure's last point to its first; what is added next begins a new figure.
// CloseAllFigures does so for every open figure.
Status GraphicsPath::CloseFigure()
{
    return Record(Flat::GdipClosePathFigure(m_native));
}

Status GraphicsPath::CloseAllFigures()
{
    return Record(Flat::GdipClosePathFigures(m_native));
}

Status GraphicsPath::AddLine(REAL x1, REAL y1, REAL x2, REAL y2)
{
    return Record(Flat::GdipAddPathLine(m_native, x1, y1, x2, y2));
}

Status GraphicsPath::AddLine(const PointF& p1, const PointF& p2)
{
    return AddLine(p1.X, p1.Y, p2.X, p2.Y);
}

Status GraphicsPath::AddLines(const PointF* points, INT count)
{
    return Record(Flat::GdipAddPathLine2(m_native, points, count));
}

// The rectangle bounds the whole ellipse from which the arc is cut. Angles are in degrees,
// clockwise from the x axis: a start of 0 and a sweep of 90 run from the rightmost point to the
// lowest one.
Status GraphicsPath::AddArc(REAL x, REAL y, REAL width, REAL height, REAL startAngle,
                            REAL sweepAngle)
{
    return Record(Flat::GdipAddPathArc(m_native, x, y, width, height, startAngle, sweepAngle));
}

Status GraphicsPath::AddArc(const RectF& rect, REAL startAngle, REAL sweepAngle)
{
    return AddArc(rect.X, rect.Y, rect.Width, rect.Height, startAngle, sweepAngle);
}

Status GraphicsPath::AddBezier(const PointF& p1, const PointF& p2, const PointF& p3,
                               const PointF& p4)
{
    return Record(
        Flat::GdipAddPathBezier(m_native, p1.X, p1.Y, p2.X, p2.Y, p3.X, p3.Y, p4.X, p4.Y));
}

// The first curve takes four points and each further one three, starting at the previous end, so
// count is 4, 7, 10 and so on.
Status GraphicsPath::AddBeziers(const PointF* points, INT count)
{
    return Record(Flat::GdipAddPathBeziers(m_native, points, count));
}

Status GraphicsPath::AddCurve(const PointF* points, INT count)
{
    return Record(Flat::GdipAddPathCurve(m_native, points, count));
}

Status GraphicsPath::AddCurve(const PointF* points, INT count, REAL tension)
{
    return Record(Flat::GdipAddPathCurve2(m_native, points, count, tension));
}

// Segment i joins points[i] and points[i + 1], so offset + numberOfSegments may be at most count -
// 1. With 5 points, offset 1 and 2 segments, the curve runs from points[1] to points[3], while the
// points around it still shape its ends.
Status GraphicsPath::AddCurve(const PointF* points, INT count, INT offset, INT numberOfSegments, REAL tension)
{
    return Record(Flat::GdipAddPathCurve3(m_native, points, count, offset, numberOfSegments, tension));
}

Status GraphicsPath::AddClosedCurve(const PointF* points, INT count)
{
    return Record(Flat::GdipAddPathClosedCurve(m_native, points, count));
}

Status GraphicsPath::AddClosedCurve(const PointF* points, INT count, REAL tension)
{
    return Record(Flat::GdipAddPathClosedCurve2(m_native, points, count, tension));
}

Status GraphicsPath::AddRectangle(const RectF& rect)
{
    return Record(Flat::GdipAddPathRectangle(m_native, rect.X, rect.Y, rect.Width, rect.Height));
}

Status GraphicsPath::AddEllipse(REAL x, REAL y, REAL width, REAL height)
{
    return Record(Flat::GdipAddPathEllipse(m_native, x, y, width, height));
}

Status GraphicsPath::AddEllipse(const RectF& rect)
{
    return AddEllipse(rect.X, rect.Y, rect.Width, rect.Height);
}

Status GraphicsPath::AddPie(REAL x, REAL y, REAL width, REAL height, REAL startAngle,
                            REAL sweepAngle)
{
    return Record(Flat::GdipAddPathPie(m_native, x, y, width, height, startAngle, sweepAngle));
}

Status GraphicsPath::AddPie(const RectF& rect, REAL startAngle, REAL sweepAngle)
{
    return AddPie(rect.X, rect.Y, rect.Width, rect.Height, startAngle, sweepAngle);
}

Status GraphicsPath::AddPolygon(const PointF* points, INT count)
{
    return Record(Flat::GdipAddPathPolygon(m_native, points, count));
}

// connect asks for the first figure of path to be joined to the last figure here; that works only
// if both are open.
Status GraphicsPath::AddPath(const GraphicsPath* path, BOOL connect)
{
    return Record(Flat::GdipAddPathPath(m_native, NativeOf(path), connect));
}

Status GraphicsPath::AddString(const WCHAR* text, INT length, const FontFamily* family, INT style,
                               REAL emSize, const RectF& layoutRect, const StringFormat* format)
{
    return Record(Flat::GdipAddPathString(m_native, text, length, NativeOf(family),
                                          style, emSize, &layoutRect,
                                          NativeOf(format)));
}

Status GraphicsPath::AddString(const CString& text, const FontFamily* family, INT style,
                               REAL emSize, const RectF& layoutRect, const StringFormat* format)
{
    // The UTF-16 text must stay alive until the library has read it, hence the named local. Its
    // length is passed in UTF-16 units, so the library doesn't search for a NUL.
    std::u16string wide = CStringToUtf16(text);
    return AddString(wide.c_str(), INT(wide.size()), family, style, emSize, layoutRect, format);
}

// Changes the stored points themselves, so repeated calls add up: scaling by 2 twice leaves the
// path 4 times as large.
Status GraphicsPath::Transform(const Matrix* matrix)
{
    return Record(Flat::GdipTransformPath(m_native, NativeOf(matrix)));
}

Status GraphicsPath::GetBounds(RectF* bounds, const Matrix* matrix, const Pen* pen) const
{
    return Record(Flat::GdipGetPathWorldBounds(m_native, bounds, NativeOf(matrix), NativeOf(pen)));
}

// Replaces the curves in this path for good; Clone first if they are needed later. A smaller
// flatness gives more segments and a closer fit.
Status GraphicsPath::Flatten(const Matrix* matrix, REAL flatness)
{
    return Record(Flat::GdipFlattenPath(m_native, NativeOf(matrix), flatness));
}

Status GraphicsPath::Widen(const Pen* pen, const Matrix* matrix, REAL flatness)
{
    return Record(Flat::GdipWidenPath(m_native, NativeOf(pen), NativeOf(matrix), flatness));
}

BOOL GraphicsPath::IsVisible(REAL x, REAL y, const Graphics* graphics) const
{
    // FALSE stands both for a point outside and for a failed call; only the recorded status tells
    // them apart.
    BOOL result = FALSE;
    Record(Flat::GdipIsVisiblePathPoint(m_native, x, y, NativeOf(graphics), &result));
    return result;
}

BOOL GraphicsPath::IsVisible(const PointF& point, const Graphics* graphics) const
{
    return IsVisible(point.X, point.Y, graphics);
}

// Tests the stroke that pen would draw and not the interior, so the pen's width decides how near
// the point has to be.
BOOL GraphicsPath::IsOutlineVisible(REAL x, REAL y, const Pen* pen, const Graphics* graphics) const
{
    BOOL result = FALSE;
    Record(Flat::GdipIsOutlineVisiblePathPoint(m_native, x, y, NativeOf(pen), NativeOf(graphics),
                                               &result));
    return result;
}

BOOL GraphicsPath::IsOutlineVisible(const PointF& point, const Pen* pen,
                                    const Graphics* graphics) const
{
    return IsOutlineVisible(point.X, point.Y, pen, graphics);
}

} // namespace Gdiplus
