// The toolbox as the schematic window sees it: attaching on both sides, the item list it
// repaints and the window's drags look for, the picture a move drags over it, the names of
// its menus and the module files the window reads through it.
#include "toolbox/lists/CToolbox.h"

#include "toolbox/modules/CModule.h"
#include "toolbox/window/CToolboxDragImage.h"
#include "toolbox/window/CToolboxItemsWnd.h"

#include <algorithm>

// m_target changes before either window is called, so a window that calls back with the new target
// returns at the first test. The old window is released before the new one is told; null only
// detaches.
void CToolbox::AttachSchematic(IToolboxTarget* target)
{
    if (target == m_target)
        return;
    IToolboxTarget* previous = m_target;
    m_target = target;
    if (previous)
        previous->SetToolbox(nullptr);
    if (target)
        target->SetToolbox(this);
}

void CToolbox::SelectItemOfType(int typeId)
{
    const int index = FindItemIndexByType(typeId);
    if (index < 0)
        return;
    CGOToolboxItem* item = GetAllItems()[size_t(index)];
    // The filter may leave the item out of the window's list. The window can select only what it
    // lists, so otherwise the toolbox just records the selection itself.
    const bool shown = m_itemsWindow && std::find(m_itemsWindow->GetItems().begin(), m_itemsWindow->GetItems().end(),
                                                  item) != m_itemsWindow->GetItems().end();
    if (shown)
        m_itemsWindow->SelectItem(item, false);
    else
        SetSelectedItem(item);
}

namespace {

// Keeps the list's order, because a name's position is the index added to the command base. The
// limit of 100 keeps recent ids at 64000 to 64099; a 101st name would land on 64100, the first
// favourite.
std::vector<CString> NamesOf(const std::vector<CGOToolboxItem*>& items, size_t limit)
{
    std::vector<CString> names;
    for (size_t i = 0; i < items.size() && i < limit; ++i)
        names.push_back(items[i]->GetName());
    return names;
}

} // namespace

std::vector<CString> CToolbox::GetRecentNames() const { return NamesOf(m_recentItems, kMenuCommandCount); }

std::vector<CString> CToolbox::GetFavouriteNames() const { return NamesOf(GetFavouriteItems(), kMenuCommandCount); }

void CToolbox::RepaintPane()
{
    // IsWindow comes first, since the pointer can be set while no window exists behind it.
    if (m_itemsWindow && m_itemsWindow->IsWindow() && m_itemsWindow->IsWindowVisible())
        m_itemsWindow->Repaint();
}

std::unique_ptr<IToolboxDragImage> CToolbox::CreateDragImage() const
{
    return std::make_unique<CToolboxDragImage>();
}

bool CToolbox::IsOverItemsWindow(POINT screen) const
{
    if (!m_itemsWindow || !m_itemsWindow->IsWindow() || !m_itemsWindow->IsWindowVisible())
        return false;
    // ScreenToClient rewrites the point in place, hence the copy.
    POINT client = screen;
    m_itemsWindow->ScreenToClient(&client);
    const RECT r = m_itemsWindow->GetClientRect();
    // Right and bottom are exclusive: a client area 200 wide takes x from 0 to 199.
    return client.x >= r.left && client.x < r.right && client.y >= r.top && client.y < r.bottom;
}

// Loads a fresh entry on each call and hands it to the caller; the toolbox's lists are not
// touched. Null means the file did not load.
std::unique_ptr<IToolboxModuleEntry> CToolbox::ReadModuleFile(const CString& path) const
{
    auto entry = std::make_unique<CModule>();
    int16_t version = 0;
    if (!entry->Load(path, false, version))
        return nullptr;
    return entry;
}
