#pragma once
// Rectangle arithmetic of the editor's geometry: right = x + width, bottom = y + height.
#include "components/gui/draw/DrawGeometry.h"
#include "platform/gdiplus/GdiplusTypes.h"

#include <algorithm>

// The smallest rectangle covering both, an empty one included (an all-zero rectangle
// counts as the point (0, 0), a flat link's box as its line).
inline Gdiplus::RectF UniteRects(const Gdiplus::RectF& a, const Gdiplus::RectF& b)
{
    const float left = std::min(a.X, b.X), top = std::min(a.Y, b.Y);
    const float right = std::max(a.X + a.Width, b.X + b.Width), bottom = std::max(a.Y + a.Height, b.Y + b.Height);
    return Gdiplus::RectF(left, top, right - left, bottom - top);
}

// Edges lying on each other count as inside.
inline bool EnclosesRect(const Gdiplus::RectF& outer, const Gdiplus::RectF& inner)
{
    return inner.X >= outer.X && inner.X + inner.Width <= outer.X + outer.Width && inner.Y >= outer.Y &&
           inner.Y + inner.Height <= outer.Y + outer.Height;
}

// Edges that only meet do not count.
inline bool OverlapsRect(const Gdiplus::RectF& a, const Gdiplus::RectF& b)
{
    return a.X < b.X + b.Width && a.Y < b.Y + b.Height && b.X < a.X + a.Width && b.Y < a.Y + a.Height;
}
