#pragma once
// Buffered painting for a paint handler: everything drawn goes into a memory bitmap of
// the area being painted (the paint's clip box unless told), filled with the background
// first, and the bitmap is copied over that area in one operation when the object ends,
// so the window never shows a half-drawn state. Over a target that is no window's paint
// (a picture's Graphics, as printing is) it draws straight onto the target. Created on
// the stack after the paint scope and destroyed before it; window thread only.
#include "platform/gdiplus/Gdiplus.h"
#include "platform/window/PaintScope.h"

#include <memory>

namespace Gdiplus {

class CFlickerFreeDC {
public:
    // rect: the area in the paint's client pixels; null for the paint's clip box.
    CFlickerFreeDC(CPaintScope& paint, ARGB background, const RECT* rect = nullptr);
    // Straight drawing on a target that keeps what is drawn (a picture's Graphics).
    CFlickerFreeDC(Graphics& target, ARGB background, const RECT* rect = nullptr);
    ~CFlickerFreeDC();
    CFlickerFreeDC(const CFlickerFreeDC&) = delete;
    CFlickerFreeDC& operator=(const CFlickerFreeDC&) = delete;

    // Draws in the target's coordinates; null when there is nothing to draw on.
    Graphics* GetGraphics() { return m_drawing; }
    const RECT& Area() const { return m_rect; }
    // Whether drawing goes to the memory bitmap.
    bool Buffered() const { return m_bitmap != nullptr; }

private:
    void Begin(ARGB background, bool buffered);

    Graphics* m_target; // not owned
    RECT m_rect;
    std::unique_ptr<Bitmap> m_bitmap;
    std::unique_ptr<Graphics> m_memory;
    Graphics* m_drawing = nullptr;
};

} // namespace Gdiplus
