#include "engine/modules/LinkGeom.h"

#include "base/COptions.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/CLink.h"
#include "engine/protocol/CLinkPoints.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/win/KeyState.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

using Gdiplus::PointF;

constexpr double kLargestCoordinate = 32767;

const CLinkPoints* BendsOf(CLinkHandle link) { return link.Get() ? link.Get()->GetPoints() : nullptr; }

PointF BendPoint(const CLinkPoints& bends, int i, float zoom)
{
    return PointF(float(bends.GetX(i)) * zoom, float(bends.GetY(i)) * zoom);
}

bool UsableZoom(float zoom) { return zoom > 0 && std::isfinite(zoom); }

// A pixel coordinate in whole grid units: divided by the zoom, rounded half away from
// zero, kept within what a bend point stores.
int GridCoordinate(float pixels, float zoom)
{
    const double grid = std::round(double(pixels) / double(zoom));
    return grid >= 0 ? int(std::min(grid, kLargestCoordinate)) : 0;
}

std::vector<PointF> Scaled(std::vector<PointF> points, float zoom)
{
    for (PointF& p : points)
        p = PointF(p.X * zoom, p.Y * zoom);
    return points;
}

// The whole path times the zoom.
std::vector<PointF> ScaledPath(CLinkHandle link, float zoom)
{
    std::vector<PointF> points;
    LinkGeom_GetPathPoints(link, points);
    return Scaled(std::move(points), zoom);
}

Gdiplus::RectF Normalised(Gdiplus::RectF r)
{
    if (r.Width < 0)
        r.X += r.Width, r.Width = -r.Width;
    if (r.Height < 0)
        r.Y += r.Height, r.Height = -r.Height;
    return r;
}

float SquaredLength(const PointF& d) { return d.X * d.X + d.Y * d.Y; }

// How far the flattened curves of the hit tests may stray from the curve, in pixels.
constexpr float kHitFlatness = 0.1f;

// The path as a polyline: its points after flattening.
std::vector<PointF> Flattened(Gdiplus::GraphicsPath& path, float flatness)
{
    path.Flatten(nullptr, flatness);
    const int count = std::max(path.GetPointCount(), 0);
    std::vector<PointF> points(size_t(count), PointF(0, 0));
    if (count > 0)
        path.GetPathPoints(points.data(), count);
    return points;
}

// The point lies on the polyline stroked with a pen of the width: within half of it of a
// segment, beside it, or of a joint; the ends are cut square. The drawing library answers
// its own outline test for whole pixels only, too coarse for a pen a few pixels wide.
bool OnStroke(const std::vector<PointF>& line, const PointF& point, float width)
{
    const float reach = width / 2, reach2 = reach * reach;
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        const PointF a = line[i], d = line[i + 1] - a, v = point - a;
        const float length2 = SquaredLength(d);
        if (i > 0 && SquaredLength(v) <= reach2)
            return true;
        if (length2 <= 0)
            continue;
        const float along = v.X * d.X + v.Y * d.Y;
        const float cross = v.X * d.Y - v.Y * d.X;
        if (along >= 0 && along <= length2 && cross * cross <= reach2 * length2)
            return true;
    }
    return false;
}

// The box that holds the cardinal spline through the points: its Bezier control points
// lie around the points by a third of the tension times the chords over their neighbours.
bool NearCurveBox(const std::vector<PointF>& points, float tension, const PointF& point, float reach)
{
    if (points.empty())
        return false;
    const float c = std::fabs(tension) / 3;
    float left = points[0].X, right = left, top = points[0].Y, bottom = top;
    const size_t last = points.size() - 1;
    for (size_t i = 0; i <= last; ++i) {
        const PointF chord = points[std::min(i + 1, last)] - points[i > 0 ? i - 1 : 0];
        for (const float side : {-c, c}) {
            const float x = points[i].X + side * chord.X, y = points[i].Y + side * chord.Y;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
    return point.X >= left - reach && point.X <= right + reach && point.Y >= top - reach &&
           point.Y <= bottom + reach;
}

bool OnCurve(Gdiplus::GraphicsPath& path, const PointF& point, float zoom)
{
    return OnStroke(Flattened(path, kHitFlatness), point, LinkGeom_HitPenWidth(zoom));
}

} // namespace

// ---- Queries -----------------------------------------------------------------------------

PointF LinkGeom_GetOutputPosition(CLinkHandle link)
{
    const CConnectorOut* start = link.Get() ? link.Get()->GetStart() : nullptr;
    return start ? start->GetPosition() : PointF(0, 0);
}

PointF LinkGeom_GetInputPosition(CLinkHandle link)
{
    const CConnectorIn* end = link.Get() ? link.Get()->GetEnd() : nullptr;
    return end ? end->GetPosition() : PointF(0, 0);
}

int LinkGeom_GetStartType(CLinkHandle link) { return link.Get() ? link.Get()->GetStartType() : 0; }

int LinkGeom_GetEndType(CLinkHandle link)
{
    const CConnectorIn* end = link.Get() ? link.Get()->GetEnd() : nullptr;
    return end ? end->GetType() : 0;
}

int LinkGeom_GetStartOrdinal(CLinkHandle link) { return link.Get() ? link.Get()->GetStartConnectorNumber() : 0; }

int LinkGeom_GetEndIndex(CLinkHandle link) { return link.Get() ? link.Get()->GetEndIndex() : 0; }

int LinkGeom_GetStartLinkIndex(CLinkHandle link) { return link.Get() ? int(link.Get()->GetStartOrdinal()) : -1; }

int LinkGeom_GetEndLinkIndex(CLinkHandle link) { return link.Get() ? int(link.Get()->GetEndOrdinal()) : -1; }

Gdiplus::ARGB LinkGeom_GetColour(CLinkHandle link, float amount)
{
    return link.Get() ? link.Get()->GetStartColour(amount) : 0x80000000;
}

bool LinkGeom_HasPoints(CLinkHandle link) { return BendsOf(link) != nullptr; }

bool LinkGeom_IsStraight(CLinkHandle link) { return link.Get() && link.Get()->HasStraightEnd(); }

bool LinkGeom_IsOverLimit(CLinkHandle link) { return link.Get() && link.Get()->IsOverLimit(); }

float LinkGeom_GetTension(CLinkHandle link)
{
    return LinkGeom_IsStraight(link) ? 0.0f : GetOptions().linkCurvature;
}

bool LinkGeom_Differs(CLinkHandle link, CLinkHandle other) { return !(link == other); }

// ---- Point lists -----------------------------------------------------------------------

void LinkGeom_AppendBendPoints(CLinkHandle link, std::vector<PointF>& points)
{
    const CLinkPoints* bends = BendsOf(link);
    if (!bends)
        return;
    points.reserve(points.size() + size_t(bends->GetCount()));
    for (int i = 0; i < bends->GetCount(); ++i)
        points.push_back(BendPoint(*bends, i, 1));
}

std::vector<PointF> LinkGeom_GetScaledPoints(CLinkHandle link, float zoom)
{
    std::vector<PointF> points;
    LinkGeom_AppendBendPoints(link, points);
    return Scaled(std::move(points), zoom);
}

void LinkGeom_GetPathPoints(CLinkHandle link, std::vector<PointF>& points)
{
    if (!link.Get())
        return;
    points.push_back(LinkGeom_GetOutputPosition(link));
    LinkGeom_AppendBendPoints(link, points);
    points.push_back(LinkGeom_GetInputPosition(link));
}

void LinkGeom_SetPoints(CLinkHandle link, std::vector<PointF> points, float zoom)
{
    CLink* l = link.Get();
    if (!l)
        return;
    if (points.empty()) {
        l->DeletePoints();
        return;
    }
    if (!UsableZoom(zoom))
        return;
    CLinkPoints& bends = l->CreatePoints();
    bends.Clear();
    for (const PointF& p : points)
        bends.Append(GridCoordinate(p.X, zoom), GridCoordinate(p.Y, zoom));
}

int LinkGeom_InsertPoint(CLinkHandle link, const PointF& point, float zoom)
{
    CLink* l = link.Get();
    if (!l || !UsableZoom(zoom))
        return -1;
    const int segment = LinkGeom_HitTestSegment(link, point, zoom);
    if (segment < 0)
        return -1;
    CLinkPoints& bends = l->CreatePoints();
    const int x = GridCoordinate(point.X, zoom), y = GridCoordinate(point.Y, zoom);
    if (segment < bends.GetCount())
        bends.InsertPoint(segment, x, y);
    else
        bends.Append(x, y);
    if (bends.GetCount() == 1 && GetKeyState(VK_SHIFT) < 0 && GetKeyState(VK_CONTROL) < 0)
        l->SetStraightEnd(true);
    return segment;
}

void LinkGeom_RemovePoint(CLinkHandle link, int i)
{
    CLinkPoints* bends = link.Get() ? link.Get()->GetPoints() : nullptr;
    if (!bends || i < 0 || i >= bends->GetCount())
        return;
    bends->RemovePoint(i);
    if (bends->GetCount() == 0)
        link.Get()->DeletePoints();
}

void LinkGeom_MovePoint(CLinkHandle link, int i, const PointF& point, float zoom)
{
    CLinkPoints* bends = link.Get() ? link.Get()->GetPoints() : nullptr;
    if (!bends || i < 0 || i >= bends->GetCount() || !UsableZoom(zoom))
        return;
    bends->SetPoint(i, GridCoordinate(point.X, zoom), GridCoordinate(point.Y, zoom));
}

void LinkGeom_OffsetPoints(CLinkHandle link, int dx, int dy)
{
    if (CLinkPoints* bends = link.Get() ? link.Get()->GetPoints() : nullptr)
        bends->Offset(dx, dy);
}

void LinkGeom_ToggleStraight(CLinkHandle link)
{
    if (CLink* l = link.Get())
        l->SetStraightEnd(!l->HasStraightEnd());
}

// ---- Geometry and hit tests --------------------------------------------------------------

void LinkGeom_AddCurve(Gdiplus::GraphicsPath& path, const std::vector<PointF>& points, float tension)
{
    if (points.size() >= 2)
        path.AddCurve(points.data(), int(points.size()), tension);
}

float LinkGeom_HitPenWidth(float zoom) { return 0.3f * zoom + 4; }

Gdiplus::RectF LinkGeom_GetBounds(CLinkHandle link, float zoom)
{
    if (!link.Get())
        return {};
    Gdiplus::RectF r;
    if (LinkGeom_HasPoints(link) && UsableZoom(zoom)) {
        // The drawing library bounds a curve by its points, not by its bulges: the curve is
        // flattened at the zoom first.
        Gdiplus::GraphicsPath path;
        LinkGeom_AddCurve(path, ScaledPath(link, zoom), LinkGeom_GetTension(link));
        path.Flatten(nullptr, kHitFlatness);
        path.GetBounds(&r);
        return r;
    }
    const PointF s = LinkGeom_GetOutputPosition(link), e = LinkGeom_GetInputPosition(link);
    r = Normalised(Gdiplus::RectF(s.X, s.Y, e.X - s.X, e.Y - s.Y));
    return Gdiplus::RectF(r.X * zoom, r.Y * zoom, r.Width * zoom, r.Height * zoom);
}

bool LinkGeom_IsOnPath(CLinkHandle link, const PointF& point, float zoom)
{
    if (!link.Get())
        return false;
    const std::vector<PointF> points = ScaledPath(link, zoom);
    const float tension = LinkGeom_GetTension(link);
    // Most points the window asks about lie far from most links: those cost no path.
    if (!NearCurveBox(points, tension, point, LinkGeom_HitPenWidth(zoom) / 2 + 1))
        return false;
    Gdiplus::GraphicsPath path;
    LinkGeom_AddCurve(path, points, tension);
    return OnCurve(path, point, zoom);
}

int LinkGeom_HitTestSegment(CLinkHandle link, const PointF& point, float zoom)
{
    if (!link.Get())
        return 0;
    const std::vector<PointF> points = ScaledPath(link, zoom);
    const float tension = LinkGeom_GetTension(link);
    if (!NearCurveBox(points, tension, point, LinkGeom_HitPenWidth(zoom) / 2 + 1))
        return -1;
    for (int i = 0; i + 1 < int(points.size()); ++i) {
        // The drawing library makes no segment of a curve through two points: that curve
        // is its only segment.
        Gdiplus::GraphicsPath segment;
        if (points.size() == 2)
            LinkGeom_AddCurve(segment, points, tension);
        else
            segment.AddCurve(points.data(), int(points.size()), i, 1, tension);
        if (OnCurve(segment, point, zoom))
            return i;
    }
    return -1;
}

int LinkGeom_HitTestPoint(CLinkHandle link, const PointF& point, float tolerance, float zoom, PointF* hit)
{
    const CLinkPoints* bends = BendsOf(link);
    for (int i = 0; bends && i < bends->GetCount(); ++i) {
        const PointF p = BendPoint(*bends, i, zoom);
        if (p.X - tolerance <= point.X && point.X < p.X + tolerance && p.Y - tolerance <= point.Y &&
            point.Y < p.Y + tolerance) {
            if (hit)
                *hit = p;
            return i;
        }
    }
    return -1;
}

void LinkGeom_NearestPoint(CLinkHandle link, const PointF& point, float zoom, PointF& nearest, PointF& normal)
{
    nearest = PointF(0, 0);
    normal = PointF(0, 1);
    if (!link.Get())
        return;
    const std::vector<PointF> scaled = ScaledPath(link, zoom);
    Gdiplus::GraphicsPath path;
    LinkGeom_AddCurve(path, scaled, LinkGeom_GetTension(link));
    const std::vector<PointF> flat = Flattened(path, 0.125f * zoom);
    const int m = int(flat.size());
    if (m < 2) {
        // Both ends in one place and nothing between: no direction to take a normal from.
        nearest = scaled.front();
        return;
    }
    const auto squaredDistance = [&](const PointF& p) { return SquaredLength(point - p); };
    PointF candidate, d;
    if (squaredDistance(flat[size_t(m - 1)]) > squaredDistance(flat[0]))
        candidate = flat[0], d = flat[1] - flat[0];
    else
        candidate = flat[size_t(m - 1)], d = flat[size_t(m - 1)] - flat[size_t(m - 2)];
    float best = squaredDistance(candidate);
    PointF n(d.Y, -d.X);
    float length = std::max(SquaredLength(d), 1e-12f);
    for (int i = 0; i + 1 < m; ++i) {
        const PointF p = flat[size_t(i)], step = flat[size_t(i + 1)] - p, v = point - p;
        // A segment of no length has no side; its point is a joint or an end (below).
        if (SquaredLength(step) <= 0)
            continue;
        const float l = std::max(SquaredLength(step), 1e-12f);
        const float j = v.X * step.X + v.Y * step.Y;
        if (j < -1 || j > l + 1)
            continue;
        const float cross = v.X * step.Y - v.Y * step.X;
        const float distance = cross * cross / l;
        if (distance < best) {
            best = distance;
            candidate = PointF(p.X + step.X * (j / l), p.Y + step.Y * (j / l));
            n = PointF(step.Y, -step.X);
            length = l;
        }
    }
    // Outside the bend of the flattened curve a point lies beside neither segment of a
    // joint: the joint itself is then the nearest point, not an end far away.
    for (int i = 1; i + 1 < m; ++i) {
        const float distance = squaredDistance(flat[size_t(i)]);
        if (distance < best) {
            const PointF step = flat[size_t(i)] - flat[size_t(i - 1)];
            best = distance;
            candidate = flat[size_t(i)];
            n = PointF(step.Y, -step.X);
            length = std::max(SquaredLength(step), 1e-12f);
        }
    }
    const float unit = std::sqrt(length);
    nearest = candidate;
    if (SquaredLength(n) > 0)
        normal = PointF(n.X / unit, n.Y / unit);
}
