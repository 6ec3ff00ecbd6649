// The schematic window's mouse input: presses, moves, releases, double-clicks, the wheel
// and leaving, routed to the front panels under the pointer and, in the editor, to the
// drags that edit (started here, carried out in the gesture files). In the plug-ins only
// the front-panel routing, the hover events and the wheel run.
#include "view/CSchematicWnd.h"

#include "base/RunMode.h"
#include "engine/modules/CInstCustom.h"
#include "engine/modules/ModuleContents.h"
#include "engine/protocol/CMouseEvent.h"
#include "engine/synth/CSynth.h"
#include "platform/mfc/CMutex.h"
#include "platform/win/KeyState.h"
#include "platform/window/PointerServices.h"

#include <algorithm>

namespace {

// The halves are read as signed 16-bit values, so a captured drag that goes left of or above the
// window keeps its negative coordinates: a low word of 0xFFFB gives x = -5, not 65531.
POINT PointOf(LPARAM lp)
{
    return {GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
}

// The point a leaving pointer is reported at: outside every panel and area.
constexpr float kGonePoint = -999.0f;

// GetKeyState sets the high bit while a key is down, which makes the result negative; the toggle
// bit alone (value 1) does not count.
bool Held(int vk) { return GetKeyState(vk) < 0; }

// The drag modes this file dispatches; the others belong to the link and panel gestures.
enum DragMode : int { kNoDrag = 0, kPan = 1, kMove = 2, kLinkDrag = 3, kBendDrag = 4, kBand = 5, kResize = 6 };

bool IsPanelEditMode(int mode) { return mode >= 7 && mode <= 12; }

// The exported executable and the plug-ins: the view shows a running panel only.
bool PluginRunMode(int mode) { return mode >= kRunModeExecutable && mode <= kRunModeVst3; }

} // namespace

Gdiplus::PointF CSchematicWnd::GridPoint(POINT client) const
{
    return m_modifier.ClientToGrid(Gdiplus::PointF(float(client.x), float(client.y)));
}

// The modifier tests in canvas units, so the grid point is scaled by the zoom first: at zoom 2,
// grid (10, 5) is tested at (20, 10). Null means that no component is there.
CInst* CSchematicWnd::HitTest(const Gdiplus::PointF& grid) const
{
    const float z = m_modifier.GetCurrentZoom();
    CInstHandle hit;
    return m_modifier.HitTestComponent(Gdiplus::PointF(grid.X * z, grid.Y * z), &hit) ? hit.Get() : nullptr;
}

// Turns a remembered pointer into a usable one. It only compares addresses with the components of
// the shown module and never dereferences the argument, so it may be asked about a component that
// has since been deleted. Null comes back for that, for a null argument, and when no module is
// shown.
CInst* CSchematicWnd::Live(CInst* component) const
{
    const CInstCustom* module = m_modifier.GetShownModule();
    if (!component || !module)
        return nullptr;
    const std::vector<CInst*>& components = module->GetContents().GetComponents();
    return std::find(components.begin(), components.end(), component) != components.end() ? component : nullptr;
}

// Builds one event at the current zoom and hands it to the component. The result is the claimed
// flag as the component left it, which the wheel uses to decide whether the view may react; a null
// component claims nothing.
bool CSchematicWnd::Deliver(CInst* component, int kind, const Gdiplus::PointF& grid, float wheel)
{
    if (!component)
        return false;
    CMouseEvent event;
    event.kind = kind;
    event.x = grid.X;
    event.y = grid.Y;
    event.zoom = m_modifier.GetCurrentZoom();
    event.wheel = wheel;
    component->SchematicMouseEvent(&event);
    return event.claimed;
}

void CSchematicWnd::HandFocusBack()
{
    if (m_modifier.IsRuntimePanelMode() && m_focusReturn && m_focusReturn->IsWindow())
        m_focusReturn->SetFocus();
}

// Only notes that another window took the mouse during a press; EndTakenPress does the cleaning up
// at the next move or press. A plain ReleaseCapture reports a null taker and so does not count,
// which lets OnLButtonUp release the capture while m_buttonDown is still set.
LRESULT CSchematicWnd::OnCaptureChanged(WPARAM, LPARAM taker)
{
    if (m_buttonDown && taker && taker != LPARAM(this))
        m_pressTaken = true;
    return 0;
}

// Plays the left release that went to the window holding the capture, at the last point seen here.
// If the press has already ended, for example by loss of focus, only the flag is cleared.
void CSchematicWnd::EndTakenPress()
{
    if (!m_pressTaken)
        return;
    // Not while the window that took it still holds the pointer.
    if (CWnd* holder = CWnd::GetCapture(); holder && holder != this)
        return;
    m_pressTaken = false;
    if (m_buttonDown)
        OnLButtonUp(0, MAKELPARAM(m_lastPoint.x, m_lastPoint.y));
}

LRESULT CSchematicWnd::OnLButtonDown(WPARAM flags, LPARAM lp)
{
    // Has to precede the new press: the release it may play clears m_buttonDown and m_pressed,
    // which would otherwise wipe out the press being started.
    EndTakenPress();
    const POINT point = PointOf(lp);
    m_actionClicked = false;
    if (CWnd::GetFocus() != this)
        m_clickActivation = true;
    if (m_menuHandler) {
        m_menuHandler = nullptr;
        Redraw();
    }
    if (m_menuShown) {
        m_menuShown = false;
        Redraw();
    }
    SetFocus();
    // With the capture, moves and the release arrive here even when the pointer is outside the
    // window.
    SetCapture();
    m_buttonDown = true;
    m_mouseDownPoint = m_lastPoint = point;
    PressAt(flags, point);
    // The press may have run a modal loop (a drop list's menu) in which the host closed
    // the editor: a destroyed window only unwinds.
    if (!IsWindow())
        return 0;
    UpdateHoverInfo(point);
    return Default();
}

// The order of the tests is the order of priority, and the first taker ends the press: Alt pan,
// action panel, front panel, a drag already running, link gesture, component, and last the rubber
// band on empty canvas.
void CSchematicWnd::PressAt(WPARAM flags, POINT point)
{
    if (m_editFlag && Held(VK_LMENU)) {
        BeginPan();
        return;
    }
    if (PressActionPanel(point))
        return;
    if (BeginPanelPress(flags, point))
        return;
    if (m_dragMode != kNoDrag)
        return;
    if (BeginLinkGesture(point))
        return;
    if (CInst* c = HitTest(GridPoint(point))) {
        PressOnComponent(CInstHandle(c), point);
        return;
    }
    if (m_editFlag || m_browseFlag)
        BeginRubberBand();
}

void CSchematicWnd::PressOnComponent(const CInstHandle& c, POINT point)
{
    const float z = m_modifier.GetCurrentZoom();
    const POINT at = m_modifier.IntPointFromModule(point);
    const Gdiplus::PointF canvas(float(at.x), float(at.y));
    const bool panelMode = m_modifier.IsRuntimePanelMode();
    const bool onHandle = c.IsResizable() && c.HitTestResizeHandle(canvas, z);
    if (IsPanelEditMode(m_dragMode) || m_dragMode == kLinkDrag || m_dragMode == kBendDrag)
        return;
    Gdiplus::PointF grid = GridPoint(point);
    const bool item = c.Get()->SchematicHitTest(&grid);
    // -2 stands for no label under the pointer; any other value is kept as the label to edit. A
    // running panel has no label editing, so it is not asked.
    const int label = panelMode ? -2 : LabelAt(c, canvas);
    if ((m_editFlag || m_browseFlag) && !panelMode && !item && label == -2)
        SelectionClick(c, canvas);
    CSynth* engine = GetEngine();
    if (item && engine && (!panelMode || c.IsModule())) {
        CSingleLock gui(&engine->GetGuiMutex(), TRUE);
        // Set before the delivery, because the component may run a modal loop inside it and the
        // events arriving meanwhile look up m_pressed. A press that is still live keeps its owner.
        if (!Live(m_pressed))
            m_pressed = c.Get();
        Deliver(c.Get(), mouseLDown, GridPoint(point));
        return;
    }
    if (!m_editFlag || item)
        return;
    // The selection is counted after SelectionClick above, so this sees the state the press has
    // just made. Only a single selected component can be resized.
    if (onHandle && m_modifier.CopySelection().size() == 1) {
        BeginResizeComponent();
    } else if (label != -2) {
        m_drag.labelEditTarget = c;
        m_drag.labelEditConnector = label;
        StartLabelEdit();
    } else if (c.IsModule() && c.HasPropertiesGui() && c.HitTestPropertiesButton(canvas, z)) {
        PressPropertiesButton(c);
    } else {
        StartMoveSelection(point);
    }
}

LRESULT CSchematicWnd::OnMouseMove(WPARAM flags, LPARAM lp)
{
    ProcessMouseMove(flags, PointOf(lp), true);
    return 0;
}

// Runs the move handling without a mouse message, from the pointer's current position. The repeat
// filter is off, since the pointer may be still while what lies under it has changed.
void CSchematicWnd::RefreshHover()
{
    POINT point = GetPointerPos();
    ScreenToClient(&point);
    WPARAM flags = 0;
    if (GetKeyState(VK_CONTROL) < 0)
        flags |= MK_CONTROL;
    if (GetKeyState(VK_SHIFT) < 0)
        flags |= MK_SHIFT;
    ProcessMouseMove(flags, point, false);
}

// Updates the hovered component, then sends the move either to the pressed component or to the
// running drag and the hover displays. A nonzero result is the number of child windows that kept
// the move from being handled.
size_t CSchematicWnd::ProcessMouseMove(WPARAM, POINT point, bool filterRepeats)
{
    EndTakenPress();
    if (filterRepeats) {
        // Windows can send WM_MOUSEMOVE without any movement; such repeats stop here.
        if (point.x == m_filteredPoint.x && point.y == m_filteredPoint.y) {
            Default();
            return 0;
        }
        m_filteredPoint = point;
    }
    if (const size_t children = GetChildWindowCount())
        return children;
    CSynth* engine = GetEngine();
    if (!engine)
        return 0;
    CSingleLock gui(&engine->GetGuiMutex(), TRUE);
    // Leave tracking is one-shot: WM_MOUSELEAVE ends it and OnMouseLeave clears the flag, so the
    // next move arms it again.
    if (!m_leaveTracking)
        m_leaveTracking = TrackMouseLeave() != FALSE;
    // Both points are kept because drags work from the pair: from (100, 50) to (103, 48) a drag is
    // handed both ends of a step of 3, -2.
    m_previousPoint = m_lastPoint;
    m_lastPoint = point;
    Gdiplus::PointF p = GridPoint(point);
    // Both pointers are checked before use, since the components may have gone since the last
    // event.
    m_hovered = Live(m_hovered);
    m_pressed = Live(m_pressed);
    // The component hovered so far hears the move even if the pointer has just left it, so it can
    // notice that the point is now outside.
    if (m_hovered && !m_pressed)
        Deliver(m_hovered, mouseMove, p);
    CInst* c = HitTest(p);
    if (m_dragMode == kMove || !c) {
        m_hovered = nullptr;
    } else if (c != m_hovered && (!m_modifier.IsRuntimePanelMode() || c->IsModule())) {
        Deliver(c, mouseMove, p);
        m_hovered = c;
    }
    // A pressed component takes the whole move: no drag runs and no hover display changes until it
    // is released.
    if (m_pressed) {
        HideHoverTip();
        Deliver(m_pressed, mouseMoveCaptured, p);
        return 0;
    }
    DispatchDrag(point);
    const bool altPan = m_editFlag && Held(VK_LMENU);
    if (m_dragMode == kNoDrag && !altPan && m_drag.hoveredActionIndex == -1 && !m_hover.connectorHovering)
        if (CInst* under = HitTest(p); under && under->SchematicHitTest(&p))
            Deliver(under, mouseMove, p);
    UpdateActionPanelHover(point);
    UpdateLinkHovers(point);
    if (!m_modifier.IsRuntimePanelMode())
        UpdateLabelHover(point);
    UpdateHoverInfo(point);
    return 0;
}

// Panel edit modes 7 to 12 are not in the enum and are sent on first; the switch covers the rest,
// and with no drag nothing happens.
void CSchematicWnd::DispatchDrag(POINT point)
{
    if (IsPanelEditMode(m_dragMode)) {
        OnPanelDrag(m_previousPoint, point);
        return;
    }
    switch (m_dragMode) {
    case kPan: PanBy(point); break;
    case kMove: OnMoveDrag(m_previousPoint, point); break;
    case kBand: OnRubberBandDrag(point); break;
    case kResize: OnResizeDrag(m_previousPoint, point); break;
    case kLinkDrag:
    case kBendDrag: FollowLinkGesture(m_previousPoint, point); break;
    default: break;
    }
}

LRESULT CSchematicWnd::OnLButtonUp(WPARAM, LPARAM lp)
{
    const POINT point = PointOf(lp);
    CSynth* engine = GetEngine();
    if (!engine) {
        CWnd::ReleaseCapture();
        m_buttonDown = false;
        return Default();
    }
    CSingleLock gui(&engine->GetGuiMutex(), TRUE);
    CWnd::ReleaseCapture();
    m_previousPoint = m_lastPoint;
    m_lastPoint = point;
    Gdiplus::PointF p = GridPoint(point);
    bool changed = false;
    if (CInst* pressed = Live(m_pressed)) {
        Deliver(pressed, mouseLUpCaptured, p);
        // The first delivery may have removed the component or changed the press, so the plain
        // release goes out only if the same component is still the live pressed one.
        if (Live(m_pressed) == pressed)
            Deliver(pressed, mouseLUp, p);
        m_pressed = nullptr;
        m_panelReleased = true;
        engine->ReleaseAllMouseCaptures();
    } else {
        changed = EndDragOnRelease(point);
    }
    EndPan();
    if (m_drag.hoveredActionIndex == -1)
        CancelAutoLink();
    m_actionPressed = false;
    if (changed && !m_modifier.IsRuntimePanelMode()) {
        m_modifier.RefreshPathBar(false);
        Redraw();
    }
    m_buttonDown = false;
    m_movedComponents.clear();
    UpdateHoverInfo(point);
    return Default();
}

// Ends whatever the release finishes and tells whether the path bar and the view need refreshing.
// The front panel is asked first, in every drag mode. With no drag running, the component under
// the pointer gets a plain release.
bool CSchematicWnd::EndDragOnRelease(POINT point)
{
    if (OnPanelLButtonUp(0, point) || IsPanelEditMode(m_dragMode))
        return true;
    if (m_dragMode == kMove)
        return EndMoveDrag(point);
    if (ReleaseActionPanel())
        return false;
    if (m_dragMode == kBand) {
        EndRubberBand();
        return true;
    }
    if (m_dragMode == kResize) {
        EndResizeComponent();
        return true;
    }
    if (m_dragMode == kLinkDrag || m_dragMode == kBendDrag) {
        EndLinkGesture(point);
        return true;
    }
    if (m_dragMode == kNoDrag) {
        m_pressed = nullptr;
        Gdiplus::PointF p = GridPoint(point);
        if (CInst* c = HitTest(p); c && c->SchematicHitTest(&p))
            Deliver(c, mouseLUp, p);
    }
    return false;
}

// Windows sends the double-click message in place of the second button-down, so the component is
// given the down event first and then the double one.
void CSchematicWnd::DoubleClick(LPARAM lp, int downKind, int doubleKind)
{
    HandFocusBack();
    const POINT point = PointOf(lp);
    if (m_actionClicked) {
        m_actionClicked = false;
        return;
    }
    if (m_drag.hoveredActionIndex != -1 || m_hover.linkHovering)
        return;
    Gdiplus::PointF p = GridPoint(point);
    CInst* c = m_dragMode == kNoDrag ? HitTest(p) : nullptr;
    if (c && c->SchematicHitTest(&p)) {
        if (!Live(m_pressed))
            m_pressed = c;
        Deliver(c, downKind, p);
        Deliver(c, doubleKind, p);
        return;
    }
    if (m_editFlag || m_browseFlag)
        DoubleClickInEditor(point, downKind == mouseRDown);
}

bool CSchematicWnd::DoubleClickInEditor(POINT point, bool right)
{
    const CInstHandle c(m_dragMode == kNoDrag ? HitTest(GridPoint(point)) : nullptr);
    const float z = m_modifier.GetCurrentZoom();
    const POINT at = m_modifier.IntPointFromModule(point);
    const Gdiplus::PointF canvas(float(at.x), float(at.y));
    if (!right && !c.IsEmpty() && DoubleClickOnPanel(point))
        return true;
    if (!c.IsEmpty() && c.IsModule() && m_modifier.IsSelected(c)) {
        const int connector = c.HitTestConnectors(canvas, z);
        // A double-click on an input that already has a link does not enter the module.
        const bool onLinkedInput = connector >= 0 && c.IsValidInputIndex(connector) && c.IsInputLinked(connector);
        if (!onLinkedInput && MoveIntoModule())
            return true;
    }
    // The handle is also empty during a drag, hence the second test of the mode: only a
    // double-click on bare canvas goes up a level.
    if (c.IsEmpty() && m_dragMode == kNoDrag && GoUpLevel())
        return true;
    const LPARAM lp = MAKELPARAM(point.x, point.y);
    // Nothing took the double-click, so it is replayed as ordinary presses of the same button.
    for (int i = 0; i < 2; ++i)
        right ? OnRButtonDown(0, lp) : OnLButtonDown(0, lp);
    return false;
}

LRESULT CSchematicWnd::OnLButtonDblClk(WPARAM, LPARAM lp)
{
    if (TakeActionClick())
        return Default();
    DoubleClick(lp, mouseLDown, mouseLDouble);
    return Default();
}

LRESULT CSchematicWnd::OnRButtonDown(WPARAM, LPARAM lp)
{
    HandFocusBack();
    const POINT point = PointOf(lp);
    // During a move the right button opens no menu; it makes the automatic links at once, unless
    // the move has snapped back.
    if (m_dragMode == kMove) {
        if (m_editFlag && !m_drag.snappedBack)
            MakeAutoLinksNow();
        return Default();
    }
    if (m_dragMode == kLinkDrag || m_dragMode == kResize || Live(m_pressed))
        return Default();
    HideHoverTip();
    // The connector popup and the menus come first; the seam leaves a press on a front
    // panel's item to the panel.
    if (!m_modifier.IsRuntimePanelMode() && (m_editFlag || m_browseFlag) && OpenSchematicContextMenu(point))
        return Default();
    Gdiplus::PointF p = GridPoint(point);
    CInst* c = HitTest(p);
    if (c && c->SchematicHitTest(&p)) {
        // Remembered so that OnRButtonUp can deliver the release to the same component, wherever
        // the pointer is by then.
        m_pressed = c;
        Deliver(c, mouseRDown, p);
        return Default();
    }
    if (GetRunMode() == kRunModeExecutable)
        PassRightPressToParent(point);
    return Default();
}

void CSchematicWnd::PassRightPressToParent(POINT point)
{
    m_pressed = nullptr;
    CWnd* parent = GetParent();
    if (!parent)
        return;
    // The message carries client coordinates of its receiver, so the point goes through the
    // screen: with this window at (30, 20) in the parent, (5, 5) arrives as (35, 25).
    ClientToScreen(&point);
    parent->ScreenToClient(&point);
    parent->SendMessage(WM_RBUTTONDOWN, 0, MAKELPARAM(point.x, point.y));
}

LRESULT CSchematicWnd::OnRButtonUp(WPARAM, LPARAM lp)
{
    EndPan();
    if (CInst* pressed = Live(m_pressed)) {
        Deliver(pressed, mouseRUp, GridPoint(PointOf(lp)));
        CSynth* engine = GetEngine();
        // While the engine still has a capture holder the press stays, so later moves continue to
        // reach the component as captured ones.
        if (!engine || !engine->GetMouseCaptureHolder())
            m_pressed = nullptr;
    }
    return Default();
}

LRESULT CSchematicWnd::OnRButtonDblClk(WPARAM, LPARAM lp)
{
    DoubleClick(lp, mouseRDown, mouseRDouble);
    return Default();
}

LRESULT CSchematicWnd::OnMouseWheel(WPARAM flagsAndDelta, LPARAM screenPoint)
{
    if (GetChildWindowCount() > 0)
        return Default();
    POINT point = PointOf(screenPoint);
    // Unlike the other mouse messages, the wheel message carries screen coordinates.
    ScreenToClient(&point);
    const RECT client = GetClientRect();
    const bool inside = point.x >= client.left && point.x < client.right && point.y >= client.top &&
                        point.y < client.bottom;
    if (!inside || !(m_dragMode == kNoDrag || IsPanelEditMode(m_dragMode)))
        return Default();
    // One wheel notch is 120 units: -240 gives -2, and a fine wheel's 30 gives 0.25.
    const float notches = float(GET_WHEEL_DELTA_WPARAM(flagsAndDelta)) / 120.0f;
    const Gdiplus::PointF p = GridPoint(point);
    if (CInst* pressed = Live(m_pressed)) {
        Deliver(pressed, mouseWheelCaptured, p, notches);
        return Default();
    }
    // The view scrolls or zooms only if the hovered component does not claim the wheel; a pressed
    // one, above, takes it whether it claims it or not.
    if (CInst* hovered = Live(m_hovered); hovered && Deliver(hovered, mouseWheel, p, notches))
        return Default();
    if (!PluginRunMode(GetRunMode()) && (m_editFlag || m_browseFlag) && !WheelView(flagsAndDelta, notches, point))
        return 1;
    return Default();
}

LRESULT CSchematicWnd::OnMouseLeave(WPARAM, LPARAM)
{
    m_leaveTracking = false;
    CInst* hovered = Live(m_hovered);
    // A pressed component still has the captured moves, so it is not told that the pointer left.
    // Otherwise the far point lets the hovered one end its hover state.
    if (hovered && !Live(m_pressed)) {
        Deliver(hovered, mouseMove, GridPoint(m_lastPoint));
        Deliver(hovered, mouseMove, Gdiplus::PointF(kGonePoint, kGonePoint));
    }
    m_hovered = nullptr;
    return Default();
}

LRESULT CSchematicWnd::OnSetCursor(WPARAM window, LPARAM)
{
    // TRUE stops further processing, so the cursor set by the hover code stays; the default
    // handling would put the class cursor back. Child windows keep the default.
    return reinterpret_cast<CWnd*>(window) == this ? TRUE : Default();
}

LRESULT CSchematicWnd::OnKillFocus(WPARAM next, LPARAM)
{
    const LRESULT result = Default();
    // In the plug-ins the window hands the focus straight back to the host's window: that
    // is no loss of focus for a press in progress.
    const bool handedBack = m_modifier.IsRuntimePanelMode() && m_focusReturn &&
                            reinterpret_cast<CWnd*>(next) == m_focusReturn;
    // Losing the focus ends the press with the captured release alone, without the plain one that
    // OnLButtonUp adds.
    if (CInst* pressed = Live(m_pressed); pressed && !handedBack) {
        Deliver(pressed, mouseLUpCaptured, GridPoint(m_lastPoint));
        m_pressed = nullptr;
    }
    // With this cleared, EndTakenPress does not play a second release for the same press.
    if (!handedBack)
        m_buttonDown = false;
    ForgetHoverOnFocusLoss();
    m_clickActivation = true; // the next paint runs, whatever drag is under way
    return result;
}
