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
// The first bend point (times the zoom) within the tolerance of the point, both in the
// module's pixels: its index, with the scaled point through hit; -1 for none.
int LinkGeom_HitTestPoint(const CLink* link, const Gdiplus::PointF& point, float tolerance, float zoom,
                          Gdiplus::PointF* hit);
