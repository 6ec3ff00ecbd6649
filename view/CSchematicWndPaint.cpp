// The schematic window's painting: the schematic layer is rendered once into its buffer and
// composed with the selection marks and the editing overlays into the view buffer, which
// every paint copies to the screen. Single components go straight to the screen through a
// bitmap of their area; the buffers are then rebuilt by the next paint.
#include "view/CSchematicWnd.h"

#include "base/ModulePath.h"
#include "base/RunMode.h"
#include "components/gui/draw/DrawGeometry.h"
#include "engine/modules/CInstCustom.h"
#include "engine/synth/CSynth.h"
#include "platform/mfc/CMutex.h"
#include "platform/window/PaintScope.h"

#include <algorithm>
#include <cmath>

namespace {

// A surface that cannot be drawn is made anew and rendered again; a surface that keeps
// failing gives up after this many tries rather than hanging the host's UI thread.
constexpr int kPaintTries = 3;
constexpr float kEpsilon = 1.1920929e-7f;
constexpr Gdiplus::ARGB kPanBackground = 0xFFD8D8D8;

Gdiplus::RectF ToRectF(const RECT& r)
{
    return Gdiplus::RectF(float(r.left), float(r.top), float(r.Width()), float(r.Height()));
}

LONG RoundAway(float v) { return LONG(std::round(v)); }

RECT RoundedRect(float x, float y, float w, float h)
{
    return {RoundAway(x), RoundAway(y), RoundAway(x) + RoundAway(w), RoundAway(y) + RoundAway(h)};
}

// The engine's GUI mutex, or nothing without an engine.
CMutex* GuiMutex(CSynth* engine) { return engine ? &engine->GetGuiMutex() : nullptr; }

} // namespace

bool CSchematicWnd::KeepsSchematicLayer() const
{
    return (m_dragMode == 2 && !m_drag.snappedBack) || (m_dragMode >= 3 && m_dragMode <= 7);
}

bool CSchematicWnd::RepaintsDropped() const
{
    return (m_dragMode >= 1 && m_dragMode <= 6) || m_drag.panelRepaint;
}

void CSchematicWnd::SizeBuffers()
{
    const RECT client = GetClientRect();
    m_viewBuffer.SetSize(client.Width(), client.Height());
    m_schematicBuffer.SetSize(client.Width(), client.Height());
}

LRESULT CSchematicWnd::OnSize(WPARAM, LPARAM)
{
    const LRESULT result = Default();
    SizeBuffers();
    if (!GetEngine() || !GetDeviceSwitch())
        m_modifier.RefreshPathBar(true);
    return result;
}

RECT CSchematicWnd::ToClientRect(const Gdiplus::RectF& view) const
{
    const Gdiplus::PointF o = m_modifier.GetCurrentOrigin();
    return RoundedRect(view.X - o.X, view.Y - o.Y, view.Width, view.Height);
}

LRESULT CSchematicWnd::OnPaint(WPARAM, LPARAM)
{
    // In the editor a drag, a panel press or a keyboard nudge paints what it changes
    // itself: the paint waits for its end, unless a click activated the window or it lost
    // the focus meanwhile.
    const bool dragging = (m_dragMode == 2 && !m_drag.snappedBack) || (m_dragMode >= 3 && m_dragMode <= 12) ||
                          Live(m_pressed) || m_drag.keyboardNudge;
    if (!m_clickActivation && !m_modifier.IsRuntimePanelMode() && dragging)
        return 0;
    m_clickActivation = false;
    SizeBuffers();
    if (m_buffersStale) {
        RecreateBuffers();
        m_buffersStale = false;
    }
    // In the plug-ins every paint copies the whole client area: the update rectangle only
    // says a paint is due.
    const int mode = GetRunMode();
    CPaintScope paint(*this, mode == kRunModeVst2 || mode == kRunModeVst3);
    if (Gdiplus::Graphics* g = paint.Graphics())
        for (int tries = 0; tries < kPaintTries && !m_viewBuffer.DrawCached(g); ++tries)
            PaintTo(m_viewBuffer.GetGraphics(), nullptr);
    return 0;
}

void CSchematicWnd::PaintTo(Gdiplus::Graphics* target, const RECT* area)
{
    if (!target)
        return;
    StartRefreshTimer();
    CSynth* engine = GetEngine();
    CSingleLock gui(GuiMutex(engine), TRUE);
    // The view buffer's copy for the screen shows what it held before.
    if (target == m_viewBuffer.GetGraphics())
        m_viewBuffer.DropCachedCopy();
    const RECT client = GetClientRect();
    const Gdiplus::RectF r = ToRectF(client);
    const RECT a = area ? *area : client;
    if (m_panSnapshot) {
        PaintPanSnapshot(*target, r);
        return;
    }
    if (KeepsSchematicLayer()) {
        // The layer as it was when the drag started; rendered only when there is none (the
        // buffers were rebuilt meanwhile).
        const Gdiplus::Rect part(a.left, a.top, a.Width(), a.Height());
        for (int tries = 0; tries < kPaintTries && !m_schematicBuffer.DrawPart(target, &part); ++tries)
            m_modifier.PaintView(m_schematicBuffer.GetGraphics(), r, false);
    } else {
        for (int tries = 0; tries < kPaintTries && !m_schematicBuffer.DrawCached(target); ++tries)
            m_modifier.PaintView(m_schematicBuffer.GetGraphics(), r, false);
    }
    if (m_dragMode == 2 && engine)
        engine->SetPanelRenderFlag(false);
    if (m_dragMode == 5)
        m_modifier.MeasureLabels(target, m_drag.oldSelection);
    const Gdiplus::RectF& hovered = m_drag.hoveredActionRect;
    const bool preview = hovered.Width > kEpsilon && hovered.Height > kEpsilon && m_drag.hoveredActionIndex == 3 &&
                         !m_modifier.AllSelectedAreModules();
    m_modifier.DrawPanel(target, r, m_dragMode != 5, preview, m_dragMode != 2, m_dragMode == 5);
    if (m_dragMode == 2 && engine)
        engine->SetPanelRenderFlag(true);
    DrawOverlays(*target);
}

void CSchematicWnd::PaintPanSnapshot(Gdiplus::Graphics& target, const Gdiplus::RectF& r)
{
    Gdiplus::SolidBrush background{Gdiplus::Color(kPanBackground)};
    target.FillRectangle(&background, r);
    const Gdiplus::PointF o = m_modifier.GetCurrentOrigin();
    const float W = float(m_panSnapshot->GetWidth()), H = float(m_panSnapshot->GetHeight());
    const float x0 = std::max(o.X, 0.0f), y0 = std::max(o.Y, 0.0f);
    const float w = std::min(o.X + r.Width, W) - x0, h = std::min(o.Y + r.Height, H) - y0;
    if (w > kEpsilon && h > kEpsilon) {
        std::unique_ptr<Gdiplus::Bitmap> part(
            m_panSnapshot->Clone(INT(x0), INT(y0), INT(w), INT(h), Gdiplus::PixelFormat32bppPARGB));
        // The canvas part stays where the canvas is: at the client origin unless the view
        // starts before the canvas.
        if (part)
            target.DrawImage(part.get(), x0 - o.X, y0 - o.Y);
    }
    DrawOverlay(target);
}

void CSchematicWnd::MakePanSnapshot()
{
    const float z = m_modifier.GetCurrentZoom();
    // One zoom more than the canvas on each axis: the canvas border shows at its edges.
    const int side = int(z * z + z * CSchematicModifier::kCanvasSquares);
    auto snapshot = std::make_unique<Gdiplus::Bitmap>(side, side, Gdiplus::PixelFormat32bppPARGB);
    if (snapshot->GetLastStatus() != Gdiplus::Ok)
        return;
    {
        CSynth* engine = GetEngine();
        CSingleLock gui(GuiMutex(engine), TRUE);
        Gdiplus::Graphics g(snapshot.get());
        g.SetSmoothingMode(Gdiplus::SmoothingModeHighSpeed);
        m_modifier.PaintWholeCanvas(&g, false);
    }
    m_panSnapshot = std::move(snapshot);
}

void CSchematicWnd::Redraw()
{
    CSynth* engine = GetEngine();
    if (!engine || !IsWindow())
        return;
    CSingleLock gui(&engine->GetGuiMutex(), TRUE);
    if (m_panSnapshot) {
        RedrawArea(GetClientRect());
        return;
    }
    SizeBuffers();
    CClientGraphics client(*this);
    m_viewBuffer.Release();
    m_schematicBuffer.Release();
    if (Gdiplus::Graphics* g = client.Graphics())
        for (int tries = 0; tries < kPaintTries && !m_viewBuffer.DrawCached(g); ++tries)
            PaintTo(m_viewBuffer.GetGraphics(), nullptr);
    m_buffersStale = false;
    // The window layer has no scroll bars: the view origin is the scroll position.
}

void CSchematicWnd::RedrawArea(const RECT& area)
{
    CSynth* engine = GetEngine();
    if (!engine || !IsWindow() || area.right == area.left || area.bottom == area.top)
        return;
    const RECT r{std::min(area.left, area.right), std::min(area.top, area.bottom), std::max(area.left, area.right),
                 std::max(area.top, area.bottom)};
    CSingleLock gui(&engine->GetGuiMutex(), TRUE);
    SizeBuffers();
    if (!m_viewBuffer.GetGraphics())
        m_viewBuffer.Recreate();
    Gdiplus::Graphics* view = m_viewBuffer.GetGraphics();
    if (!view)
        return;
    // What changed inside the rectangle shows: the kept schematic layer is rendered again
    // there, unless a drag keeps it as it was.
    if (Gdiplus::Graphics* layer = m_schematicBuffer.GetGraphics(); layer && !KeepsSchematicLayer()) {
        layer->SetClip(ToRectF(r));
        m_modifier.PaintView(layer, ToRectF(r), false);
        layer->ResetClip();
        m_schematicBuffer.DropCachedCopy();
    }
    CClientGraphics client(*this, r);
    PaintTo(view, &r);
    if (Gdiplus::Graphics* screen = client.Graphics()) {
        const Gdiplus::Rect part(r.left, r.top, r.Width(), r.Height());
        m_viewBuffer.DrawPart(screen, &part);
    }
}

void CSchematicWnd::RecreateBuffers()
{
    SizeBuffers();
    if (m_viewBuffer.GetWidth() > 0 && m_viewBuffer.GetHeight() > 0) {
        m_viewBuffer.Release();
        m_schematicBuffer.Release();
        m_viewBuffer.Recreate();
        PaintTo(m_viewBuffer.GetGraphics(), nullptr);
    }
    m_buffersStale = false;
}

void CSchematicWnd::RedrawInstance(CInst* component)
{
    if (!component || !IsWindow() || RepaintsDropped())
        return;
    const CInstHandle handle(component);
    const float z = m_modifier.GetCurrentZoom();
    const Gdiplus::RectF s = handle.GetScaledRect(z);
    const float extra = handle.HasCustomDraw() ? 4.25f * z : 0.0f;
    const Gdiplus::PointF o = m_modifier.GetCurrentOrigin();
    const RECT r = RoundedRect(s.X - z / 4 - o.X, s.Y - z / 4 - o.Y, s.Width + z, s.Height + z / 2 + extra);
    PaintComponentArea(component, IntersectionOf(r, GetClientRect()));
    m_buffersStale = true;
}

void CSchematicWnd::RedrawInstanceArea(CInst* component, const RECT& area)
{
    if (!component || !IsWindow() || RepaintsDropped())
        return;
    const float z = m_modifier.GetCurrentZoom();
    const LONG m = std::max(LONG(1), LONG(z * 0.125f));
    const RECT grown{area.left - m, area.top - m, area.right + m, area.bottom + m};
    const RECT r = IntersectionOf(IntersectionOf(grown, ToClientRect(CInstHandle(component).GetAreaRect(z))),
                                  GetClientRect());
    if (r.IsEmpty())
        return;
    PaintComponentArea(component, r);
    m_buffersStale = true;
}

void CSchematicWnd::PaintComponentArea(CInst* component, const RECT& r)
{
    if (r.IsEmpty())
        return;
    Gdiplus::Bitmap bitmap(r.Width(), r.Height(), Gdiplus::PixelFormat32bppPARGB);
    {
        Gdiplus::Graphics g(&bitmap);
        g.TranslateTransform(-float(r.left), -float(r.top));
        m_modifier.RepaintComponent(&g, ToRectF(r), component);
        DrawOverlays(g);
    }
    CClientGraphics client(*this, r);
    if (Gdiplus::Graphics* screen = client.Graphics())
        screen->DrawImage(&bitmap, INT(r.left), INT(r.top));
}

void CSchematicWnd::RedrawConnectorAreas(CInst* component, bool limit)
{
    if (!component || !IsWindow())
        return;
    const CInstHandle handle(component);
    const float z = m_modifier.GetCurrentZoom();
    const Gdiplus::RectF s = handle.GetScaledRect(z);
    Gdiplus::RectF left(s.X - z / 4, s.Y - z / 4, 2.5f * z, s.Height + z / 2);
    Gdiplus::RectF right(s.GetRight() - 2.25f * z, s.Y - z / 4, 3 * z, s.Height + z / 2);
    const std::vector<CInstHandle> selection = m_modifier.CopySelection();
    if (selection.size() == 1 && selection.front() == handle) {
        left = UnionRectF(left, m_modifier.GetInputLabelsRect(handle));
        right = UnionRectF(right, m_modifier.GetOutputLabelsRect(handle));
    }
    const Gdiplus::PointF o = m_modifier.GetCurrentOrigin();
    left.Offset(-o.X, -o.Y);
    right.Offset(-o.X, -o.Y);
    if (limit) {
        const float leftEdge = std::max(left.GetRight() - 25 * z, 0.0f);
        left.Width = left.GetRight() - leftEdge;
        left.X = leftEdge;
        right.Width = std::min(right.X + 25 * z, float(GetClientRect().Width())) - right.X;
    }
    CClientGraphics client(*this);
    Gdiplus::Graphics* screen = client.Graphics();
    for (const Gdiplus::RectF& strip : {left, right}) {
        const int w = int(strip.Width), h = int(strip.Height);
        if (w <= 0 || h <= 0 || !screen)
            continue;
        Gdiplus::Bitmap bitmap(w, h, Gdiplus::PixelFormat32bppPARGB);
        {
            Gdiplus::Graphics g(&bitmap);
            g.TranslateTransform(-strip.X, -strip.Y);
            m_modifier.PaintArea(&g, strip, true);
        }
        screen->DrawImage(&bitmap, strip.X, strip.Y);
    }
}

RECT CSchematicWnd::CandidateRect(const CLinkCandidate& candidate) const
{
    const float z = m_modifier.GetCurrentZoom();
    const Gdiplus::PointF o = m_modifier.GetCurrentOrigin();
    const Gdiplus::PointF a = candidate.GetFromPosition(z), b = candidate.GetToPosition(z);
    return RoundedRect(std::min(a.X, b.X) - o.X - z / 2, std::min(a.Y, b.Y) - o.Y - z / 2, std::fabs(b.X - a.X) + z,
                       std::fabs(b.Y - a.Y) + z);
}

void CSchematicWnd::RepaintSelection()
{
    RedrawArea(ToClientRect(m_modifier.GetSelectionRect(true)));
    RepaintAutoLinks();
}

void CSchematicWnd::RepaintAutoLinks()
{
    for (const CLinkCandidate& candidate : m_drag.candidates)
        RedrawArea(CandidateRect(candidate));
}

void CSchematicWnd::HideAutoLinks()
{
    std::vector<CLinkCandidate> moved;
    moved.swap(m_drag.candidates);
    for (const CLinkCandidate& candidate : moved)
        RedrawArea(CandidateRect(candidate));
    m_drag.candidates.swap(moved);
}

void CSchematicWnd::RepaintLabelEditTarget()
{
    const CInstHandle& target = m_drag.labelEditTarget;
    if (target.IsEmpty())
        return;
    const float z = m_modifier.GetCurrentZoom();
    const Gdiplus::RectF label = m_drag.labelEditConnector != -1
                                     ? m_modifier.GetConnectorLabelRect(target, m_drag.labelEditConnector)
                                     : target.GetLabelRect(this, z);
    RedrawArea(ToClientRect(Gdiplus::RectF(label.X - z, label.Y - z, label.Width + 2 * z, label.Height + 2 * z)));
}
