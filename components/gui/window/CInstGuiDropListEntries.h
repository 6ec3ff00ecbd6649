#pragma once
// The entries of a front-panel drop list and the menus built from them. The text is split
// at commas (and line breaks), each piece trimmed; "<<" goes a level deeper and ">>" one
// back (never above the top). An entry followed by a deeper one is the title of the
// submenu holding the deeper ones; every other entry ("-----" draws a separator) is
// selectable and numbered 0, 1, 2 ... in order, as command 64000 + number.
#include "platform/mfc/CString.h"
#include "platform/window/CMenu.h"

#include <memory>
#include <vector>

struct CInstGuiDropListEntries {
    static constexpr UINT kFirstCommand = 64000;
    static constexpr size_t kMaxMenuLevels = 16; // as deep as the menu window opens

    std::vector<CString> entries; // titles and separators included
    std::vector<int> levels;      // each entry's depth
    // For each selectable entry in order, the number of titles before it.
    std::vector<int> leafOffsets;

    static CInstGuiDropListEntries Parse(const CString& text);
    int Count() const { return int(entries.size()); }
    // The text a selected index reports: the selectable entry it numbers where that lies
    // inside the entries, else the entry at the index itself; empty out of range.
    CString TextOf(int index) const;
};

// Rows per column from the menu option text: 0 when the list does not break into
// columns. "Scroll" never breaks; a leading positive integer (blanks and a sign first,
// anything after) breaks every that many rows; otherwise a list taller than the screen
// ((count + 1) x itemHeight > screenHeight) breaks every screenHeight / itemHeight - 1.
int DropListRowsPerColumn(const CString& option, int count, int itemHeight, int screenHeight);

// The menus of the entries: Menu() is the top one, its submenus owned here too. A column
// break (MF_MENUBARBREAK) comes before every rowsPerColumn-th item of each menu;
// the command 64000 + checked is checked when it lies in range (checked < 0: none).
class CInstGuiDropListMenu {
public:
    CInstGuiDropListMenu(const CInstGuiDropListEntries& entries, int rowsPerColumn, int checked);
    CMenu& Menu() { return *m_menus.front(); }
    // The outer menu holding the top one as its single item, "Dummy".
    CMenu& Outer() { return m_outer; }

private:
    CMenu& NewMenu();

    CMenu m_outer;
    std::vector<std::unique_ptr<CMenu>> m_menus;
};
