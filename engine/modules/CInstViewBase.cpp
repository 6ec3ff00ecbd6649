#include "engine/modules/CInstViewBase.h"

#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"

CInstViewBase::CInstViewBase(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInst(typeId, synth, parent, x, y)
{
}

void CInstViewBase::L2R_Draw(CallId id, Gdiplus::Graphics* graphics, float zoom, int offsetX,
                             int offsetY, int16_t, void* extra)
{
    if (CConnectorOut* out = ViewOutput())
        out->L2R_Draw(id, graphics, zoom, offsetX, offsetY, extra);
}

void CInstViewBase::L2R_GetGuiItems(CallId id, GuiItemList* items, int16_t)
{
    if (CConnectorOut* out = ViewOutput())
        out->L2R_GetGuiItems(id, items);
}

PanelHitInfo* CInstViewBase::L2R_GetMousePositionInfo(CallId id, Gdiplus::PointF* point, int16_t)
{
    CConnectorOut* out = ViewOutput();
    return out ? out->L2R_GetMousePositionInfo(id, point) : nullptr;
}

void CInstViewBase::L2R_Mouse(CallId id, CMouseEvent* event, int16_t)
{
    if (CConnectorOut* out = ViewOutput())
        out->L2R_Mouse(id, event);
}

void CInstViewBase::L2R_GetWirelessOuts(CallId id, WirelessOutList* list, int16_t)
{
    if (CConnectorOut* out = ViewOutput())
        out->L2R_GetWirelessOuts(id, list);
}

void CInstViewBase::L2R_ViewAreaChanged(CallId id, int16_t)
{
    if (CConnectorOut* out = ViewOutput())
        out->L2R_ViewAreaChanged(id);
}

Gdiplus::RectF* CInstViewBase::R2L_GetViewArea(CallId id, int16_t)
{
    CConnectorIn* in = ViewInput();
    return in ? in->R2L_GetViewArea(id) : nullptr;
}

void CInstViewBase::R2L_Redraw(CallId id, int16_t)
{
    if (CConnectorIn* in = ViewInput())
        in->R2L_Redraw(id);
}

void CInstViewBase::R2L_RedrawArea(CallId id, Gdiplus::RectF* area, int16_t)
{
    if (CConnectorIn* in = ViewInput())
        in->R2L_RedrawArea(id, area);
}

void CInstViewBase::R2L_SetMouseCapture(CallId id, CLink*, int16_t)
{
    if (CConnectorIn* in = ViewInput())
        in->R2L_SetMouseCapture(id);
}

void CInstViewBase::R2L_ReleaseMouseCapture(CallId id, int16_t)
{
    if (CConnectorIn* in = ViewInput())
        in->R2L_ReleaseMouseCapture(id);
}

CInstModuleGui* CInstViewBase::R2L_GetModuleGui(CallId id, int16_t)
{
    CConnectorIn* in = ViewInput();
    return in ? in->R2L_GetModuleGui(id) : nullptr;
}

CSchematicControlArea* CInstViewBase::R2L_GetWndArea(CallId id, Gdiplus::RectF* area, float zoom,
                                                     int16_t)
{
    CConnectorIn* in = ViewInput();
    return in ? in->R2L_GetWndArea(id, area, zoom) : nullptr;
}
