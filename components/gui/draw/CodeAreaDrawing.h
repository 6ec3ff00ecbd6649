#pragma once
// The white code area of a component with an embedded code editor: the text painted by the
// component's windowless editor and, where asked, grey scroll arrows at its right edge
// (down while more lines follow below, up while the first line shown is not the first).
#include "engine/synth/CodeEditorServices.h"
#include "platform/gdiplus/Graphics.h"

#include <functional>

class IMultiLineEditor;

// The body (pixels) of a component with a code area filled in its colour; while shadows
// are drawn, its half-transparent grey shadow first, 0.4 grid units right and down, with
// the connectors' shadows (`shadows`).
void DrawCodeBody(Gdiplus::Graphics& g, const Gdiplus::RectF& body, Gdiplus::ARGB colour, float zoom,
                  const std::function<void()>& shadows);

// The pixels of the body and of its code area for a component at (x, y) grid units whose
// code area is `width` by `height` units: the body reaches one unit beyond the area on
// either side and 0.4 above and below it.
Gdiplus::RectF CodeBodyRect(float x, float y, float width, float height, float zoom);
Gdiplus::RectF CodeAreaRect(float x, float y, float width, float height, float zoom);

// `area` in pixels; `display` may be null (the area stays white).
void DrawCodeArea(Gdiplus::Graphics& g, IMultiLineEditor* display, const Gdiplus::RectF& area, float zoom,
                  bool arrows);
// A code area of grid units as window pixels at the zoom, the view scrolled by `scroll`
// pixels, rounded half away from zero.
Gdiplus::Rect CodeAreaPixels(const Gdiplus::RectF& area, float zoom, const Gdiplus::PointF& scroll);
// The editing window's request for a code area of grid units: its pixels as CodeAreaPixels
// gives them and, when both of the point's coordinates (grid units of the module) are
// positive, the click in the area's own pixels.
CodeEditorRequest CodeAreaRequest(const Gdiplus::RectF& area, float zoom, const Gdiplus::PointF& scroll,
                                  const Gdiplus::PointF& point);
