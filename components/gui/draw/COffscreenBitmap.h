#pragma once
// A window's persistent drawing surface: a 32-bit premultiplied-alpha bitmap with a
// Graphics that renders into it, and a cached copy for output. The window renders only
// when the content changed and otherwise copies the surface out. The cached copy is a
// plain bitmap: a snapshot of the surface when it was made, kept until Release.
//
// Every short-lived buffered paint of the system draws into a surface like this one.
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/Image.h"

#include <memory>

class COffscreenBitmap {
public:
    // A rectangle by its edges, in the surface's pixels.
    struct Edges {
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
    };

    COffscreenBitmap() = default;
    ~COffscreenBitmap();
    COffscreenBitmap(const COffscreenBitmap&) = delete;
    COffscreenBitmap& operator=(const COffscreenBitmap&) = delete;

    // Makes the surface and its Graphics. Called only while there is no surface; the
    // stored size is not changed.
    void Create(int width, int height);
    // Create at the stored size when both sides are non-zero.
    void Recreate();
    // A new size releases the surface, which the next output makes anew.
    void SetSize(int width, int height);
    // Deletes the Graphics, the surface and the cached copy; the stored size stays.
    void Release();
    void CreateCachedBitmap(Gdiplus::Graphics* target);
    // The surface was rendered again: the next DrawCached copies it anew.
    void DropCachedCopy() { m_cached.reset(); }

    // Copy the whole surface to target at (0, 0). False when the surface was (re)made
    // empty and must be rendered first: the owner renders into GetGraphics() and asks
    // again until the answer is true.
    bool DrawCached(Gdiplus::Graphics* target);
    bool Draw(Gdiplus::Graphics* target, const Edges* rect = nullptr);
    // Only the part inside rect, at its own position; the part outside the surface is
    // cut off.
    bool DrawPart(Gdiplus::Graphics* target, const Gdiplus::Rect* rect = nullptr);

    Gdiplus::Bitmap* GetBitmap() const { return m_bitmap.get(); }
    Gdiplus::Graphics* GetGraphics() const { return m_graphics.get(); }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }

private:
    void CreateAtStoredSize() { Create(m_width, m_height); }

    std::unique_ptr<Gdiplus::Bitmap> m_bitmap;
    std::unique_ptr<Gdiplus::Bitmap> m_cached;
    std::unique_ptr<Gdiplus::Graphics> m_graphics;
    int m_width = 0;
    int m_height = 0;
};
