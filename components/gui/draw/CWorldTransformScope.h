#pragma once
// Keeps the world transform of a Graphics for one stretch of drawing and puts it back when
// the scope ends, whatever the drawing in between left behind.
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/Matrix.h"

class CWorldTransformScope {
public:
    explicit CWorldTransformScope(Gdiplus::Graphics* graphics);
    ~CWorldTransformScope();
    CWorldTransformScope(const CWorldTransformScope&) = delete;
    CWorldTransformScope& operator=(const CWorldTransformScope&) = delete;

    // The transform as it was when the scope began.
    const Gdiplus::Matrix& Saved() const { return m_saved; }

private:
    Gdiplus::Graphics* m_graphics;
    Gdiplus::Matrix m_saved;
};
