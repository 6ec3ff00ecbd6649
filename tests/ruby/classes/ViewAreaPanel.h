#pragma once
// A stand-in for a front panel at the start of a view chain: it answers its view area.
#include "engine/protocol/CInst.h"

class CViewAreaPanel : public CInst {
public:
    using CInst::CInst;
    Gdiplus::RectF* R2L_GetViewArea(CallId, int16_t) override { return &area; }
    Gdiplus::RectF area{0, 0, 30, 40};
};
