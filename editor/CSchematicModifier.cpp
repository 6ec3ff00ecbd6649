#include "editor/CSchematicModifier.h"

#include "base/COptions.h"
#include "base/ModulePath.h"
#include "base/RunMode.h"
#include "engine/modules/CInstCustom.h"
#include "engine/synth/CSynth.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kDefaultZoom = 8.0f;

float RoundHalfAway(float v) { return std::round(v); }

} // namespace

CInstCustom* CSchematicModifier::GetShownModule() const
{
    if (!m_engine)
        return nullptr;
    return m_engine->GetViewedModule() ? m_engine->GetViewedModule() : m_engine->GetTopModule();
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

void CSchematicModifier::SetViewOrigin(const Gdiplus::PointF& origin)
{
    if (CInstCustom* module = GetShownModule())
        module->SetViewOffset(Gdiplus::PointF(RoundHalfAway(origin.X), RoundHalfAway(origin.Y)));
}

bool CSchematicModifier::IsRuntimePanelMode() const
{
    const int mode = GetRunMode();
    return m_engine && mode >= 1 && mode <= 3;
}

Gdiplus::PointF CSchematicModifier::PointToModule(const Gdiplus::PointF& client) const
{
    const Gdiplus::PointF o = GetCurrentOrigin();
    const float z = GetCurrentZoom();
    return Gdiplus::PointF((client.X + o.X) / z, (client.Y + o.Y) / z);
}

Gdiplus::PointF CSchematicModifier::PointFromModule(const Gdiplus::PointF& grid) const
{
    const Gdiplus::PointF o = GetCurrentOrigin();
    const float z = GetCurrentZoom();
    return Gdiplus::PointF(grid.X * z - o.X, grid.Y * z - o.Y);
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
    if (m_owner && GetRunMode() != 1 && !GetDeviceSwitch())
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
    // Nothing is selected until editing selects: no marks, labels or action panel.
}

void CSchematicModifier::MeasureLabels(Gdiplus::Graphics*, const std::vector<CInstHandle>&) {}

bool CSchematicModifier::AllSelectedAreModules() const
{
    return std::all_of(m_selection.begin(), m_selection.end(), [](const CInstHandle& h) { return h.IsModule(); });
}

bool CSchematicModifier::IsSelected(const CInstHandle& component) const
{
    return !component.IsEmpty() && component.IndexIn(m_selection) >= 0;
}

std::vector<CInstHandle> CSchematicModifier::CopySelection() const { return m_selection; }

Gdiplus::RectF CSchematicModifier::GetSelectionRect(bool) const { return {}; }

Gdiplus::RectF CSchematicModifier::GetConnectorLabelRect(const CInstHandle&, int) const { return {}; }

Gdiplus::RectF CSchematicModifier::GetInputLabelsRect(const CInstHandle&) const { return {}; }

Gdiplus::RectF CSchematicModifier::GetOutputLabelsRect(const CInstHandle&) const { return {}; }

bool CSchematicModifier::HitTestSelection(const Gdiplus::PointF&, CInstHandle* hit) const
{
    if (hit)
        *hit = CInstHandle();
    return false;
}

Gdiplus::RectF CSchematicModifier::GetSelectionBoundsEx(bool labels, bool, bool) const
{
    return GetSelectionRect(labels);
}

void CSchematicModifier::ScrollViewBy(const Gdiplus::PointF& delta)
{
    const float limit = (kCanvasSquares - 5.0f) * GetCurrentZoom();
    const Gdiplus::PointF o = GetCurrentOrigin();
    SetViewOrigin(Gdiplus::PointF(std::clamp(o.X + delta.X, 0.0f, limit), std::clamp(o.Y + delta.Y, 0.0f, limit)));
}

void CSchematicModifier::ScrollByGrid(const Gdiplus::PointF& origin, const Gdiplus::PointF& gridDelta)
{
    SetViewOrigin(origin);
    const float z = GetCurrentZoom();
    ScrollViewBy(Gdiplus::PointF(gridDelta.X * z, gridDelta.Y * z));
}

void CSchematicModifier::ResetView()
{
    CInstCustom* module = GetShownModule();
    if (!module)
        return;
    const float zoom = RoundHalfAway(GetOptions().defaultZoom);
    module->SetZoom(std::isfinite(zoom) ? std::max(zoom, 1.0f) : kDefaultZoom);
    module->SetViewOffset(Gdiplus::PointF());
}

void CSchematicModifier::RefreshPanel(bool) {}
