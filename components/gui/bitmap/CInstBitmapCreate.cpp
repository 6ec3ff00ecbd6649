/*
 * Runs a chain of drawing components into an image the component owns, then announces the result.
 * In both classes a trigger settles the image and the zoom first, lets DrawViewInto run the chain
 * on the View output, and fires last, so that a receiver pulling the Bitmap output gets the
 * finished drawing. The image stays in m_image between triggers; the getters lend out its pointer
 * and keep ownership.
 */
#include "components/gui/bitmap/CInstBitmapCreate.h"

#include "components/gui/bitmap/BitmapImages.h"
#include "components/gui/bitmap/BitmapSteps.h"
#include "components/gui/draw/ImageEncoders.h"

using namespace Gdiplus;

namespace {

constexpr int16_t kWidthInput = 0, kHeightInput = 1, kZoomInput = 2, kCreateInput = 3, kRedrawInput = 4;
constexpr int16_t kSourceInput = 0, kViewZoomInput = 1;
constexpr int16_t kBitmapOutput = 0, kViewOutput = 1, kDoneOutput = 2;
// Pixels per grid unit of a panel at its natural size.
constexpr float kNaturalZoom = 8.0f;

void FireDrawn(CInst& component)
{
    bitmap_steps::FireFresh(component, kBitmapOutput);
    bitmap_steps::FireFresh(component, kDoneOutput);
}

} // namespace

void CInstBitmapCreate::DrawAndFire(float zoom)
{
    bitmap_images::DrawViewInto(*this, kViewOutput, *m_image, zoom);
    FireDrawn(*this);
}

void CInstBitmapCreate::L2R_TriggerId(CallId id, int16_t input)
{
    // Create pulls each value with a new call id, while redraw passes on the id it came with.
    // Assigning the new image destroys the old one, so a pointer lent out earlier ends here.
    if (input == kCreateInput) {
        const int width = bitmap_steps::PullInt(*this, kWidthInput, NextTriggerId());
        const int height = bitmap_steps::PullInt(*this, kHeightInput, NextTriggerId());
        const float zoom = bitmap_steps::PullFloat(*this, kZoomInput, NextTriggerId());
        m_image = bitmap_images::MakeImage(width, height);
        DrawAndFire(zoom);
    } else if (input == kRedrawInput && m_image) {
        DrawAndFire(bitmap_steps::PullFloat(*this, kZoomInput, id));
    }
}

Bitmap* CInstBitmapCreate::R2L_GetBitmap(CallId, int16_t output)
{
    return output == kBitmapOutput ? m_image.get() : nullptr;
}

RectF* CInstBitmapCreate::R2L_GetViewArea(CallId id, int16_t output)
{
    if (output != kViewOutput)
        return nullptr;
    const int width = bitmap_steps::PullInt(*this, kWidthInput, id);
    const int height = bitmap_steps::PullInt(*this, kHeightInput, id);
    const float zoom = bitmap_steps::PullFloat(*this, kZoomInput, id);
    // Written as !(zoom > 0) so that NaN is refused as well. A 320 by 160 image at zoom 8 gives an
    // area of 40 by 20.
    if (width <= 0 || height <= 0 || !(zoom > 0))
        return nullptr;
    m_area = RectF(0, 0, float(width) / zoom, float(height) / zoom);
    return &m_area;
}

void CInstBitmapToView::L2R_TriggerId(CallId, int16_t)
{
    Bitmap* source = bitmap_steps::PullBitmap(*this, kSourceInput, NextTriggerId());
    if (!source)
        return;
    const float zoom = bitmap_steps::IsLinked(*this, kViewZoomInput)
                           ? bitmap_steps::PullFloat(*this, kViewZoomInput, NextTriggerId())
                           : kNaturalZoom;
    // A new copy per trigger leaves the source as it was and keeps earlier drawings from piling
    // up.
    m_image = WorkingCopy(source);
    bitmap_images::DrawViewInto(*this, kViewOutput, *m_image, zoom);
    FireDrawn(*this);
}

Bitmap* CInstBitmapToView::R2L_GetBitmap(CallId, int16_t output)
{
    return output == kBitmapOutput ? m_image.get() : nullptr;
}
