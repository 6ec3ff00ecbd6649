/*
 * Samples one pixel on a trigger and keeps it in m_colour, whose address the output hands out, so
 * a later pull sees the last reading without touching the bitmap.
 */
#include "components/gui/bitmap/CInstGetPixel.h"

#include "components/gui/bitmap/BitmapSteps.h"

namespace {

constexpr int16_t kBitmapInput = 0, kXInput = 1, kYInput = 2, kTriggerInput = 3;
constexpr int16_t kColourOutput = 0;

} // namespace

void CInstGetPixel::L2R_TriggerId(CallId id, int16_t input)
{
    if (input != kTriggerInput)
        return;
    Gdiplus::Bitmap* image = bitmap_steps::PullBitmap(*this, kBitmapInput, NextTriggerId());
    if (!image)
        return;
    const int x = bitmap_steps::PullInt(*this, kXInput, NextTriggerId());
    const int y = bitmap_steps::PullInt(*this, kYInput, NextTriggerId());
    // Negative values are caught before the unsigned comparison. In an image 10 wide, x runs from
    // 0 to 9, and 10 already gives kOutside.
    if (x < 0 || y < 0 || unsigned(x) >= image->GetWidth() || unsigned(y) >= image->GetHeight()) {
        m_colour = kOutside;
    } else {
        Gdiplus::Color pixel;
        if (image->GetPixel(x, y, &pixel) == Gdiplus::Ok)
            m_colour = pixel.GetValue();
    }
    RenewCallId(&id);
    bitmap_steps::Fire(*this, kColourOutput, id);
}

Gdiplus::ARGB* CInstGetPixel::R2L_GetColor(CallId, int16_t output)
{
    return output == kColourOutput ? &m_colour : nullptr;
}
