#pragma once
// The bitmap primitives. A bitmap drawn without an area lands at the view's origin at
// its natural size: image pixels x zoom / 8, so at zoom 8 one bitmap pixel is one
// screen pixel. Bitmaps and colour matrices belong to their sources and are asked anew
// for every draw.
#include "components/gui/views/CInstDrawPrimitive.h"

#include "platform/gdiplus/Image.h"

class CInstBitmapPrimitive : public CInstDrawPrimitive {
public:
    using CInstDrawPrimitive::CInstDrawPrimitive;

protected:
    Gdiplus::Bitmap* PullBitmap(int input);
    const Gdiplus::ColorMatrix* PullColourMatrix(int input);
    // The converted area, or the natural-size rectangle without one.
    static Gdiplus::RectF Destination(const Gdiplus::RectF* area, const Gdiplus::Bitmap& bitmap,
                                      const DrawCall& call);
    // The part src (image pixels) of the bitmap into dest, through the matrix if any.
    static void DrawThrough(const DrawCall& call, Gdiplus::Bitmap& bitmap, const Gdiplus::RectF& dest,
                            const Gdiplus::RectF& src, const Gdiplus::ColorMatrix* matrix);
    static Gdiplus::RectF Whole(const Gdiplus::Bitmap& bitmap);
};

// Inputs: 1 Area, 2 Bitmap, 3 Int opacity (0..255 scales alpha; unlinked or 255 plain;
// not clamped).
class CInstDrawBitmap : public CInstBitmapPrimitive {
public:
    using CInstBitmapPrimitive::CInstBitmapPrimitive;

protected:
    void DrawSelf(const DrawCall& call) override;
};

// Inputs: 1 Area, 2 Bitmap, 3 colour matrix.
class CInstDrawBitmapRC : public CInstBitmapPrimitive {
public:
    using CInstBitmapPrimitive::CInstBitmapPrimitive;

protected:
    void DrawSelf(const DrawCall& call) override;
};

// Inputs: 1 Bitmap, 2 source Area in the bitmap's own pixels, 3 destination Area,
// 4 colour matrix.
class CInstDrawBitmapArea : public CInstBitmapPrimitive {
public:
    using CInstBitmapPrimitive::CInstBitmapPrimitive;

protected:
    void DrawSelf(const DrawCall& call) override;
};
