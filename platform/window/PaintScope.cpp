/*
 * Both scopes draw through a Graphics of the window's surface and, on destruction, flush their
 * rectangle.
 */
#include "platform/window/PaintScope.h"

#include "platform/window/CWnd.h"

// The update rectangle is taken even when wholeClient replaces it, so the pending update is used
// up either way.
CPaintScope::CPaintScope(CWnd& wnd, bool wholeClient) : m_wnd(wnd), m_rect(wnd.TakeUpdateRect())
{
    if (wholeClient)
        m_rect = wnd.GetClientRect();
    m_graphics = wnd.Surface().NewGraphics();
    if (m_graphics)
        m_graphics->SetClip(Gdiplus::RectF(Gdiplus::REAL(m_rect.left), Gdiplus::REAL(m_rect.top),
                                           Gdiplus::REAL(m_rect.Width()), Gdiplus::REAL(m_rect.Height())));
}

CPaintScope::~CPaintScope()
{
    // The Graphics ends first, so none of this scope's drawing is still open at the flush.
    m_graphics.reset();
    m_wnd.FlushSurface(m_rect);
}

CClientGraphics::CClientGraphics(CWnd& wnd) : CClientGraphics(wnd, wnd.GetClientRect()) {}

CClientGraphics::CClientGraphics(CWnd& wnd, const RECT& touched)
    : m_wnd(wnd), m_touched(touched), m_graphics(wnd.Surface().NewGraphics())
{
}

CClientGraphics::~CClientGraphics()
{
    m_graphics.reset();
    m_wnd.FlushSurface(m_touched);
}
