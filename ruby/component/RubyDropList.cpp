/*
 * Turns a comma-separated item text into items with depths, and those into a popup menu with
 * submenus and columns. The constructor walks the items once, keeping a stack of open menus whose
 * last entry receives the next item. Command numbers run on across all submenus, and the checked
 * and disabled indexes count the same way.
 */
#include "ruby/component/RubyDropList.h"

#include "base/StringUtils.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace {

constexpr const char* kSeparatorText = "-----";

// The style as a positive number of items a column, or 0.
int FixedColumnLength(const CString& style)
{
    const std::string text(style.GetString());
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be a number: "12" gives 12, while "12px", "0" and "-3" give 0, which
    // the caller takes as no fixed length.
    return error == std::errc() && end == text.data() + text.size() && value > 0 ? value : 0;
}

} // namespace

std::vector<RubyDropItem> ParseNestedItemList(const CString& text)
{
    std::vector<CString> tokens;
    SplitString(text, tokens, ",", true, true);
    std::vector<RubyDropItem> items;
    int depth = 0;
    for (const CString& token : tokens) {
        // The brackets only move the depth and make no item: "A,<<,B,>>,C" gives A at 0, B at 1
        // and C at 0.
        if (token == "<<")
            ++depth;
        else if (token == ">>")
            depth = std::max(0, depth - 1);
        else
            items.push_back({token, depth});
    }
    return items;
}

int DropListColumnLength(int itemCount, const CString& style, int itemHeight, int screenHeight)
{
    if (style == "Scroll")
        return 0;
    if (const int fixed = FixedColumnLength(style))
        return fixed;
    // Without a screen (no display) nothing is known to overflow.
    if (itemHeight <= 0 || screenHeight <= 0 || int64_t(itemCount + 1) * itemHeight <= screenHeight)
        return 0;
    // 50 items of 20 pixels on a 600 pixel screen need 51 x 20 = 1020, so a column holds 600 / 20
    // - 1 = 29. At least 1, since 0 would mean no breaks at all.
    return std::max(1, screenHeight / itemHeight - 1);
}

CString DropListItemText(const CString& items, int index)
{
    const std::vector<RubyDropItem> list = ParseNestedItemList(items);
    return index >= 0 && size_t(index) < list.size() ? list[size_t(index)].text : CString();
}

void CloseNestedMenus(std::vector<CMenu*>& open, int previousDepth, int depth)
{
    if (depth >= previousDepth || open.empty())
        return;
    // Depth can rise by two with one submenu opened, as in "A,<<,<<,B", so the difference may
    // exceed what is open. The limit keeps the first menu on the stack, which open.back() relies
    // on.
    const size_t closed = std::min(size_t(previousDepth - depth), open.size() - 1);
    open.resize(open.size() - closed);
}

RubyDropListMenu::RubyDropListMenu(const std::vector<RubyDropItem>& items, int checked,
                                   const std::vector<int32_t>& disabled, int columnLength)
{
    std::vector<CMenu*> open{&NewMenu()};
    std::vector<UINT> numbers;
    UINT command = kFirstCommand;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            CloseNestedMenus(open, items[i - 1].depth, items[i].depth);
        CMenu& menu = *open.back();
        UINT breakFlag = 0;
        // Counts the entries of the current menu only, so each submenu breaks into columns on its
        // own. With a length of 10 the 11th entry starts the second column.
        if (columnLength > 0 && menu.GetMenuItemCount() > 0 && menu.GetMenuItemCount() % columnLength == 0)
            breakFlag = MF_MENUBREAK;
        const std::string text(items[i].text.GetString());
        // Only the next item's depth shows that this one is a header, so this test comes before
        // the separator's.
        if (i + 1 < items.size() && items[i + 1].depth > items[i].depth) {
            CMenu& submenu = NewMenu();
            menu.AppendMenu(MF_POPUP | breakFlag, UINT_PTR(&submenu), text.c_str());
            open.push_back(&submenu);
        } else if (text == kSeparatorText) {
            menu.AppendMenu(MF_SEPARATOR | breakFlag, 0, nullptr);
            // Keeps numbers in step with positions in a flat list: in "A,-----,B", B gets 64002
            // and index 2.
            ++command;
        } else {
            menu.AppendMenu(MF_STRING | breakFlag, command++, text.c_str());
        }
    }
    // Indexes outside the numbered items are skipped, so a checked value of -1 marks nothing.
    const UINT count = command - kFirstCommand;
    if (checked >= 0 && UINT(checked) < count)
        Menu().CheckMenuItem(kFirstCommand + UINT(checked), MF_CHECKED);
    for (int32_t index : disabled)
        if (index >= 0 && UINT(index) < count)
            Menu().EnableMenuItem(kFirstCommand + UINT(index), MF_GRAYED);
}

// Each menu sits behind its own pointer, so the addresses held by the stack and by parent menus
// stay valid while m_menus grows.
CMenu& RubyDropListMenu::NewMenu()
{
    m_menus.push_back(std::make_unique<CMenu>());
    m_menus.back()->CreatePopupMenu();
    return *m_menus.back();
}
