/*
 * Keeps a window's picture in an off-screen bitmap and copies it to the screen on each paint. Both
 * WM_PAINT and Repaint end in ShowPicture, which calls the derived class's Paint when the bitmap
 * has nothing to show. Repaint and a size change release the bitmap, which forces that redraw.
 */
#include "toolbox/window/CPaddedWnd.h"

#include "platform/window/PaintScope.h"

const MessageMap* CPaddedWnd::GetMessageMap() const
{
    static const MessageMapEntry entries[] = {
        OnMessage<CPaddedWnd, &CPaddedWnd::OnPaint>(WM_PAINT),
        OnMessage<CPaddedWnd, &CPaddedWnd::OnSize>(WM_SIZE),
    };
    static const MessageMap map{BaseMessageMap(), entries, std::size(entries)};
    return &map;
}

void CPaddedWnd::Repaint()
{
    // Released even while hidden, so that the next paint does not show old content.
    m_offscreen.Release();
    if (!IsWindow() || !IsWindowVisible())
        return;
    CClientGraphics client(*this);
    ShowPicture(client.Graphics());
}

void CPaddedWnd::ShowPicture(Gdiplus::Graphics* target)
{
    if (!target || ClientWidth() <= 0 || ClientHeight() <= 0)
        return;
    m_offscreen.SetSize(ClientWidth(), ClientHeight());
    // The first answer is false when the picture was released: draw it, then show it.
    for (int attempt = 0; attempt < 2 && !m_offscreen.DrawCached(target); ++attempt) {
        if (!m_offscreen.GetGraphics())
            return;
        Paint(m_offscreen.GetGraphics());
        m_offscreen.DropCachedCopy();
        ++m_redraws;
    }
}

LRESULT CPaddedWnd::OnPaint(WPARAM, LPARAM)
{
    CPaintScope paint(*this, true);
    ShowPicture(paint.Graphics());
    return 0;
}

LRESULT CPaddedWnd::OnSize(WPARAM, LPARAM)
{
    // Released before OnResized, so an override that paints at once starts from a new picture.
    m_offscreen.Release();
    OnResized();
    return Default();
}
