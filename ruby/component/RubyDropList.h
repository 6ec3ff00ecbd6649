#pragma once
// The drop list a Ruby component's code asks for: its item text as items with depths, its
// columns, and the popup menu built from them. Items are numbered from 64000 in order
// (separators "-----" take a number too); an item followed by a deeper one is a submenu
// header and takes none.
#include "platform/mfc/CString.h"
#include "platform/window/CMenu.h"

#include <cstdint>
#include <memory>
#include <vector>

struct RubyDropItem {
    CString text;
    int depth = 0;
};

// Items separated by commas or line breaks, each trimmed (the text's end first); "<<"
// opens a submenu under the item before it and ">>" closes one (never below depth 0).
std::vector<RubyDropItem> ParseNestedItemList(const CString& text);

// The items a column holds, 0 for none: style "Scroll" never breaks; a style that reads
// as a positive number N breaks every N items; otherwise ("AutoCol" among them) a list
// taller than the screen ((count + 1) x itemHeight > screenHeight) breaks every
// screenHeight / itemHeight - 1 items; without a screen height, never.
int DropListColumnLength(int itemCount, const CString& style, int itemHeight, int screenHeight);

// The text the answer to command index k reports. Nested lists are looked up among all
// items, submenu headers included, so in a nested list the index (which counts only the
// numbered items) and the text may name different items; in a flat list they agree.
CString DropListItemText(const CString& items, int index);

// The menus open while a list of items with depths is built (the first one stays open):
// an item less deep than the one before closes as many submenus as it is less deep.
void CloseNestedMenus(std::vector<CMenu*>& open, int previousDepth, int depth);

class RubyDropListMenu {
public:
    static constexpr UINT kFirstCommand = 64000;
    RubyDropListMenu(const std::vector<RubyDropItem>& items, int checked, const std::vector<int32_t>& disabled,
                     int columnLength);
    CMenu& Menu() { return *m_menus.front(); }

private:
    CMenu& NewMenu();
    std::vector<std::unique_ptr<CMenu>> m_menus;
};
