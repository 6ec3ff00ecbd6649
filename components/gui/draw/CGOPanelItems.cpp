/*
 * Turns a progress value into a text, a fraction and a validity flag when it is set, so that
 * drawing only has to paint them.
 */
#include "components/gui/draw/CGOPanelItems.h"

#include "components/gui/draw/DrawText.h"
#include "components/gui/draw/UiFonts.h"
#include "platform/gdiplus/Brush.h"

#include <algorithm>
#include <memory>

using namespace Gdiplus;

namespace {

constexpr ARGB kBarColour = 0xFF6E96E6;
constexpr ARGB kTextColour = 0xFF505050;
constexpr float kBarHeight = 3.0f;

} // namespace

bool CGOProgressText::SetProgress(float value)
{
    // Compares the raw value, not the shown one: going from 1.2 to 1.5 returns true though both
    // show 100.0%.
    if (value == m_value)
        return false;
    m_value = value;
    CString text = "---";
    float fraction = 0.0f;
    // A NaN fails this test too and so counts as invalid.
    m_valid = value >= 0;
    if (m_valid) {
        fraction = std::clamp(value, 0.0f, 1.0f);
        text.Format("%.1f%%", double(fraction) * 100.0);
    }
    if (text != m_text)
        m_text = text;
    if (fraction != m_fraction)
        m_fraction = fraction;
    return true;
}

void CGOProgressText::Draw(Graphics* graphics, float zoom, const PointF& offset)
{
    const RectF box = PixelRect(zoom, offset);
    // The bar's height is not scaled by zoom, unlike the text, and the text is painted over it.
    if (m_valid)
        DrawProgressBar(graphics, box.X, box.Y + box.Height - kBarHeight, box.Width, m_fraction);
    std::unique_ptr<Font> font(CreateUiFont(14, 9 * zoom));
    DrawTextInRectNoWrap(graphics, box, m_text, font.get(), kTextColour, 1, 1, false);
}

void DrawProgressBar(Graphics* graphics, float x, float y, float width, float fraction)
{
    SolidBrush brush{Color(kBarColour)};
    graphics->FillRectangle(&brush, x, y, width * fraction, kBarHeight);
}
