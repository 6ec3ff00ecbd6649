#pragma once
// The window of a tracked popup menu: each open level (the menu, then every open submenu)
// is an override-redirect popup, and Track runs the modal loop over them. While the menu
// is up its first level holds the pointer and the keyboard: pointing at a submenu opens
// it, a release on an enabled command item chooses it (the left button, or the right too
// with TPM_RIGHTBUTTON), and a press outside every level, Escape, a broken grab or the
// owner's end cancels. The loop releases the UI lock while it waits and keeps timers and
// posted work running.
#include "platform/window/CWnd.h"

#include <memory>
#include <vector>

class CMenu;

class CPopupMenuWnd : public CWnd {
public:
    // The layout of a level in its client coordinates, in pixels.
    static constexpr int kBorder = 2;
    static constexpr int kItemHeight = 20;
    static constexpr int kSeparatorHeight = 8;
    static constexpr int kCharWidth = 7; // room per character of the longest text
    static constexpr int kMinWidth = 120;
    static constexpr int kTextIndent = 22; // the check column before the text
    static constexpr int kArrowRoom = 22;  // the submenu arrow after it

    // Shows the menu with its top-left corner at the screen point and tracks it; answers
    // the chosen command, 0 when cancelled, without a window layer or without owner. On
    // the window thread.
    static UINT Track(const CMenu& menu, UINT flags, POINT at, CWnd* owner);

    static RECT ItemRect(const CMenu& menu, int index);
    static RECT ClientRectOf(const CMenu& menu);

    ~CPopupMenuWnd() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    class Session;

    CPopupMenuWnd(const CMenu& menu, Session& session);
    // The item under the screen point, or -1.
    int ItemAt(POINT screen) const;
    void Highlight(int index);
    void Paint();

    const CMenu& m_menu;
    Session& m_session;
    int m_highlighted = -1;
};
