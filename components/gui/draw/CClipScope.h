#pragma once
// Replaces the clip of a Graphics by a rectangle, or combines the rectangle with it, for
// one stretch of drawing and puts the previous clip back when the scope ends. Without a
// mode the rectangle is not intersected with the previous clip.
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/Region.h"

class CClipScope {
public:
    CClipScope(Gdiplus::Graphics* graphics, const Gdiplus::RectF& rect,
               Gdiplus::CombineMode mode = Gdiplus::CombineModeReplace);
    ~CClipScope();
    CClipScope(const CClipScope&) = delete;
    CClipScope& operator=(const CClipScope&) = delete;

private:
    Gdiplus::Graphics* m_graphics;
    Gdiplus::Region m_saved;
};
