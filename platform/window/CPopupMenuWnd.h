#pragma once
// The window of a tracked popup menu: each open level (the menu, then every open submenu)
// is an override-redirect popup, and Track runs the modal loop over them. While the menu
// is up its first level holds the pointer and the keyboard: pointing at a submenu opens
// it, a release on an enabled command item chooses it (the left button, or the right too
// with TPM_RIGHTBUTTON), and a press outside every level, Escape on the first level, a
// broken grab or the owner's end cancels. The loop releases the UI lock while it waits
// and keeps timers and posted work running.
//
// A level breaks into columns where its items ask (CPopupMenuWndLayout), measures its
// texts with the font it draws them in, and scrolls when taller than the screen: resting
// on an arrow row scrolls a row at once and a row a tick after, the wheel three rows a
// notch. Keys act on the innermost level: Up and Down move over the enabled items, Right
// or Enter open a submenu, Left or Escape close a level, Enter chooses. MF_OWNERDRAW
// items are sized and drawn by their menu's MeasureItem and DrawItem.
#include "platform/window/CPopupMenuWndLayout.h"
#include "platform/window/CWnd.h"

#include <memory>
#include <vector>

class CMenu;

class CPopupMenuWnd : public CWnd {
public:
    // The layout of a level in its client coordinates, in pixels.
    static constexpr int kBorder = CPopupMenuWndLayout::kBorder;
    static constexpr int kItemHeight = 20;
    static constexpr int kSeparatorHeight = 8;
    static constexpr int kTextIndent = 22; // the check column before the text
    static constexpr int kArrowRoom = 22;  // the submenu arrow after it
    static constexpr UINT kScrollTickMs = 100;
    static constexpr int kWheelRows = 3;

    // Shows the menu with its top-left corner at the screen point and tracks it; answers
    // the chosen command, 0 when cancelled, without a window layer or without owner. On
    // the window thread.
    static UINT Track(const CMenu& menu, UINT flags, POINT at, CWnd* owner);

    // A level of the menu as it opens now, on the present screen, unscrolled.
    static CPopupMenuWndLayout LayoutOf(const CMenu& menu);
    static RECT ItemRect(const CMenu& menu, int index) { return LayoutOf(menu).ItemRect(index); }
    static RECT ClientRectOf(const CMenu& menu) { return LayoutOf(menu).ClientRect(); }
    // The width of a menu text as the menu draws it.
    static int TextWidth(const std::string& text);

    ~CPopupMenuWnd() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    int Scroll() const { return m_scroll; }
    int Highlighted() const { return m_highlighted; }

private:
    class Session;

    CPopupMenuWnd(const CMenu& menu, CPopupMenuWndLayout layout, Session& session);
    // The item under the screen point, or -1.
    int ItemAt(POINT screen) const;
    int ArrowAt(POINT screen) const;
    void Highlight(int index);
    // The next enabled item after from in the direction step, round the end; -1 for none.
    int NextChoosable(int from, int step) const;
    void ScrollBy(int pixels);
    // The pointer rests on an arrow (-1 up, 1 down) or on none (0).
    void HoverArrow(int direction);
    void Paint();
    void PaintItem(Gdiplus::Graphics& g, int index, const RECT& r);
    void PaintArrows(Gdiplus::Graphics& g);

    const CMenu& m_menu;
    const CPopupMenuWndLayout m_layout;
    Session& m_session;
    int m_highlighted = -1;
    int m_scroll = 0;
    int m_hoverArrow = 0;
};
