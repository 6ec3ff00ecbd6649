#pragma once
// One pixel of a bitmap. Inputs: 0 Bitmap, 1 Int x, 2 Int y, 3 Trigger. Output: 0 Colour.
// A trigger with a bitmap reads the pixel's ARGB (opaque black outside the image; the
// colour stays when the read fails) and sends the output with a renewed id.
#include "engine/protocol/CInst.h"
#include "platform/gdiplus/Gdiplus.h"

class CInstGetPixel : public CInst {
public:
    using CInst::CInst;

    static constexpr Gdiplus::ARGB kOutside = 0xFF000000;

    void L2R_TriggerId(CallId id, int16_t input) override;
    Gdiplus::ARGB* R2L_GetColor(CallId id, int16_t output) override;

private:
    Gdiplus::ARGB m_colour = kOutside;
};
