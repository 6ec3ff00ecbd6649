/*
 * Ties the schematic window to an engine and converts between client pixels, canvas pixels and
 * grid units. The conversions take zoom and origin from the module GetShownModule picks, afresh on
 * each call, so changing the shown module changes them at once. Client to canvas adds the origin
 * and canvas to grid divides by the zoom; the way back multiplies first and then subtracts.
 * AttachSynth switches engines and drops what named components of the old one.
 */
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

// The bars are not owned here, only told to let go. A bar still attached must therefore be alive
// when the modifier ends.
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
    // The path is rebuilt even when the engine is the same one or null; only the clearing above
    // depends on a change.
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
    // The conversions divide by this value, so a zero or non-finite zoom would spread into every
    // grid coordinate. The module's stored zoom is left as it is.
    return std::isfinite(zoom) && zoom > 0 ? zoom : kDefaultZoom;
}

Gdiplus::PointF CSchematicModifier::GetCurrentOrigin() const
{
    const CInstCustom* module = GetShownModule();
    return module ? module->GetViewOffset() : Gdiplus::PointF();
}

void CSchematicModifier::SetOrigin(const Gdiplus::PointF& origin)
{
    // Whole pixels also mean that the cast in IntPointFromModule loses nothing from an origin set
    // here.
    if (CInstCustom* module = GetShownModule())
        module->SetViewOffset(Gdiplus::PointF(RoundHalfAway(origin.X), RoundHalfAway(origin.Y)));
}

bool CSchematicModifier::IsRuntimePanelMode() const
{
    const int mode = GetRunMode();
    // The device switch counts even without an engine; the run mode does not.
    return (m_engine && mode >= 1 && mode <= 3) || GetDeviceSwitch();
}

// Despite the name, the result is in client pixels: the origin is taken off. PointFromModule is
// the inverse.
Gdiplus::PointF CSchematicModifier::PointToModule(const Gdiplus::PointF& canvas) const
{
    const Gdiplus::PointF o = GetCurrentOrigin();
    return Gdiplus::PointF(canvas.X - o.X, canvas.Y - o.Y);
}

Gdiplus::RectF CSchematicModifier::RectToModule(const Gdiplus::RectF& canvas) const
{
    // Only the corner moves, because canvas and client pixels have the same scale.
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
    // With origin (160, 80), zoom 8 and a client area of 800 by 600, the result is (20, 10, 100,
    // 75).
    const float z = GetCurrentZoom();
    return Gdiplus::RectF(r.X / z, r.Y / z, r.Width / z, r.Height / z);
}

Gdiplus::PointF CSchematicModifier::ClientToGrid(const Gdiplus::PointF& client) const
{
    // The origin is in canvas pixels, so it is added before dividing: client (40, 16) with origin
    // (160, 80) is canvas (200, 96), and at zoom 8 grid (25, 12).
    const Gdiplus::PointF canvas = PointFromModule(client);
    const float z = GetCurrentZoom();
    return Gdiplus::PointF(canvas.X / z, canvas.Y / z);
}

Gdiplus::PointF CSchematicModifier::GridToClient(const Gdiplus::PointF& grid) const
{
    const float z = GetCurrentZoom();
    return PointToModule(Gdiplus::PointF(grid.X * z, grid.Y * z));
}
