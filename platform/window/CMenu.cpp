/*
 * Holds a menu's items and answers for them by command id, and turns a user's choice into a
 * returned id or a WM_COMMAND. Lookups walk the item list and, at each popup item, the submenu it
 * points to, so checking or enabling through the top menu reaches items further down. Tracking
 * moves to the window thread, gets an id from the installed chooser or from CPopupMenuWnd, and
 * checks that id before anyone hears of it. Since work run meanwhile may delete the owner and the
 * menu, the owner is looked up again before the menu's own items are read.
 */
#include "platform/window/CMenu.h"

#include "platform/window/CPopupMenuWnd.h"
#include "platform/window/WindowLayer.h"
#include "platform/window/WindowThread.h"

namespace {

// A submenu that holds its parent would send the search round for ever.
constexpr int kMaxMenuDepth = 16;

// Whether the owner is still a window of ours, without touching it: work run while the
// menu was up may have deleted it, and this menu with it.
bool StillThere(const CWnd* owner, NativeWindow native)
{
    WindowLayer* layer = WindowLayer::Existing();
    // Only the pointer's value is compared with what the dispatcher has registered for the handle,
    // so a deleted owner is never dereferenced.
    return layer && native && layer->Dispatcher().FromNative(native) == owner;
}

PopupMenuChooser& Chooser()
{
    static auto* chooser = new PopupMenuChooser; // used until exit
    return *chooser;
}

CMenu::Item* FindIn(std::vector<CMenu::Item>& items, UINT id, int depth);

CMenu::Item* FindInSubmenu(CMenu* submenu, UINT id, int depth)
{
    // The top menu is searched at depth 0 and a submenu one deeper than its parent; at depth 16
    // the search goes no further down that branch.
    if (!submenu || depth >= kMaxMenuDepth)
        return nullptr;
    return FindIn(const_cast<std::vector<CMenu::Item>&>(submenu->Items()), id, depth + 1);
}

CMenu::Item* FindIn(std::vector<CMenu::Item>& items, UINT id, int depth)
{
    for (CMenu::Item& item : items) {
        // A popup item is only searched through, never matched by its own id, which stays 0. The
        // first match in item order wins when an id occurs twice.
        if (item.flags & MF_POPUP) {
            if (CMenu::Item* found = FindInSubmenu(item.submenu, id, depth))
                return found;
        } else if (!(item.flags & MF_SEPARATOR) && item.id == id) {
            return &item;
        }
    }
    return nullptr;
}

} // namespace

PopupMenuChooser SetPopupMenuChooser(PopupMenuChooser chooser)
{
    PopupMenuChooser previous = std::move(Chooser());
    Chooser() = std::move(chooser);
    return previous;
}

BOOL CMenu::CreatePopupMenu()
{
    m_items.clear();
    return TRUE;
}

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR idOrSubmenu, const char* text)
{
    Item item;
    item.flags = flags;
    if (flags & MF_POPUP) {
        item.submenu = reinterpret_cast<CMenu*>(idOrSubmenu);
        // Only a menu put directly into itself is refused here; longer rings are stopped by the
        // depth limit of the search.
        if (!item.submenu || item.submenu == this)
            return FALSE;
    } else if (!(flags & MF_SEPARATOR)) {
        item.id = UINT(idOrSubmenu);
    }
    // The pointer is kept as a plain number and never read as a string, so it may carry whatever
    // value the caller likes.
    if (flags & MF_OWNERDRAW)
        item.data = reinterpret_cast<uintptr_t>(text);
    else if (text)
        item.text = text;
    m_items.push_back(std::move(item));
    return TRUE;
}

CMenu::Item* CMenu::FindCommand(UINT id) { return FindIn(m_items, id, 0); }

CMenu* CMenu::GetSubMenu(int index) const
{
    if (index < 0 || size_t(index) >= m_items.size())
        return nullptr;
    const Item& item = m_items[size_t(index)];
    return (item.flags & MF_POPUP) ? item.submenu : nullptr;
}

int CMenu::CheckMenuItem(UINT id, UINT check)
{
    Item* item = FindCommand(id);
    if (!item)
        return -1;
    const int previous = int(item->flags & MF_CHECKED);
    item->flags = (item->flags & ~MF_CHECKED) | (check & MF_CHECKED);
    return previous;
}

int CMenu::EnableMenuItem(UINT id, UINT enable)
{
    Item* item = FindCommand(id);
    if (!item)
        return -1;
    const int previous = int(item->flags & (MF_GRAYED | MF_DISABLED));
    // Both bits are replaced together: an item with MF_DISABLED (2) given MF_GRAYED (1) ends with
    // 1, and the answer is 2.
    item->flags = (item->flags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
    return previous;
}

void CMenu::MeasureItem(MEASUREITEMSTRUCT*) const {}

void CMenu::DrawItem(DRAWITEMSTRUCT*) const {}

bool CMenu::IsChoosable(UINT id) const
{
    // 0 means cancelled, and it is also the id that submenus and separators carry.
    if (id == 0)
        return false;
    const Item* item = const_cast<CMenu*>(this)->FindCommand(id);
    return item && !(item->flags & (MF_GRAYED | MF_DISABLED));
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner)
{
    if (!IsWindowThread()) {
        // Asked from another thread (a component's trigger): the windows are the window
        // thread's, so the whole tracking runs there while this thread waits.
        BOOL answer = 0;
        RunOnWindowThread([&] { answer = TrackPopupMenu(flags, x, y, owner); });
        return answer;
    }
    if (!owner || !owner->IsWindow())
        return 0;
    const NativeWindow ownerNative = owner->Native();
    // A copy: the chooser may install another one.
    const PopupMenuChooser chooser = Chooser();
    const UINT chosen = chooser ? chooser(*this, POINT{x, y}) : CPopupMenuWnd::Track(*this, flags, POINT{x, y}, owner);
    // The order matters: IsChoosable reads this menu's items, which may have gone with the owner,
    // so StillThere has to come first.
    if (chosen == 0 || !StillThere(owner, ownerNative) || !IsChoosable(chosen))
        return 0;
    if (flags & TPM_RETURNCMD)
        return BOOL(chosen);
    if (!(flags & TPM_NONOTIFY))
        owner->SendMessage(WM_COMMAND, WPARAM(chosen), 0);
    return TRUE;
}
