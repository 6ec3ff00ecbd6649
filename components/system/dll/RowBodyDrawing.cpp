/*
 * Draws the body of a component that grows by rows and computes its bounding rectangle.
 * DrawRowBody paints from back to front: shadow and body, the type record's glyphs, the row tags,
 * the drag handle, then the connectors. Rectangles are laid out in grid units and turned into
 * pixels by Scaled. The body's width comes from the type record and its height from the number of
 * inputs, so without a record nothing is drawn.
 */
#include "components/system/dll/RowBodyDrawing.h"

#include "components/gui/draw/DrawShapes.h"
#include "components/gui/draw/DrawText.h"
#include "components/gui/draw/ShadowSwitch.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/ITypeRecord.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/Pen.h"

#include <algorithm>

namespace {

constexpr Gdiplus::ARGB kBody = 0xFF606060;
constexpr Gdiplus::ARGB kShadow = 0x80808080;
constexpr Gdiplus::ARGB kTag = 0xFF808080;
constexpr Gdiplus::ARGB kWhite = 0xFFFFFFFF;
constexpr Gdiplus::ARGB kHandleIdle = 0xFF969696;
constexpr float kShadowOffset = 0.4f;
constexpr float kTagHeight = 1.6f;

Gdiplus::RectF Scaled(float x, float y, float width, float height, float zoom)
{
    return Gdiplus::RectF(x * zoom, y * zoom, width * zoom, height * zoom);
}

// The catalogue width less 2 units, never negative: bounds 12 wide give 10, and a missing record
// or one narrower than 2 gives 0.
float BodyWidth(const CInst& component)
{
    const ITypeRecord* record = component.GetTypeRecord();
    return record ? std::max(0.0f, record->GetBounds().Width - 2.0f) : 0.0f;
}

void DrawBodyShape(Gdiplus::Graphics* graphics, const Gdiplus::RectF& body, float zoom)
{
    const float corner = 2.0f * zoom; // a 1-unit radius
    if (AreShadowsDrawn()) {
        Gdiplus::SolidBrush shadow{Gdiplus::Color(kShadow)};
        Gdiplus::RectF offset = body;
        offset.Offset(kShadowOffset * zoom, kShadowOffset * zoom);
        FillRoundRect(graphics, &shadow, offset, corner);
    }
    Gdiplus::SolidBrush fill{Gdiplus::Color(kBody)};
    FillRoundRect(graphics, &fill, body, corner);
}

// Flat on the body's side, a half circle on the right end.
void DrawTag(Gdiplus::Graphics* graphics, const CString& text, const Gdiplus::RectF& r)
{
    Gdiplus::SolidBrush fill{Gdiplus::Color(kTag)};
    const float d = r.Height;
    // The rectangle stops at the circle's centre: a tag 8 units wide and 1.6 high is flat for 7.2
    // units, and the circle spans 6.4 to 8.
    graphics->FillRectangle(&fill, r.X, r.Y, std::max(0.0f, r.Width - d / 2), r.Height);
    graphics->FillEllipse(&fill, r.X + r.Width - d, r.Y, d, d);
    // Dividing by the tag's height in units leaves the zoom, so the font size is 1.1 units at any
    // zoom.
    DrawTextInRectWithFamily(graphics, r, text, u"Arial", 1.1f * r.Height / kTagHeight,
                             Gdiplus::FontStyleRegular, kWhite, 1, 1, false);
}

void DrawRowTags(CInst& component, int firstRow, Gdiplus::Graphics* graphics, float x, float y, float zoom)
{
    for (int index = firstRow; index < component.GetInputCount(); ++index) {
        CConnectorIn* input = component.GetInput(index);
        const CString text = input ? RowTagText(input->GetLabel()) : CString();
        // A null input and a name that starts with the backslash-n pair both end here, so neither
        // gets a tag.
        if (text.IsEmpty())
            continue;
        const float centre = y + float(input->GetYOffset());
        DrawTag(graphics, text, Scaled(x, centre - kTagHeight / 2, RowTagWidth(index), kTagHeight, zoom));
    }
}

// 1.125 x 1 units under the body, outlined, with two rows of three white squares.
void DrawHandle(Gdiplus::Graphics* graphics, bool dragging, float x, float top, float zoom)
{
    const Gdiplus::RectF box = Scaled(x - 0.5f, top, 1.125f, 1.0f, zoom);
    Gdiplus::SolidBrush fill{Gdiplus::Color(kBody)};
    graphics->FillRectangle(&fill, box);
    Gdiplus::Pen outline(Gdiplus::Color(dragging ? kBody : kHandleIdle), 0.125f * zoom);
    graphics->DrawRectangle(&outline, box);
    Gdiplus::SolidBrush dots{Gdiplus::Color(kWhite)};
    constexpr float kDot = 0.125f;
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column)
            graphics->FillRectangle(&dots, Scaled(x - 0.25f + 0.25f * float(column), top + 0.3125f + 0.25f * float(row),
                                                  kDot, kDot, zoom));
}

} // namespace

CString RowTagText(const CString& name)
{
    const int cut = name.Find("\\n");
    return cut < 0 ? name : name.Left(cut);
}

float RowTagWidth(int connectorIndex)
{
    int digits = 1;
    // Index 7 gives one digit and 8 units; 12 passes the loop once and gives 8.4.
    for (int rest = connectorIndex; rest >= 10; rest /= 10)
        ++digits;
    return 8.0f + 0.4f * float(digits - 1);
}

void DrawRowBody(CInst& component, const RowBodyLayout& layout, Gdiplus::Graphics* graphics, float x, float y,
                 float zoom)
{
    const ITypeRecord* record = component.GetTypeRecord();
    if (!graphics || !record || zoom == 0)
        return;
    const float height = 2.0f * float(component.GetInputCount()) + 4.0f;
    DrawBodyShape(graphics, Scaled(x, y, BodyWidth(component), height, zoom), zoom);
    record->DrawGlyphs(graphics, zoom, x, y, true);
    record->DrawGlyphs(graphics, zoom, x, y, false);
    DrawRowTags(component, layout.firstRow, graphics, x, y, zoom);
    // The height is 2 per input plus 4, so the handle's top lies 2 * inputs + 2.25 below y, the
    // place RowDragHandle::Contains tests; change both together.
    DrawHandle(graphics, layout.dragging, x, y + height - 1.75f, zoom);
    component.DrawConnectors(graphics, x, y, zoom, 1);
    component.DrawConnectors(graphics, x, y, zoom, 0);
}

Gdiplus::RectF* RowBodyBounds(CInst& component, Gdiplus::RectF* out, float zoom)
{
    // One row more than the longer side: 3 inputs and 5 outputs give 6 rows and a height of 14
    // units.
    const int rows = std::max(component.GetInputCount(), component.GetOutputCount()) + 1;
    *out = Scaled(float(component.GetX()) - 1.0f, float(component.GetY()), BodyWidth(component) + 2.0f,
                  2.0f * float(rows) + 2.0f, zoom);
    return out;
}
