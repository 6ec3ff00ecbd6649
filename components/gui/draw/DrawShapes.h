#pragma once
// Rounded rectangles and arrows. Rectangles are in pixels; d is the side of the square
// that bounds each corner arc, so the corner radius is d / 2.
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/Pen.h"

// Appends one closed figure; squareBottomLeft leaves that one corner square.
void AddRoundRectPath(Gdiplus::GraphicsPath* path, const Gdiplus::RectF& rect, float d,
                      bool squareBottomLeft);
void FillRoundRect(Gdiplus::Graphics* graphics, const Gdiplus::Brush* brush,
                   const Gdiplus::RectF& rect, float d);
void FillRoundRectSquareCorner(Gdiplus::Graphics* graphics, const Gdiplus::Brush* brush,
                               const Gdiplus::RectF& rect, float d);
void DrawRoundRect(Gdiplus::Graphics* graphics, const Gdiplus::Pen* pen,
                   const Gdiplus::RectF& rect, float d);
void DrawRoundRectSquareCorner(Gdiplus::Graphics* graphics, const Gdiplus::Pen* pen,
                               const Gdiplus::RectF& rect, float d);

// A closed seven-point arrow filling rect: direction 1 points left, 2 up, 4 right, 8 and
// every other value down. headFraction is the share of the length taken by the head,
// stemFraction the stem's thickness as a share of the cross size.
void AddArrowPath(Gdiplus::GraphicsPath* path, const Gdiplus::RectF& rect, int direction,
                  float headFraction, float stemFraction);
void FillArrow(Gdiplus::Graphics* graphics, const Gdiplus::Brush* brush,
               const Gdiplus::RectF& rect, int direction, float headFraction, float stemFraction);
