// The schematic window's focus, the process's active and last focus windows, and the view
// changes that the window itself makes: zoom, the middle button's reset, the horizontal
// scroll requests. (The window layer makes no scroll bars: WM_HSCROLL comes only from
// whoever sends it.)
#include "view/CSchematicWnd.h"

#include "view/CSchematicDropTarget.h"

#include "base/ModulePath.h"
#include "base/RunMode.h"
#include "engine/synth/CSynth.h"

#include <algorithm>
#include <cmath>

namespace {

// Process-wide, on the UI thread only. Neither is ever dereferenced after its window went:
// a window forgets itself in both when it is destroyed.
CSchematicWnd* g_activeWindow = nullptr;
const CWnd* g_lastFocusWindow = nullptr;

bool EditorRunMode(int mode)
{
    return mode == kRunModeEditor || mode > 5;
}

bool PluginRunMode(int mode)
{
    return mode >= 1 && mode <= 3;
}

} // namespace

CSchematicWnd* CSchematicWnd::GetActiveSchematicWindow()
{
    return g_activeWindow;
}

const CWnd* CSchematicWnd::GetLastFocusWindow()
{
    return g_lastFocusWindow;
}

CSchematicWnd::~CSchematicWnd()
{
    const int mode = GetRunMode();
    // In the plug-in run modes the engine may be gone before its window: touch nothing of it.
    if (!PluginRunMode(mode)) {
        ClearUndoStack();
        StopRefreshTimer();
        if (m_toolbox)
            m_toolbox->AttachSchematic(nullptr);
        if (m_animationTimer)
            KillTimer(kAnimationTimer);
        if (CSynth* engine = GetEngine(); engine && engine->GetView() == this)
            engine->SetView(nullptr);
    }
    // Whatever the run mode, no pointer to this window outlives it.
    if (g_activeWindow == this)
        g_activeWindow = nullptr;
    if (g_lastFocusWindow == this)
        g_lastFocusWindow = nullptr;
    DestroyWindow();
}

bool CSchematicWnd::TakeEditorFocus(CWnd* previous)
{
    const int mode = GetRunMode();
    if (g_activeWindow != this) {
        // One crash-report timer runs in the editor: the focused window's.
        if (EditorRunMode(mode)) {
            if (g_activeWindow && g_activeWindow->m_crashReportTimer) {
                g_activeWindow->KillTimer(kCrashReportTimer);
                g_activeWindow->m_crashReportTimer = 0;
            }
            if (!m_crashReportTimer)
                m_crashReportTimer = SetTimer(kCrashReportTimer, 100);
        }
        StartRefreshTimer();
        // The toolbox follows the window that has the focus: its selection view is this
        // window's.
        if (m_toolbox) {
            m_toolbox->SetSelectionItems(ToolboxSelectionViewList());
            m_toolbox->Refresh();
        }
        g_activeWindow = this;
    }
    if (!EditorRunMode(mode) || GetDeviceSwitch())
        return true;
    // The focus coming back from where it went last changes nothing more.
    if (previous && previous == g_lastFocusWindow)
        return false;
    g_lastFocusWindow = previous;
    return true;
}

void CSchematicWnd::ForgetHoverOnFocusLoss()
{
    if (m_drag.hoveredActionIndex == -1)
        CancelAutoLink();
    m_hover.linkHovering = false;
    m_hover.linkPhase = 0;
    m_hover.hoveredConnector = nullptr;
    m_hover.connectorHovering = false;
    m_hover.connectorPhase = 0;
}

void CSchematicWnd::OnZoomChanged(float oldZoom, float newZoom)
{
    const RECT client = GetClientRect();
    const float width = float(client.Width()), height = float(client.Height());
    const Gdiplus::PointF origin = m_modifier.GetCurrentOrigin();
    const Gdiplus::PointF p(client.left + width * 0.5f + origin.X, client.top + height * 0.5f + origin.Y);
    const double extent = std::floor(double(CSchematicModifier::kCanvasSquares) * newZoom + 0.5);
    Gdiplus::PointF d;
    if (!m_modifier.CopySelection().empty()) {
        const Gdiplus::RectF s = m_modifier.GetSelectionBoundsEx(false, true, false);
        d = Gdiplus::PointF(s.X + s.Width * 0.5f - p.X, s.Y + s.Height * 0.5f - p.Y);
    } else if (std::isfinite(oldZoom) && oldZoom > 0 && std::isfinite(newZoom)) {
        d = Gdiplus::PointF(p.X / oldZoom * newZoom - p.X, p.Y / oldZoom * newZoom - p.Y);
    }
    Gdiplus::PointF next(origin.X + d.X, origin.Y + d.Y);
    if (extent < width)
        next.X = 0;
    if (extent < height)
        next.Y = 0;
    next.X = std::max(next.X, 0.0f);
    next.Y = std::max(next.Y, 0.0f);
    m_modifier.SetOrigin(next);
    Redraw();
}

void CSchematicWnd::OnPathJump()
{
    RefreshHover();
    Redraw();
}

void CSchematicWnd::StartFlashTimer(unsigned milliseconds) { SetTimer(kFlashTimer, milliseconds); }

void CSchematicWnd::GoHome()
{
    m_modifier.ResetView();
    m_drag.hoveredActionRect = Gdiplus::RectF();
    m_drag.hoveredActionIndex = -1;
    NotifyViewReset();
    Redraw();
    RefreshHover();
}

LRESULT CSchematicWnd::OnMButtonDown(WPARAM, LPARAM)
{
    if ((m_editFlag || m_browseFlag) && !PluginRunMode(GetRunMode()))
        GoHome();
    return Default();
}

LRESULT CSchematicWnd::OnHScroll(WPARAM codeAndPosition, LPARAM)
{
    if (!m_editFlag && !m_browseFlag)
        return Default();
    const float zoom = m_modifier.GetCurrentZoom();
    const float page = float(GetClientRect().Width()) / zoom;
    const Gdiplus::PointF origin = m_modifier.GetCurrentOrigin();
    float d = 0;
    switch (LOWORD(codeAndPosition)) {
    case SB_LINELEFT: d = -1; break;
    case SB_LINERIGHT: d = 1; break;
    case SB_PAGELEFT: d = -page; break;
    case SB_PAGERIGHT: d = page; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: d = (float(HIWORD(codeAndPosition)) - origin.X) / zoom; break;
    default: break;
    }
    m_modifier.SetOriginAndScroll(origin, Gdiplus::PointF(d, 0));
    m_modifier.RefreshPathBar(true);
    Redraw();
    return Default();
}

LRESULT CSchematicWnd::OnVScroll(WPARAM, LPARAM)
{
    // The window does not scroll vertically from a scroll bar.
    return Default();
}
