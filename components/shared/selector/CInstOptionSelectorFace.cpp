// The option selector's face: the standard body with one rounded bar per option, two grid
// units apart, the title and the name label; its hit test and click.
#include "components/gui/draw/CGOShapes.h"
#include "components/gui/draw/CGOStdPrimitive.h"
#include "components/gui/draw/ComponentLabel.h"
#include "components/gui/draw/ShadowSwitch.h"
#include "components/gui/draw/UiFonts.h"
#include "components/shared/buses/BusMembers.h"
#include "components/shared/mouse/MouseComponentSteps.h"
#include "components/shared/selector/CInstOptionSelector.h"
#include "engine/protocol/CMouseEvent.h"
#include "engine/protocol/services/EngineServices.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/Font.h"
#include "platform/gdiplus/GraphicsPath.h"
#include "platform/gdiplus/Pen.h"
#include "platform/gdiplus/StringFormat.h"

#include <memory>

namespace {

// In grid units from the body's top, row i begins at 2.2 + 2i and is 1.6 high, which leaves a gap
// of 0.4 before the next row.
constexpr float kRowsTop = 2.2f;
constexpr float kRowPitch = 2.0f;
constexpr float kRowHeight = 1.6f;
constexpr float kFontSize = 1.1f;  // × zoom pixels
constexpr float kFitMargin = 0.25f; // a text fits when it ends this far inside its box
constexpr float kTextDrop = 0.1f;
constexpr float kOutlineWidth = 0.25f;
constexpr Gdiplus::ARGB kRowColour = 0xFF808080;
constexpr Gdiplus::ARGB kBlockedRowColour = 0xFF737373;
constexpr Gdiplus::ARGB kTextColour = 0xFFFFFFFF;
constexpr Gdiplus::ARGB kBlockedTextColour = 0xFFC0C0C0;

// Moves the box to the component's position while still in grid units, then scales: X = 0.5 at x =
// 10 and zoom 8 lands on pixel 84.
Gdiplus::RectF Scaled(const Gdiplus::RectF& r, float x, float y, float zoom)
{
    return Gdiplus::RectF((x + r.X) * zoom, (y + r.Y) * zoom, r.Width * zoom, r.Height * zoom);
}

// A bar with one straight end and one half-circle end (a rounded right end for rows on
// the left, a rounded left end otherwise), in pixels.
void AddRowPath(Gdiplus::GraphicsPath& path, const Gdiplus::RectF& r, bool roundRight)
{
    const float d = r.Height;
    if (roundRight) {
        const Gdiplus::RectF end(r.X + r.Width - d, r.Y, d, d);
        // GDI+ angles run clockwise from the positive x axis, so these two quarter arcs lead from
        // the top over the right side to the bottom. The lines follow the bottom edge and the
        // straight left end, and CloseFigure supplies the rest of the outline.
        path.AddArc(end, 270, 90);
        path.AddArc(end, 0, 90);
        path.AddLine(r.X + r.Width - d / 2, r.Y + d, r.X, r.Y + d);
        path.AddLine(r.X, r.Y + d, r.X, r.Y);
    } else {
        const Gdiplus::RectF end(r.X, r.Y, d, d);
        // The mirror image: from the bottom over the left side to the top, then along the top edge
        // and down the straight right end.
        path.AddArc(end, 90, 90);
        path.AddArc(end, 180, 90);
        path.AddLine(r.X + d / 2, r.Y, r.X + r.Width, r.Y);
        path.AddLine(r.X + r.Width, r.Y, r.X + r.Width, r.Y + d);
    }
    path.CloseFigure();
}

// One line of text in box (pixels), cut with "..." where it would not fit.
void DrawFittedText(Gdiplus::Graphics* graphics, const CString& text, const Gdiplus::RectF& box, bool bold,
                    Gdiplus::StringAlignment align, Gdiplus::ARGB colour, float zoom)
{
    const std::unique_ptr<Gdiplus::FontFamily> family(FontFamilyWithFallback(u"Arial", u"Arial"));
    const Gdiplus::Font font(family.get(), kFontSize * zoom,
                             bold ? Gdiplus::FontStyleBold : Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
    Gdiplus::StringFormat format(Gdiplus::StringFormatFlagsNoWrap);
    format.SetAlignment(align);
    format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
    const float fits = box.Width - kFitMargin * zoom;
    // The lambda answers true for a text that is too wide. It measures in a layout 1024 pixels
    // wide rather than in the box, so that the box's own width does not limit the result it is
    // compared with.
    const CString shown = ShortenTagText(text, [&](const CString& t) {
        Gdiplus::RectF measured;
        graphics->MeasureString(t, &font, Gdiplus::RectF(0, 0, 1024, box.Height), &format, &measured);
        return measured.Width >= fits;
    });
    const Gdiplus::SolidBrush ink{Gdiplus::Color(colour)};
    // Only the drawing is lowered by the drop; the fit was decided on the width alone.
    const Gdiplus::RectF layout(box.X, box.Y + kTextDrop * zoom, box.Width, box.Height);
    graphics->DrawString(shown, &font, layout, &format, &ink);
}

} // namespace

// The wider margin of 2 units lies at the rounded end: rows on the left span 0.5 to m_width - 2,
// the others 2 to m_width - 0.5. At the minimum width of 6 a row is still 3.5 wide.
Gdiplus::RectF CInstOptionSelector::RowBox(int index) const
{
    return Gdiplus::RectF(m_rowsOnLeft ? 0.5f : 2.0f, kRowsTop + kRowPitch * float(index), m_width - 2.5f,
                          kRowHeight);
}

// Tests the same boxes that DrawRow paints, so the gaps do not count: y = 4.0 hits nothing, as row
// 0 ends at 3.8 and row 1 begins at 4.2.
int CInstOptionSelector::RowAt(float x, float y) const
{
    for (int i = 0; i < int(m_options.size()); ++i)
        if (mouse_steps::InsideClickArea(RowBox(i), x, y))
            return i;
    return -1;
}

void CInstOptionSelector::Draw(Gdiplus::Graphics* graphics, float x, float y, float zoom, int)
{
    if (!graphics || zoom == 0)
        return;
    const Gdiplus::PointF at(x, y);
    CGOStdPrimitiveBackground body(Gdiplus::RectF(0, 0, m_width, float(GetRequiredRows())));
    // Shadows are painted before the body so that it covers them where they overlap. The
    // connectors get a pass of their own here (last argument 1) and are drawn again after the rows
    // (last argument 0).
    if (AreShadowsDrawn()) {
        body.DrawShadow(graphics, zoom, at);
        DrawConnectors(graphics, x, y, zoom, 1);
    }
    body.Draw(graphics, zoom, at);
    if (m_options.empty())
        DrawEmptyText(graphics, x, y, zoom);
    for (int i = 0; i < int(m_options.size()); ++i)
        DrawRow(graphics, i, x, y, zoom);
    DrawConnectors(graphics, x, y, zoom, 0);
    CGOStdPrimitiveTitle title(Gdiplus::RectF(0, 0, m_width, CGOStdPrimitiveTitle::kHeight), GetTypeName(), true);
    title.Draw(graphics, zoom, at);
    if (!GetName().IsEmpty())
        DrawComponentLabel(graphics, GetName(), Gdiplus::PointF(x, y - 1.5f), m_width + 2.0f, zoom);
}

void CInstOptionSelector::DrawRow(Gdiplus::Graphics* graphics, int index, float x, float y, float zoom)
{
    const bool selected = IsOptionSelected(index);
    // A selected row is never shown as blocked, which agrees with ToggleOption: it can still be
    // deselected.
    const bool blocked = !selected && IsOptionBlocked(index);
    const Gdiplus::RectF box = RowBox(index);
    Gdiplus::GraphicsPath path;
    AddRowPath(path, Scaled(box, x, y, zoom), m_rowsOnLeft);
    const Gdiplus::SolidBrush fill{
        Gdiplus::Color(selected ? m_selectedColour : blocked ? kBlockedRowColour : kRowColour)};
    graphics->FillPath(&fill, &path);

    // The text keeps clear of the straight end, further when bold.
    const float inset = (selected ? 0.5f : 0.25f) + m_textIndent;
    Gdiplus::RectF text = box;
    // The width shrinks in both layouts, but X moves only for rows on the left, so the rounded end
    // stays put. With m_width 12, no indent and the row selected, a left row's text box goes from
    // 0.5..10 to 1.0..10.
    text.Width -= inset;
    if (m_rowsOnLeft)
        text.X += inset;
    DrawFittedText(graphics, m_options[size_t(index)], Scaled(text, x, y, zoom), selected,
                   m_rowsOnLeft ? Gdiplus::StringAlignmentNear : Gdiplus::StringAlignmentFar,
                   blocked ? kBlockedTextColour : kTextColour, zoom);
    // Drawn last, over the fill and the text; the pen is centred on the path, so half its width
    // falls outside the bar.
    if (selected) {
        const Gdiplus::Pen outline{Gdiplus::Color(m_outlineColour), kOutlineWidth * zoom};
        graphics->DrawPath(&outline, &path);
    }
}

void CInstOptionSelector::DrawEmptyText(Gdiplus::Graphics* graphics, float x, float y, float zoom)
{
    // Row 0's place, longer at its rounded end, shorter by the indent at its straight end.
    Gdiplus::RectF box = RowBox(0);
    box.Width += 0.5f - m_textIndent;
    // For rows on the left the box now spans 0.5 + indent to m_width - 1.5; for the others, 1.5 to
    // m_width - 0.5 - indent.
    box.X += m_rowsOnLeft ? m_textIndent : -0.5f;
    DrawFittedText(graphics, GetEmptyText(), Scaled(box, x, y, zoom), false, Gdiplus::StringAlignmentCenter,
                   kTextColour, zoom);
}

PanelHitInfo* CInstOptionSelector::SchematicHitTest(Gdiplus::PointF* point)
{
    // The point is in module units while RowAt expects them relative to the component, hence the
    // subtraction.
    if (!point || RowAt(point->X - float(GetX()), point->Y - float(GetY())) == -1)
        return nullptr;
    // The record says only that some row was hit, not which one; SchematicMouseEvent finds the row
    // again from the event's own position.
    m_hit.item = -1;
    m_hit.cursor = -1;
    // Points at a member that the next hit reuses, so the caller must not free it.
    return &m_hit;
}

void CInstOptionSelector::SchematicMouseEvent(CMouseEvent* event)
{
    if (!event || event->kind != mouseLDown)
        return;
    const int row = RowAt(event->x - float(GetX()), event->y - float(GetY()));
    if (row == -1)
        return;
    ToggleOption(row);
    // Asked for even when the row was blocked and the toggle changed nothing.
    if (IEngineServices* engine = Engine())
        engine->InvalidateView(nullptr, false, Gdiplus::Rect(), false, false);
}
