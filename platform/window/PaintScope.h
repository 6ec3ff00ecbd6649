#pragma once
// Drawing on a window. CPaintScope answers WM_PAINT: it takes the update rectangle (the
// window is then valid) and gives a Graphics clipped to it; CClientGraphics draws outside
// a paint. Both draw into the window's off-screen surface, and what they cover goes to
// the screen when they end.
#include "platform/gdiplus/Gdiplus.h"
#include "platform/window/WindowTypes.h"

#include <memory>

class CPaintScope {
public:
    // wholeClient: the paint covers the client area whatever the update said.
    explicit CPaintScope(CWnd& wnd, bool wholeClient = false);
    ~CPaintScope();
    CPaintScope(const CPaintScope&) = delete;
    CPaintScope& operator=(const CPaintScope&) = delete;

    // Null when the client area is empty.
    Gdiplus::Graphics* Graphics() { return m_graphics.get(); }
    const RECT& PaintRect() const { return m_rect; }

private:
    CWnd& m_wnd;
    RECT m_rect;
    std::unique_ptr<Gdiplus::Graphics> m_graphics;
};

class CClientGraphics {
public:
    // touched: what goes to the screen at the end; by default the whole client area.
    explicit CClientGraphics(CWnd& wnd);
    CClientGraphics(CWnd& wnd, const RECT& touched);
    ~CClientGraphics();
    CClientGraphics(const CClientGraphics&) = delete;
    CClientGraphics& operator=(const CClientGraphics&) = delete;

    Gdiplus::Graphics* Graphics() { return m_graphics.get(); }

private:
    CWnd& m_wnd;
    RECT m_touched;
    std::unique_ptr<Gdiplus::Graphics> m_graphics;
};
