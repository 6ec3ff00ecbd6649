#pragma once
// Sample and hold of a bitmap. Inputs: 0 Bitmap, 1 Trigger sample, 2 String format.
// Outputs: 0 Bitmap, 1 Trigger. A sample holds a premultiplied copy of the input's bitmap
// (or nothing) and fires 0 and 1. Stored: uint8 0 (nothing held, or format "none"), or
// uint8 1 and the held image's record in the format.
#include "engine/protocol/CInst.h"
#include "platform/gdiplus/Image.h"

#include <memory>

class CInstBitmapSH : public CInst {
public:
    using CInst::CInst;

    void LoadBin(CArchive& ar, int16_t fileVersion) override;
    void SaveBin(CArchive& ar) override;
    void L2R_TriggerId(CallId id, int16_t input) override;
    Gdiplus::Bitmap* R2L_GetBitmap(CallId id, int16_t output) override;

private:
    std::unique_ptr<Gdiplus::Bitmap> m_held;
};
