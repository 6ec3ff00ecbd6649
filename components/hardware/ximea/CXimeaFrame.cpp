#include "components/hardware/ximea/CXimeaFrame.h"

#include <array>
#include <cstring>

namespace {

struct Layout {
    int32_t format;
    uint32_t sourceBytes; // per pixel in the library's buffer
    uint32_t bytes;       // per pixel in ours
    Gdiplus::PixelFormat pixelFormat;
};

constexpr Layout kLayouts[] = {
    {ximea::kMono8, 1, 1, Gdiplus::PixelFormat8bppIndexed},
    {ximea::kMono16, 2, 1, Gdiplus::PixelFormat8bppIndexed},
    // The drawing library reads a 24-bit bitmap over our memory as 32-bit pixels, and the
    // fourth byte of a 32-bit one as alpha: colour becomes 32-bit with that byte opaque.
    {ximea::kRgb24, 3, 4, Gdiplus::PixelFormat32bppRGB},
    {ximea::kRgb32, 4, 4, Gdiplus::PixelFormat32bppRGB},
};

const Layout* LayoutOf(int32_t format)
{
    for (const Layout& layout : kLayouts)
        if (layout.format == format)
            return &layout;
    return nullptr;
}

const std::array<Gdiplus::ARGB, 256>& GreyPalette()
{
    static const std::array<Gdiplus::ARGB, 256> grey = [] {
        std::array<Gdiplus::ARGB, 256> entries{};
        for (uint32_t i = 0; i < entries.size(); ++i)
            entries[i] = 0xFF000000u + i * 0x010101u;
        return entries;
    }();
    return grey;
}

void CopyRow(const BYTE* from, BYTE* to, uint32_t width, const Layout& layout)
{
    if (layout.format == ximea::kMono8) {
        std::memcpy(to, from, width);
        return;
    }
    if (layout.format == ximea::kMono16) {
        // Little-endian 16-bit pixels: the high byte is the second.
        for (uint32_t x = 0; x < width; ++x)
            to[x] = from[2 * size_t(x) + 1];
        return;
    }
    // Blue, green, red as they come, then an opaque fourth byte.
    for (uint32_t x = 0; x < width; ++x) {
        std::memcpy(to + 4 * size_t(x), from + size_t(layout.sourceBytes) * x, 3);
        to[4 * size_t(x) + 3] = 0xFF;
    }
}

} // namespace

std::unique_ptr<CXimeaFrame> CXimeaFrame::CopyOf(const ximea::Image& image)
{
    const Layout* layout = LayoutOf(image.format);
    const uint32_t w = image.width;
    const uint32_t h = image.height;
    if (!layout || !image.buffer || w == 0 || h == 0 || w > kMaxSide || h > kMaxSide)
        return nullptr;
    const size_t sourceStride = size_t(w) * layout->sourceBytes;
    if (size_t(image.bufferSize) < sourceStride * h)
        return nullptr;
    const size_t stride = (size_t(w) * layout->bytes + 3) & ~size_t(3);
    std::unique_ptr<CXimeaFrame> frame(new CXimeaFrame);
    frame->m_pixels.resize(stride * h);
    const auto* source = static_cast<const BYTE*>(image.buffer);
    for (uint32_t y = 0; y < h; ++y)
        CopyRow(source + sourceStride * y, frame->m_pixels.data() + stride * y, w, *layout);
    frame->m_bitmap = std::make_unique<Gdiplus::Bitmap>(INT(w), INT(h), INT(stride), layout->pixelFormat,
                                                        frame->m_pixels.data());
    if (frame->m_bitmap->GetLastStatus() != Gdiplus::Ok)
        return nullptr;
    if (layout->pixelFormat == Gdiplus::PixelFormat8bppIndexed &&
        frame->m_bitmap->SetPalette(Gdiplus::PaletteFlagsGrayScale, GreyPalette()) != Gdiplus::Ok)
        return nullptr;
    return frame;
}
