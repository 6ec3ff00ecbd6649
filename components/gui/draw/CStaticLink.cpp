/*
 * Paints underlined text and opens a link when the left button is released over it. WindowProc
 * routes painting to Paint and the click to Follow; Follow sets the visited flag, and the repaint
 * it requests then picks the other colour. The underlined font is built lazily in Paint and
 * dropped by SetFont, so a font change takes effect at the next paint.
 */
#include "components/gui/draw/CStaticLink.h"

#include "base/ProcessRunner.h"
#include "components/gui/draw/DrawText.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/Color.h"
#include "platform/gdiplus/FontFamily.h"
#include "platform/win/SystemColours.h"
#include "platform/window/PaintScope.h"

namespace {

// A COLORREF holds blue in its high colour byte and red in its low one, the reverse of ARGB, so
// 0xFF0000 becomes 0xFF0000FF. The OR forces full opacity.
Gdiplus::ARGB FromColorRef(COLORREF colour)
{
    Gdiplus::Color c;
    c.SetFromCOLORREF(colour);
    return c.GetValue() | 0xFF000000u;
}

// Converts a cell height (ascent plus descent) to the em size that Font expects. With an em of
// 2048 and a cell of 2288 design units, a height of 13 gives 13 * 2048 / 2288, about 11.6 pixels.
// A height of zero or less falls back to 13, a missing family to Arial.
std::unique_ptr<Gdiplus::Font> UnderlinedFont(const CString& familyName, int cellHeight)
{
    using namespace Gdiplus;
    const FontFamily asked(familyName), arial(u"Arial");
    const FontFamily& family = asked.IsAvailable() ? asked : arial;
    constexpr INT style = FontStyleUnderline;
    const float em = family.GetEmHeight(style);
    const float cell = float(family.GetCellAscent(style) + family.GetCellDescent(style));
    const float height = float(cellHeight > 0 ? cellHeight : 13);
    return std::make_unique<Font>(&family, em > 0 && cell > 0 ? height * em / cell : height, style, UnitPixel);
}

} // namespace

// Destroying the window here, while the members still exist, keeps messages sent during
// destruction from meeting a half-destroyed object.
CStaticLink::~CStaticLink() { DestroyWindow(); }

void CStaticLink::SetWindowText(const CString& text)
{
    m_text = text;
    if (IsWindow())
        InvalidateRect(nullptr, TRUE);
}

void CStaticLink::SetFont(const CString& family, int cellHeight)
{
    m_fontFamily = family;
    m_cellHeight = cellHeight;
    m_underlineFont.reset();
    if (IsWindow())
        InvalidateRect(nullptr, TRUE);
}

LRESULT CStaticLink::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
    case WM_SETCURSOR:
        SetCursor(kHandCursor);
        // Zero lets window creation go on; TRUE for WM_SETCURSOR stops further processing that
        // could replace the hand.
        return message == WM_CREATE ? 0 : TRUE;
    case WM_PAINT:
        Paint();
        return 0;
    case WM_LBUTTONUP:
        Follow();
        return 0;
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}

bool CStaticLink::Follow()
{
    // The text is stored as the link, so GetLink returns it from the first click on.
    if (m_link.IsEmpty())
        m_link = m_text;
    // The opener gets the link as one argument, never through a shell.
    if (!OpenWithDesktop(m_link))
        return false;
    m_visited = true;
    InvalidateRect(nullptr, TRUE);
    return true;
}

void CStaticLink::Paint()
{
    CPaintScope paint(*this, true);
    Gdiplus::Graphics* g = paint.Graphics();
    if (!g)
        return;
    const RECT client = GetClientRect();
    Gdiplus::SolidBrush face{Gdiplus::Color(FromColorRef(GetSysColor(COLOR_BTNFACE)))};
    // The background is filled before the font and text checks, so an empty control still shows
    // the button face.
    g->FillRectangle(&face, 0.0f, 0.0f, Gdiplus::REAL(client.right), Gdiplus::REAL(client.bottom));
    if (!m_underlineFont)
        m_underlineFont = UnderlinedFont(m_fontFamily, m_cellHeight);
    if (!m_underlineFont->IsAvailable() || m_text.IsEmpty())
        return;
    DrawTextInRectNoWrap(g, Gdiplus::RectF(0, 0, Gdiplus::REAL(client.right), Gdiplus::REAL(client.bottom)), m_text,
                         m_underlineFont.get(), FromColorRef(m_visited ? m_visitedColour : m_linkColour), 0, 0, false);
}
