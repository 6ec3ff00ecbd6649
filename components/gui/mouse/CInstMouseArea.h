#pragma once
// Joins a view chain to mouse components: passes on the clicks inside its area (right
// and bottom edges outside) and every move and captured event, marks what a component
// behind it claimed as handled so that areas linked earlier do not see it, and answers
// hover queries inside its area (edges inside) with its tooltip. It draws nothing.
#include "engine/protocol/CInst.h"
#include "engine/protocol/PanelHitInfo.h"

class CInstMouseArea : public CInst {
public:
    using CInst::CInst;

    PanelHitInfo* L2R_GetMousePositionInfo(CallId id, Gdiplus::PointF* point, int16_t output) override;
    void L2R_Mouse(CallId id, CMouseEvent* event, int16_t output) override;
    void R2L_SetMouseCapture(CallId id, CLink* via, int16_t output) override;
    void R2L_ReleaseMouseCapture(CallId id, int16_t output) override;

private:
    void PassOn(CallId id, CMouseEvent* event);

    PanelHitInfo m_hover;
};
