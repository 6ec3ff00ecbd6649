/*
 * Parses the drop list's text into flat entries with depths, and builds nested menus from them.
 * Parse also records how many titles precede each selectable entry, so that TextOf can turn a
 * command number, which skips titles, back into an entry. The menu constructor gives out commands
 * in the same order, and the two must stay in step.
 */
#include "components/gui/window/CInstGuiDropListEntries.h"

#include "base/StringUtils.h"

#include <algorithm>
#include <climits>
#include <string>

namespace {

constexpr const char* kSeparatorText = "-----";

// The leading decimal integer of the text (blanks and a sign first, the rest ignored),
// held at the int's bounds; 0 without digits.
int LeadingInteger(const CString& text)
{
    const std::string s(text.GetString());
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r' || s[i] == '\n' || s[i] == '\v' || s[i] == '\f'))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    long long value = 0;
    // Capping at every digit keeps the next multiplication far inside long long; "99999999999"
    // ends as INT_MAX.
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
        value = std::min<long long>(value * 10 + (s[i] - '0'), INT_MAX);
    return int(negative ? -value : value);
}

} // namespace

CInstGuiDropListEntries CInstGuiDropListEntries::Parse(const CString& text)
{
    CInstGuiDropListEntries parsed;
    std::vector<CString> pieces;
    SplitString(text, pieces, ",", true, true);
    int level = 0, titles = 0;
    for (const CString& piece : pieces) {
        if (piece == "<<") {
            ++level;
            continue;
        }
        if (piece == ">>") {
            level = std::max(0, level - 1);
            continue;
        }
        if (!parsed.entries.empty()) {
            // Whether an entry is a title is known only when the next one arrives, so each pass
            // settles the entry before it. "A,<<,B,C,>>,D" has levels 0, 1, 1, 0 and gives the
            // offsets 1, 1, 1 for B, C and D.
            if (parsed.levels.back() < level)
                ++titles;
            else
                parsed.leafOffsets.push_back(titles);
        }
        parsed.entries.push_back(piece);
        parsed.levels.push_back(level);
    }
    // The last entry has nothing deeper after it, so it is selectable.
    if (!parsed.entries.empty())
        parsed.leafOffsets.push_back(titles);
    return parsed;
}

CString CInstGuiDropListEntries::TextOf(int index) const
{
    if (index < 0 || index >= Count())
        return CString();
    if (size_t(index) < leafOffsets.size()) {
        // With the entries A, B, C, D and A as a title, index 0 becomes 0 + 1 and gives B; index 2
        // gives D.
        const long long at = (long long)index + leafOffsets[size_t(index)];
        if (at < Count())
            return entries[size_t(at)];
    }
    return entries[size_t(index)];
}

int DropListRowsPerColumn(const CString& option, int count, int itemHeight, int screenHeight)
{
    if (option == "Scroll")
        return 0;
    if (option != "AutoCol" && !option.IsEmpty())
        if (const int rows = LeadingInteger(option); rows > 0)
            return rows;
    // Without a screen nothing is known to overflow.
    if (itemHeight <= 0 || screenHeight <= 0 || (long long)(count + 1) * itemHeight <= screenHeight)
        return 0;
    // With 59 entries of 20 pixels on a 1000 pixel screen, 60 x 20 exceeds 1000 and a column gets
    // 1000 / 20 - 1 = 49 rows.
    return std::max(1, screenHeight / itemHeight - 1);
}

CInstGuiDropListMenu::CInstGuiDropListMenu(const CInstGuiDropListEntries& list, int rowsPerColumn, int checked)
{
    struct Open {
        CMenu* menu;
        int count;
    };
    std::vector<Open> open{{&NewMenu(), 0}};
    UINT command = CInstGuiDropListEntries::kFirstCommand;
    const size_t count = std::min(list.entries.size(), list.levels.size());
    for (size_t i = 0; i < count; ++i) {
        const int level = list.levels[i];
        // Going back up closes submenus, but the top menu is always left open to receive entries.
        if (i > 0 && level < list.levels[i - 1])
            open.resize(open.size() - std::min(size_t(list.levels[i - 1] - level), open.size() - 1));
        Open& receiving = open.back();
        const std::string text(list.entries[i].GetString());
        UINT flags = text == kSeparatorText ? MF_SEPARATOR : MF_STRING;
        // The count is per menu: with 10 rows to a column, a selectable entry that is the 11th or
        // 21st item starts a new one.
        if (rowsPerColumn > 0 && receiving.count > 0 && receiving.count % rowsPerColumn == 0)
            flags |= MF_MENUBARBREAK;
        ++receiving.count;
        const bool title = i + 1 < count && list.levels[i + 1] > level;
        if (title && open.size() < CInstGuiDropListEntries::kMaxMenuLevels) {
            CMenu& submenu = NewMenu();
            receiving.menu->AppendMenu(MF_POPUP, UINT_PTR(&submenu), text.c_str());
            // This may move the elements of the vector, so receiving must not be used after it.
            open.push_back({&submenu, 0});
        } else if (title) {
            // Deeper than the menu window opens: the title stands greyed, its entries
            // follow in this menu.
            receiving.menu->AppendMenu(MF_STRING | MF_GRAYED, 0, text.c_str());
        } else {
            // Separators use up a command number too, as Parse counts them among the selectable
            // entries.
            receiving.menu->AppendMenu(flags, command++, text.c_str());
        }
    }
    if (checked >= 0 && (long long)checked < (long long)(command - CInstGuiDropListEntries::kFirstCommand))
        Menu().CheckMenuItem(CInstGuiDropListEntries::kFirstCommand + UINT(checked), MF_CHECKED);
    m_outer.CreatePopupMenu();
    m_outer.AppendMenu(MF_POPUP, UINT_PTR(&Menu()), "Dummy");
}

CMenu& CInstGuiDropListMenu::NewMenu()
{
    // The menus are held by pointer, so references to them stay valid while the vector grows.
    m_menus.push_back(std::make_unique<CMenu>());
    m_menus.back()->CreatePopupMenu();
    return *m_menus.back();
}
