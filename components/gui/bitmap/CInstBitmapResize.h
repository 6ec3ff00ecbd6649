#pragma once
// A scaled copy. Inputs: 0 Bitmap, 1 Float scale, 2 Trigger. Outputs: 0 Bitmap, 1 Trigger.
// A trigger with a bitmap makes a new image of the source's size times the scale
// (truncated toward zero; a failed image for a side not in 1..32767 or not finite), draws
// the source into it and fires 0 and 1; nothing without a bitmap.
#include "engine/protocol/CInst.h"
#include "platform/gdiplus/Image.h"

#include <memory>

class CInstBitmapResize : public CInst {
public:
    using CInst::CInst;

    void L2R_TriggerId(CallId id, int16_t input) override;
    Gdiplus::Bitmap* R2L_GetBitmap(CallId id, int16_t output) override;

private:
    std::unique_ptr<Gdiplus::Bitmap> m_image;
};
