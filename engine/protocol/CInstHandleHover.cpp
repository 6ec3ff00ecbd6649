/*
 * Answers the editor's pointer questions about a component: whether a point falls on its label,
 * resize corner, properties button or front panel. The tests take view coordinates, so the drawn
 * rectangle is scaled by zoom, or the point is divided by it, before the two are compared.
 */
#include "engine/protocol/CInstHandle.h"

#include "engine/modules/CInstCustom.h"
#include "engine/modules/CInstModuleGui.h"
#include "engine/protocol/CInst.h"

bool CInstHandle::GetPanelRect(Gdiplus::RectF* out) const
{
    // On false the caller's rectangle is left untouched.
    const CInstCustom* module = Module();
    CInstModuleGui* panel = module ? module->GetFrontPanelGui() : nullptr;
    if (!panel)
        return false;
    *out = panel->GetPanelRect();
    return true;
}

bool CInstHandle::IsOnResizeHandle(const Gdiplus::PointF& view, float zoom) const
{
    if (!inst || !inst->IsResizable())
        return false;
    const Gdiplus::RectF r = GetScaledRect(zoom);
    // At zoom 4 with the right edge at 100, X hits from 96 up to, but not including, 101.
    return view.X >= r.GetRight() - zoom && view.X < r.GetRight() + 1 && view.Y >= r.GetBottom() - zoom &&
           view.Y < r.GetBottom() + 1;
}

bool CInstHandle::IsOnPropertiesButton(const Gdiplus::PointF& view, float zoom) const
{
    if (!HasProperties())
        return false;
    const Gdiplus::RectF r = GetScaledRect(zoom);
    // At zoom 4 and right edge 100 this is X 88 to below 96, ending where the resize handle
    // begins.
    return view.X >= r.GetRight() - 3 * zoom && view.X < r.GetRight() - zoom && view.Y >= r.GetBottom() - 2 * zoom &&
           view.Y < r.GetBottom();
}

bool CInstHandle::HasProperties() const
{
    const CInstCustom* module = Module();
    return module && module->HasPropertiesGui();
}

bool CInstHandle::ShowsProperties() const
{
    const CInstCustom* module = Module();
    return module && module->IsPropertiesGuiShown();
}

bool CInstHandle::PanelContainsPoint(const Gdiplus::PointF& view, float zoom) const
{
    // Written as a negation so that a NaN zoom is refused as well as zero.
    if (!inst || !(zoom > 0))
        return false;
    return inst->PanelContainsPoint(view.X / zoom - float(inst->GetX()), view.Y / zoom - float(inst->GetY()));
}

bool CInstHandle::IsEditablePanelModule() const { return true; }

bool CInstHandle::ContainsPoint(const CWnd* window, const Gdiplus::PointF& view, float zoom) const
{
    return inst && GetLabelRect(window, zoom).Contains(view);
}

bool CInstHandle::ShowsConnectorLabels() const { return false; }

CString CInstHandle::GetHoverHelp() const { return CString(); }
