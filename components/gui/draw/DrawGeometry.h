#pragma once
// Rectangle and point operations of the drawing code, on values. A rectangle is empty
// when its width or height is exactly 0; negative sizes are not empty.
#include "platform/gdiplus/GdiplusTypes.h"

#include <vector>

// A rectangle of size's width and height inside bounds: mode 0 at the near edge, 2 at
// the far edge, anything else centred (x from hMode, y from vMode).
Gdiplus::RectF AlignRectF(const Gdiplus::RectF& size, const Gdiplus::RectF& bounds, int hMode,
                          int vMode);
// Negative widths and heights made positive by moving the origin to the other edge.
Gdiplus::Rect NormalizeRect(const Gdiplus::Rect& rect);
Gdiplus::RectF NormalizeRectF(const Gdiplus::RectF& rect);
// The smallest rectangle covering both; an empty operand is ignored (both empty: b).
Gdiplus::Rect UnionRect(const Gdiplus::Rect& a, const Gdiplus::Rect& b);
Gdiplus::RectF UnionRectF(const Gdiplus::RectF& a, const Gdiplus::RectF& b);
Gdiplus::RectF UnionRectPointF(const Gdiplus::RectF& rect, const Gdiplus::PointF& point);
// Sizes times zoom; the position too when scalePosition (grid units to pixels).
Gdiplus::RectF ScaleRectF(const Gdiplus::RectF& rect, float zoom, bool scalePosition);
Gdiplus::PointF ScalePointF(const Gdiplus::PointF& point, float zoom);
Gdiplus::PointF MultiplyPointF(const Gdiplus::PointF& a, const Gdiplus::PointF& b);
void ScalePointList(std::vector<Gdiplus::PointF>& points, float factor);
