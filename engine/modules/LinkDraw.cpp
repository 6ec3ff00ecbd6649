/*
 * Draws one link: its line, an arrow near its end and small marks for its place in each
 * connector's list. CLink::Draw turns grid positions into pixels by the zoom, takes colour, dash
 * and width from GetLinkLineStyle, and draws a straight line or, with bend points, a spline.
 * ReferencePoints then supplies the directions for a spline's arrow and marks. A solid spline is
 * kept off the connector circles by clipping, a dashed one by FlattenedCurve and CutAtEnds.
 */
#include "engine/modules/LinkDraw.h"

#include "engine/modules/LinkGeom.h"

#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/CLink.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/Pen.h"
#include "platform/gdiplus/Region.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using Gdiplus::PointF;

PointF Scale(const PointF& p, float factor) { return PointF(p.X * factor, p.Y * factor); }

float Distance(const PointF& a, const PointF& b) { return std::hypot(a.X - b.X, a.Y - b.Y); }

// The unit vector from a towards b; zero when they coincide.
PointF Direction(const PointF& a, const PointF& b)
{
    const float length = Distance(a, b);
    return length > 0 ? PointF((b.X - a.X) / length, (b.Y - a.Y) / length) : PointF(0, 0);
}

PointF Along(const PointF& origin, const PointF& direction, float distance)
{
    return PointF(origin.X + direction.X * distance, origin.Y + direction.Y * distance);
}

// The index is also the number of links before this one: the third link gives 2. A link that is
// not listed gives 0 and so gets no marks.
int PlaceInList(const std::vector<CLink*>& links, const CLink* link)
{
    const auto it = std::find(links.begin(), links.end(), link);
    return it == links.end() ? 0 : int(it - links.begin());
}

// Where the line leaves the start (a) and the point from which the arrow points at the
// end (b), found on the flattened spline in hundredths of a grid unit.
void ReferencePoints(const std::vector<PointF>& curve, float tension, float zoom, const PointF& end,
                     PointF& a, PointF& b)
{
    std::vector<PointF> control;
    control.reserve(curve.size());
    // Working in hundredths of a grid unit makes the flattening tolerance below the same at every
    // zoom, so the directions do not shift when the user zooms.
    for (size_t i = 0; i < curve.size(); ++i)
        control.push_back(Scale(curve[i], 100.0f / zoom));
    Gdiplus::GraphicsPath path;
    LinkGeom_AddCurve(path, control, tension);
    path.Flatten(nullptr, 1.0f);
    const int k = path.GetPointCount();
    // The caller's a and b stay as they were.
    if (k <= 0)
        return;
    std::vector<PointF> flat(size_t(k), PointF(0, 0));
    path.GetPathPoints(flat.data(), k);
    const float back = zoom / 100.0f;
    if (k > 1)
        a = Scale(flat[1], back);
    b = Scale(flat[0], back);
    // Walks back from the end to the nearest point at least two grid units away, 20 pixels at zoom
    // 10. If the whole curve is closer than that, b stays the curve's first point.
    for (int i = k - 2; i >= 0; --i) {
        const PointF p = Scale(flat[size_t(i)], back);
        if (Distance(p, end) >= 2 * zoom) {
            b = p;
            break;
        }
    }
}

// The spline through the points as a polyline, in the same pixels.
std::vector<PointF> FlattenedCurve(const std::vector<PointF>& curve, float tension)
{
    Gdiplus::GraphicsPath path;
    LinkGeom_AddCurve(path, curve, tension);
    // A finer tolerance than for the directions, since this polyline is itself drawn, in pixels.
    path.Flatten(nullptr, 0.25f);
    const int count = path.GetPointCount();
    std::vector<PointF> points(size_t(std::max(count, 0)), PointF(0, 0));
    if (count > 0)
        path.GetPathPoints(points.data(), count);
    return points;
}

// Where the segment from inside (within radius of centre) to outside crosses the circle.
PointF Crossing(const PointF& inside, const PointF& outside, const PointF& centre, float radius)
{
    // Halves the segment 24 times, with lo kept inside the circle and hi outside. The answer uses
    // hi, so it lies on the circle or just beyond it. The inside point must really be inside and
    // the outside point not.
    float lo = 0, hi = 1;
    for (int i = 0; i < 24; ++i) {
        const float mid = (lo + hi) / 2;
        const PointF p(inside.X + (outside.X - inside.X) * mid, inside.Y + (outside.Y - inside.Y) * mid);
        (Distance(p, centre) < radius ? lo : hi) = mid;
    }
    return PointF(inside.X + (outside.X - inside.X) * hi, inside.Y + (outside.Y - inside.Y) * hi);
}

// The polyline without its stretches inside the circle at its start and at its end.
std::vector<PointF> CutAtEnds(std::vector<PointF> points, const PointF& s, float rs, const PointF& e, float re)
{
    size_t first = 0;
    while (first < points.size() && Distance(points[first], s) < rs)
        ++first;
    if (first == points.size())
        return {};
    // The last dropped point becomes the crossing. With points 0, 5 and 15 pixels from s and a
    // radius of 12, first stops at index 2, the point at index 1 moves onto the circle, and the
    // line starts there.
    if (first > 0)
        points[first - 1] = Crossing(points[first - 1], points[first], s, rs), --first;
    size_t last = points.size();
    while (last > first && Distance(points[last - 1], e) < re)
        --last;
    // Happens when the circles leave no point between them.
    if (last == first)
        return {};
    // The same at the other end: last is one past the kept points, so points[last] is the nearest
    // dropped one and moves onto the circle.
    if (last < points.size())
        points[last] = Crossing(points[last], points[last - 1], e, re), ++last;
    return std::vector<PointF>(points.begin() + ptrdiff_t(first), points.begin() + ptrdiff_t(last));
}

} // namespace

LinkLineStyle GetLinkLineStyle(uint8_t linkFlags, bool highlighted, Gdiplus::ARGB typeColour, float zoom)
{
    const bool downstream = (linkFlags & CLink::kDownstreamOver) != 0;
    const bool upstream = (linkFlags & CLink::kUpstreamOver) != 0;
    // Highlighting wins over the flags and the type colour.
    if (highlighted)
        return {0x64000000, Gdiplus::DashStyleDash, 0.25f * zoom};
    // Either flag replaces the type colour with half-transparent red; the dash pattern tells which
    // flag is set, or both.
    const Gdiplus::ARGB colour = downstream || upstream ? 0x80FF0000 : typeColour;
    Gdiplus::DashStyle dash = Gdiplus::DashStyleSolid;
    if (downstream && upstream)
        dash = Gdiplus::DashStyleDashDot;
    else if (downstream)
        dash = Gdiplus::DashStyleDash;
    else if (upstream)
        dash = Gdiplus::DashStyleDot;
    return {colour, dash, 0.3f * zoom};
}

void CLink::Draw(Gdiplus::Graphics* graphics, float zoom, bool highlighted, const PointF* endOverride,
                 float colourAmount)
{
    if (!graphics)
        return;
    CLink* link = this;
    CConnectorOut* start = m_start;
    CConnectorIn* finish = m_end;
    if (!start || !finish)
        return;
    const PointF s = Scale(start->GetPosition(), zoom);
    PointF e = Scale(finish->GetPosition(), zoom);
    // The override is already in pixels, so it is not scaled. It counts only for a highlighted
    // link and with both coordinates above zero.
    if (highlighted && endOverride && endOverride->X > 0 && endOverride->Y > 0)
        e = *endOverride;
    // Ends that coincide give no direction, so nothing is drawn, even with bend points.
    if (s.Equals(e))
        return;

    const CLinkPoints* points = m_points.get();
    const int bends = points ? points->GetCount() : 0;
    const float tension = LinkGeom_GetTension(CLinkHandle(this));
    std::vector<PointF> curve; // S, each bend point, E in pixels
    // For a straight link each end simply looks at the other; ReferencePoints replaces these for a
    // spline.
    PointF a = e, b = s;
    if (bends > 0) {
        curve.push_back(s);
        for (int i = 0; i < bends; ++i)
            curve.push_back(PointF(float(points->GetX(i)) * zoom, float(points->GetY(i)) * zoom));
        curve.push_back(e);
        ReferencePoints(curve, tension, zoom, e, a, b);
    }

    const LinkLineStyle style = GetLinkLineStyle(m_flags, highlighted, start->GetColour(colourAmount), zoom);
    Gdiplus::Pen line(Gdiplus::Color(style.colour), style.width);
    line.SetDashStyle(style.dash);
    // The line stops short of the connector circles at both ends (diameters 2.4 and 4.1
    // grid units). The drawing library draws a dashed pen under an excluding clip only
    // inside the excluded area, so dashed lines are cut at the circles instead; a straight
    // line cut there is the same line.
    const float startRadius = 1.2f * zoom, endRadius = 2.05f * zoom;
    if (bends == 0) {
        // At zoom 10 the radii are 12 and 20.5 pixels, so ends 32.5 pixels apart or less get no
        // line, though the arrow and marks still follow.
        if (Distance(s, e) > startRadius + endRadius)
            graphics->DrawLine(&line, Along(s, Direction(s, e), startRadius), Along(e, Direction(e, s), endRadius));
    } else if (style.dash == Gdiplus::DashStyleSolid) {
        Gdiplus::Region saved;
        // The old clip is restored after the spline; otherwise the arrow and marks, which reach
        // into these circles, would be cut too.
        graphics->GetClip(&saved);
        Gdiplus::GraphicsPath ends;
        ends.AddEllipse(s.X - startRadius, s.Y - startRadius, 2 * startRadius, 2 * startRadius);
        ends.AddEllipse(e.X - endRadius, e.Y - endRadius, 2 * endRadius, 2 * endRadius);
        graphics->SetClip(&ends, Gdiplus::CombineModeExclude);
        Gdiplus::GraphicsPath drawn;
        LinkGeom_AddCurve(drawn, curve, tension);
        graphics->DrawPath(&line, &drawn);
        graphics->SetClip(&saved);
    } else {
        const std::vector<PointF> cut = CutAtEnds(FlattenedCurve(curve, tension), s, startRadius, e, endRadius);
        // The cut may leave nothing, and a line needs two points.
        if (cut.size() > 1)
            graphics->DrawLines(&line, cut.data(), int(cut.size()));
    }

    const PointF u = Direction(b, e);
    if (u.X != 0 || u.Y != 0) {
        const float step = 0.85f * zoom;
        Gdiplus::Pen arrow(Gdiplus::Color(style.colour), 0.5f * zoom);
        arrow.SetEndCap(Gdiplus::LineCapArrowAnchor);
        // At zoom 10 a step is 8.5 pixels, so the arrow runs from 20.4 to 11.9 pixels before the
        // end, just within the end circle.
        graphics->DrawLine(&arrow, Along(e, u, -2.4f * step), Along(e, u, -1.4f * step));
    }

    // One mark for each link before this one in a connector's list.
    Gdiplus::Pen mark(Gdiplus::Color(0x80000000), 0.5f * zoom);
    const float h = zoom / 3, g = zoom / 10;
    const auto marks = [&](const PointF& origin, const PointF& towards, int count, float reach) {
        const PointF d = Direction(origin, towards);
        for (int k = 0; k < count; ++k) {
            // At zoom 30, h is 10 and g is 3: with a reach of 1.2 the first mark covers 37 to 46
            // pixels from the origin, the second 50 to 59.
            const float r = (g + h) * float(k) + 1 + reach * zoom;
            graphics->DrawLine(&mark, Along(origin, d, r), Along(origin, d, r - 1 + h));
        }
    };
    marks(s, a, PlaceInList(start->GetLinks(), link), 1.2f);
    // The larger reach clears the wider circle at this end.
    marks(e, b, PlaceInList(finish->GetLinks(), link), 2.2f);
}
