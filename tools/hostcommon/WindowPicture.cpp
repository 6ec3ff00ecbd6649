/*
 * Reads pixels back from the X server and turns them into PNG files. A window or a stretch of the
 * screen is fetched as an XImage, which ArgbOf converts to opaque ARGB rows, and both writing
 * paths end in WritePicturePng, which encodes the rows and stores the file. A null image or a
 * failed encoding is thrown as HostError, and the XImage is freed on that way out too, since a
 * unique_ptr holds it.
 */
#include "tools/hostcommon/WindowPicture.h"

#include "platform/gdiplus/Gdiplus.h"
#include "platform/gdiplus/GdiplusStartup.h"
#include "platform/gdiplus/ImageCodec.h"
#include "tools/hostcommon/HostError.h"
#include "tools/hostcommon/HostFiles.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

struct ImageDestroyer {
    void operator()(XImage* image) const { XDestroyImage(image); }
};

std::vector<uint32_t> ArgbOf(XImage* image, int width, int height)
{
    std::vector<uint32_t> argb(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            const auto channel = [p](unsigned long mask) {
                // The channel's place is taken from the image's own mask, so the server's colour
                // order does not matter. With a mask of 0xFF00, low is 8 and a pixel of 0x123456
                // gives 0x34.
                const int low = __builtin_ctzl(mask);
                return uint32_t((p & mask) >> low) & 0xFF;
            };
            argb[size_t(y) * size_t(width) + size_t(x)] = 0xFF000000u | (channel(image->red_mask) << 16) |
                                                          (channel(image->green_mask) << 8) | channel(image->blue_mask);
        }
    return argb;
}

} // namespace

void DisplayCloser::operator()(Display* display) const
{
    XCloseDisplay(display);
}

HostDisplay OpenHostDisplay()
{
    return HostDisplay(XOpenDisplay(nullptr));
}

std::vector<uint32_t> ReadWindowPicture(Display* display, unsigned long window, int width, int height)
{
    // Waits until the server has carried out the drawing requests already sent on this connection,
    // so the picture includes them; False leaves queued events in place.
    XSync(display, False);
    std::unique_ptr<XImage, ImageDestroyer> image(
        XGetImage(display, window, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap));
    if (!image)
        throw HostError("the editor's picture could not be read");
    return ArgbOf(image.get(), width, height);
}

void WriteWindowPicture(Display* display, unsigned long window, int width, int height, const std::string& path)
{
    WritePicturePng(ReadWindowPicture(display, window, width, height), width, height, path);
}

void WriteScreenArea(Display* display, long left, long top, long right, long bottom, const std::string& path)
{
    const int screen = DefaultScreen(display);
    const long screenWidth = DisplayWidth(display, screen), screenHeight = DisplayHeight(display, screen);
    const int width = int(std::max(0L, right - left)), height = int(std::max(0L, bottom - top));
    if (width == 0 || height == 0)
        throw HostError(path + ": the screen's area is empty");
    // The part on the screen is read; the rest stays black.
    const long x0 = std::clamp(left, 0L, screenWidth), y0 = std::clamp(top, 0L, screenHeight);
    // XGetImage fails for a rectangle that leaves the screen, hence the clamping. An area wholly
    // off the screen gives x1 == x0 or y1 == y0, and nothing is read.
    const long x1 = std::clamp(right, 0L, screenWidth), y1 = std::clamp(bottom, 0L, screenHeight);
    std::vector<uint32_t> out(size_t(width) * size_t(height), 0xFF000000u);
    if (x1 > x0 && y1 > y0) {
        XSync(display, False);
        std::unique_ptr<XImage, ImageDestroyer> image(XGetImage(display, DefaultRootWindow(display), int(x0), int(y0),
                                                                unsigned(x1 - x0), unsigned(y1 - y0), AllPlanes,
                                                                ZPixmap));
        if (!image)
            throw HostError(path + ": the screen could not be read");
        const std::vector<uint32_t> part = ArgbOf(image.get(), int(x1 - x0), int(y1 - y0));
        // x and y are screen coordinates, turned into an index for each buffer by its own origin.
        // With left = -10 and right = 30, width is 40 and x0 is 0, so column 0 of part lands in
        // column 10 of out.
        for (long y = y0; y < y1; ++y)
            for (long x = x0; x < x1; ++x)
                out[size_t(y - top) * size_t(width) + size_t(x - left)] = part[size_t(y - y0) * size_t(x1 - x0) + size_t(x - x0)];
    }
    WritePicturePng(std::move(out), width, height, path);
}

void WritePicturePng(std::vector<uint32_t> argb, int width, int height, const std::string& path)
{
    // The signs are tested first, so a negative size is never cast to size_t. The count must match
    // exactly because the bitmap is given argb's bare pointer with a stride of width * 4 bytes.
    if (width <= 0 || height <= 0 || argb.size() != size_t(width) * size_t(height))
        throw HostError(path + ": the picture has no pixels");
    Gdiplus::StartGdiplusForProcess();
    Gdiplus::Bitmap bitmap(width, height, width * 4, Gdiplus::PixelFormat32bppARGB,
                           reinterpret_cast<BYTE*>(argb.data()));
    std::vector<BYTE> png;
    if (bitmap.Save(png, Gdiplus::PngCodecId) != Gdiplus::Ok)
        throw HostError(path + ": the picture could not be encoded");
    WriteFileBytesAtomically(path, std::vector<uint8_t>(png.begin(), png.end()));
}
