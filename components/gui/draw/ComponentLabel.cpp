/*
 * Draws a caption whose size follows the zoom: the text is measured first, and its measured box
 * then decides the shift, the padding, the corner size and the outline width. The box is painted
 * before the text, so the text lies on top.
 */
#include "components/gui/draw/ComponentLabel.h"

#include "components/gui/draw/CGraphicsQualityScope.h"
#include "components/gui/draw/DrawGeometry.h"
#include "components/gui/draw/DrawShapes.h"
#include "components/gui/draw/DrawText.h"
#include "components/gui/draw/UiFonts.h"

#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/Pen.h"

#include <cmath>
#include <memory>

using namespace Gdiplus;

void DrawComponentLabel(Graphics* graphics, const CString& text, const PointF& position,
                        float width, float zoom)
{
    CGraphicsQualityScope quality(graphics, true);
    PointF p = ScalePointF(position, zoom);
    std::unique_ptr<FontFamily> family(FontFamilyWithFallback(u"Arial", u"Arial"));
    Font font(family.get(), 1.1f * zoom, FontStyleRegular, UnitPixel);
    const RectF m = MeasureTextF(graphics, text, &font, 1000.0f);
    // Half of the excess moves to the left: for a component 4 units wide at zoom 10, a 60 pixel
    // text is 20 too wide and starts 10 pixels earlier.
    const float excess = m.Width - width * zoom;
    if (excess > 0)
        p.X -= excess * 0.5f;
    const RectF box(p.X + m.X, p.Y + m.Y - 0.3f * m.Height, m.Width + 0.6f * m.Height,
                    1.4f * m.Height);
    const float d = 0.2f * box.Height;
    LinearGradientBrush fill(box, Color(0xC8D2D2D2), Color(0xC8E6E6E6), 270.0f, FALSE);
    FillRoundRect(graphics, &fill, box, d);
    Pen outline(Color(0xFFC0C0C0), 0.05f * m.Height);
    DrawRoundRect(graphics, &outline, box, d);
    // The padding is 0.3 text heights on each side; rounding starts the text on whole pixels.
    const PointF at(std::round(box.X + 0.3f * m.Height), std::round(box.Y + 0.3f * m.Height));
    DrawTextAtPoint(graphics, at, text, &font, 0xFF404040, 0, 0);
}
