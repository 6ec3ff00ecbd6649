/*
 * Reads and edits a link's bend points for callers that work in view pixels, while the link itself
 * stores them in whole grid squares. Reading multiplies by the zoom and writing divides by it. A
 * link without bends may have no point list at all, so each function that reads the list copes
 * with a null one, as with a null link.
 */
#include "editor/LinkGeometry.h"

#include "engine/protocol/CLink.h"
#include "engine/protocol/CLinkPoints.h"
#include "platform/win/KeyState.h"

#include <cmath>

Gdiplus::ARGB LinkGeom_GetColour(const CLink* link, float intensity)
{
    return link ? link->GetStartColour(intensity) : 0x80000000;
}

std::vector<Gdiplus::PointF> LinkGeom_GetScaledPoints(const CLink* link, float zoom)
{
    std::vector<Gdiplus::PointF> points;
    const CLinkPoints* bends = link ? link->GetPoints() : nullptr;
    if (!bends)
        return points;
    points.reserve(size_t(bends->GetCount()));
    for (int i = 0; i < bends->GetCount(); ++i)
        points.emplace_back(float(bends->GetX(i)) * zoom, float(bends->GetY(i)) * zoom);
    return points;
}

bool LinkGeom_HasPoints(const CLink* link)
{
    return link && link->GetPoints() != nullptr;
}

int LinkGeom_HitTestPoint(const CLink* link, const Gdiplus::PointF& point, float tolerance, float zoom,
                          Gdiplus::PointF* hit)
{
    const CLinkPoints* bends = link ? link->GetPoints() : nullptr;
    for (int i = 0; bends && i < bends->GetCount(); ++i) {
        const Gdiplus::PointF p(float(bends->GetX(i)) * zoom, float(bends->GetY(i)) * zoom);
        // The box around the bend is half open, taking its left and top edges but not its right
        // and bottom ones. A bend at x 10 with zoom 2 and tolerance 3 is hit from 17 up to, but
        // not including, 23. The tolerance is in pixels and does not grow with the zoom.
        if (p.X - tolerance <= point.X && point.X < p.X + tolerance && p.Y - tolerance <= point.Y &&
            point.Y < p.Y + tolerance) {
            if (hit)
                *hit = p;
            return i;
        }
    }
    return -1;
}

int LinkGeom_HitTestSegment(const CLink*, const Gdiplus::PointF&, float) { return -1; }

int LinkGeom_InsertPoint(CLink* link, const Gdiplus::PointF& point, float zoom)
{
    // A zoom of 0 or less ends in the return below, before anything is divided by it.
    const int segment = link && zoom > 0 ? LinkGeom_HitTestSegment(link, point, zoom) : -1;
    if (segment < 0)
        return -1;
    CLinkPoints& points = link->CreatePoints();
    const int x = int(std::round(point.X / zoom)), y = int(std::round(point.Y / zoom));
    if (segment < points.GetCount())
        points.InsertPoint(segment, x, y);
    else
        points.Append(x, y);
    if (points.GetCount() == 1 && GetKeyState(VK_SHIFT) < 0 && GetKeyState(VK_CONTROL) < 0)
        link->SetStraightEnd(true);
    return segment;
}

void LinkGeom_RemovePoint(CLink* link, int i)
{
    CLinkPoints* points = link ? link->GetPoints() : nullptr;
    if (!points || i < 0 || i >= points->GetCount())
        return;
    // Emptying the list deletes it, because LinkGeom_HasPoints tests only whether a list exists,
    // not whether it holds points. The local pointer must not be used after that.
    points->RemovePoint(i);
    if (points->GetCount() == 0)
        link->DeletePoints();
}
