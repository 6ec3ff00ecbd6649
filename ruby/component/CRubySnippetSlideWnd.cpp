/*
 * Plays the snippet button's slide by drawing two ready-made bitmaps onto the view from a timer.
 * Start creates the window that owns the timer and draws the first frame; each tick then advances
 * the slide and draws again, until Stop destroys the window and asks for a repaint. The view is
 * kept as a plain pointer, so it has to outlive the slide.
 */
#include "ruby/component/CRubySnippetSlideWnd.h"

#include "platform/window/PaintScope.h"

#include <utility>

CRubySnippetSlideWnd::CRubySnippetSlideWnd(std::unique_ptr<Gdiplus::Bitmap> corner,
                                           std::unique_ptr<Gdiplus::Bitmap> button, const RubySnippetSlide& slide,
                                           std::function<void()> repaint)
    : m_corner(std::move(corner)), m_button(std::move(button)), m_slide(slide), m_repaint(std::move(repaint))
{
}

// Ends the timer along with the window, but unlike Stop asks for no repaint.
CRubySnippetSlideWnd::~CRubySnippetSlideWnd() { DestroyWindow(); }

bool CRubySnippetSlideWnd::Start(CWnd& view, const RECT& corner)
{
    // Create comes last, so a finished slide or a missing bitmap leaves no window behind.
    if (m_slide.IsDone() || !m_corner || !m_button || !Create(WS_CHILD, RECT{0, 0, 1, 1}, &view))
        return false;
    m_view = &view;
    m_area = corner;
    SetTimer(kFrameTimer, RubySnippetSlide::kFrameMs);
    DrawFrame();
    return true;
}

void CRubySnippetSlideWnd::Stop()
{
    // Makes a second call harmless: the repaint is asked for once per window.
    if (!IsWindow())
        return;
    DestroyWindow();
    if (m_repaint)
        m_repaint();
}

LRESULT CRubySnippetSlideWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_TIMER || wParam != kFrameTimer)
        return CWnd::WindowProc(message, wParam, lParam);
    m_slide.NextFrame();
    if (m_slide.IsDone())
        Stop();
    else
        DrawFrame();
    return 0;
}

void CRubySnippetSlideWnd::DrawFrame()
{
    CClientGraphics client(*m_view, m_area);
    Gdiplus::Graphics* g = client.Graphics();
    if (!g)
        return;
    const float left = float(m_area.left), top = float(m_area.top);
    // Offsets are zero or negative, so the button moves up past the corner's top edge; the clip
    // keeps it from painting outside.
    g->SetClip(Gdiplus::RectF(left, top, float(m_area.right - m_area.left), float(m_area.bottom - m_area.top)));
    // Drawn first, as it also wipes out the button of the frame before.
    g->DrawImage(m_corner.get(), left, top);
    g->DrawImage(m_button.get(), left, top + m_slide.Offset());
    g->ResetClip();
}
