// The toolbox entry's picture: the module drawn once per size into a bitmap with a
// 5-pixel margin, so the item list repaints without drawing modules again.
#include "components/gui/draw/CGOButton.h"
#include "components/gui/draw/CGraphicsQualityScope.h"
#include "components/gui/draw/ShadowSwitch.h"
#include "engine/modules/CInstCustom.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/Image.h"
#include "toolbox/modules/CModule.h"

using namespace Gdiplus;

namespace {

constexpr int kPreviewMargin = 5;

} // namespace

bool CModule::UpdatePreview(float width, float height)
{
    // The rounded size decides, so widths 99.6 and 100.2 share one bitmap 110 pixels wide.
    const int w = int(RoundHalfAway(width)), h = int(RoundHalfAway(height));
    if (w <= 0 || h <= 0)
        return false;
    // Size is the whole test: a module that changed at the same size shows its old picture until
    // ReleasePreview.
    if (m_preview && int(m_preview->GetWidth()) == w + 2 * kPreviewMargin &&
        int(m_preview->GetHeight()) == h + 2 * kPreviewMargin)
        return false;
    // Released before loading, so a failed load leaves no picture of the wrong size behind.
    m_preview.reset();
    if (!EnsureLoaded())
        return false;
    RefreshInfo(false);
    auto bitmap = std::make_unique<Bitmap>(w + 2 * kPreviewMargin, h + 2 * kPreviewMargin, PixelFormat32bppARGB);
    {
        // The inner block ends the drawing objects before the bitmap is handed to m_preview.
        Graphics canvas(bitmap.get());
        CGraphicsQualityScope quality(&canvas, false);
        ShadowsOffScope noShadows;
        m_module->DrawScaledToRect(&canvas, RectF(float(kPreviewMargin), float(kPreviewMargin), float(w), float(h)));
    }
    m_preview = std::move(bitmap);
    return true;
}

void CModule::DrawPreview(Graphics* graphics, const RectF& rect)
{
    // The result is ignored, as false also means that the picture at hand still fits.
    UpdatePreview(rect.Width, rect.Height);
    if (m_preview)
        graphics->DrawImage(m_preview.get(), rect.X - kPreviewMargin, rect.Y - kPreviewMargin);
}
