/*
 * Builds closed paths for rounded rectangles and arrows and fills or strokes them. The path
 * builders append to a path the caller owns; the drawing functions make a temporary path, run a
 * builder on it and paint it once, so fill and outline of the same rectangle share one geometry.
 */
#include "components/gui/draw/DrawShapes.h"

#include <array>

using namespace Gdiplus;

void AddRoundRectPath(GraphicsPath* path, const RectF& rect, float d, bool squareBottomLeft)
{
    const float x = rect.X, y = rect.Y, r = rect.X + rect.Width, b = rect.Y + rect.Height;
    // A straight edge is added only where the two corner arcs leave room: width 20 with d 6 leaves
    // 8 pixels, with d 10 nothing, and the arcs then meet directly.
    const bool wide = rect.Width - 2 * d > 0, tall = rect.Height - 2 * d > 0;
    // Angles run clockwise from the x axis, so 180 with a sweep of 90 is the top-left corner. The
    // pieces must follow in clockwise order, since each one is joined to the end of the last.
    path->AddArc(x, y, d, d, 180, 90);
    if (wide)
        path->AddLine(x + d, y, r - d, y);
    path->AddArc(r - d, y, d, d, 270, 90);
    if (tall)
        path->AddLine(r, y + d, r, b - d);
    path->AddArc(r - d, b - d, d, d, 0, 90);
    if (squareBottomLeft) {
        // With one corner square, the two edges that meet there lose only a single d, hence the
        // test against d and not 2 * d.
        if (rect.Width - d > 0)
            path->AddLine(r - d, b, x, b);
        if (rect.Height - d > 0)
            path->AddLine(x, b, x, y + d);
    } else {
        if (wide)
            path->AddLine(r - d, b, x + d, b);
        path->AddArc(x, b - d, d, d, 90, 90);
        if (tall)
            path->AddLine(x, b - d, x, y + d);
    }
    path->CloseFigure();
}

namespace {

template <class Op>
void WithRoundRect(const RectF& rect, float d, bool squareBottomLeft, Op op)
{
    GraphicsPath path;
    AddRoundRectPath(&path, rect, d, squareBottomLeft);
    op(&path);
}

}  // namespace

void FillRoundRect(Graphics* graphics, const Brush* brush, const RectF& rect, float d)
{
    WithRoundRect(rect, d, false, [&](GraphicsPath* p) { graphics->FillPath(brush, p); });
}

void FillRoundRectSquareCorner(Graphics* graphics, const Brush* brush, const RectF& rect, float d)
{
    WithRoundRect(rect, d, true, [&](GraphicsPath* p) { graphics->FillPath(brush, p); });
}

void DrawRoundRect(Graphics* graphics, const Pen* pen, const RectF& rect, float d)
{
    WithRoundRect(rect, d, false, [&](GraphicsPath* p) { graphics->DrawPath(pen, p); });
}

void DrawRoundRectSquareCorner(Graphics* graphics, const Pen* pen, const RectF& rect, float d)
{
    WithRoundRect(rect, d, true, [&](GraphicsPath* p) { graphics->DrawPath(pen, p); });
}

// The points are first laid out from (0, 0) for an arrow pointing right or down. In a 100 by 40
// rectangle pointing right, with h 0.4 and s 0.5, the stem lies between y 10 and 30 and ends at x
// 60, where the head takes the full height.
void AddArrowPath(GraphicsPath* path, const RectF& rect, int direction, float h, float s)
{
    const float w = rect.Width, ht = rect.Height;
    std::array<PointF, 7> points;
    if (direction == 1 || direction == 4)
        points = {PointF(0, (1 - s) * ht / 2),      PointF((1 - h) * w, (1 - s) * ht / 2),
                  PointF((1 - h) * w, 0),           PointF(w, ht / 2),
                  PointF((1 - h) * w, ht),          PointF((1 - h) * w, (1 + s) * ht / 2),
                  PointF(0, (1 + s) * ht / 2)};
    else
        points = {PointF((1 - s) * w / 2, 0),       PointF((1 - s) * w / 2, (1 - h) * ht),
                  PointF(0, (1 - h) * ht),          PointF(w / 2, ht),
                  PointF(w, (1 - h) * ht),          PointF((1 + s) * w / 2, (1 - h) * ht),
                  PointF((1 + s) * w / 2, 0)};
    // Left and up are right and down turned by half a circle about the centre; the arrow is
    // symmetric about its axis, so this equals a plain flip.
    const bool turned = direction == 1 || direction == 2;
    for (PointF& p : points)
        p = turned ? PointF(rect.X + w - p.X, rect.Y + ht - p.Y) : PointF(rect.X + p.X, rect.Y + p.Y);
    path->StartFigure();
    path->AddLines(points.data(), INT(points.size()));
    path->CloseFigure();
}

void FillArrow(Graphics* graphics, const Brush* brush, const RectF& rect, int direction,
               float headFraction, float stemFraction)
{
    GraphicsPath path;
    AddArrowPath(&path, rect, direction, headFraction, stemFraction);
    graphics->FillPath(brush, &path);
}
