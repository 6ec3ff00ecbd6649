#pragma once
// The pass-through of a component that sits inside a front panel's view chain: input 0
// is its View input (toward the panel), output 0 its View output (toward further
// primitives). Requests toward the panel go up input 0, calls toward the primitives down
// output 0, each answered with what comes back. Base is CInst or a class derived from it.
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/CInst.h"

template <class Base>
class ViewChainForwarding : public Base {
public:
    using Base::Base;

    void L2R_Draw(CallId id, Gdiplus::Graphics* graphics, float zoom, int offsetX, int offsetY,
                  int16_t, void* extra) override
    {
        if (CConnectorOut* out = ViewOutput())
            out->L2R_Draw(id, graphics, zoom, offsetX, offsetY, extra);
    }
    void L2R_GetGuiItems(CallId id, GuiItemList* items, int16_t) override
    {
        if (CConnectorOut* out = ViewOutput())
            out->L2R_GetGuiItems(id, items);
    }
    PanelHitInfo* L2R_GetMousePositionInfo(CallId id, Gdiplus::PointF* point, int16_t) override
    {
        CConnectorOut* out = ViewOutput();
        return out ? out->L2R_GetMousePositionInfo(id, point) : nullptr;
    }
    void L2R_Mouse(CallId id, CMouseEvent* event, int16_t) override
    {
        if (CConnectorOut* out = ViewOutput())
            out->L2R_Mouse(id, event);
    }
    void L2R_GetWirelessOuts(CallId id, WirelessOutList* list, int16_t) override
    {
        if (CConnectorOut* out = ViewOutput())
            out->L2R_GetWirelessOuts(id, list);
    }
    void L2R_ViewAreaChanged(CallId id, int16_t) override
    {
        if (CConnectorOut* out = ViewOutput())
            out->L2R_ViewAreaChanged(id);
    }
    Gdiplus::RectF* R2L_GetViewArea(CallId id, int16_t) override
    {
        CConnectorIn* in = ViewInput();
        return in ? in->R2L_GetViewArea(id) : nullptr;
    }
    void R2L_Redraw(CallId id, int16_t) override
    {
        if (CConnectorIn* in = ViewInput())
            in->R2L_Redraw(id);
    }
    void R2L_RedrawArea(CallId id, Gdiplus::RectF* area, int16_t) override
    {
        if (CConnectorIn* in = ViewInput())
            in->R2L_RedrawArea(id, area);
    }
    void R2L_SetMouseCapture(CallId id, CLink*, int16_t) override
    {
        if (CConnectorIn* in = ViewInput())
            in->R2L_SetMouseCapture(id);
    }
    void R2L_ReleaseMouseCapture(CallId id, int16_t) override
    {
        if (CConnectorIn* in = ViewInput())
            in->R2L_ReleaseMouseCapture(id);
    }
    CInstModuleGui* R2L_GetModuleGui(CallId id, int16_t) override
    {
        CConnectorIn* in = ViewInput();
        return in ? in->R2L_GetModuleGui(id) : nullptr;
    }
    CSchematicControlArea* R2L_GetWndArea(CallId id, Gdiplus::RectF* area, float zoom,
                                          int16_t) override
    {
        CConnectorIn* in = ViewInput();
        return in ? in->R2L_GetWndArea(id, area, zoom) : nullptr;
    }

protected:
    CConnectorIn* ViewInput() { return this->GetInputConnector(0); }
    CConnectorOut* ViewOutput() { return this->GetOutputConnector(0); }
};
