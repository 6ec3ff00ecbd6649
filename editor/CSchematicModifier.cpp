#include "editor/CSchematicModifier.h"

#include "editor/CEditorStatusBar.h"
#include "editor/CModulePathBar.h"

#include "base/COptions.h"
#include "base/ModulePath.h"
#include "base/RunMode.h"
#include "components/gui/window/CInstExeBackCol.h"
#include "engine/handle/LabelMeasurer.h"
#include "engine/modules/CInstCustom.h"
#include "engine/synth/CSynth.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kDefaultZoom = 8.0f;

float RoundHalfAway(float v) { return std::round(v); }

} // namespace

CSchematicModifier::CSchematicModifier(ISchematicView* view) : m_view(view) {}

CSchematicModifier::~CSchematicModifier()
{
    if (m_pathBar)
        m_pathBar->Attach(nullptr);
    if (m_statusBar)
        m_statusBar->Attach(nullptr);
}

void CSchematicModifier::AttachSynth(CSynth* engine)
{
    // Bookmarks, the selection and the return module name components of the engine they
    // were made in: another engine's schematic would leave them pointing at nothing.
    if (engine != m_engine) {
        m_bookmarks.clear();
        m_returnModule = CInstHandle();
        m_selection.clear();
    }
    m_engine = engine;
    RebuildPath();
    if (GetRunMode() == kRunModeExecutable || GetDeviceSwitch())
        m_runBackColour = 0xFFFFFFFF;
    // An exported executable's schematic may name its background: the first such
    // component, depth first.
    if (GetRunMode() == kRunModeExecutable && engine && engine->GetTopModule())
        if (const auto* back = dynamic_cast<const CInstExeBackCol*>(engine->GetTopModule()->FindInstanceByType(1055)))
            m_runBackColour = back->GetColour();
}

CInstCustom* CSchematicModifier::GetShownModule() const
{
    if (!m_engine)
        return nullptr;
    return m_engine->GetViewedModule() ? m_engine->GetViewedModule() : m_engine->GetTopModule();
}

CInstHandle CSchematicModifier::GetCurrentModuleHandle() const { return CInstHandle(GetShownModule()); }

CInstHandle CSchematicModifier::GetTopModuleHandle() const
{
    return CInstHandle(m_engine ? m_engine->GetTopModule() : nullptr);
}

float CSchematicModifier::GetCurrentZoom() const
{
    const CInstCustom* module = GetShownModule();
    const float zoom = module ? module->GetZoom() : kDefaultZoom;
    return std::isfinite(zoom) && zoom > 0 ? zoom : kDefaultZoom;
}

Gdiplus::PointF CSchematicModifier::GetCurrentOrigin() const
{
    const CInstCustom* module = GetShownModule();
    return module ? module->GetViewOffset() : Gdiplus::PointF();
}

void CSchematicModifier::SetOrigin(const Gdiplus::PointF& origin)
{
    if (CInstCustom* module = GetShownModule())
        module->SetViewOffset(Gdiplus::PointF(RoundHalfAway(origin.X), RoundHalfAway(origin.Y)));
}

bool CSchematicModifier::IsRuntimePanelMode() const
{
    const int mode = GetRunMode();
    return (m_engine && mode >= 1 && mode <= 3) || GetDeviceSwitch();
}

Gdiplus::PointF CSchematicModifier::PointToModule(const Gdiplus::PointF& canvas) const
{
    const Gdiplus::PointF o = GetCurrentOrigin();
    return Gdiplus::PointF(canvas.X - o.X, canvas.Y - o.Y);
}

Gdiplus::RectF CSchematicModifier::RectToModule(const Gdiplus::RectF& canvas) const
{
    const Gdiplus::PointF at = PointToModule(Gdiplus::PointF(canvas.X, canvas.Y));
    return Gdiplus::RectF(at.X, at.Y, canvas.Width, canvas.Height);
}

Gdiplus::PointF CSchematicModifier::PointFromModule(const Gdiplus::PointF& view) const
{
    const Gdiplus::PointF o = GetCurrentOrigin();
    return Gdiplus::PointF(view.X + o.X, view.Y + o.Y);
}

Gdiplus::RectF CSchematicModifier::RectFromModule(const Gdiplus::RectF& view) const
{
    const Gdiplus::PointF at = PointFromModule(Gdiplus::PointF(view.X, view.Y));
    return Gdiplus::RectF(at.X, at.Y, view.Width, view.Height);
}

POINT CSchematicModifier::IntPointFromModule(POINT client) const
{
    const Gdiplus::PointF o = GetCurrentOrigin();
    return {client.x + LONG(o.X), client.y + LONG(o.Y)};
}

Gdiplus::RectF CSchematicModifier::GetVisibleGridRect() const
{
    if (!m_view)
        return {};
    const RECT client = m_view->GetViewClientRect();
    const Gdiplus::RectF r = RectFromModule(Gdiplus::RectF(float(client.left), float(client.top),
                                                           float(client.right - client.left),
                                                           float(client.bottom - client.top)));
    const float z = GetCurrentZoom();
    return Gdiplus::RectF(r.X / z, r.Y / z, r.Width / z, r.Height / z);
}

Gdiplus::PointF CSchematicModifier::ClientToGrid(const Gdiplus::PointF& client) const
{
    const Gdiplus::PointF canvas = PointFromModule(client);
    const float z = GetCurrentZoom();
    return Gdiplus::PointF(canvas.X / z, canvas.Y / z);
}

Gdiplus::PointF CSchematicModifier::GridToClient(const Gdiplus::PointF& grid) const
{
    const float z = GetCurrentZoom();
    return PointToModule(Gdiplus::PointF(grid.X * z, grid.Y * z));
}

bool CSchematicModifier::RunColoured() const { return GetRunMode() == 1 || GetDeviceSwitch(); }

Gdiplus::RectF CSchematicModifier::CanvasPart(const Gdiplus::RectF& r) const
{
    const Gdiplus::PointF o = GetCurrentOrigin();
    const float extent = kCanvasSquares * GetCurrentZoom();
    const float left = std::max(r.X + o.X, 0.0f), top = std::max(r.Y + o.Y, 0.0f);
    const float right = std::min(r.GetRight() + o.X, extent), bottom = std::min(r.GetBottom() + o.Y, extent);
    return Gdiplus::RectF(left - o.X, top - o.Y, right - left, bottom - top);
}

void CSchematicModifier::CanvasFill(Gdiplus::Graphics* graphics, const Gdiplus::RectF& c) const
{
    if (c.Width <= 0 || c.Height <= 0)
        return;
    Gdiplus::SolidBrush fill{Gdiplus::Color(RunColoured() ? m_runBackColour : kCanvas)};
    graphics->FillRectangle(&fill, c);
    if (!RunColoured())
        DrawGrid(graphics, c, GetCurrentOrigin());
}

void CSchematicModifier::DrawGrid(Gdiplus::Graphics* graphics, const Gdiplus::RectF& area,
                                  const Gdiplus::PointF& origin) const
{
    const float z = m_engine ? GetCurrentZoom() : kDefaultZoom;
    if (z <= 0)
        return;
    Gdiplus::RectF r = area;
    r.Inflate(2, 2);
    Gdiplus::Pen line{Gdiplus::Color(kGridLine), 1.0f}, fifth{Gdiplus::Color(kGridFifth), 1.0f};
    const auto pick = [&](float at, float o) -> Gdiplus::Pen* {
        return int(std::trunc((at + o) / z + 0.1f)) % 5 == 0 ? &fifth : &line;
    };
    for (float x = (std::trunc((origin.X + r.X) / z) + 1) * z - origin.X; x <= r.GetRight(); x += z)
        graphics->DrawLine(pick(x, origin.X), x, r.Y, x, r.GetBottom());
    for (float y = (std::trunc((origin.Y + r.Y) / z) + 1) * z - origin.Y; y <= r.GetBottom(); y += z)
        graphics->DrawLine(pick(y, origin.Y), r.X, y, r.GetRight(), y);
}

void CSchematicModifier::DrawBorder(Gdiplus::Graphics* graphics) const
{
    const float z = GetCurrentZoom();
    const float w = 1.5f * z + 4;
    const Gdiplus::PointF o = GetCurrentOrigin();
    Gdiplus::Pen border{Gdiplus::Color(kBorder), w};
    border.SetAlignment(Gdiplus::PenAlignmentInset);
    const float e = kCanvasSquares * z;
    graphics->DrawRectangle(&border, 0.5f - w - o.X, 0.5f - w - o.Y, 2 * w + e - 1, 2 * w + e - 1);
}

void CSchematicModifier::RenderBackground(Gdiplus::Graphics* graphics, const Gdiplus::RectF& r) const
{
    Gdiplus::SolidBrush background{Gdiplus::Color(RunColoured() ? m_runBackColour : kBackground)};
    graphics->FillRectangle(&background, r);
    if (m_view && GetRunMode() != 1 && !GetDeviceSwitch())
        CanvasFill(graphics, CanvasPart(r));
    if (GetRunMode() != 1 && !GetDeviceSwitch())
        DrawBorder(graphics);
}

void CSchematicModifier::RenderComponents(Gdiplus::Graphics* graphics, const Gdiplus::RectF& r,
                                          const std::vector<CInst*>& only)
{
    if (!graphics)
        return;
    RenderBackground(graphics, r);
    if (CInstCustom* module = GetShownModule())
        module->DrawContentsAtViewOffset(graphics, only, {}, false, &r, false, GetOptions().linksOnTop, false);
}

void CSchematicModifier::RenderSchematic(Gdiplus::Graphics* graphics, const Gdiplus::RectF& r, bool)
{
    RenderComponents(graphics, r, {});
}

void CSchematicModifier::RenderSchematicArea(Gdiplus::Graphics* graphics, const Gdiplus::RectF& r, bool withPanel)
{
    RenderComponents(graphics, r, {});
    if (withPanel)
        DrawPanel(graphics, r, true, false, true, false);
}

void CSchematicModifier::RenderComponentArea(Gdiplus::Graphics* graphics, const Gdiplus::RectF& r, CInst* component)
{
    if (!graphics)
        return;
    // A selected component is drawn with the selection's marks, by the panel alone.
    if (!component || IsSelected(CInstHandle(component)))
        RenderBackground(graphics, r);
    else
        RenderComponents(graphics, r, {component});
    DrawPanel(graphics, r, true, false, true, false);
}

void CSchematicModifier::RenderCanvas(Gdiplus::Graphics* graphics, bool highSpeed)
{
    if (!graphics)
        return;
    if (highSpeed)
        graphics->SetSmoothingMode(Gdiplus::SmoothingModeHighSpeed);
    // View pixels: the client rectangle that starts at the canvas corner.
    const Gdiplus::PointF o = GetCurrentOrigin();
    const float side = kCanvasSquares * GetCurrentZoom();
    graphics->TranslateTransform(o.X, o.Y);
    RenderComponents(graphics, Gdiplus::RectF(-o.X, -o.Y, side, side), {});
    graphics->TranslateTransform(-o.X, -o.Y);
}

void CSchematicModifier::DrawPanel(Gdiplus::Graphics*, const Gdiplus::RectF&, bool, bool, bool, bool)
{
    // The selection's marks, labels and action panel come with the selection overlay.
}
