/*
 * Draws a small picture of a module's contents for one cell of the path bar and keeps it as a
 * bitmap. DrawThumbnail is the way in: it throws away a bitmap of the wrong size, has
 * RenderThumbnail fill a new one when none is left, and copies it to the cell. Changes to the
 * module's contents are not noticed here, so the picture stays as it was until DropThumbnail is
 * called or the size differs.
 */
#include "editor/ModulePathEntry.h"

#include "catalogue/StringResources.h"
#include "engine/handle/CInstHandle.h"
#include "engine/modules/CInstCustom.h"
#include "engine/modules/ModuleContents.h"

#include <algorithm>

using Gdiplus::RectF;

namespace {

constexpr unsigned kEmptyShortText = 19233;
constexpr unsigned kEmptyLongText = 19234;
constexpr Gdiplus::ARGB kEmptyTextColour = 0xFF808080;
// Keeps the scale above zero even when the width or height passed in is 0.
constexpr float kMinScale = 0.00001f;

} // namespace

bool ModulePathEntry::HasEmptyModule() const
{
    return m_pModule && m_pModule->GetContents().GetComponents().empty();
}

float ModulePathEntry::GetThumbnailScale(float w, float h) const
{
    // The extent is measured from the grid origin, not from the leftmost component, so empty space
    // before the components is part of the picture. It stays 0 without a module or components, and
    // the minimum extents then decide the scale.
    float right = 0, bottom = 0;
    if (m_pModule)
        for (CInst* component : m_pModule->GetContents().GetComponents()) {
            const Gdiplus::Rect r = CInstHandle(component).GetRect();
            right = std::max(right, float(r.GetRight()));
            bottom = std::max(bottom, float(r.GetBottom()));
        }
    // The 5 added units leave a margin at the right and bottom, and the smaller ratio makes both
    // directions fit. Contents reaching to (195, 95) in a 100 x 40 cell give min(100 / 200, 40 /
    // 100) = 0.4.
    const float scale = std::min(w / std::max(right + 5, kMinExtentX), h / std::max(bottom + 5, kMinExtentY));
    return std::max(scale, kMinScale);
}

void ModulePathEntry::DrawThumbnail(Gdiplus::Graphics& graphics, const RectF& cell)
{
    // A bar too low for its label strip leaves cells of no height: nothing to draw.
    if (int(cell.Width) <= 0 || int(cell.Height) <= 0) {
        m_pThumbnail.reset();
        return;
    }
    if (m_pThumbnail &&
        (float(m_pThumbnail->GetWidth()) != cell.Width || float(m_pThumbnail->GetHeight()) != cell.Height))
        m_pThumbnail.reset();
    if (!m_pThumbnail) {
        m_pThumbnail = std::make_unique<Gdiplus::Bitmap>(int(cell.Width), int(cell.Height), Gdiplus::PixelFormat32bppPARGB);
        Gdiplus::Graphics onBitmap(m_pThumbnail.get());
        // Rendering uses only the cell's size and starts at (0, 0) of the bitmap; the cell's
        // position matters only when the bitmap is copied, so a cell that merely moves keeps its
        // picture.
        RenderThumbnail(onBitmap, cell);
    }
    graphics.DrawImage(m_pThumbnail.get(), cell.X, cell.Y);
}

void ModulePathEntry::RenderThumbnail(Gdiplus::Graphics& graphics, const RectF& cell) const
{
    const Gdiplus::SmoothingMode before = graphics.GetSmoothingMode();
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
    if (HasEmptyModule()) {
        // An empty module in a smaller cell leaves the bitmap blank, which is still cached like
        // any other.
        if (cell.Width >= kTextMinWidth && cell.Height >= kTextMinHeight) {
            const CString text = LoadStringResource(cell.Width >= kLongTextMinWidth ? kEmptyLongText : kEmptyShortText);
            if (!text.IsEmpty()) {
                Gdiplus::FontFamily family(CString("Tahoma"));
                Gdiplus::Font font(&family, 10.5f, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
                Gdiplus::StringFormat format;
                format.SetAlignment(Gdiplus::StringAlignmentCenter);
                format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
                Gdiplus::SolidBrush ink{Gdiplus::Color(kEmptyTextColour)};
                graphics.DrawString(text, &font, RectF(0, 0, cell.Width, cell.Height), &format, &ink);
            }
        }
    } else if (m_pModule) {
        m_pModule->DrawContents(&graphics, GetThumbnailScale(cell.Width, cell.Height), Gdiplus::PointF(0, 0), {}, {},
                                false, nullptr, false, false, false);
    }
    graphics.SetSmoothingMode(before);
}
