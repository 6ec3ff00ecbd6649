/*
 * Draws each image onto a white canvas of its own size and compares the 32-bit results pixel by
 * pixel. Sizes are compared first, so both pixel arrays have the same rows when they meet.
 */
#include "base/BitmapEquality.h"

#include "platform/gdiplus/Graphics.h"

#include <cstring>
#include <optional>
#include <vector>

using namespace Gdiplus;

namespace {

// The opaque pixels of the image over white, row after row; none when the library fails.
std::optional<std::vector<ARGB>> OverWhite(Bitmap* image)
{
    const UINT width = image->GetWidth(), height = image->GetHeight();
    Bitmap canvas(INT(width), INT(height), PixelFormat32bppARGB);
    if (canvas.GetLastStatus() != Ok)
        return std::nullopt;
    {
        // The inner block destroys the Graphics before LockBits, so the canvas is no longer being
        // drawn on when its pixels are read.
        Graphics graphics(&canvas);
        graphics.Clear(Color(0xFFFFFFFF));
        graphics.SetCompositingQuality(CompositingQualityHighQuality);
        if (graphics.DrawImage(image, RectF(0, 0, REAL(width), REAL(height)), 0, 0, REAL(width),
                               REAL(height), UnitPixel) != Ok)
            return std::nullopt;
    }
    BitmapData data;
    if (canvas.LockBits(nullptr, ImageLockModeRead, PixelFormat32bppARGB, &data) != Ok)
        return std::nullopt;
    // Rows are copied one by one because Stride may be larger than width * 4 or negative; the
    // vector holds them without gaps.
    std::vector<ARGB> pixels(size_t(width) * height);
    for (UINT y = 0; y < height; ++y)
        std::memcpy(pixels.data() + size_t(y) * width,
                    static_cast<const BYTE*>(data.Scan0) + ptrdiff_t(y) * data.Stride,
                    size_t(width) * sizeof(ARGB));
    canvas.UnlockBits(&data);
    return pixels;
}

}  // namespace

bool BitmapsEqual(Bitmap* a, Bitmap* b)
{
    // Two nulls are equal; a null and an image are not.
    if (!a || !b)
        return a == b;
    if (a->GetWidth() != b->GetWidth() || a->GetHeight() != b->GetHeight())
        return false;
    std::optional<std::vector<ARGB>> pa = OverWhite(a);
    std::optional<std::vector<ARGB>> pb = OverWhite(b);
    // A failed drawing on either side counts as different.
    return pa && pb && *pa == *pb;
}
