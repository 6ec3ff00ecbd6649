#pragma once
// Reports the size of the view it hangs on as an area at (0, 0), and fires when it
// changes. It ends the view chain.
#include "engine/protocol/CInst.h"
#include "platform/gdiplus/Gdiplus.h"

class CInstViewArea : public CInst {
public:
    using CInst::CInst;
    Gdiplus::RectF* R2L_GetArea(CallId id, int16_t output) override;
    void L2R_ViewAreaChanged(CallId id, int16_t input) override;

private:
    Gdiplus::RectF m_area;
};
