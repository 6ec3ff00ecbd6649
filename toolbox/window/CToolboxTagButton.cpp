/*
 * Paints a tag button's foreground in its zoomed pixel rectangle: the caption, or for a separator
 * a faint horizontal line at half height.
 */
#include "toolbox/window/CToolboxTagButton.h"

#include "components/gui/draw/DrawText.h"
#include "components/gui/draw/UiFonts.h"
#include "platform/gdiplus/Pen.h"

#include <memory>

using namespace Gdiplus;

namespace {

constexpr ARGB kCaption = 0xFF404040;
constexpr ARGB kSeparator = 0x28000000;

} // namespace

void CToolboxTagButton::DrawForeground(Graphics* graphics, float zoom, const PointF& offset)
{
    const RectF box = PixelRect(zoom, offset);
    if (IsSeparator()) {
        Pen line{Color(kSeparator)};
        const float y = box.Y + box.Height / 2;
        graphics->DrawLine(&line, box.X + 4, y, box.X + box.Width - 4, y);
        return;
    }
    // The font grows with zoom, 9 at zoom 1 and 18 at zoom 2, while the inset of 4 stays in
    // pixels.
    std::unique_ptr<Font> font(CreateUiFont(14, 9 * zoom));
    DrawTextInRectNoWrap(graphics, RectF(box.X + 4, box.Y, box.Width - 4, box.Height), m_caption, font.get(),
                         kCaption, 0, 1, false);
}
