#pragma once
// Locking a bitmap's pixels with the alpha conversion the library leaves out: its lock
// and its clone hand back 32-bit pixels as stored, whether straight or premultiplied
// alpha was asked for. Used by the image classes on library handles.
#include "platform/gdiplus/GdiplusFlat.h"
#include "platform/gdiplus/Image.h"

namespace Gdiplus {

class BitmapLock {
public:
    static Status Lock(Flat::GpBitmap* bitmap, const Rect* rect, UINT flags, PixelFormat format,
                       BitmapData* data);
    static Status Unlock(Flat::GpBitmap* bitmap, BitmapData* data);
    // A new bitmap with the pixels of rect in format; the caller owns it.
    static Status CloneArea(Flat::GpBitmap* source, const Rect& rect, PixelFormat format,
                            Flat::GpBitmap** clone);
};

} // namespace Gdiplus
