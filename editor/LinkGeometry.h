#pragma once
// What the window asks about a link's shape when it draws it: its colour and its bend
// points at a zoom.
#include "platform/gdiplus/Gdiplus.h"

#include <vector>

class CLink;

// The colour of the link's start connector's type at the intensity; 0x80000000 without
// a link.
Gdiplus::ARGB LinkGeom_GetColour(const CLink* link, float intensity);
// The bend points times the zoom (view pixels), start to end; empty without any.
std::vector<Gdiplus::PointF> LinkGeom_GetScaledPoints(const CLink* link, float zoom);
bool LinkGeom_HasPoints(const CLink* link);

// ---- Editing the bend points (view pixels at the zoom) ---------------------------------
// The first bend point (times the zoom) within the tolerance of the point, both in the
// module's pixels: its index, with the scaled point through hit when given; -1 for none.
int LinkGeom_HitTestPoint(const CLink* link, const Gdiplus::PointF& point, float tolerance, float zoom,
                          Gdiplus::PointF* hit = nullptr);
// The segment of the drawn link under the point (0 from the start connector to the first
// bend point); -1 when none. None is found until link editing hit-tests curves.
int LinkGeom_HitTestSegment(const CLink* link, const Gdiplus::PointF& point, float zoom);
// A bend point at point / zoom (rounded to whole squares) into the segment under the point,
// the list created when missing; the only point made with Shift and Ctrl held makes the
// end straight. The segment, or -1 when none lies under the point.
int LinkGeom_InsertPoint(CLink* link, const Gdiplus::PointF& point, float zoom);
// Bend point i goes; the list goes with its last point. Nothing for an invalid i.
void LinkGeom_RemovePoint(CLink* link, int i);
