// The hover tests of a component the schematic window asks; the module panel queries
// they use stand in CInstHandle.cpp.
#include "engine/handle/CInstHandle.h"

#include "engine/protocol/CInst.h"

bool CInstHandle::IsOnResizeHandle(const Gdiplus::PointF& view, float zoom) const
{
    if (!inst || !inst->IsResizable())
        return false;
    const Gdiplus::RectF r = GetScaledRect(zoom);
    return view.X >= r.GetRight() - zoom && view.X < r.GetRight() + 1 && view.Y >= r.GetBottom() - zoom &&
           view.Y < r.GetBottom() + 1;
}

bool CInstHandle::IsOnPropertiesButton(const Gdiplus::PointF& view, float zoom) const
{
    if (!HasProperties())
        return false;
    const Gdiplus::RectF r = GetScaledRect(zoom);
    return view.X >= r.GetRight() - 3 * zoom && view.X < r.GetRight() - zoom && view.Y >= r.GetBottom() - 2 * zoom &&
           view.Y < r.GetBottom();
}

bool CInstHandle::PanelContainsPoint(const Gdiplus::PointF& view, float zoom) const
{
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
