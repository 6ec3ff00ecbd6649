/*
 * Stretches the input's bitmap into a new image that replaces m_image. The size is worked out and
 * checked by MakeImage before anything is drawn, and both outputs fire even when that gave a
 * failed image.
 */
#include "components/gui/bitmap/CInstBitmapResize.h"

#include "components/gui/bitmap/BitmapImages.h"
#include "components/gui/bitmap/BitmapSteps.h"
#include "components/gui/draw/ImageEncoders.h"
#include "platform/gdiplus/Graphics.h"

#include <cmath>

using namespace Gdiplus;

namespace {

constexpr int16_t kSourceInput = 0, kScaleInput = 1, kTriggerInput = 2;
constexpr int16_t kBitmapOutput = 0, kDoneOutput = 1;

} // namespace

void CInstBitmapResize::L2R_TriggerId(CallId, int16_t input)
{
    if (input != kTriggerInput)
        return;
    Bitmap* source = bitmap_steps::PullBitmap(*this, kSourceInput, NextTriggerId());
    if (!source)
        return;
    const float scale = bitmap_steps::PullFloat(*this, kScaleInput, NextTriggerId());
    // The sides stay doubles so that a huge or NaN result reaches MakeImage unconverted; the casts
    // to INT below run only after it gave a real image. A width of 101 at scale 0.5 is 50.5 and
    // becomes 50.
    const double width = std::trunc(double(float(source->GetWidth()) * scale));
    const double height = std::trunc(double(float(source->GetHeight()) * scale));
    m_image = bitmap_images::MakeImage(width, height);
    if (HasImage(m_image.get()) && HasImage(source)) {
        Graphics graphics(m_image.get());
        graphics.DrawImage(source, Rect(0, 0, INT(width), INT(height)));
    }
    bitmap_steps::FireFresh(*this, kBitmapOutput);
    bitmap_steps::FireFresh(*this, kDoneOutput);
}

Bitmap* CInstBitmapResize::R2L_GetBitmap(CallId, int16_t output)
{
    return output == kBitmapOutput ? m_image.get() : nullptr;
}
