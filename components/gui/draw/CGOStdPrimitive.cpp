/*
 * Builds the title bar and the connector and group labels of a standard primitive from a text
 * object plus a painted background. Label constructors call Place, which stores colours and
 * alignment and then runs the class's own SetRect to position the text. Drawing goes through the
 * label base class, which asks the derived class for its bar and puts the text on top. Positions
 * and sizes stay in grid units until they are multiplied by zoom at drawing time.
 */
#include "components/gui/draw/CGOStdPrimitive.h"

#include "components/gui/draw/DrawText.h"
#include "components/gui/draw/UiFonts.h"

#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/GraphicsPath.h"

using namespace Gdiplus;

namespace {

constexpr ARGB kWhite = 0xFFFFFFFF;
constexpr ARGB kBlack = 0xFF000000;
constexpr ARGB kBadge = 0xFFA40000;
constexpr ARGB kLabelBar = 0xFF808080;
constexpr ARGB kGroupBar = 0x80808080;
constexpr ARGB kGroupText = 0x80FFFFFF;
constexpr float kTextSize = 1.1f;
constexpr float kRowPitch = 2.0f;
constexpr float kFirstRowTop = 2.2f;

// Vertical slot of a row: row 2 starts at 2 * 2 + 2.2 = 6.2. X and width stay 0 until SetRect
// supplies them.
RectF RowRect(int row, float height)
{
    return RectF(0, kRowPitch * float(row) + kFirstRowTop, 0, height);
}

}  // namespace

// ---- Title -------------------------------------------------------------------------

CGOStdPrimitiveTitle::CGOStdPrimitiveTitle(const RectF& rect, const CString& text, bool noBadge)
    : m_header(RectF(), kWhite), m_caption(RectF(), text, kUiFontTitle, kTextSize, kBlack),
      m_noBadge(noBadge)
{
    m_caption.SetAlignment(1, 1);
    m_colour = kWhite;
    SetRect(rect);
}

void CGOStdPrimitiveTitle::SetRect(const RectF& r)
{
    // The height passed in is ignored; a title is kHeight tall whatever the caller asks for.
    m_rect = RectF(r.X, r.Y, r.Width, kHeight);
    m_header.SetRect(m_rect);
    m_caption.SetRect(RectF(r.X, r.Y + 0.1f * m_caption.GetSize(), r.Width, kHeight));
}

SizeF CGOStdPrimitiveTitle::GetExtent(const Graphics* graphics) const
{
    SizeF e = m_caption.GetExtent(graphics);
    // Room beyond the caption: 3 units with the badge, 1 without. Draw relies on the 3 when it
    // shifts the caption.
    e.Width += m_noBadge ? 1.0f : 3.0f;
    return e;
}

bool CGOStdPrimitiveTitle::SetColour(ARGB colour)
{
    // Both calls are made before the results are combined; joining them directly with || would
    // skip the header whenever the first returned true.
    bool own = CGraphicsObj::SetColour(colour);
    bool header = m_header.SetColour(colour);
    return own || header;
}

void CGOStdPrimitiveTitle::Draw(Graphics* graphics, float zoom, const PointF& o)
{
    m_header.DrawIfVisible(graphics, zoom, o);
    float shift = 0;
    if (!m_noBadge) {
        // The badge's corner in grid units, scaled only in the calls below. It spans 0.2 to 2.2
        // from the title's left edge.
        const float bx = m_rect.X + o.X + 0.2f, by = m_rect.Y + o.Y + 0.15f;
        SolidBrush badge{Color(kBadge)};
        graphics->FillEllipse(&badge, RectF(bx * zoom, by * zoom, 2 * zoom, 1.2f * zoom));
        DrawTextWithFontFamily(graphics, PointF((bx + 1.0f) * zoom, (by + 0.6f + 0.125f) * zoom),
                               "32", "Arial", zoom * kTextSize, FontStyleRegular, kWhite, 1, 1);
        // Spare width beyond caption and badge. For a title 10 wide with a caption of 6, the
        // extent is 9 and diff is 1, so the shift is 0.5: the centred caption moves from 2 to 2.5
        // and clears the badge's end at 2.2. From a diff of 2 up, centring alone already starts it
        // at 2.5 or later.
        const float diff = m_rect.Width - GetExtent(graphics).Width;
        if (diff > 0 && diff < 2)
            shift = (2 - diff) * 0.5f;
    }
    m_caption.DrawIfVisible(graphics, zoom, PointF(o.X + shift, o.Y));
}

// ---- Labels --------------------------------------------------------------------------

CGOStdPrimitiveLabelBase::CGOStdPrimitiveLabelBase(const CString& text, int styleCode,
                                                   float extraWidth)
    : m_text(RectF(), text, styleCode, kTextSize, kBlack), m_extraWidth(extraWidth)
{
}

// Meant for the constructors of the final label classes: there the SetRect call reaches their own
// version, which it would not from a base constructor.
void CGOStdPrimitiveLabelBase::Place(ARGB decoration, ARGB textColour, int alignment,
                                     const RectF& rect)
{
    m_colour = decoration;
    m_text.SetColour(textColour);
    m_text.SetAlignment(alignment, 1);
    SetRect(rect);
}

void CGOStdPrimitiveLabelBase::Draw(Graphics* graphics, float zoom, const PointF& offset)
{
    DrawDecoration(graphics, zoom, offset);
    m_text.DrawIfVisible(graphics, zoom, offset);
}

SizeF CGOStdPrimitiveLabelBase::GetExtent(const Graphics* graphics) const
{
    SizeF e = m_text.GetExtent(graphics);
    e.Width += m_extraWidth;
    return e;
}

void CGOStdPrimitiveLabelBase::FillBar(Graphics* graphics, float zoom, const PointF& offset,
                                       bool roundRight) const
{
    const RectF p = PixelRect(zoom, offset);
    // The arc diameter equals the bar's height, so the round end is a half circle, and a taller
    // group bar gets a larger one.
    const float x = p.X, y = p.Y, w = p.Width, h = p.Height, d = h;
    GraphicsPath path;
    if (roundRight) {
        path.AddLine(x + d, y, x + w - d, y);
        // Two quarter arcs, top right then bottom right, form the half circle. The left end stays
        // square.
        path.AddArc(x + w - d, y, d, d, 270, 90);
        path.AddArc(x + w - d, y + h - d, d, d, 0, 90);
        path.AddLine(x + w - d, y + h, x, y + h);
        path.AddLine(x, y + h, x, y);
    } else {
        path.AddLine(x + d, y, x + w, y);
        path.AddLine(x + w, y, x + w, y + h);
        path.AddLine(x + w, y + h, x + d, y + h);
        // Starts at the bottom (90 degrees) and sweeps 180 clockwise over the left side to the
        // top, where closing the figure meets the first line.
        path.AddArc(x, y, d, d, 90, 180);
    }
    path.CloseFigure();
    SolidBrush brush{Color(m_colour)};
    graphics->FillPath(&brush, &path);
}

CGOStdPrimitiveLabel::CGOStdPrimitiveLabel(int index, const CString& text, float layout)
    : CGOStdPrimitiveLabelBase(text, kUiFontConnectorLabel, 1.75f), m_index(index), m_layout(layout)
{
}

CGOStdPrimitiveInputLabel::CGOStdPrimitiveInputLabel(int index, const CString& text, float layout)
    : CGOStdPrimitiveLabel(index, text, layout)
{
    Place(kLabelBar, kWhite, 0, RowRect(index, 1.6f));
}

void CGOStdPrimitiveInputLabel::SetRect(const RectF& r)
{
    m_rect = r;
    // Moves the text clear of the bar's left end and slightly down; the bar itself keeps the full
    // rectangle.
    m_text.SetRect(RectF(r.X + 1.25f, r.Y + 0.1f * kTextSize, r.Width, r.Height));
}

void CGOStdPrimitiveInputLabel::DrawDecoration(Graphics* graphics, float zoom, const PointF& offset)
{
    FillBar(graphics, zoom, offset, true);
}

CGOStdPrimitiveOutputLabel::CGOStdPrimitiveOutputLabel(int index, const CString& text, float layout)
    : CGOStdPrimitiveLabel(index, text, layout)
{
    Place(kLabelBar, kWhite, 2, RowRect(index, 1.6f));
}

void CGOStdPrimitiveOutputLabel::SetRect(const RectF& r)
{
    m_rect = r;
    // The whole text rectangle moves left at unchanged width, so its right edge, to which the text
    // is aligned, ends 1.25 short of the bar's.
    m_text.SetRect(RectF(r.X - 1.25f, r.Y + 0.1f * kTextSize, r.Width, r.Height));
}

void CGOStdPrimitiveOutputLabel::DrawDecoration(Graphics* graphics, float zoom, const PointF& offset)
{
    FillBar(graphics, zoom, offset, false);
}

CGOStdPrimitiveGroupLabel::CGOStdPrimitiveGroupLabel(int first, int count, const CString& text)
    : CGOStdPrimitiveLabelBase(text, kUiFontGroupLabel, 1.5f), m_first(first), m_count(count)
{
}

CGOStdPrimitiveInputGroupLabel::CGOStdPrimitiveInputGroupLabel(int first, int count,
                                                               const CString& text)
    : CGOStdPrimitiveGroupLabel(first, count, text)
{
    // Spans from the top of the first row to the bottom of the last: 3 rows give 2 * 3 - 0.4 =
    // 5.6, the same as two pitches plus a 1.6 high label.
    Place(kGroupBar, kGroupText, 2, RowRect(first, kRowPitch * float(count) - 0.4f));
}

void CGOStdPrimitiveInputGroupLabel::SetRect(const RectF& r)
{
    m_rect = r;
    // Only the right edge moves in, by 0.5, because this text is aligned to the right.
    m_text.SetRect(RectF(r.X, r.Y + 0.1f * kTextSize, r.Width - 0.5f, r.Height));
}

void CGOStdPrimitiveInputGroupLabel::DrawDecoration(Graphics* graphics, float zoom,
                                                    const PointF& offset)
{
    FillBar(graphics, zoom, offset, true);
}

CGOStdPrimitiveOutputGroupLabel::CGOStdPrimitiveOutputGroupLabel(int first, int count,
                                                                 const CString& text)
    : CGOStdPrimitiveGroupLabel(first, count, text)
{
    Place(kGroupBar, kGroupText, 0, RowRect(first, kRowPitch * float(count) - 0.4f));
}

void CGOStdPrimitiveOutputGroupLabel::SetRect(const RectF& r)
{
    m_rect = r;
    // Mirror of the input group: the left edge moves in by 0.5, and the narrower width keeps the
    // right edge where it was.
    m_text.SetRect(RectF(r.X + 0.5f, r.Y + 0.1f * kTextSize, r.Width - 0.5f, r.Height));
}

void CGOStdPrimitiveOutputGroupLabel::DrawDecoration(Graphics* graphics, float zoom,
                                                     const PointF& offset)
{
    FillBar(graphics, zoom, offset, false);
}
