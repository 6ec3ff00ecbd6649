/*
 * Keeps no size of its own: each question pulls the bitmap again with the asker's call id, so the
 * answer follows the input without a trigger.
 */
#include "components/gui/bitmap/CInstBitmapSize.h"

#include "components/gui/bitmap/BitmapSteps.h"
#include "components/gui/draw/ImageEncoders.h"

namespace {

constexpr int16_t kBitmapInput = 0;
constexpr int16_t kWidthOutput = 0, kHeightOutput = 1;

} // namespace

void CInstBitmapSize::L2R_TriggerId(CallId id, int16_t)
{
    bitmap_steps::Fire(*this, kWidthOutput, id);
    bitmap_steps::Fire(*this, kHeightOutput, id);
}

int CInstBitmapSize::R2L_GetInt(CallId id, int16_t output)
{
    const Gdiplus::Bitmap* image = bitmap_steps::PullBitmap(*this, kBitmapInput, id);
    // A failed image counts as no image and gives 0 for both sides.
    if (!HasImage(image))
        return 0;
    return output == kWidthOutput ? int(image->GetWidth()) : output == kHeightOutput ? int(image->GetHeight()) : 0;
}
