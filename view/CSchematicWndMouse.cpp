// The schematic window's mouse input: presses, moves, releases, double-clicks, the wheel
// and leaving, routed to the front panels under the pointer. The editing paths of the
// editor run mode come with editing; in the plug-ins only these run.
#include "view/CSchematicWnd.h"

#include "engine/modules/CInstCustom.h"
#include "engine/modules/ModuleContents.h"
#include "engine/protocol/CMouseEvent.h"
#include "engine/synth/CSynth.h"
#include "platform/mfc/CMutex.h"
#include "platform/win/KeyState.h"
#include "platform/window/PointerServices.h"

#include <algorithm>

namespace {

POINT PointOf(LPARAM lp)
{
    return {GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
}

// The point a leaving pointer is reported at: outside every panel and area.
constexpr float kGonePoint = -999.0f;

} // namespace

Gdiplus::PointF CSchematicWnd::GridPoint(POINT client) const
{
    return m_modifier.ClientToGrid(Gdiplus::PointF(float(client.x), float(client.y)));
}

CInst* CSchematicWnd::HitTest(const Gdiplus::PointF& grid) const
{
    const CInstCustom* module = m_modifier.GetShownModule();
    if (!module)
        return nullptr;
    const bool panelMode = m_modifier.IsRuntimePanelMode();
    const std::vector<CInst*>& components = module->GetContents().GetComponents();
    for (auto it = components.rbegin(); it != components.rend(); ++it) {
        CInst* component = *it;
        if (panelMode && !component->IsModule())
            continue;
        Gdiplus::RectF r;
        component->GetBoundingRect(&r, 1.0f);
        if (grid.X >= r.X && grid.X < r.X + r.Width && grid.Y >= r.Y && grid.Y < r.Y + r.Height)
            return component;
    }
    return nullptr;
}

CInst* CSchematicWnd::Live(CInst* component) const
{
    const CInstCustom* module = m_modifier.GetShownModule();
    if (!component || !module)
        return nullptr;
    const std::vector<CInst*>& components = module->GetContents().GetComponents();
    return std::find(components.begin(), components.end(), component) != components.end() ? component : nullptr;
}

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

LRESULT CSchematicWnd::OnCaptureChanged(WPARAM, LPARAM taker)
{
    if (m_buttonDown && taker && taker != LPARAM(this))
        m_pressTaken = true;
    return 0;
}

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
    EndTakenPress();
    const POINT point = PointOf(lp);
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
    SetCapture();
    Gdiplus::PointF p = GridPoint(point);
    m_buttonDown = true;
    m_mouseDownPoint = m_lastPoint = point;
    if (PressActionPanel(point))
        return Default();
    if (BeginPanelPress(flags, point))
        return Default();
    CSynth* engine = GetEngine();
    CInst* c = m_dragMode == 0 ? HitTest(p) : nullptr;
    if (engine && c && c->SchematicHitTest(&p) && (!m_modifier.IsRuntimePanelMode() || c->IsModule())) {
        CSingleLock gui(&engine->GetGuiMutex(), TRUE);
        if (!Live(m_pressed))
            m_pressed = c;
        Deliver(c, mouseLDown, p);
    }
    // The press may have run a modal loop (a drop list's menu) in which the host closed
    // the editor: a destroyed window only unwinds.
    if (!IsWindow())
        return 0;
    UpdateHoverInfo(point);
    return Default();
}

LRESULT CSchematicWnd::OnMouseMove(WPARAM flags, LPARAM lp)
{
    ProcessMouseMove(flags, PointOf(lp), true);
    return 0;
}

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

size_t CSchematicWnd::ProcessMouseMove(WPARAM, POINT point, bool filterRepeats)
{
    EndTakenPress();
    if (filterRepeats) {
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
    if (!m_leaveTracking)
        m_leaveTracking = TrackMouseLeave() != FALSE;
    m_previousPoint = m_lastPoint;
    m_lastPoint = point;
    Gdiplus::PointF p = GridPoint(point);
    m_hovered = Live(m_hovered);
    m_pressed = Live(m_pressed);
    if (m_hovered && !m_pressed)
        Deliver(m_hovered, mouseMove, p);
    CInst* c = HitTest(p);
    if (m_dragMode == 2 || !c) {
        m_hovered = nullptr;
    } else if (c != m_hovered && (!m_modifier.IsRuntimePanelMode() || c->IsModule())) {
        Deliver(c, mouseMove, p);
        m_hovered = c;
    }
    if (m_pressed) {
        Deliver(m_pressed, mouseMoveCaptured, p);
        return 0;
    }
    OnPanelDrag(m_previousPoint, point);
    if (m_dragMode == 0)
        if (CInst* under = HitTest(p); under && under->SchematicHitTest(&p))
            Deliver(under, mouseMove, p);
    UpdateActionPanelHover(point);
    UpdateHoverInfo(point);
    return 0;
}

LRESULT CSchematicWnd::OnLButtonUp(WPARAM flags, LPARAM lp)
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
    if (CInst* pressed = Live(m_pressed)) {
        Deliver(pressed, mouseLUpCaptured, p);
        if (Live(m_pressed) == pressed)
            Deliver(pressed, mouseLUp, p);
        m_pressed = nullptr;
        m_panelReleased = true;
        engine->ReleaseAllMouseCaptures();
    } else if (OnPanelLButtonUp(flags, point)) {
    } else if (ReleaseActionPanel()) {
    } else if (m_dragMode == 0) {
        m_pressed = nullptr;
        if (CInst* c = HitTest(p); c && c->SchematicHitTest(&p))
            Deliver(c, mouseLUp, p);
    }
    m_buttonDown = false;
    UpdateHoverInfo(point);
    return Default();
}

void CSchematicWnd::DoubleClick(LPARAM lp, int downKind, int doubleKind)
{
    HandFocusBack();
    Gdiplus::PointF p = GridPoint(PointOf(lp));
    CInst* c = m_dragMode == 0 ? HitTest(p) : nullptr;
    if (c && c->SchematicHitTest(&p)) {
        if (!Live(m_pressed))
            m_pressed = c;
        Deliver(c, downKind, p);
        Deliver(c, doubleKind, p);
    }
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
    Gdiplus::PointF p = GridPoint(PointOf(lp));
    if (m_dragMode != 3 && m_dragMode != 6 && !Live(m_pressed)) {
        if (CInst* c = HitTest(p); c && c->SchematicHitTest(&p)) {
            m_pressed = c;
            Deliver(c, mouseRDown, p);
        }
    }
    return Default();
}

LRESULT CSchematicWnd::OnRButtonUp(WPARAM, LPARAM lp)
{
    if (CInst* pressed = Live(m_pressed)) {
        Deliver(pressed, mouseRUp, GridPoint(PointOf(lp)));
        CSynth* engine = GetEngine();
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
    ScreenToClient(&point);
    const RECT client = GetClientRect();
    const bool inside = point.x >= client.left && point.x < client.right && point.y >= client.top &&
                        point.y < client.bottom;
    if (!inside || !(m_dragMode == 0 || (m_dragMode >= 7 && m_dragMode <= 12)))
        return Default();
    const float notches = float(GET_WHEEL_DELTA_WPARAM(flagsAndDelta)) / 120.0f;
    const Gdiplus::PointF p = GridPoint(point);
    if (CInst* pressed = Live(m_pressed))
        Deliver(pressed, mouseWheelCaptured, p, notches);
    else if (CInst* hovered = Live(m_hovered))
        Deliver(hovered, mouseWheel, p, notches);
    return Default();
}

LRESULT CSchematicWnd::OnMouseLeave(WPARAM, LPARAM)
{
    m_leaveTracking = false;
    CInst* hovered = Live(m_hovered);
    if (hovered && !Live(m_pressed)) {
        Deliver(hovered, mouseMove, GridPoint(m_lastPoint));
        Deliver(hovered, mouseMove, Gdiplus::PointF(kGonePoint, kGonePoint));
    }
    m_hovered = nullptr;
    return Default();
}

LRESULT CSchematicWnd::OnSetCursor(WPARAM window, LPARAM)
{
    return reinterpret_cast<CWnd*>(window) == this ? TRUE : Default();
}

LRESULT CSchematicWnd::OnKillFocus(WPARAM next, LPARAM)
{
    const LRESULT result = Default();
    // In the plug-ins the window hands the focus straight back to the host's window: that
    // is no loss of focus for a press in progress.
    const bool handedBack = m_modifier.IsRuntimePanelMode() && m_focusReturn &&
                            reinterpret_cast<CWnd*>(next) == m_focusReturn;
    if (CInst* pressed = Live(m_pressed); pressed && !handedBack) {
        Deliver(pressed, mouseLUpCaptured, GridPoint(m_lastPoint));
        m_pressed = nullptr;
    }
    if (!handedBack)
        m_buttonDown = false;
    ForgetHoverOnFocusLoss();
    m_clickActivation = true; // the next paint runs, whatever drag is under way
    return result;
}
