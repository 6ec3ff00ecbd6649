// The schematic editor's right press: the connector popup for a connector whose type may
// change, the drawing-order menu of a selected front-panel item, the menu of the
// selection, of a link (its bend points and straight end) and of the empty canvas (the
// toolbox's favourites and recent items), or, by option, the way up out of the module.
// The menus are built here from a table by their ids; the window handles their commands.
// With the edit flag clear (the plug-ins) no menu opens.
#include "view/CSchematicWnd.h"

#include "base/COptions.h"
#include "engine/modules/LinkGeom.h"
#include "engine/protocol/CLink.h"
#include "platform/window/CMenu.h"
#include "platform/win/KeyState.h"
#include "platform/window/CursorTable.h"

#include <algorithm>
#include <array>
#include <memory>

namespace {

constexpr UINT kCanvasMenu = 103;
constexpr UINT kComponentMenu = 104;
constexpr UINT kModuleMenu = 105;
constexpr UINT kSelectionMenu = 106;
constexpr UINT kLinkMenu = 107;
constexpr UINT kPanelItemMenu = 108;
constexpr UINT kWirelessMenu = 109;
constexpr UINT kRecentCommandBase = 64000;
constexpr UINT kFavouriteCommandBase = 64100;
constexpr size_t kMenuItemLimit = 100;
constexpr std::array<int, 3> kWirelessTypes{401, 402, 419};

// One entry of a menu: a command, a separator (id 0, no text), a caption that stands
// greyed for a list left empty or for what the menu is about (id 0), or the start of a
// submenu (MF_POPUP) holding the entries up to the next submenu.
struct MenuEntry {
    UINT menu;
    UINT flags;
    UINT id;
    const char* text;
};

constexpr MenuEntry kMenus[] = {
    {kCanvasMenu, MF_POPUP, 0, "Favourites"},
    {kCanvasMenu, MF_GRAYED, 0, "No Favourites"},
    {kCanvasMenu, MF_POPUP, 0, "Recent"},
    {kCanvasMenu, MF_GRAYED, 0, "No Recent Items"},
    {kComponentMenu, MF_GRAYED, 0, "Component"},
    {kModuleMenu, MF_GRAYED, 0, "Module"},
    {kSelectionMenu, MF_GRAYED, 0, "Selection"},
    {kLinkMenu, MF_STRING, CSchematicWnd::kCommandLinkAddPoint, "Add Bend Point"},
    {kLinkMenu, MF_STRING, CSchematicWnd::kCommandLinkRemovePoint, "Remove Bend Point"},
    {kLinkMenu, MF_STRING, CSchematicWnd::kCommandLinkStraighten, "Straighten"},
    {kLinkMenu, MF_STRING, CSchematicWnd::kCommandLinkToggleStraightEnd, "Straight End"},
    {kLinkMenu, MF_SEPARATOR, 0, nullptr},
    {kLinkMenu, MF_STRING, CSchematicWnd::kCommandLinkDelete, "Delete Link"},
    {kPanelItemMenu, MF_STRING, CSchematicWnd::kCommandGuiItemForward, "Bring Forward"},
    {kPanelItemMenu, MF_STRING, CSchematicWnd::kCommandGuiItemToFront, "Bring to Front"},
    {kPanelItemMenu, MF_STRING, CSchematicWnd::kCommandGuiItemBackward, "Send Backward"},
    {kPanelItemMenu, MF_STRING, CSchematicWnd::kCommandGuiItemToBack, "Send to Back"},
    {kWirelessMenu, MF_GRAYED, 0, "Wireless"},
};

// A menu of the table with the submenus it owns; an id without entries shows nothing.
class SchematicMenu {
public:
    explicit SchematicMenu(UINT id)
    {
        m_popup.CreatePopupMenu();
        CMenu* target = &m_popup;
        for (const MenuEntry& e : kMenus) {
            if (e.menu != id)
                continue;
            if (e.flags & MF_POPUP) {
                m_subs.push_back(std::make_unique<CMenu>());
                m_subs.back()->CreatePopupMenu();
                m_popup.AppendMenu(MF_POPUP, UINT_PTR(m_subs.back().get()), e.text);
                target = m_subs.back().get();
            } else {
                target->AppendMenu(e.flags, e.id, e.text);
            }
            m_loaded = true;
        }
    }
    bool IsLoaded() const { return m_loaded; }
    CMenu& Popup() { return m_popup; }
    // A submenu's entries become the names, as commands from base + 0 on, at most the
    // limit; an empty list leaves the submenu as it was.
    void FillSubmenu(size_t index, const std::vector<CString>& names, UINT base)
    {
        if (index >= m_subs.size() || names.empty())
            return;
        CMenu filled;
        filled.CreatePopupMenu();
        for (size_t i = 0; i < names.size() && i < kMenuItemLimit; ++i)
            filled.AppendMenu(MF_STRING, base + UINT(i), names[i].GetString());
        *m_subs[index] = filled;
    }

private:
    CMenu m_popup;
    std::vector<std::unique_ptr<CMenu>> m_subs;
    bool m_loaded = false;
};

UINT Enabled(bool on) { return on ? MF_ENABLED : MF_GRAYED; }

} // namespace

bool CSchematicWnd::OpenSchematicContextMenu(POINT client)
{
    if (!m_editFlag || m_modifier.IsRuntimePanelMode() || !GetEngine())
        return false;
    // A move in progress makes its links at the press (its own part); a link drag, a
    // resize or a panel press takes no menu.
    if (m_dragMode == 2)
        return false;
    if (m_dragMode == 3 || m_dragMode == 6 || Live(m_pressed))
        return true;
    const Gdiplus::PointF canvas = m_modifier.PointFromModule(Gdiplus::PointF(float(client.x), float(client.y)));
    POINT screen = client;
    ClientToScreen(&screen);
    CInstHandle c;
    if (m_modifier.HitTestComponent(canvas, &c)) {
        HideHoverTip();
        return OpenComponentMenu(c, canvas, client, screen);
    }
    if (CLink* link = m_hover.linkHovering ? m_hover.hoveredLink : nullptr) {
        OpenLinkMenu(link, screen);
        return true;
    }
    if (GetOptions().rightClickLeavesModule) {
        GoUpLevel();
        return true;
    }
    OpenCanvasMenu(client, screen);
    return true;
}

bool CSchematicWnd::OpenComponentMenu(const CInstHandle& c, const Gdiplus::PointF& canvas, POINT client, POINT screen)
{
    const float z = m_modifier.GetCurrentZoom();
    const int connector = c.HitTestConnectors(canvas, z);
    if (connector >= 0 && c.IsConnectorEditable(connector)) {
        SetCursor(kCursorArrow);
        RedrawClientRect(GetHoveredConnectorRect());
        ClearConnectorHover();
        OpenConnectorPopup(c, connector, screen);
        return true;
    }
    bool used = false;
    if (IsOnEditedPanel(c, canvas))
        used = OnPanelRButtonDown(c, client, screen);
    const bool item = c.PanelHitTest(canvas, z) != nullptr;
    if (item && !used)
        return false; // the front panel hears the press
    const bool onLabel = c.IsPointOnLabel(this, canvas, z) && (!c.GetName().IsEmpty() || GetKeyState(VK_CONTROL) < 0);
    if (!onLabel && !used) {
        if (GetKeyState(VK_SHIFT) < 0)
            m_modifier.SelectAt(canvas, true);
        else if (!m_modifier.IsSelected(c))
            m_modifier.SelectAt(canvas, false);
    }
    if (used)
        return true;
    Redraw();
    const std::vector<CInstHandle> selection = m_modifier.CopySelection();
    UINT id = kSelectionMenu;
    if (selection.size() == 1) {
        const int type = selection[0].GetTypeId();
        const bool wireless = std::find(kWirelessTypes.begin(), kWirelessTypes.end(), type) != kWirelessTypes.end();
        id = wireless ? kWirelessMenu : m_modifier.AnyModuleSelected() ? kModuleMenu : kComponentMenu;
    }
    m_lastPoint = client;
    ShowSchematicMenu(id, screen, nullptr);
    return true;
}

bool CSchematicWnd::OnPanelRButtonDown(const CInstHandle& module, POINT client, POINT screen)
{
    m_panelEditor.SetModule(module);
    const float z = m_modifier.GetCurrentZoom();
    const Gdiplus::PointF canvas = m_modifier.PointFromModule(Gdiplus::PointF(float(client.x), float(client.y)));
    const Gdiplus::PointF origin = m_panelEditor.GetPanelOrigin(z);
    CGuiItemRef item;
    if (!m_panelEditor.FindItemAt(Gdiplus::PointF(canvas.X - origin.X, canvas.Y - origin.Y), z, item, nullptr))
        return false;
    const std::vector<CGuiItemRef>& selected = m_panelEditor.m_selection;
    if (std::none_of(selected.begin(), selected.end(), [&](const CGuiItemRef& s) { return s.SameItem(item); }))
        return false;
    RepaintSelection();
    ShowSchematicMenu(kPanelItemMenu, screen, [this](CMenu& menu) {
        const bool later = m_panelEditor.CanMoveGroupLater(), earlier = m_panelEditor.CanMoveGroupEarlier();
        menu.EnableMenuItem(kCommandGuiItemForward, Enabled(later));
        menu.EnableMenuItem(kCommandGuiItemToFront, Enabled(later));
        menu.EnableMenuItem(kCommandGuiItemBackward, Enabled(earlier));
        menu.EnableMenuItem(kCommandGuiItemToBack, Enabled(earlier));
    });
    return true;
}

void CSchematicWnd::OpenLinkMenu(CLink* link, POINT screen)
{
    m_hover.linkPhase = 0;
    m_hover.linkHovering = false;
    SetContextLink(link);
    const float z = m_modifier.GetCurrentZoom();
    const POINT p = m_modifier.IntPointFromModule(m_lastPoint);
    const CLinkHandle h(link);
    const bool nearPoint = LinkGeom_HitTestPoint(h, Gdiplus::PointF(float(p.x), float(p.y)), z * 0.5f, z) >= 0;
    const bool bent = LinkGeom_HasPoints(h);
    ShowSchematicMenu(kLinkMenu, screen, [&](CMenu& menu) {
        menu.EnableMenuItem(kCommandLinkAddPoint, Enabled(!nearPoint));
        menu.EnableMenuItem(kCommandLinkRemovePoint, Enabled(nearPoint));
        menu.EnableMenuItem(kCommandLinkStraighten, Enabled(bent));
        menu.CheckMenuItem(kCommandLinkToggleStraightEnd, link->HasStraightEnd() ? MF_UNCHECKED : MF_CHECKED);
        menu.EnableMenuItem(kCommandLinkToggleStraightEnd, Enabled(bent));
    });
}

void CSchematicWnd::OpenCanvasMenu(POINT client, POINT screen)
{
    m_modifier.SetInsertPosFromView(Gdiplus::PointF(float(client.x), float(client.y)));
    ShowSchematicMenu(kCanvasMenu, screen, nullptr);
}

void CSchematicWnd::ShowSchematicMenu(UINT id, POINT screen, const std::function<void(CMenu&)>& setUp)
{
    SchematicMenu menu(id);
    if (!menu.IsLoaded())
        return;
    if (id == kCanvasMenu && m_toolbox) {
        menu.FillSubmenu(0, m_toolbox->GetFavouriteNames(), kFavouriteCommandBase);
        menu.FillSubmenu(1, m_toolbox->GetRecentNames(), kRecentCommandBase);
    }
    if (setUp)
        setUp(menu.Popup());
    m_menuShown = true;
    // The window handles the menus' commands itself: WM_COMMAND comes back here.
    menu.Popup().TrackPopupMenu(TPM_RIGHTBUTTON, screen.x, screen.y, this);
}
