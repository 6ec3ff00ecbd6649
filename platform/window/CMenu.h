#pragma once
// Popup menus: items with command ids, separators, check marks, greyed items and
// submenus, tracked at a screen point for an owner window. TrackPopupMenu answers the
// chosen command (TPM_RETURNCMD) or sends it to the owner as WM_COMMAND before it
// returns, while the one who asked for the menu is still there to hear it.
//
// Choosing: the menu is shown in a popup of its own and tracked until the user chooses or
// cancels (CPopupMenuWnd). A test may install a chooser instead, which sees the menu and
// answers a command id, or 0 to cancel. A choice that is not an enabled command item of
// the menu or of one of its submenus counts as cancelled.
#include "platform/window/WindowTypes.h"

#include <cstdint>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CWnd;
namespace Gdiplus {
class Graphics;
}

constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_MENUBARBREAK = 0x0020; // the item starts a new column, after a divider
constexpr UINT MF_MENUBREAK = 0x0040; // the item starts a new column
constexpr UINT MF_OWNERDRAW = 0x0100; // measured and drawn by the menu's MeasureItem and DrawItem
constexpr UINT MF_SEPARATOR = 0x0800;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_BYCOMMAND = 0x0000;

constexpr UINT ODT_MENU = 1;
constexpr UINT ODA_DRAWENTIRE = 0x0001;
constexpr UINT ODS_SELECTED = 0x0001;
constexpr UINT ODS_GRAYED = 0x0002;
constexpr UINT ODS_DISABLED = 0x0004;
constexpr UINT ODS_CHECKED = 0x0008;

// An owner-drawn item's size asked of its menu. The graphics measures text as the menu
// window will draw it (it stands for the screen's device context).
struct MEASUREITEMSTRUCT {
    UINT CtlType = ODT_MENU;
    UINT CtlID = 0;
    UINT itemID = 0;
    UINT itemWidth = 0;
    UINT itemHeight = 0;
    uintptr_t itemData = 0;
    Gdiplus::Graphics* graphics = nullptr;
};

// An owner-drawn item to draw on the graphics of the menu window, in its client pixels.
struct DRAWITEMSTRUCT {
    UINT CtlType = ODT_MENU;
    UINT CtlID = 0;
    UINT itemID = 0;
    UINT itemAction = ODA_DRAWENTIRE;
    UINT itemState = 0;
    Gdiplus::Graphics* graphics = nullptr;
    RECT rcItem{};
    uintptr_t itemData = 0;
};

constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_RIGHTBUTTON = 0x0002;
constexpr UINT TPM_NONOTIFY = 0x0080;
constexpr UINT TPM_RETURNCMD = 0x0100;

class CMenu {
public:
    struct Item {
        UINT flags = MF_STRING;
        UINT id = 0;          // the command; 0 for separators and submenus
        std::string text;
        CMenu* submenu = nullptr; // MF_POPUP: not owned, as with the system's menus
        uintptr_t data = 0;       // MF_OWNERDRAW: the caller's value, handed to MeasureItem and DrawItem
    };

    CMenu() = default;
    CMenu(const CMenu&) = default;
    CMenu& operator=(const CMenu&) = default;
    virtual ~CMenu() = default;

    BOOL CreatePopupMenu();
    // MF_POPUP: idOrSubmenu is the submenu's address. MF_OWNERDRAW: text is no text but
    // the item's data, as the address of the caller's own value.
    BOOL AppendMenu(UINT flags, UINT_PTR idOrSubmenu = 0, const char* text = nullptr);
    // Answer the item's previous check or enable state, or -1 when no item has the id (in
    // this menu or a submenu).
    int CheckMenuItem(UINT id, UINT check);
    int EnableMenuItem(UINT id, UINT enable);
    int GetMenuItemCount() const { return int(m_items.size()); }
    const std::vector<Item>& Items() const { return m_items; }
    CMenu* GetSubMenu(int index) const;

    // x, y are screen coordinates. From another thread the tracking runs on the window
    // thread, and the command is sent there. Answers the command with TPM_RETURNCMD, else TRUE when
    // a command was chosen and sent (unless TPM_NONOTIFY); 0 when cancelled, without an
    // owner window, or when the owner went while the menu was up.
    BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* owner);

    // Whether the id is an enabled command item here or in a submenu.
    bool IsChoosable(UINT id) const;

    // The size and the picture of this menu's MF_OWNERDRAW items; by default an item of
    // no size that draws nothing.
    virtual void MeasureItem(MEASUREITEMSTRUCT* measure) const;
    virtual void DrawItem(DRAWITEMSTRUCT* draw) const;

private:
    Item* FindCommand(UINT id);

    std::vector<Item> m_items;
};

// Sees the menu about to be tracked and the screen point; answers a command or 0.
using PopupMenuChooser = std::function<UINT(const CMenu& menu, POINT at)>;
// Installs a chooser for this process (an empty one removes it); answers the one it replaces.
PopupMenuChooser SetPopupMenuChooser(PopupMenuChooser chooser);
