/*
 * Draws the body shared by the routing components and computes the rectangle that encloses it.
 * Positions are kept in grid units and multiplied by the zoom at the last moment. The order of the
 * drawing calls is the stacking order: shadows, body, title, route lines, connectors, then the
 * caption.
 */
#include "components/logic/RoutingDraw.h"

#include "catalogue/StringResources.h"
#include "components/gui/draw/CGOShapes.h"
#include "components/gui/draw/CGOStdPrimitive.h"
#include "components/gui/draw/ComponentLabel.h"
#include "components/gui/draw/ShadowSwitch.h"
#include "platform/gdiplus/Pen.h"

#include <algorithm>

namespace {

constexpr float kBodyWidth = 6.0f;
constexpr float kLineWidth = 0.4f;

float BodyHeight(const CInst& component)
{
    return float(2 * std::max(component.GetInputCount(), component.GetOutputCount()) + 3);
}

} // namespace

void DrawRoutingBody(CInst& component, unsigned labelId, Gdiplus::Graphics* graphics, float x, float y,
                     float zoom, Gdiplus::ARGB lineColour, std::span<const RoutingLine> lines)
{
    if (!graphics || zoom == 0)
        return;
    const Gdiplus::PointF at(x, y);
    CGOStdPrimitiveBackground body(Gdiplus::RectF(0, 0, kBodyWidth, BodyHeight(component)));
    // Both shadows go down before the body is painted; drawn later they would lie on top of it.
    if (AreShadowsDrawn()) {
        body.DrawShadow(graphics, zoom, at);
        component.DrawConnectors(graphics, x, y, zoom, 1);
    }
    body.Draw(graphics, zoom, at);
    CGOStdPrimitiveTitle title(Gdiplus::RectF(0, 0, kBodyWidth, CGOStdPrimitiveTitle::kHeight),
                               LoadStringResource(labelId), true);
    title.Draw(graphics, zoom, at);
    Gdiplus::Pen pen{Gdiplus::Color(lineColour), kLineWidth * zoom};
    // With y = 10, zoom 2 and inputRow 1 the line starts at (10 + 3 + 2) * 2 = 30.
    for (const RoutingLine& line : lines)
        graphics->DrawLine(&pen, x * zoom, (y + 3.0f + 2.0f * float(line.inputRow)) * zoom,
                           (x + kBodyWidth) * zoom, (y + 3.0f + 2.0f * float(line.outputRow)) * zoom);
    component.DrawConnectors(graphics, x, y, zoom, 0);
    if (!component.GetName().IsEmpty())
        DrawComponentLabel(graphics, component.GetName(), Gdiplus::PointF(x, y - 1.5f), 8.0f, zoom);
}

Gdiplus::RectF* RoutingBounds(CInst& component, Gdiplus::RectF* out, float zoom)
{
    // One spare unit on each side makes the six-wide body 8 wide. One input and one output give
    // max(2, 2, 3) = 3 rows, so 7 units of height.
    const int rows = std::max({component.GetInputCount() + 1, component.GetOutputCount() + 1, 3});
    *out = Gdiplus::RectF((float(component.GetX()) - 1.0f) * zoom, float(component.GetY()) * zoom,
                          8.0f * zoom, float(2 * rows + 1) * zoom);
    return out;
}
