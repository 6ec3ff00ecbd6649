#pragma once
// One grabbed picture copied out of the camera library's buffer, which the next grab or a
// close invalidates: its pixels in rows padded to four bytes (the drawing library refuses
// other strides) and a bitmap over them that the frame owns.
//
// Formats: 8-bit grey as an indexed bitmap with a grey palette; 16-bit grey as the same,
// keeping the high byte of each pixel (the drawing library makes no 16-bit grey bitmaps);
// 24- and 32-bit colour as 32-bit pixels whose fourth byte is opaque.
#include "components/hardware/ximea/M3Api.h"
#include "platform/gdiplus/Image.h"

#include <memory>
#include <vector>

class CXimeaFrame {
public:
    static constexpr uint32_t kMaxSide = 16384;

    // A copy of the image, or null for another format, a side of 0 or above kMaxSide, or
    // a buffer smaller than the image.
    static std::unique_ptr<CXimeaFrame> CopyOf(const ximea::Image& image);

    Gdiplus::Bitmap* GetBitmap() const { return m_bitmap.get(); }

private:
    CXimeaFrame() = default;

    std::vector<BYTE> m_pixels;
    std::unique_ptr<Gdiplus::Bitmap> m_bitmap;
};
