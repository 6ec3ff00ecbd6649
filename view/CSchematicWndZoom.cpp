// The editor's view of the shown module by mouse: Ctrl and the wheel zoom about the
// pointer, the wheel alone scrolls (Shift sideways), a left drag with the left Alt key
// held pans. The plug-ins never come here: their wheel reaches only the front panels.
#include "view/CSchematicWnd.h"

#include "base/RunMode.h"
#include "editor/CEditorStatusBar.h"
#include "platform/win/KeyState.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kMaxZoom = 200;
constexpr float kZoomStep = 1.2f;
constexpr float kPanSnapshotZoom = 4.0f;
// Grid squares one wheel notch scrolls.
constexpr float kScrollSquares = 2.0f;
// What the plug-ins of run modes 4 and 5 tell their frame when the view was reset.
constexpr WPARAM kViewResetNotify = 100200;

float RoundHalfAway(float v) { return std::round(v); }

} // namespace

int CSchematicWnd::NextWheelZoom(int z, float notches)
{
    const float next = notches > 0 ? std::ceil(float(z) * kZoomStep) : std::floor(float(z) / kZoomStep);
    return std::clamp(int(next), 1, kMaxZoom);
}

void CSchematicWnd::ClearLinkAndConnectorHover()
{
    m_hover.linkHovering = false;
    m_hover.hoveredLink = nullptr;
    m_hover.connectorHovering = false;
    m_hover.hoveredConnector = nullptr;
}

bool CSchematicWnd::WheelView(WPARAM flags, float notches, POINT client)
{
    if (GetKeyState(VK_CONTROL) < 0) {
        const int z = int(m_modifier.GetCurrentZoom());
        const int next = NextWheelZoom(z, notches);
        if (next == z)
            return false;
        const RECT r = GetClientRect();
        const float cx = float(r.left) + float(r.right - r.left) * 0.5f;
        const float cy = float(r.top) + float(r.bottom - r.top) * 0.5f;
        const Gdiplus::PointF o = m_modifier.GetCurrentOrigin();
        const float scale = float(next) / float(z);
        const auto axis = [&](float pointer, float at, float centre) {
            return std::max(0.0f, RoundHalfAway((pointer + at) * scale) - centre);
        };
        ClearLinkAndConnectorHover();
        m_modifier.ZoomAt(Gdiplus::PointF(axis(float(client.x), o.X, cx), axis(float(client.y), o.Y, cy)),
                          float(next));
        if (CEditorStatusBar* bar = m_modifier.GetStatusBar())
            bar->ShowZoom(m_modifier.GetCurrentZoom());
    } else {
        const float d = -kScrollSquares * notches;
        const bool sideways = (flags & MK_SHIFT) != 0;
        m_modifier.SetOriginAndScroll(m_modifier.GetCurrentOrigin(),
                                      sideways ? Gdiplus::PointF(d, 0) : Gdiplus::PointF(0, d));
        m_modifier.RefreshPathBar(true);
    }
    Redraw();
    RefreshHover();
    return true;
}

void CSchematicWnd::BeginPan()
{
    if (!m_editFlag && !m_browseFlag)
        return;
    m_modeBeforePan = m_dragMode;
    m_dragMode = 1;
    if (!m_panSnapshot && m_modifier.GetCurrentZoom() <= kPanSnapshotZoom)
        MakePanSnapshot();
}

void CSchematicWnd::PanBy(POINT point)
{
    Gdiplus::PointF delta(float(m_mouseDownPoint.x - point.x), float(m_mouseDownPoint.y - point.y));
    const float canvas = m_modifier.GetCurrentZoom() * CSchematicModifier::kCanvasSquares;
    const RECT r = GetClientRect();
    if (float(r.right - r.left) > canvas)
        delta.X = 0;
    if (float(r.bottom - r.top) > canvas)
        delta.Y = 0;
    m_modifier.ScrollBy(delta);
    m_mouseDownPoint = point;
    m_hover.connectorHovering = false;
    m_hover.hoveredConnector = nullptr;
    Redraw();
    m_modifier.RefreshPathBar(true);
}

void CSchematicWnd::EndPan()
{
    DropPanSnapshot();
    if (m_dragMode != 1)
        return;
    m_dragMode = m_modeBeforePan;
    m_modifier.SetOrigin(m_modifier.GetCurrentOrigin());
    Redraw();
}

void CSchematicWnd::NotifyViewReset()
{
    const int mode = GetRunMode();
    if (mode != kRunModeFLStudio && mode != kRunModeFLStudioAlt)
        return;
    // Only a window of our own hears it: a host's window would read the block as its own.
    CWnd* frame = GetParent();
    if (!frame)
        return;
    int32_t block[8] = {1, 0, 0, 0, 0, 0, 0, 0};
    frame->SendMessage(WM_NOTIFY, kViewResetNotify, reinterpret_cast<LPARAM>(block));
}
