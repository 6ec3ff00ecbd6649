/*
 * Measures and draws one line of text, making the font anew for each call at the size that the
 * zoom asks for.
 */
#include "components/gui/draw/CGOSingleLineText.h"

#include "components/gui/draw/DrawText.h"
#include "components/gui/draw/UiFonts.h"

#include <memory>

using namespace Gdiplus;

namespace {

constexpr float kMeasureZoom = 8.0f;

}  // namespace

CGOSingleLineText::CGOSingleLineText(const RectF& rect, const CString& text, int styleCode,
                                     float size, ARGB colour)
    : CGraphicsObj(rect, colour), m_text(text), m_styleCode(styleCode), m_size(size)
{
}

SizeF CGOSingleLineText::GetExtent(const Graphics* graphics) const
{
    // Size 1.1 is measured with a font of size 8.8; a result 40 pixels wide is then divided by 8
    // again and reported as 5 grid units.
    std::unique_ptr<Font> font(CreateUiFont(m_styleCode, m_size * kMeasureZoom));
    const RectF m = MeasureTextF(graphics, m_text, font.get(), 1000.0f);
    return SizeF(m.Width / kMeasureZoom, m.Height / kMeasureZoom);
}

void CGOSingleLineText::Draw(Graphics* graphics, float zoom, const PointF& offset)
{
    std::unique_ptr<Font> font(CreateUiFont(m_styleCode, zoom * m_size));
    DrawTextInRectNoWrap(graphics, PixelRect(zoom, offset), m_text, font.get(), m_colour, m_hAlign,
                         m_vAlign, false);
}
