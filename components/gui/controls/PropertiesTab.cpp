#include "components/gui/controls/PropertiesTab.h"

#include "components/gui/draw/ShadowSwitch.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/Pen.h"

namespace {

constexpr float kWidth = 2.8f;
constexpr float kHeight = 2.5f;
constexpr float kShadowOffset = 0.4f;
constexpr Gdiplus::ARGB kShadowColour = 0x80808080;
constexpr Gdiplus::ARGB kBodyColour = 0xFF006000;
constexpr Gdiplus::ARGB kMarkColour = 0xFFE6E6E6;
constexpr float kMarkPenWidth = 0.18f;

} // namespace

void DrawPropertiesTab(Gdiplus::Graphics* graphics, float left, float top, float zoom)
{
    if (!graphics)
        return;
    const float w = kWidth * zoom;
    const float h = kHeight * zoom;
    const float x = left * zoom;
    const float y = top * zoom;
    if (AreShadowsDrawn()) {
        const Gdiplus::SolidBrush shadow{Gdiplus::Color(kShadowColour)};
        graphics->FillEllipse(&shadow, x + kShadowOffset * zoom, y + kShadowOffset * zoom, w, h);
    }
    const Gdiplus::SolidBrush body{Gdiplus::Color(kBodyColour)};
    graphics->FillEllipse(&body, x, y, w, h);
    graphics->FillRectangle(&body, x, y + 0.25f * h, w, 0.25f * h);

    const float sx = x + 0.45f * w;
    const float sy = y + 0.55f * h;
    Gdiplus::GraphicsPath mark;
    mark.AddLine(sx, sy + 0.3f * h, sx, sy);
    mark.AddLine(sx, sy, sx + 0.1125f * w, sy);
    mark.AddArc(sx + 0.075f * w, sy, 0.075f * w, 0.15f * h, -90.0f, 180.0f);
    mark.AddLine(sx + 0.1125f * w, sy + 0.15f * h, sx, sy + 0.15f * h);
    const Gdiplus::Pen pen(Gdiplus::Color(kMarkColour), kMarkPenWidth * zoom);
    graphics->DrawPath(&pen, &mark);
}
