#pragma once
// A window's off-screen 32-bit premultiplied surface (libgdiplus draws straight into
// premultiplied memory only): GDI+ draws into it, and what was touched goes out
// to the window through the backend. It follows the client size.
#include "platform/gdiplus/Gdiplus.h"
#include "platform/window/WindowTypes.h"

#include <memory>
#include <vector>

class WindowBackend;

class WindowSurface {
public:
    void Resize(int width, int height);
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // A Graphics on the surface, or null for an empty client area.
    std::unique_ptr<Gdiplus::Graphics> NewGraphics();
    // Sends r (clipped to the surface) to the window.
    void Flush(WindowBackend& backend, NativeWindow window, const RECT& r) const;
    const uint32_t* Pixels() const { return m_pixels.data(); }

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<uint32_t> m_pixels;
    std::unique_ptr<Gdiplus::Bitmap> m_bitmap;
};
