#pragma once
// The base of the view primitives of front panels: input 0 is the View input (toward the
// panel), output 0 the View output (toward further primitives). Every view call passes
// straight through; a primitive overrides only the calls it acts on.
#include "engine/protocol/CInst.h"

class CInstViewBase : public CInst {
public:
    CInstViewBase(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);

    void L2R_Draw(CallId id, Gdiplus::Graphics* graphics, float zoom, int offsetX, int offsetY,
                  int16_t input,
                  void* extra) override;
    void L2R_GetGuiItems(CallId id, GuiItemList* items, int16_t input) override;
    PanelHitInfo* L2R_GetMousePositionInfo(CallId id, Gdiplus::PointF* point,
                                           int16_t input) override;
    void L2R_Mouse(CallId id, CMouseEvent* event, int16_t input) override;
    void L2R_GetWirelessOuts(CallId id, WirelessOutList* list, int16_t input) override;
    void L2R_ViewAreaChanged(CallId id, int16_t input) override;
    Gdiplus::RectF* R2L_GetViewArea(CallId id, int16_t output) override;
    void R2L_Redraw(CallId id, int16_t output) override;
    void R2L_RedrawArea(CallId id, Gdiplus::RectF* area, int16_t output) override;
    void R2L_SetMouseCapture(CallId id, CLink* via, int16_t output) override;
    void R2L_ReleaseMouseCapture(CallId id, int16_t output) override;
    CInstModuleGui* R2L_GetModuleGui(CallId id, int16_t output) override;
    CSchematicControlArea* R2L_GetWndArea(CallId id, Gdiplus::RectF* area, float zoom,
                                          int16_t output) override;

private:
    CConnectorIn* ViewInput() { return GetInputConnector(0); }
    CConnectorOut* ViewOutput() { return GetOutputConnector(0); }
};
