/*
 * Computes aligned, normalised, joined and scaled rectangles and points, without any state. The
 * templates hold the logic once for integer and float rectangles, and the exported functions pass
 * their arguments on to them.
 */
#include "components/gui/draw/DrawGeometry.h"

#include <algorithm>

using namespace Gdiplus;

namespace {

// One axis at a time: with start 10, room 100 and size 40, mode 0 gives 10, mode 2 gives 70 and
// any other mode 40. A size larger than the room sticks out before the start when centred or at
// the far edge.
float AlignAxis(float start, float room, float size, int mode)
{
    if (mode == 0)
        return start;
    if (mode == 2)
        return start + room - size;
    return start + (room - size) * 0.5f;
}

template <class R> bool IsEmpty(const R& r)
{
    return r.Width == 0 || r.Height == 0;
}

template <class R> R Normalize(R r)
{
    if (r.Width < 0) {
        r.X += r.Width;
        r.Width = -r.Width;
    }
    if (r.Height < 0) {
        r.Y += r.Height;
        r.Height = -r.Height;
    }
    return r;
}

// Empty operands are left out because their origin would still stretch the result, for example
// towards (0, 0) for a default rectangle.
template <class R> R Union(const R& a, const R& b)
{
    if (IsEmpty(a))
        return b;
    if (IsEmpty(b))
        return a;
    auto left = std::min(a.X, b.X), top = std::min(a.Y, b.Y);
    auto right = std::max(a.X + a.Width, b.X + b.Width);
    auto bottom = std::max(a.Y + a.Height, b.Y + b.Height);
    return R(left, top, right - left, bottom - top);
}

}  // namespace

RectF AlignRectF(const RectF& size, const RectF& bounds, int hMode, int vMode)
{
    return RectF(AlignAxis(bounds.X, bounds.Width, size.Width, hMode),
                 AlignAxis(bounds.Y, bounds.Height, size.Height, vMode), size.Width, size.Height);
}

Rect NormalizeRect(const Rect& rect) { return Normalize(rect); }
RectF NormalizeRectF(const RectF& rect) { return Normalize(rect); }
Rect UnionRect(const Rect& a, const Rect& b) { return Union(a, b); }
RectF UnionRectF(const RectF& a, const RectF& b) { return Union(a, b); }

// Unlike Union, this counts an empty rectangle's origin: a zero rectangle at (0, 0) and the point
// (5, 5) give a 5 by 5 box.
RectF UnionRectPointF(const RectF& rect, const PointF& point)
{
    float left = std::min(rect.X, point.X), top = std::min(rect.Y, point.Y);
    float right = std::max(rect.X + rect.Width, point.X);
    float bottom = std::max(rect.Y + rect.Height, point.Y);
    return RectF(left, top, right - left, bottom - top);
}

RectF ScaleRectF(const RectF& rect, float zoom, bool scalePosition)
{
    float s = scalePosition ? zoom : 1.0f;
    return RectF(rect.X * s, rect.Y * s, rect.Width * zoom, rect.Height * zoom);
}

PointF ScalePointF(const PointF& point, float zoom) { return PointF(point.X * zoom, point.Y * zoom); }

PointF MultiplyPointF(const PointF& a, const PointF& b) { return PointF(a.X * b.X, a.Y * b.Y); }

void ScalePointList(std::vector<PointF>& points, float factor)
{
    for (PointF& p : points)
        p = ScalePointF(p, factor);
}
