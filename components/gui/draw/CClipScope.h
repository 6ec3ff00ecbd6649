#pragma once
// Replaces the clip of a Graphics by a rectangle for one stretch of drawing and puts the
// previous clip back when the scope ends. The rectangle is not intersected with the
// previous clip.
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/Region.h"

class CClipScope {
public:
    CClipScope(Gdiplus::Graphics* graphics, const Gdiplus::RectF& rect);
    ~CClipScope();
    CClipScope(const CClipScope&) = delete;
    CClipScope& operator=(const CClipScope&) = delete;

private:
    Gdiplus::Graphics* m_graphics;
    Gdiplus::Region m_saved;
};
