#include "tools/hostcommon/WindowPicture.h"

#include "platform/gdiplus/Gdiplus.h"
#include "platform/gdiplus/GdiplusStartup.h"
#include "platform/gdiplus/ImageCodec.h"
#include "tools/hostcommon/HostError.h"
#include "tools/hostcommon/HostFiles.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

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

void WritePicturePng(std::vector<uint32_t> argb, int width, int height, const std::string& path)
{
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
