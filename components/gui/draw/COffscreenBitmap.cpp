/*
 * Keeps a window's rendered picture between paints and copies it out on request. SetSize only
 * records a new size and frees the old surface; the next output call finds no bitmap, creates one
 * and answers false so that the owner renders first. DrawCached copies from a snapshot, while Draw
 * and DrawPart read the live surface. After rendering again, the owner has to drop the snapshot or
 * DrawCached keeps showing the earlier picture.
 */
#include "components/gui/draw/COffscreenBitmap.h"

#include <algorithm>

using namespace Gdiplus;

COffscreenBitmap::~COffscreenBitmap()
{
    Release();
}

void COffscreenBitmap::Create(int width, int height)
{
    m_bitmap = std::make_unique<Bitmap>(width, height, PixelFormat32bppPARGB);
    m_graphics = std::make_unique<Graphics>(m_bitmap.get());
}

void COffscreenBitmap::Recreate()
{
    if (m_width != 0 && m_height != 0)
        CreateAtStoredSize();
}

void COffscreenBitmap::SetSize(int width, int height)
{
    if (width == m_width && height == m_height)
        return;
    m_width = width;
    m_height = height;
    Release();
}

// The Graphics goes before the bitmap because it renders into that bitmap.
void COffscreenBitmap::Release()
{
    m_graphics.reset();
    m_bitmap.reset();
    m_cached.reset();
}

void COffscreenBitmap::CreateCachedBitmap(Graphics*)
{
    // Rendering goes through the Graphics; it must reach the pixels before the copy.
    if (m_graphics)
        m_graphics->Flush(FlushIntentionSync);
    m_cached.reset(m_bitmap ? m_bitmap->Clone() : nullptr);
}

// False is returned in two cases, when no surface existed and when copying failed; both leave a
// new surface that the owner must render into.
bool COffscreenBitmap::DrawCached(Graphics* target)
{
    if (!m_bitmap) {
        CreateAtStoredSize();
        return false;
    }
    if (!m_cached)
        CreateCachedBitmap(target);
    // With a zero side there is nothing to copy. Answering true here ends the owner's
    // render-and-retry loop, which the failure path below would otherwise keep going.
    if (m_width == 0 || m_height == 0)
        return true;
    if (m_cached && m_cached->GetLastStatus() == Ok &&
        target->DrawImage(m_cached.get(), 0, 0) == Ok)
        return true;
    // A failed copy discards the surface as well as the snapshot, so the next attempt starts from
    // new bitmaps.
    Release();
    CreateAtStoredSize();
    return false;
}

bool COffscreenBitmap::Draw(Graphics* target, const Edges* rect)
{
    if (rect) {
        Rect part(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
        return DrawPart(target, &part);
    }
    if (!m_bitmap) {
        CreateAtStoredSize();
        return false;
    }
    target->DrawImage(m_bitmap.get(), INT(0), INT(0));
    return true;
}

bool COffscreenBitmap::DrawPart(Graphics* target, const Rect* rect)
{
    if (!m_bitmap) {
        CreateAtStoredSize();
        return false;
    }
    if (!rect) {
        target->DrawImage(m_bitmap.get(), INT(0), INT(0));
        return true;
    }
    // Clips the rectangle to the surface. For X = -5 and Width = 20 on a surface 100 wide, x0 is 0
    // and cw is min(100, 15) - 0 = 15. A result of zero or less means no overlap, which counts as
    // success.
    const int x0 = std::max(rect->X, 0);
    const int cw = std::min(m_width, rect->X + rect->Width) - x0;
    if (cw <= 0)
        return true;
    const int y0 = std::max(rect->Y, 0);
    const int ch = std::min(m_height, rect->Y + rect->Height) - y0;
    if (ch <= 0)
        return true;
    if (m_graphics)
        m_graphics->Flush(FlushIntentionSync);
    std::unique_ptr<Bitmap> part(m_bitmap->Clone(x0, y0, cw, ch, PixelFormat32bppPARGB));
    if (part)
        target->DrawImage(part.get(), INT(x0), INT(y0));
    return true;
}
