#pragma once
// The white code area of a component with an embedded code editor: the text painted by the
// component's windowless editor and, where asked, grey scroll arrows at its right edge
// (down while more lines follow below, up while the first line shown is not the first).
#include "platform/gdiplus/Graphics.h"

class IMultiLineEditor;

// `area` in pixels; `display` may be null (the area stays white).
void DrawCodeArea(Gdiplus::Graphics& g, IMultiLineEditor* display, const Gdiplus::RectF& area, float zoom,
                  bool arrows);
// A code area of grid units as window pixels at the zoom, the view scrolled by `scroll`
// pixels, rounded half away from zero.
Gdiplus::Rect CodeAreaPixels(const Gdiplus::RectF& area, float zoom, const Gdiplus::PointF& scroll);
