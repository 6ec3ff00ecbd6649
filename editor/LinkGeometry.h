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
