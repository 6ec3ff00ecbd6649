#pragma once
// A link's shape as the editor sees it: its ends, its bend points and the drawn curve
// through them, with the hit tests the window runs on it. Bend points and connector
// positions are grid units; the operations that take a zoom work in pixels (grid units
// times the zoom). The drawn path is a cardinal spline from the start connector through
// the bend points to the end connector, its tension the option "Link Curvature" (0 for a
// link with a straight end); the link's drawing and every hit test build it the same way
// (LinkGeom_AddCurve), so what is hit is what is drawn. Every operation accepts the null
// handle and answers a neutral value (false, 0, -1, an empty rectangle, (0, 0)).
#include "engine/modules/CLinkHandle.h"
#include "platform/gdiplus/GdiplusTypes.h"

#include <vector>

namespace Gdiplus {
class GraphicsPath;
}

// ---- Queries ---------------------------------------------------------------------------
Gdiplus::PointF LinkGeom_GetOutputPosition(CLinkHandle link);
Gdiplus::PointF LinkGeom_GetInputPosition(CLinkHandle link);
int LinkGeom_GetStartType(CLinkHandle link);
int LinkGeom_GetEndType(CLinkHandle link);
// The start connector's number among all connectors of its owner, inputs first.
int LinkGeom_GetStartOrdinal(CLinkHandle link);
int LinkGeom_GetEndIndex(CLinkHandle link);
// The link's stored places in its start's and end's lists; -1 for the null handle.
int LinkGeom_GetStartLinkIndex(CLinkHandle link);
int LinkGeom_GetEndLinkIndex(CLinkHandle link);
// The start connector's type colour moved towards the highlight by the amount;
// 0x80000000 without a link or a start.
Gdiplus::ARGB LinkGeom_GetColour(CLinkHandle link, float amount);
bool LinkGeom_HasPoints(CLinkHandle link);
bool LinkGeom_IsStraight(CLinkHandle link);
// Either trigger-limit mark is set.
bool LinkGeom_IsOverLimit(CLinkHandle link);
// 0 for a straight link, else (the null handle too) the option "Link Curvature".
float LinkGeom_GetTension(CLinkHandle link);
// The handle names another link than the given one.
bool LinkGeom_Differs(CLinkHandle link, CLinkHandle other);

// ---- Point lists -------------------------------------------------------------------------
// Appends the bend points (grid units) in order.
void LinkGeom_AppendBendPoints(CLinkHandle link, std::vector<Gdiplus::PointF>& points);
// The bend points times the zoom, start to end; empty without any.
std::vector<Gdiplus::PointF> LinkGeom_GetScaledPoints(CLinkHandle link, float zoom);
// Appends the whole path in grid units: start position, bend points, end position.
void LinkGeom_GetPathPoints(CLinkHandle link, std::vector<Gdiplus::PointF>& points);
// The bend points become the points divided by the zoom, each coordinate rounded half away
// from zero and kept within 0 and 32767; an empty vector removes the list. The vector is
// consumed.
void LinkGeom_SetPoints(CLinkHandle link, std::vector<Gdiplus::PointF> points, float zoom);
// A bend point at point / zoom (rounded to whole grid units) into the segment under the
// point: before bend point s on segment s, appended on the last segment; the list is made
// when missing. Made as the only point with Shift and Ctrl held, it makes the link's end
// straight. The segment, or -1 when none lies under the point.
int LinkGeom_InsertPoint(CLinkHandle link, const Gdiplus::PointF& point, float zoom);
// Bend point i goes; the list goes with its last point. Nothing for an invalid i.
void LinkGeom_RemovePoint(CLinkHandle link, int i);
// Bend point i := point / zoom, rounded as LinkGeom_SetPoints and kept within 0 and 32767.
void LinkGeom_MovePoint(CLinkHandle link, int i, const Gdiplus::PointF& point, float zoom);
void LinkGeom_OffsetPoints(CLinkHandle link, int dx, int dy);
void LinkGeom_ToggleStraight(CLinkHandle link);

// ---- Geometry and hit tests (pixels at the zoom) -------------------------------------
// Adds the drawn curve through the points (pixels) to the path: the one construction
// behind the drawing and the hit tests.
void LinkGeom_AddCurve(Gdiplus::GraphicsPath& path, const std::vector<Gdiplus::PointF>& points, float tension);
// The hit pen's width: 0.3 zoom and 4 pixels.
float LinkGeom_HitPenWidth(float zoom);
// With bend points, the bounds of the drawn curve; without, the rectangle between the
// connector positions; made positive and times the zoom.
Gdiplus::RectF LinkGeom_GetBounds(CLinkHandle link, float zoom);
// The point lies on the drawn path stroked with the hit pen.
bool LinkGeom_IsOnPath(CLinkHandle link, const Gdiplus::PointF& point, float zoom);
// The first segment (0 from the start connector to the first bend point) whose drawn curve
// the point lies on; -1 when none; 0 for the null handle.
int LinkGeom_HitTestSegment(CLinkHandle link, const Gdiplus::PointF& point, float zoom);
// The first bend point p (times the zoom) with p - t <= point < p + t in both coordinates,
// t the tolerance in pixels; its scaled position through hit when given; -1 when none.
int LinkGeom_HitTestPoint(CLinkHandle link, const Gdiplus::PointF& point, float tolerance, float zoom,
                          Gdiplus::PointF* hit = nullptr);
// The point of the drawn link nearest to the point, and the unit normal of the path there,
// for the window's value readout. (0, 0) and (0, 1) for the null handle; the start and
// (0, 1) for a link drawn as a single point.
void LinkGeom_NearestPoint(CLinkHandle link, const Gdiplus::PointF& point, float zoom, Gdiplus::PointF& nearest,
                           Gdiplus::PointF& normal);
