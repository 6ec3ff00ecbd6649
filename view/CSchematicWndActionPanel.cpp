// The selection's action panel as the pointer uses it: the button under the pointer is
// highlighted ("Link Selected" previews the links it would make), and a press and release
// on a button runs its action.
#include "view/CSchematicWnd.h"

#include "base/RunMode.h"
#include "editor/actions/CActionDeleteSelected.h"
#include "editor/actions/CActionMakeModule.h"
#include "editor/actions/CActionToggleAutoMGUI.h"
#include "editor/actions/CActionToggleAutoPGUI.h"
#include "engine/protocol/services/EngineSeams.h"
#include "platform/win/KeyState.h"

#include <array>
#include <cmath>

namespace {

// Ids returned by GetActionId. A button's index is its place on the bar and can differ from its
// id, so hover state keeps the index, and RunPanelAction turns it into an id before choosing a
// case.
enum PanelAction {
    kDelete = 0,
    kSetName = 1,
    kMoveInto = 2,
    kMakeModule = 3,
    kLinkSelected = 4,
    kAddToToolbox = 5,
    kProperties = 6,
    kToggleFrontPanel = 7,
    kToggleMinimize = 8,
    kToggleShowInParent = 9,
    kToggleEditPanel = 10,
    kCreateVst = 11,
    kCreateStandalone = 12,
    kFocusMode = 13,
};

constexpr UINT_PTR kLinkSelectedTimer = 2;
constexpr UINT kLinkSelectedDelayMs = 50;

bool HasArea(const Gdiplus::RectF& r) { return r.Width > 0 && r.Height > 0; }

// Pixel rectangle around a button with a margin that grows with the zoom. Left and top round down,
// right and bottom round up, so no partly covered pixel is missed. At zoom 8 the margin is
// floor(1.5) + 1 = 2, and a button from x 10 to 30 gives 8 to 32.
RECT Grown(const Gdiplus::RectF& r, float zoom)
{
    const float m = std::floor(zoom * 0.125f + 0.5f) + 1;
    return RECT{LONG(std::floor(r.X - m)), LONG(std::floor(r.Y - m)), LONG(std::ceil(r.X + r.Width + m)),
                LONG(std::ceil(r.Y + r.Height + m))};
}

// Smallest rectangle holding both. An empty rectangle at 0,0 would stretch the result to the
// corner of the window, so the caller checks HasArea first.
RECT Union(const RECT& a, const RECT& b)
{
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

bool IsFocusRunMode()
{
    const int mode = GetRunMode();
    return mode == kRunModeFLStudio || mode == kRunModeFLStudioAlt;
}

} // namespace

// The pointer comes in client pixels and is converted to canvas coordinates before the hit test.
// Callers take a result below zero as no button.
int CSchematicWnd::ActionPanelIndexAt(POINT client) const
{
    const Gdiplus::PointF canvas = m_modifier.PointFromModule(Gdiplus::PointF(float(client.x), float(client.y)));
    return m_modifier.HitTestActionBar(canvas);
}

// Repaints the given area, or the whole selection when extra is null. The panelRepaint flag is up
// only while the call runs, so painting code reached from here can tell this repaint from others.
void CSchematicWnd::RepaintActionPanel(const RECT* extra)
{
    m_drag.panelRepaint = true;
    if (extra)
        RedrawArea(*extra);
    else
        RepaintSelection();
    m_drag.panelRepaint = false;
}

// Index and rectangle are reset together. The empty rectangle later fails HasArea, which keeps a
// stale button area out of the next repaint.
void CSchematicWnd::ForgetActionPanelHover()
{
    m_drag.hoveredActionIndex = -1;
    m_drag.hoveredActionRect = Gdiplus::RectF();
}

// Called with the pointer position to move the highlight. It ends in one of three ways: the
// highlight is dropped, it stays as it was, or it moves to another button with the link previews
// brought up to date.
void CSchematicWnd::UpdateActionPanelHover(POINT client)
{
    if (m_modifier.IsRuntimePanelMode())
        return;
    // A drag in progress, or the left Alt key held in edit mode, counts as being over no button,
    // so an existing highlight is removed as well.
    const bool altPan = m_editFlag && GetKeyState(VK_LMENU) < 0;
    const int index = m_dragMode != 0 || altPan ? -1 : ActionPanelIndexAt(client);
    const float z = m_modifier.GetCurrentZoom();
    if (index < 0) {
        if (m_drag.hoveredActionIndex < 0)
            return;
        // Kept before ForgetActionPanelHover empties it, because the area of the old button still
        // has to be redrawn below.
        const Gdiplus::RectF old = m_drag.hoveredActionRect;
        ForgetActionPanelHover();
        m_drag.candidates.clear();
        m_drag.panelRepaint = true;
        RecreateBuffers();
        RepaintSelection();
        RedrawArea(Grown(old, z));
        m_drag.panelRepaint = false;
        return;
    }
    if (index == m_drag.hoveredActionIndex)
        return;
    const Gdiplus::RectF old = m_drag.hoveredActionRect;
    m_drag.hoveredActionRect = m_modifier.RectToModule(m_modifier.GetActionButtonRectAt(index));
    m_drag.hoveredActionIndex = index;
    const int id = m_modifier.GetActionId(index);
    // A changed number of previews needs the whole selection repainted, as links lie outside the
    // buttons. Going from three proposed links to the Delete button gives 3 to 0 and clears them;
    // going between two ordinary buttons stays 0 to 0 and repaints just the buttons.
    const size_t before = m_drag.candidates.size();
    if (id == kLinkSelected)
        m_drag.candidates = m_modifier.ProposeLinkSelected();
    else
        m_drag.candidates.clear();
    if (m_drag.candidates.size() != before || id == kAddToToolbox) {
        RepaintActionPanel(nullptr);
        return;
    }
    const RECT now = Grown(m_drag.hoveredActionRect, z);
    // With no earlier highlight there is no old button to restore, so the new button alone is
    // repainted.
    const RECT area = HasArea(old) ? Union(Grown(old, z), now) : now;
    RepaintActionPanel(&area);
}

// Relies on the index left by UpdateActionPanelHover and does no hit test of its own, so the hover
// must be current. True means the press belongs to the panel.
bool CSchematicWnd::PressActionPanel(POINT client)
{
    if (m_drag.hoveredActionIndex < 0)
        return false;
    m_actionPressed = true;
    UpdateHoverInfo(client);
    return true;
}

// Runs the action only if the press began on the panel and a button is still highlighted;
// otherwise the press is forgotten. The click is noted before the action starts, for
// TakeActionClick to collect.
bool CSchematicWnd::ReleaseActionPanel()
{
    if (!m_actionPressed || m_drag.hoveredActionIndex < 0) {
        m_actionPressed = false;
        return false;
    }
    m_actionClicked = true;
    const bool changed = RunPanelAction(m_drag.hoveredActionIndex);
    m_actionPressed = false;
    // The window is tested again after the action has run, since Redraw needs one that still
    // exists.
    if (changed && IsWindow())
        Redraw();
    return true;
}

// Reading the click also clears it, so one click is reported once.
bool CSchematicWnd::TakeActionClick()
{
    const bool clicked = m_actionClicked;
    m_actionClicked = false;
    return clicked;
}

// Returns true when the caller should redraw, and false for an unknown index, a refused action or
// a rename. The index is passed by value, so forgetting the hover inside does not change it.
bool CSchematicWnd::RunPanelAction(int index)
{
    const int id = m_modifier.GetActionId(index);
    if (id < 0)
        return false;
    // The highlight goes before the action changes the selection. It stays while links are
    // previewed and for the two toggles that leave the same buttons in use.
    if (m_drag.candidates.empty() && id != kToggleShowInParent && id != kToggleEditPanel)
        ForgetActionPanelHover();
    // Moving into a module and focusing a panel also work while browsing. Everything else needs
    // edit mode, and because the flag is tested first, a refused button ends without the message
    // IsEditingAllowed can show.
    const bool browseAction = m_browseFlag && (id == kMoveInto || id == kFocusMode);
    if (!browseAction && !(m_editFlag && IsEditingAllowed()))
        return false;
    switch (id) {
    case kDelete:
        DeleteSelection();
        // The hovered connector may belong to a component just deleted, so the pointer to it is
        // dropped before the redraw.
        m_hover.connectorHovering = false;
        m_hover.hoveredConnector = nullptr;
        Redraw();
        RepaintToolboxPane();
        return true;
    case kSetName:
        // The redraw comes first and the result is false, so ReleaseActionPanel does not redraw
        // over the label box that has just opened.
        Redraw();
        StartRenameSelected();
        return false;
    case kMoveInto:
        if (MoveIntoModule()) {
            Redraw();
            RepaintToolboxPane();
        }
        return true;
    case kMakeModule:
        if (!m_modifier.CopySelection().empty()) {
            m_dragMode = 0;
            PerformAction(std::make_unique<CActionMakeModule>(&m_modifier));
            Redraw();
        }
        return true;
    case kLinkSelected:
        StartLinkSelected();
        return true;
    case kAddToToolbox:
        if (m_toolbox)
            m_toolbox->AddModulesFromSelection(m_modifier.CopySelection());
        return true;
    case kProperties:
    case kToggleFrontPanel:
        TogglePrefabOfSelection(id == kProperties);
        return true;
    case kToggleMinimize:
        ToggleSelectedMinimize();
        return true;
    case kToggleShowInParent:
        m_modifier.ToggleFrontPanelsVisible();
        RepaintSelection();
        return true;
    case kToggleEditPanel:
        m_modifier.TogglePanelLocks();
        RepaintSelection();
        return true;
    case kCreateVst:
        m_modifier.CreateVstFromSelection();
        return true;
    case kCreateStandalone:
        if (const std::vector<CInstHandle> s = m_modifier.CopySelection(); s.size() == 1 && s.front().IsModule())
            ModuleExportExecutable(s.front().Get());
        return true;
    case kFocusMode:
        FocusSelectedPanel();
        return true;
    default:
        return true;
    }
}

void CSchematicWnd::StartRenameSelected()
{
    const std::vector<CInstHandle> selection = m_modifier.CopySelection();
    if (selection.empty() || !IsEditingAllowed())
        return;
    // Only the first selected component is renamed. Connector -1 means the component's own label;
    // ApplyConnectorCommand puts a real index here.
    m_drag.labelEditTarget = selection.front();
    m_drag.labelEditConnector = -1;
    OpenLabelEditBox();
}

void CSchematicWnd::StartLinkSelected()
{
    // The previewed links are copied for CreatePendingLinks, so they outlast a change of hover.
    // With provisional mode off they become ordinary undoable actions.
    m_pendingLinks = m_drag.candidates;
    m_provisionalMode = false;
    StartAutoLinkTimer(kLinkSelectedTimer, kLinkSelectedDelayMs);
    m_drag.candidateCount = 2;
}

void CSchematicWnd::TogglePrefabOfSelection(bool properties)
{
    const std::vector<CInstHandle> selection = m_modifier.CopySelection();
    if (selection.size() != 1)
        return;
    const CInstHandle& one = selection.front();
    if (properties) {
        // The action receives the present state and its opposite, which gives it both the value to
        // restore and the value to set.
        const bool shown = one.IsPropertiesPrefabShown();
        PerformAction(std::make_unique<CActionToggleAutoPGUI>(&m_modifier, one, shown, !shown));
    } else {
        const bool shown = one.IsGuiPrefabShown();
        PerformAction(std::make_unique<CActionToggleAutoMGUI>(&m_modifier, one, shown, !shown));
    }
    Redraw();
}

// Not an undoable change: the front panel is hidden or shown again.
void CSchematicWnd::ToggleSelectedMinimize()
{
    const std::vector<CInstHandle> selection = m_modifier.CopySelection();
    if (selection.empty())
        return;
    const CInstHandle& first = selection.front();
    // Only the first selected component is toggled, and it must be a module that can be minimised.
    // A module selected alone is left as it is while it shows its properties.
    if (!first.IsModule() || !first.CanMinimize() || (selection.size() == 1 && first.IsShowingProperties()))
        return;
    first.ToggleMinimized();
    Redraw();
}

void CSchematicWnd::FocusSelectedPanel()
{
    if (!IsFocusRunMode())
        return; // the engine's owner has no focus operation to call
    // Only a window of our own hears it: the host's windows know nothing of this record.
    CWnd* parent = GetParent();
    if (!parent || !parent->IsWindow())
        return;
    // The block lives on this stack frame. SendMessage returns only after the parent has handled
    // the message, so the pointer is valid for that long; a posted message would outlive it.
    std::array<int32_t, 8> block{};
    block[0] = 1;
    parent->SendMessage(WM_NOTIFY, kFocusPanelNotify, reinterpret_cast<LPARAM>(block.data()));
}
