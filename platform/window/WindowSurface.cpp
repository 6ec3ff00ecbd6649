/*
 * Keeps a pixel buffer and a GDI+ bitmap that is a view of the same memory, so what NewGraphics
 * draws is what Flush sends, without a copy between them.
 */
#include "platform/window/WindowSurface.h"

#include "platform/window/WindowBackend.h"

#include <algorithm>

void WindowSurface::Resize(int width, int height)
{
    width = std::max(0, width);
    height = std::max(0, height);
    if (width == m_width && height == m_height)
        return;
    // The bitmap points into m_pixels, which assign may reallocate, so it goes first. The old
    // picture is lost: the buffer restarts as opaque black.
    m_bitmap.reset();
    m_width = width;
    m_height = height;
    m_pixels.assign(size_t(width) * size_t(height), 0xFF000000u);
    if (width > 0 && height > 0)
        m_bitmap = std::make_unique<Gdiplus::Bitmap>(width, height, width * 4, Gdiplus::PixelFormat32bppPARGB,
                                                     reinterpret_cast<BYTE*>(m_pixels.data()));
}

std::unique_ptr<Gdiplus::Graphics> WindowSurface::NewGraphics()
{
    if (!m_bitmap)
        return nullptr;
    return std::make_unique<Gdiplus::Graphics>(m_bitmap.get());
}

void WindowSurface::Flush(WindowBackend& backend, NativeWindow window, const RECT& r) const
{
    // On a 100x50 surface, {-10, 40, 30, 60} is sent as {0, 40, 30, 50}.
    const RECT clipped = IntersectionOf(r, RECT{0, 0, m_width, m_height});
    if (!clipped.IsEmpty() && window)
        backend.PutImage(window, clipped, m_pixels.data(), m_width);
}
