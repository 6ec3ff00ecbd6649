// The hover pictures of the schematic window: the pulsing ring of a hovered connector, the
// highlighted hovered link with its bend points or its straighten and delete previews, and
// the value readout that fades in beside either: a text, a colour, a bitmap, a boolean or a
// graph of the last samples of a stream.
#include "view/CSchematicWnd.h"

#include "catalogue/types/CInOutSymbol.h"
#include "catalogue/types/ConnectorType.h"
#include "components/gui/draw/CClipScope.h"
#include "components/gui/draw/CGraphicsQualityScope.h"
#include "components/gui/draw/DrawGeometry.h"
#include "components/gui/draw/DrawImages.h"
#include "components/gui/draw/DrawShapes.h"
#include "components/gui/draw/DrawText.h"
#include "components/gui/draw/UiFonts.h"
#include "engine/modules/LinkGeom.h"
#include "engine/protocol/CConnectorBase.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/CLink.h"
#include "platform/gdiplus/CustomLineCap.h"
#include "platform/win/KeyState.h"
#include "view/ReadoutNumber.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <type_traits>

namespace {

// Sizes at or below this count as empty when the connector ring is drawn.
constexpr float kEpsilon = 1.1920929e-7f;
constexpr float kShowAfter = 0.3f; // phase units before a readout shows
constexpr Gdiplus::ARGB kDarkMark = 0xFF606060, kLightMark = 0xFFFFFFFF;
constexpr Gdiplus::ARGB kWhite = 0xFFFFFFFF, kBlack = 0xFF000000;
constexpr Gdiplus::ARGB kValueHeader = 0xDCFFFF00, kDarkHeader = 0xB4000000;
constexpr Gdiplus::ARGB kNotProcessed = 0x64FFFFFF, kNoBitmap = 0xA0000000, kHexDigits = 0xFF505050;
constexpr Gdiplus::ARGB kGraphFill = 0x50000000, kGraphAxis = 0x32FFFFFF;
constexpr Gdiplus::ARGB kLaneColours[4] = {0xFFFFFFFF, 0xFF00FF00, 0xFFFFFF00, 0xFFFFA500};
constexpr Gdiplus::ARGB kHatchFore = 0xFFD3D3D3, kHatchBack = 0xFFFFFFFF;
constexpr int kCheckerHatch = 50;
// The graph's range is kept finite: beyond these a stream's values draw at the edges.
constexpr double kHugeValue = 1e30, kBottomValue = -1e38;

// Chooses the painter in DrawValueReadout; None means that neither frame nor arrow is drawn.
enum class Readout { None, ValueText, Colour, Bitmap, Stream, DoubleStream, Boolean };

Readout ReadoutFor(int type)
{
    // The alias covers a group of types and is tested first, so a type belonging to it does not
    // reach the switch.
    if (ConnectorTypeIs(type, ctkPlainValueAlias))
        return Readout::ValueText;
    switch (type) {
    case ctColour:
        return Readout::Colour;
    case ctBitmap:
        return Readout::Bitmap;
    case ctMono:
    case ctMono4:
        return Readout::Stream;
    case ctMonoDouble:
    case ctMono4Double:
        return Readout::DoubleStream;
    case ctMonoBoolean:
        return Readout::Boolean;
    default:
        return Readout::None;
    }
}

// Infinity would turn into NaN in fmod, and converting NaN to an int for a grey or alpha value is
// undefined. Zero also lies below kShowAfter, so no readout appears for such a phase.
float SafePhase(float phase) { return std::isfinite(phase) ? phase : 0.0f; }

// Takes ownership of the raw font pointer that CreateUiFont returns.
std::unique_ptr<Gdiplus::Font> UiFont(int style, float size) { return std::unique_ptr<Gdiplus::Font>(CreateUiFont(style, size)); }

CString Count(uint64_t count)
{
    CString text;
    // The cast makes the argument match %llu, which a variadic call does not check.
    text.Format("%llu", static_cast<unsigned long long>(count));
    return text;
}

// Picks a mark that contrasts with the colour under it: dark on light, white on dark.
Gdiplus::ARGB MarkColour(Gdiplus::ARGB k) { return GetColourLuminance(k) > 0.5f ? kDarkMark : kLightMark; }

// Painted beneath colours and bitmaps so that their transparency shows.
void FillChecker(Gdiplus::Graphics& g, const Gdiplus::RectF& r)
{
    Gdiplus::HatchBrush hatch{Gdiplus::HatchStyle(kCheckerHatch), Gdiplus::Color(kHatchFore), Gdiplus::Color(kHatchBack)};
    g.FillRectangle(&hatch, r);
}

void OutlineCrisp(Gdiplus::Graphics& g, const Gdiplus::RectF& r, float z)
{
    // Smoothing is off only while this scope lives, which keeps the outline sharp without
    // affecting the later drawing.
    const CGraphicsQualityScope crisp = CGraphicsQualityScope::BeginUnsmoothed(&g, true);
    Gdiplus::Pen black{Gdiplus::Color(kBlack), z / 8};
    g.DrawRectangle(&black, r);
}

// The history's range over its lanes, kept finite (see kHugeValue).
template <class Sample> void HistoryRange(const Sample (&lanes)[4][256], int count, double& lo, double& hi)
{
    // NaN samples are skipped. If all are NaN the infinities remain and are replaced, giving -1e38
    // to 1e30. With samples 5 and minus infinity the range is -1e38 to 5.
    lo = std::numeric_limits<double>::infinity();
    hi = -std::numeric_limits<double>::infinity();
    for (int j = 0; j < count; ++j)
        for (const Sample v : lanes[j])
            if (!std::isnan(v)) {
                lo = std::min(lo, double(v));
                hi = std::max(hi, double(v));
            }
    if (!std::isfinite(lo) || hi < -kHugeValue)
        lo = kBottomValue;
    if (!std::isfinite(hi) || hi > kHugeValue)
        hi = kHugeValue;
    // Limiting hi can leave it below lo: if all samples are 1e31, hi becomes 1e30 and lo has to
    // follow. PaintStream needs lo <= hi, because std::clamp is undefined otherwise.
    lo = std::min(lo, hi);
}

} // namespace

// Scales the hit rectangle by the zoom and subtracts the origin, which is already in pixels: X 10
// at zoom 16 with origin 40 gives 120. Without a connector the result is empty, which
// DrawConnectorHover treats as nothing to draw.
Gdiplus::RectF CSchematicWnd::GetConnectorRect() const
{
    const CConnectorBase* c = m_hover.hoveredConnector;
    if (!c)
        return {};
    const float z = m_modifier.GetCurrentZoom();
    const Gdiplus::PointF o = m_modifier.GetCurrentOrigin();
    const Gdiplus::RectF hit = c->GetHitRect();
    return Gdiplus::RectF(hit.X * z - o.X, hit.Y * z - o.Y, hit.Width * z, hit.Height * z);
}

// Gives the largest area a readout may use, 20 by 12 squares; DrawReadoutFrame later shrinks it to
// its content.
Gdiplus::RectF CSchematicWnd::GetConnectorReadoutRect() const
{
    const CConnectorBase* c = m_hover.hoveredConnector;
    if (!c)
        return {};
    const float z = m_modifier.GetCurrentZoom();
    const Gdiplus::PointF o = m_modifier.GetCurrentOrigin();
    const Gdiplus::PointF p = c->GetPosition();
    // An input's box ends 4 squares to its left (-24 + 20 = -4) and an output's begins 4 squares
    // to its right, so both leave the same room for the arrow.
    const float dx = c->IsInput() ? -24.0f : 4.0f;
    return Gdiplus::RectF((p.X + dx) * z - o.X, (p.Y - 6) * z - o.Y, 20 * z, 12 * z);
}

// linkPoint is already scaled by the zoom, so only the offsets are multiplied. The box lies on the
// side the normal points to: a normal of (1, 0) puts it 4 to 24 squares to the right, (-1, 0) the
// same distance to the left.
Gdiplus::RectF CSchematicWnd::GetLinkReadoutRect() const
{
    const float z = m_modifier.GetCurrentZoom();
    const Gdiplus::PointF o = m_modifier.GetCurrentOrigin();
    const Gdiplus::PointF& n = m_hover.linkNormal;
    const float ox = (n.X < 0 ? -22.0f : 2.0f) + 2 * n.X, oy = -6.0f + 2 * n.Y;
    return Gdiplus::RectF(m_hover.linkPoint.X + ox * z - o.X, m_hover.linkPoint.Y + oy * z - o.Y, 20 * z, 12 * z);
}

// Opacity scales the colour's own alpha and leaves its RGB alone: alpha 255 at 0.5 becomes 127. A
// null connector gives fully transparent.
Gdiplus::ARGB CSchematicWnd::GetReadoutColour(const CConnectorBase* connector, float opacity)
{
    if (!connector)
        return 0;
    const Gdiplus::ARGB colour = connector->GetColour(0.75f);
    const int alpha = int(float(colour >> 24) * std::clamp(opacity, 0.0f, 1.0f));
    return (Gdiplus::ARGB(alpha) << 24) | (colour & 0xFFFFFF);
}

void CSchematicWnd::DrawConnectorHover(Gdiplus::Graphics& g)
{
    if (!m_hover.hoveredConnector)
        return;
    const Gdiplus::RectF r = GetConnectorRect();
    // Written as a negated comparison so that a NaN size is turned away too.
    if (!(r.Width > kEpsilon && r.Height > kEpsilon))
        return;
    const float z = m_modifier.GetCurrentZoom();
    const float phase = SafePhase(m_hover.connectorPhase);
    CGraphicsQualityScope quality(&g, true);
    if (m_hover.connectorUsable) {
        // The grey swings with a period of 2 phase units: 225 at phase 0, 125 at 0.5, 25 at 1,
        // then back up.
        const float d = std::fmod(phase, 2.0f);
        const int grey = 25 + int(200 * std::fabs(1 - d));
        const float w = z / 4;
        Gdiplus::Pen ring{Gdiplus::Color(150, BYTE(grey), BYTE(grey), BYTE(grey)), w};
        // Widened by the pen's width on each side, so the ring runs around the connector and not
        // across it.
        g.DrawEllipse(&ring, r.X - w, r.Y - w, r.Width + 2 * w, r.Height + 2 * w);
    }
    // Held back during a drag. The fade takes 0.1 phase units: at 0.35 the opacity is 0.5, from
    // 0.4 on it is full.
    if (m_dragMode == 0 && phase > kShowAfter)
        DrawValueReadout(g, std::min((phase - kShowAfter) * 10, 1.0f));
}

void CSchematicWnd::DrawLinkHover(Gdiplus::Graphics& g)
{
    CLink* link = m_hover.hoveredLink;
    const float z = m_modifier.GetCurrentZoom();
    const Gdiplus::PointF o = m_modifier.GetCurrentOrigin();
    const float phase = SafePhase(m_hover.linkPhase);
    CGraphicsQualityScope quality(&g, true);
    // A triangle wave that starts dark: 0 at phase 0, 1 at phase 1, 0.5 at 1.5.
    const float c = 1 - std::fabs(1 - std::fmod(phase, 2.0f));
    if (link) {
        // The link draws itself in canvas pixels, so the origin is moved for this call only. It is
        // moved back at once because the drawing below subtracts the origin itself.
        g.TranslateTransform(-o.X, -o.Y);
        link->Draw(&g, z, m_dragMode == 4, nullptr, c);
        g.TranslateTransform(o.X, o.Y);
    }
    const Gdiplus::ARGB k = LinkGeom_GetColour(CLinkHandle(link), c);
    const Gdiplus::ARGB mark = MarkColour(k);
    // Shift alone previews straightening and Ctrl alone deletion; with neither or both, the bend
    // points and the value are shown. Shift on a link without bend points also falls through to
    // that last case.
    const bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
    if (shift && !ctrl && LinkGeom_HasPoints(CLinkHandle(link))) {
        // The straighten preview: where the link would run without its bend points.
        Gdiplus::Pen dashed{Gdiplus::Color((k & 0xFFFFFF) | 0x40000000), z / 4};
        // The dashes use the link's RGB with a fixed low alpha, whatever alpha the link has.
        dashed.SetDashStyle(Gdiplus::DashStyleDash);
        // Connector positions are in squares and still need the zoom, unlike the scaled points
        // used below. A missing end counts as (0, 0).
        const Gdiplus::PointF a = link->GetStart() ? link->GetStart()->GetPosition() : Gdiplus::PointF();
        const Gdiplus::PointF b = link->GetEnd() ? link->GetEnd()->GetPosition() : Gdiplus::PointF();
        g.DrawLine(&dashed, a.X * z - o.X, a.Y * z - o.Y, b.X * z - o.X, b.Y * z - o.Y);
        return;
    }
    if (!(ctrl && !shift)) {
        Gdiplus::SolidBrush brush{Gdiplus::Color(mark)};
        // Squares of 0.375 of a grid square, centred on each bend point by taking off half a side.
        const float side = 0.375f * z;
        for (const Gdiplus::PointF& p : LinkGeom_GetScaledPoints(CLinkHandle(link), z))
            g.FillRectangle(&brush, p.X - o.X - side / 2, p.Y - o.Y - side / 2, side, side);
        if (phase > kShowAfter)
            DrawValueReadout(g, std::min((phase - kShowAfter) * 10, 1.0f));
        return;
    }
    // The delete preview: an X in a disc at the pointer.
    const Gdiplus::RectF square(m_hover.linkPoint.X - o.X - 0.625f * z, m_hover.linkPoint.Y - o.Y - 0.625f * z,
                                1.25f * z + 1, 1.25f * z + 1);
    // The disc takes the link's colour and the cross the contrasting mark, so the cross stays
    // readable on any link colour.
    Gdiplus::SolidBrush disc{Gdiplus::Color(k)};
    g.FillEllipse(&disc, square);
    g.FillEllipse(&disc, square);
    Gdiplus::Pen rim{Gdiplus::Color(k), 0.375f * z};
    g.DrawEllipse(&rim, square);
    Gdiplus::Pen cross{Gdiplus::Color(mark), 0.2f * z};
    // An inset of 0.375 on each side of the 1.25 square leaves a cross about half a grid square
    // wide, well inside the disc.
    const float in = 0.375f * z;
    const Gdiplus::RectF x(square.X + in, square.Y + in, square.Width - 2 * in, square.Height - 2 * in);
    g.DrawLine(&cross, x.X, x.Y, x.GetRight(), x.GetBottom());
    g.DrawLine(&cross, x.GetRight(), x.Y, x.X, x.GetBottom());
}

// The hovered link is preferred over the hovered connector and shows the value of the connector it
// starts from. The painter draws the frame and shrinks box to it; the arrow comes last because it
// starts at the edge of that final box.
void CSchematicWnd::DrawValueReadout(Gdiplus::Graphics& g, float opacity)
{
    const bool forLink = m_hover.linkHovering && m_hover.hoveredLink;
    CConnectorBase* c = forLink ? m_hover.hoveredLink->GetStart()
                                : (m_hover.connectorHovering ? m_hover.hoveredConnector : nullptr);
    if (!c)
        return;
    const Readout kind = ReadoutFor(c->GetType());
    if (kind == Readout::None)
        return;
    const float z = m_modifier.GetCurrentZoom();
    const Gdiplus::PointF o = m_modifier.GetCurrentOrigin();
    Gdiplus::RectF box = forLink ? GetLinkReadoutRect() : GetConnectorReadoutRect();
    Gdiplus::PointF a;
    if (forLink) {
        // The arrow's target in window pixels: the hovered point of the link, or below it the
        // middle of the connector.
        a = Gdiplus::PointF(m_hover.linkPoint.X - o.X, m_hover.linkPoint.Y - o.Y);
    } else {
        const Gdiplus::RectF r = GetConnectorRect();
        a = Gdiplus::PointF(r.X + r.Width / 2, r.Y + r.Height / 2);
    }
    // Each painter returns its frame's fill, alpha included, so the arrow matches the frame and
    // fades with it.
    Gdiplus::ARGB arrow = 0;
    switch (kind) {
    case Readout::ValueText:
        arrow = PaintValueText(g, c, opacity, a, box);
        break;
    case Readout::Colour:
        arrow = PaintColour(g, c, opacity, a, box);
        break;
    case Readout::Bitmap:
        arrow = PaintBitmap(g, c, opacity, a, box);
        break;
    case Readout::Stream:
        arrow = PaintStream<float>(g, c, opacity, a, box);
        break;
    case Readout::DoubleStream:
        arrow = PaintStream<double>(g, c, opacity, a, box);
        break;
    case Readout::Boolean:
        arrow = PaintBoolean(g, c, opacity, a, box);
        break;
    case Readout::None:
        return;
    }
    // Cap coordinates are in multiples of the pen's width with the tip at the line's end. At 0.2
    // squares of width, the head is 0.6 squares long and as wide.
    Gdiplus::GraphicsPath head;
    const Gdiplus::PointF tip[] = {{0, 0}, {-1.5f, -3}, {1.5f, -3}};
    head.AddLines(tip, 3);
    head.CloseFigure();
    Gdiplus::CustomLineCap cap(&head, nullptr);
    Gdiplus::Pen pen{Gdiplus::Color(arrow), 0.2f * z};
    pen.SetCustomEndCap(&cap);
    const float yMid = box.Y + box.Height * 0.5f;
    // Box and target do not overlap, so comparing with the box's left edge is enough to tell the
    // side. DrawReadoutFrame uses the same test to place the glyph, which puts the arrow and the
    // glyph on the same side.
    const bool right = a.X > box.X;
    if (forLink) {
        const Gdiplus::PointF p0(right ? box.GetRight() : box.X, yMid);
        const Gdiplus::PointF p1(right ? p0.X + 2 * z : p0.X - 2 * z, yMid);
        // Leaves the box horizontally for 2 squares of control line, then ends at 80 percent of
        // the way to the target so that the head does not cover the link: from 100 towards 150 it
        // stops at 140.
        const Gdiplus::PointF p2(p1.X + 0.8f * (a.X - p1.X), p1.Y + 0.8f * (a.Y - p1.Y));
        g.DrawBezier(&pen, p0, p1, p1, p2);
    } else if (right) {
        // Stops 1.25 squares short of the connector's centre, which leaves its ring visible.
        g.DrawLine(&pen, box.GetRight(), yMid, a.X - 1.25f * z, a.Y);
    } else {
        g.DrawLine(&pen, box.X, yMid, a.X + 1.25f * z, a.Y);
    }
}

// Takes content as a wanted size and box as the largest area, and replaces both with the final
// rectangles. Painters must therefore set content's size before the call and draw into it only
// afterwards. The header is a strip along the bottom showing the connector's trigger count.
void CSchematicWnd::DrawReadoutFrame(Gdiplus::Graphics& g, CConnectorBase* connector, bool withHeader,
                                     const Gdiplus::PointF& a, Gdiplus::RectF& content, Gdiplus::RectF& box,
                                     Gdiplus::ARGB fill, Gdiplus::ARGB headerColour)
{
    const float z = m_modifier.GetCurrentZoom();
    const float p = 0.33f * z, glyph = 2.75f * z, m = 1.25f * z;
    std::unique_ptr<Gdiplus::Font> font;
    CString header;
    Gdiplus::RectF h;
    float headerWidth = 0;
    if (withHeader) {
        font = UiFont(25, 1.125f * z);
        header = Count(connector->GetTriggerCount());
        // Measured against the width that remains after the glyph, the padding and the mark, so
        // the header fits the widest frame.
        h = MeasureTextF(&g, header, font.get(), box.Width - glyph - 2 * p - m);
        headerWidth = h.Width + m;
    }
    // At z = 10 the padding p is 3.3 and the glyph column 27.5. Content of 160 by 32 without a
    // header then gives a frame of 194.1 by 38.6, within the 200 by 120 offered. Three squares is
    // the least height, unless the box itself is lower.
    const float w = std::min(std::max(headerWidth, content.Width) + 2 * p + glyph, box.Width);
    const float ht = std::min(std::max(content.Height + h.Height + (withHeader ? 4 * p : 2 * p), 3 * z), box.Height);
    // The alignment depends on the side of the target on which the old box lies, so it is read
    // before box is replaced.
    box = AlignRectF(Gdiplus::RectF(0, 0, w, ht), box, box.X > a.X ? 0 : 2, 1);
    const bool glyphRight = a.X > box.X;
    // The inner area without the glyph column; that column lies on the side facing the target, so
    // for a target on the left the area moves right by its width.
    Gdiplus::RectF e(box.X + p, box.Y + p, box.Width - 2 * p - glyph, box.Height - 2 * p);
    if (!glyphRight)
        e.X += glyph;
    // Content that does not fit is cut to the inner area, and the caller sees the smaller size
    // through the reference.
    content.Width = std::min(e.Width, content.Width);
    content.Height = std::min(e.Height - (withHeader ? 2 * p + h.Height : 0), content.Height);
    Gdiplus::SolidBrush fillBrush{Gdiplus::Color(fill)};
    FillRoundRect(&g, &fillBrush, box, z);
    content.X = e.X + (e.Width - content.Width) / 2;
    if (!withHeader) {
        content.Y = e.Y + (e.Height - content.Height) / 2;
    } else {
        content.Y = e.Y;
        const Gdiplus::RectF hr(e.X + (e.Width - headerWidth) / 2, e.GetBottom() - h.Height, headerWidth, h.Height);
        {
            // The strip's rounded rectangle begins one radius too high and the clip removes that
            // part, which leaves square corners above and rounded ones that match the frame below.
            CClipScope clip(&g, Gdiplus::RectF(box.X - z, hr.Y - p, box.Width + 2 * z, h.Height + 2 * p + z),
                            Gdiplus::CombineModeIntersect);
            // A faint dark tint on a light fill, or a light one on a dark fill, keeps the strip
            // visible on any type's colour.
            Gdiplus::SolidBrush band{Gdiplus::Color(GetColourLuminance(fill) > 0.5f ? 0x1E000000 : 0x1EFFFFFF)};
            FillRoundRect(&g, &band, Gdiplus::RectF(box.X, hr.Y - p - z, box.Width, h.Height + 2 * p + z), z);
        }
        {
            const CGraphicsQualityScope crisp = CGraphicsQualityScope::BeginUnsmoothed(&g, true);
            Gdiplus::Pen markPen{Gdiplus::Color(headerColour), z / 4};
            const float x = hr.X, y = hr.Y + (hr.Height - z) / 2;
            g.DrawLine(&markPen, x, y + z, x + z, y + z);
            // The stem ends z / 8 early, half the pen's width, where the base line begins. The
            // header colours are translucent, so an overlap would show as a darker spot.
            g.DrawLine(&markPen, x + z / 2, y, x + z / 2, y + z - z / 8);
        }
        DrawTextInRectNoWrap(&g, Gdiplus::RectF(hr.X + m, hr.Y + z / 16, hr.Width, hr.Height), header, font.get(),
                             headerColour, 0, 0, false);
    }
    if (const CInOutSymbol* symbol = connector->GetTypeDescriptor()) {
        // DrawGlyphs takes its position in squares, so the pixels are divided by z. The 1.375 is
        // half of the 2.75 wide glyph column and centres the glyph in it.
        const float gx = glyphRight ? box.GetRight() / z - 1.375f : box.X / z + 1.375f;
        symbol->DrawGlyphs(&g, z, gx, (box.Y + box.Height / 2) / z, false);
    }
}

Gdiplus::ARGB CSchematicWnd::PaintValueText(Gdiplus::Graphics& g, CConnectorBase* c, float opacity,
                                            const Gdiplus::PointF& a, Gdiplus::RectF& box)
{
    const float z = m_modifier.GetCurrentZoom();
    const auto font = UiFont(24, 1.375f * z);
    // A trigger's text is its count already, so its frame has no header repeating it.
    const bool trigger = c->GetType() == ctTrigger;
    const CString text = trigger ? Count(c->GetTriggerCount()) : c->GetValueText();
    // The sample text sets a minimum size, so an empty or very short value still gets a usable
    // frame. The 4 squares held back cover the glyph column and the padding, about 3.4 squares.
    Gdiplus::RectF content = UnionRectF(MeasureTextF(&g, text, font.get(), box.Width - 4 * z),
                                        MeasureTextF(&g, CString("WgW"), font.get(), box.Width - 4 * z));
    const Gdiplus::ARGB fill = GetReadoutColour(c, opacity);
    DrawReadoutFrame(g, c, !trigger, a, content, box, fill, kValueHeader);
    DrawTextInRectNoWrap(&g, content, text, font.get(), kWhite, 0, 0, true);
    return fill;
}

Gdiplus::ARGB CSchematicWnd::PaintColour(Gdiplus::Graphics& g, CConnectorBase* c, float opacity,
                                         const Gdiplus::PointF& a, Gdiplus::RectF& box)
{
    const float z = m_modifier.GetCurrentZoom();
    const auto font = UiFont(24, 1.375f * z);
    // Room for a swatch of 4 by 6 squares and, beside it, four rows of 1.5 squares each.
    Gdiplus::RectF content(0, 0, 14 * z, 6 * z);
    const Gdiplus::ARGB fill = GetReadoutColour(c, opacity);
    DrawReadoutFrame(g, c, true, a, content, box, fill, kDarkHeader);
    const Gdiplus::ARGB* value = c->R2L_GetColor(c->NextTriggerId());
    // Without a value the readout shows opaque black.
    const Gdiplus::ARGB colour = value ? *value : kBlack;
    const Gdiplus::RectF swatch(content.X, content.Y, 4 * z, 6 * z);
    FillChecker(g, swatch);
    Gdiplus::SolidBrush brush{Gdiplus::Color(colour)};
    g.FillRectangle(&brush, swatch);
    OutlineCrisp(g, swatch, z);
    static const char* const kNames[] = {"A", "R", "G", "B"};
    // One component per byte from the top, so 0x80FF4000 lists A 128, R 255, G 64 and B 0, each
    // followed by its hex form.
    const int parts[] = {int(colour >> 24), int((colour >> 16) & 0xFF), int((colour >> 8) & 0xFF), int(colour & 0xFF)};
    for (int i = 0; i < 4; ++i) {
        const float y = content.Y + float(i) * 1.5f * z;
        CString label, number, hex;
        label.Format("%s:", kNames[i]);
        number.Format("%d", parts[i]);
        hex.Format("(0x%02X)", parts[i]);
        DrawTextAtPoint(&g, Gdiplus::PointF(content.X + 5 * z, y), label, font.get(), kBlack, 0, 0);
        DrawTextAtPoint(&g, Gdiplus::PointF(content.X + 9.5f * z, y), number, font.get(), kBlack, 2, 0);
        DrawTextAtPoint(&g, Gdiplus::PointF(content.X + 14.125f * z, y), hex, font.get(), kHexDigits, 2, 0);
    }
    return fill;
}

Gdiplus::ARGB CSchematicWnd::PaintBitmap(Gdiplus::Graphics& g, CConnectorBase* c, float opacity,
                                         const Gdiplus::PointF& a, Gdiplus::RectF& box)
{
    const float z = m_modifier.GetCurrentZoom();
    const auto font = UiFont(24, 1.375f * z);
    // Fetched before the frame is drawn, because the frame's size depends on the bitmap's.
    Gdiplus::Bitmap* bitmap = c->R2L_GetBitmap(c->NextTriggerId());
    const float bw = bitmap ? float(bitmap->GetWidth()) : 0, bh = bitmap ? float(bitmap->GetHeight()) : 0;
    const bool shown = bw > 0 && bh > 0;
    // Fits the bitmap into 15 by 7 squares without enlarging a pixel beyond z / 8. At z = 16 a 640
    // by 480 bitmap gets min(0.375, 0.233, 2) = 0.233, and a 16 by 16 one gets 2. A null or empty
    // bitmap skips the divisions.
    const float s = shown ? std::min(std::min(15 * z / bw, 7 * z / bh), z / 8) : 0;
    Gdiplus::RectF thumb(0, 0, bw * s, bh * s);
    // The extra 2 squares of height hold the quarter square above the thumbnail and the size
    // caption below it.
    Gdiplus::RectF content = shown ? Gdiplus::RectF(0, 0, thumb.Width + z, thumb.Height + 2 * z)
                                   : Gdiplus::RectF(0, 0, 7 * z, 2 * z);
    const Gdiplus::ARGB fill = GetReadoutColour(c, opacity);
    DrawReadoutFrame(g, c, true, a, content, box, fill, kDarkHeader);
    if (!shown) {
        DrawTextInRectNoWrap(&g, content, CString("No Bitmap"), font.get(), kNoBitmap, 1, 1, false);
        return fill;
    }
    thumb.X = content.X + (content.Width - thumb.Width) / 2;
    thumb.Y = content.Y + z / 4;
    FillChecker(g, thumb);
    g.DrawImage(bitmap, thumb);
    OutlineCrisp(g, thumb, z);
    CString size;
    size.Format("%d x %d px", int(bw), int(bh));
    DrawTextInRectNoWrap(&g, Gdiplus::RectF(content.X, thumb.GetBottom(), content.Width, content.GetBottom() - thumb.GetBottom()),
                         size, font.get(), kBlack, 1, 1, false);
    return fill;
}

Gdiplus::ARGB CSchematicWnd::PaintBoolean(Gdiplus::Graphics& g, CConnectorBase* c, float opacity,
                                          const Gdiplus::PointF& a, Gdiplus::RectF& box)
{
    const float z = m_modifier.GetCurrentZoom();
    const auto font = UiFont(24, 1.375f * z);
    Gdiplus::RectF content(0, 0, 11 * z, 2 * z);
    const Gdiplus::ARGB fill = GetReadoutColour(c, opacity);
    DrawReadoutFrame(g, c, false, a, content, box, fill, kDarkHeader);
    float lanes[4][256];
    // Index 255 is the newest sample, and any nonzero value reads as true. When no history can be
    // copied the array is left unread.
    if (c->CopyHistoryFloat(lanes, nullptr, nullptr))
        DrawTextInRectNoWrap(&g, content, CString(lanes[0][255] != 0 ? "True" : "False"), font.get(), kWhite, 1, 1,
                             false);
    else
        DrawTextInRectNoWrap(&g, content, CString("not processed"), font.get(), kNotProcessed, 1, 1, true);
    return fill;
}

// Draws the last 256 samples of one or four lanes as curves, with the newest value of each lane in
// a row below. Sample must match the connector's type, because it selects both the history call
// and the four-lane type that is compared.
template <class Sample>
Gdiplus::ARGB CSchematicWnd::PaintStream(Gdiplus::Graphics& g, CConnectorBase* c, float opacity,
                                         const Gdiplus::PointF& a, Gdiplus::RectF& box)
{
    constexpr bool kDouble = std::is_same_v<Sample, double>;
    const float z = m_modifier.GetCurrentZoom();
    const auto font = UiFont(24, 1.375f * z);
    const Gdiplus::ARGB fill = GetReadoutColour(c, opacity);
    const int lanes = c->GetType() == (kDouble ? ctMono4Double : ctMono4) ? 4 : 1;
    Sample history[4][256];
    bool recorded = false;
    // Must be if constexpr: each copy call accepts only an array of its own sample type, so the
    // other branch would not compile.
    if constexpr (kDouble)
        recorded = c->CopyHistoryDouble(history, nullptr, nullptr);
    else
        recorded = c->CopyHistoryFloat(history, nullptr, nullptr);
    if (!recorded) {
        Gdiplus::RectF content(0, 0, 14 * z, 2 * z);
        DrawReadoutFrame(g, c, false, a, content, box, fill, kDarkHeader);
        DrawTextInRectNoWrap(&g, content, CString("not processed"), font.get(), kNotProcessed, 1, 1, true);
        return fill;
    }
    double lo = 0, hi = 0;
    HistoryRange(history, lanes, lo, hi);
    // Height of the number rows plus the gap: 6.5 squares for four lanes, 2 for one.
    const float rows = (lanes == 4 ? 6.0f : 1.5f) * z, gap = 0.5f * z, t = rows + gap;
    Gdiplus::RectF content(0, 0, 14 * z, 8 * z + t);
    DrawReadoutFrame(g, c, false, a, content, box, fill, kDarkHeader);
    // Uses the content as the frame returned it. Four lanes ask for 14.5 squares, but the box
    // allows 12, or 11.34 without the padding, so the graph gets the remaining 4.84; a single lane
    // keeps its full 8. Rounding to whole pixels keeps the edges sharp.
    const Gdiplus::RectF graph(std::round(content.X), std::round(content.Y), std::round(content.Width),
                               std::round(content.Height - t));
    Gdiplus::SolidBrush graphFill{Gdiplus::Color(kGraphFill)};
    g.FillRectangle(&graphFill, graph);
    Gdiplus::Pen axis{Gdiplus::Color(kGraphAxis), z / 8};
    // The vertical axis stands on the side facing the target.
    const float side = a.X > box.X ? graph.GetRight() : graph.X;
    g.DrawLine(&axis, side, graph.Y, side, graph.GetBottom());
    g.DrawLine(&axis, graph.X, graph.GetBottom(), graph.GetRight(), graph.GetBottom());
    const double span = hi - lo;
    for (int j = 0; j < lanes; ++j) {
        Gdiplus::PointF points[256];
        for (int i = 0; i < 256; ++i) {
            // NaN is drawn at the bottom of the range, and clamping brings infinities to its edges
            // so that the points stay finite.
            const double v = std::isnan(double(history[j][i])) ? lo : std::clamp(double(history[j][i]), lo, hi);
            // Counted from the top, as y grows downwards: in a range of -1 to 1 a value of 0.5
            // gives 0.25. A constant stream has no span and is drawn in the middle, which also
            // avoids dividing by zero.
            const double share = span != 0 ? 1 - (v - lo) / span : 0.5;
            // The quarter square left free above and below keeps the curve off the graph's
            // borders.
            points[i] = Gdiplus::PointF(graph.X + z / 8 + float(i) * (graph.Width - z / 8) / 256,
                                        graph.Y + z / 4 + float(share * double(graph.Height - z / 2)));
        }
        Gdiplus::Pen lane{Gdiplus::Color(kLaneColours[j]), z / 8};
        g.DrawLines(&lane, points, 256);
    }
    for (int j = 0; j < lanes; ++j) {
        // The number shown is the sample itself, not the value limited for the curve.
        const ReadoutNumber number = FormatReadoutNumber(double(history[j][255]));
        const float y = graph.GetBottom() + gap + float(j) * 1.5f * z;
        DrawTextInRectNoWrap(&g, Gdiplus::RectF(content.X, y, content.Width - 4.1f * z, 1.5f * z), number.mantissa,
                             font.get(), kLaneColours[j], 2, 1, false);
        // Only the last three characters are compared, so a sign before them does not matter. An
        // exponent of zero says little and is drawn fainter.
        const bool dim = number.exponent.Right(3) == "000";
        const Gdiplus::ARGB yellow = (Gdiplus::ARGB(dim ? 0x50 : 0xB4) << 24) | 0xFFFF00;
        DrawTextInRectNoWrap(&g, Gdiplus::RectF(content.GetRight() - 4.5f * z, y, 4.5f * z, 1.5f * z),
                             CString("e") + number.exponent, font.get(), yellow, 0, 1, false);
    }
    return fill;
}
