// The shown module's zoom and view origin. Zooms are stored rounded, halves away from
// zero, and never below 1; origins are stored rounded likewise.
#include "editor/CSchematicModifier.h"

#include "editor/CEditorStatusBar.h"

#include "base/COptions.h"
#include "base/ModulePath.h"
#include "engine/modules/CInstCustom.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kDefaultZoom = 8.0f;
constexpr float kScrollMarginSquares = 5.0f;

// A zoom as stored: rounded and at least 1; a value that is no number reads as the default.
float StoredZoom(float zoom)
{
    return std::isfinite(zoom) ? std::max(1.0f, std::round(zoom)) : kDefaultZoom;
}

} // namespace

void CSchematicModifier::SetZoom(float zoom, bool showInStatusBar)
{
    CInstCustom* module = GetShownModule();
    if (!module)
        return;
    const float old = GetCurrentZoom();
    const float requested = std::isfinite(zoom) ? std::max(zoom, 1.0f) : old;
    module->SetZoom(StoredZoom(requested));
    if (m_view) {
        if (old >= GetOptions().defaultZoom)
            m_view->OnZoomChanged(old, requested);
        else
            m_view->Redraw();
    }
    if (showInStatusBar && m_statusBar)
        m_statusBar->ShowZoom(GetCurrentZoom());
    RefreshPathBar(true);
}

void CSchematicModifier::ZoomAt(const Gdiplus::PointF& origin, float zoom)
{
    CInstCustom* module = GetShownModule();
    if (!module)
        return;
    module->SetZoom(StoredZoom(zoom));
    SetOrigin(origin);
    if (!GetDeviceSwitch())
        RefreshPathBar(true);
}

void CSchematicModifier::ResetView()
{
    CInstCustom* module = GetShownModule();
    if (!module)
        return;
    module->SetZoom(StoredZoom(GetOptions().defaultZoom));
    if (GetDeviceSwitch())
        return;
    module->SetViewOffset(Gdiplus::PointF());
    RefreshPathBar(true);
}

void CSchematicModifier::ScrollBy(const Gdiplus::PointF& delta)
{
    const float limit = (kCanvasSquares - kScrollMarginSquares) * GetCurrentZoom();
    const Gdiplus::PointF o = GetCurrentOrigin();
    // A delta that is no number moves nothing.
    const auto axis = [&](float at, float d) { return std::clamp(std::isfinite(d) ? at + d : at, 0.0f, limit); };
    SetOrigin(Gdiplus::PointF(axis(o.X, delta.X), axis(o.Y, delta.Y)));
}

void CSchematicModifier::SetOriginAndScroll(const Gdiplus::PointF& origin, const Gdiplus::PointF& gridDelta)
{
    SetOrigin(origin);
    const float z = GetCurrentZoom();
    ScrollBy(Gdiplus::PointF(gridDelta.X * z, gridDelta.Y * z));
}
