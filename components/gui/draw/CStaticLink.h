#pragma once
// A static text that behaves as a hyperlink: its text underlined in the link colour, a
// pointing hand over it, and a click that hands the link (its window text while no link
// is set) to the desktop's opener; once opened it shows the visited colour. A link the
// desktop cannot open leaves it unvisited, and nothing is shown.
#include "platform/gdiplus/Font.h"
#include "platform/mfc/CString.h"
#include "platform/window/CWnd.h"

#include <memory>

class CStaticLink : public CWnd {
public:
    static constexpr unsigned kHandCursor = 5007;
    static constexpr COLORREF kLinkColour = 0xFF0000;    // blue
    static constexpr COLORREF kVisitedColour = 0x800080; // purple

    CStaticLink() = default;
    ~CStaticLink() override;

    void SetWindowText(const CString& text);
    const CString& GetWindowText() const { return m_text; }
    void SetLink(const CString& link) { m_link = link; }
    const CString& GetLink() const { return m_link; }
    // The control's font: a family and a cell height in pixels. The underlined font is
    // made from it when the text is first drawn.
    void SetFont(const CString& family, int cellHeight);
    bool IsVisited() const { return m_visited; }
    // What a click does, also for a control that has no window: true when the desktop
    // opened the link.
    bool Follow();

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Paint();

    CString m_text;
    CString m_link;
    CString m_fontFamily{"Arial"};
    int m_cellHeight = 13;
    std::unique_ptr<Gdiplus::Font> m_underlineFont;
    COLORREF m_linkColour = kLinkColour;
    COLORREF m_visitedColour = kVisitedColour;
    bool m_visited = false;
};
