#pragma once
// Draws a parsed SVG drawing into a new 32-bit ARGB bitmap: every visible shape as one
// path (all its subpaths, with its own fill rule), filled and stroked once, its points
// scaled by (sx, sy) and moved by (tx, ty), its stroke width scaled by the mean of sx
// and sy. The background stays transparent.
#include "components/system/files/SvgImage.h"

#include "platform/gdiplus/Image.h"
#include "platform/mfc/CString.h"

#include <memory>

struct SvgPlacement {
    float width = 0; // the bitmap's size in pixels, before rounding up
    float height = 0;
    float sx = 1;
    float sy = 1;
    float tx = 0;
    float ty = 0;
};

// Bitmap sides above this many pixels make no bitmap.
inline constexpr float kMaxSvgBitmapSide = 16384;

// None when a side is above the limit or the bitmap cannot be made. A side that is not
// finite, or not above 1, is 1 pixel.
std::unique_ptr<Gdiplus::Bitmap> RenderSvg(const SvgImage& image, const SvgPlacement& placement);

// The placement for a bitmap of width x height pixels by the horizontal and vertical mode
// texts ("fit", "aspect", anything else centres; compared in lower case).
SvgPlacement PlaceSvg(const SvgImage& image, float width, float height, CString horizontal,
                      CString vertical);
