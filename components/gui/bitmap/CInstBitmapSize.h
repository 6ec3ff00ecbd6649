#pragma once
// The size of a bitmap. Input: 0 Bitmap. Outputs: 0 Int width, 1 Int height, of the
// bitmap the input gives when asked (0 without one). A trigger on the input is passed on
// to both outputs with its call id.
#include "engine/protocol/CInst.h"

class CInstBitmapSize : public CInst {
public:
    using CInst::CInst;

    void L2R_TriggerId(CallId id, int16_t input) override;
    int R2L_GetInt(CallId id, int16_t output) override;
};
