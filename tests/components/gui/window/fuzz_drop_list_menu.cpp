// Random bytes as a drop list's entries text, with rows per column from the first byte:
// the parse keeps one level a entry, never negative, and one leaf offset for each entry
// that is no title; the menus built from it are at most sixteen deep, and their commands,
// in order, rise from 64000, at most one for each entry that is no title (a separator
// takes an index and shows none); an index outside the list shows no text.
#include "components/gui/window/CInstGuiDropListEntries.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void Walk(const CMenu& menu, size_t depth, UINT& next)
{
    if (depth > CInstGuiDropListEntries::kMaxMenuLevels)
        std::abort();
    for (const CMenu::Item& item : menu.Items()) {
        if (item.flags & MF_POPUP) {
            if (!item.submenu)
                std::abort();
            Walk(*item.submenu, depth + 1, next);
        } else if (item.id != 0) {
            // A separator entry takes an index but shows no command, so ids may skip.
            if (item.id < next)
                std::abort();
            next = item.id + 1;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const int rows = size ? int(int8_t(data[0])) : 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const CInstGuiDropListEntries list = CInstGuiDropListEntries::Parse(CString(text.c_str()));
    if (list.levels.size() != list.entries.size() || list.leafOffsets.size() > list.entries.size())
        std::abort();
    size_t titles = 0;
    for (size_t i = 0; i < list.levels.size(); ++i) {
        if (list.levels[i] < 0)
            std::abort();
        titles += i + 1 < list.levels.size() && list.levels[i + 1] > list.levels[i];
    }
    if (!list.entries.empty() && list.leafOffsets.size() != list.entries.size() - titles)
        std::abort();
    for (int k = -1; k <= list.Count(); ++k) {
        const CString shown = list.TextOf(k);
        if ((k < 0 || k >= list.Count()) && !shown.IsEmpty())
            std::abort();
    }
    CInstGuiDropListMenu menus(list, rows, rows);
    UINT next = CInstGuiDropListEntries::kFirstCommand;
    Walk(menus.Menu(), 1, next);
    if (next - CInstGuiDropListEntries::kFirstCommand > list.leafOffsets.size())
        std::abort();
    return 0;
}
