#pragma once
// Sets the smoothing mode and text hint of a Graphics for one stretch of drawing and
// puts the previous ones back when the scope ends. Always on the stack; scopes end in
// the reverse order of their creation.
#include "platform/gdiplus/Graphics.h"

class CGraphicsQualityScope {
public:
    // High-quality smoothing; ClearType grid fitting or anti-aliased text.
    CGraphicsQualityScope(Gdiplus::Graphics* graphics, bool clearType);
    ~CGraphicsQualityScope();
    CGraphicsQualityScope(const CGraphicsQualityScope&) = delete;
    CGraphicsQualityScope& operator=(const CGraphicsQualityScope&) = delete;

    // The same kind of scope without smoothing (crisp one-pixel lines): ClearType grid
    // fitting or the system's default text.
    static CGraphicsQualityScope BeginUnsmoothed(Gdiplus::Graphics* graphics, bool clearType);

private:
    CGraphicsQualityScope(Gdiplus::Graphics* graphics, Gdiplus::SmoothingMode smoothing,
                          Gdiplus::TextRenderingHint hint);

    Gdiplus::Graphics* m_graphics;
    int m_smoothing;
    int m_textHint;
};
