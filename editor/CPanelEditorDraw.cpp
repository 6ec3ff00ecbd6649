// The front-panel editor's overlay over the edited panel: item outlines, the selection
// with its alignment arrows and corner arcs, group outlines, the position readout, and for
// the module's own panel its border, the marks of items off the panel and the edge grips.
// Every clip, transform and smoothing change is undone before Draw returns.
#include "editor/CPanelEditor.h"

#include "components/gui/draw/CGraphicsQualityScope.h"
#include "components/gui/draw/DrawShapes.h"
#include "components/gui/draw/DrawText.h"
#include "components/gui/draw/UiFonts.h"
#include "platform/gdiplus/Matrix.h"
#include "platform/gdiplus/Region.h"

#include <algorithm>
#include <memory>

namespace {

// Colours are ARGB with the opacity in the top byte: 0x64 is 100 of 255, so an unselected outline
// lets the panel show through, while 0xFF covers it.
constexpr Gdiplus::ARGB kItemOutline = 0x64FFFFFF;
constexpr Gdiplus::ARGB kSelected = 0xFFFFFFFF;
constexpr Gdiplus::ARGB kAlignedCircle = 0xFF7896FF;
constexpr Gdiplus::ARGB kCornerArc = 0x964064FA;
constexpr Gdiplus::ARGB kGroupOutline = 0x4BFFFFFF;
constexpr Gdiplus::ARGB kSelectionFrame = 0x96FFFFFF;
constexpr Gdiplus::ARGB kReadoutShadow = 0x80000000;
constexpr Gdiplus::ARGB kReadoutText = 0xFFFFFFFF;
constexpr Gdiplus::ARGB kShade = 0x40000000;
constexpr Gdiplus::ARGB kBorder = 0x5A404040;
constexpr Gdiplus::ARGB kBorderSide = 0xC8404040;
constexpr Gdiplus::ARGB kOffPanel = 0xFFFF0000;
constexpr Gdiplus::ARGB kGrip = 0xE6FFFFFF;

// Grid units to panel pixels, position and size alike: (2, 3, 4, 1) becomes (16, 24, 32, 8) at
// zoom 8.
Gdiplus::RectF Scaled(const Gdiplus::RectF& r, float z) { return {r.X * z, r.Y * z, r.Width * z, r.Height * z}; }

// Puts the clip it found back when it ends.
class ClipKeeper {
public:
    // GDI+ reads and sets a clip in the world coordinates of the moment, so the transform must be
    // the same when a keeper starts and when it ends. Draw therefore moves the origin before it
    // makes one.
    explicit ClipKeeper(Gdiplus::Graphics* graphics) : m_graphics(graphics) { graphics->GetClip(&m_clip); }
    ~ClipKeeper() { Restore(); }
    ClipKeeper(const ClipKeeper&) = delete;
    ClipKeeper& operator=(const ClipKeeper&) = delete;
    void Restore() { m_graphics->SetClip(&m_clip, Gdiplus::CombineModeReplace); }

private:
    Gdiplus::Graphics* m_graphics;
    Gdiplus::Region m_clip;
};

} // namespace

// Moves the origin to the edited panel's corner so that the steps can work in panel pixels. What
// must stay inside the panel is drawn first, under a clip; the decorations just outside its edge
// follow once that clip is lifted. Later steps paint over earlier ones.
void CPanelEditor::Draw(Gdiplus::Graphics* graphics, float z, const Gdiplus::PointF& viewOrigin)
{
    if (!graphics || m_hidden || !m_edited.IsModule())
        return;
    Gdiplus::Matrix transform;
    graphics->GetTransform(&transform);
    {
        CGraphicsQualityScope quality(graphics, false);
        const Gdiplus::PointF o = GetPanelOrigin(z);
        graphics->TranslateTransform(o.X - viewOrigin.X, o.Y - viewOrigin.Y);
        const Gdiplus::RectF e = m_edited.GetPanelRect(z);
        {
            ClipKeeper clip(graphics);
            // The module's own panel is only cut to its edges. For a nested one
            // ShadeOutsideSubPanel darkens the surroundings and leaves a matching clip for the
            // three steps below.
            if (m_edited == m_module)
                graphics->IntersectClip(e);
            else
                ShadeOutsideSubPanel(graphics, e, z);
            DrawItems(graphics, z);
            DrawSelectionFrame(graphics, z);
            DrawReadout(graphics, z);
        }
        if (m_edited == m_module) {
            // The width of the strip just outside e that the border, the marks and the grips
            // share: 2 pixels at zoom 8.
            const float d = z / 4;
            {
                CGraphicsQualityScope crisp = CGraphicsQualityScope::BeginUnsmoothed(graphics, false);
                DrawPanelBorder(graphics, e, d);
                DrawOffPanelMarkers(graphics, e, d, z);
            }
            DrawEdgeGrips(graphics, e, d);
        }
    }
    graphics->SetTransform(&transform);
}

void CPanelEditor::ShadeOutsideSubPanel(Gdiplus::Graphics* graphics, const Gdiplus::RectF& e, float z) const
{
    // The offset runs from the attached panel to the edited one, so seen from here the attached
    // panel starts at its negative: offset (5, 3) at zoom 8 puts m at (-40, -24).
    const Gdiplus::PointF n = GetNestingOffset();
    const Gdiplus::RectF panel = m_module.GetPanelRect(z);
    const Gdiplus::RectF m(-n.X * z, -n.Y * z, panel.Width, panel.Height);
    Gdiplus::Region outside;
    graphics->GetClip(&outside);
    graphics->IntersectClip(m);
    Gdiplus::GraphicsPath edited;
    AddRoundRectPath(&edited, e, z, false);
    graphics->SetClip(&edited, Gdiplus::CombineModeExclude);
    Gdiplus::SolidBrush shade{Gdiplus::Color(kShade)};
    graphics->FillRectangle(&shade, m);
    // The exclusion has to go before anything can be drawn inside the edited panel. The clip left
    // behind is the part of e within the attached panel; the keeper in Draw undoes it.
    graphics->SetClip(&outside, Gdiplus::CombineModeReplace);
    graphics->IntersectClip(m);
    graphics->IntersectClip(e);
}

void CPanelEditor::DrawItems(Gdiplus::Graphics* graphics, float z) const
{
    // Arrows and corner arcs are for a lone selected item; with several, each gets a plain frame
    // and DrawSelectionFrame adds the common one.
    const bool single = m_selection.size() == 1;
    Gdiplus::Pen outline{Gdiplus::Color(kItemOutline), 0.1875f * z};
    outline.SetDashStyle(Gdiplus::DashStyleDash);
    Gdiplus::Pen selected{Gdiplus::Color(kSelected), z / 4};
    for (const CGuiItemRef& item : m_items) {
        if (!item.m_pGui)
            continue;
        const Gdiplus::RectF i = Scaled(item.GetItemRect(), z);
        if (!IsSelected(item)) {
            DrawRoundRect(graphics, &outline, i, z);
            continue;
        }
        Gdiplus::GraphicsPath path;
        AddRoundRectPath(&path, i, z, false);
        if (!single) {
            graphics->DrawPath(&selected, &path);
            continue;
        }
        Gdiplus::Region circles;
        // A new GDI+ region is infinite, not empty. Without this the union with the discs would
        // stay infinite, and excluding it below would hide the whole outline.
        circles.MakeEmpty();
        for (const AlignmentArrow& a : GetAlignmentArrows(z)) {
            if (!a.present)
                continue;
            const bool aligned = item.IsEdgeAligned(a.bit);
            const bool sideways = a.bit == 1 || a.bit == 4;
            Gdiplus::RectF circle = a.square;
            circle.Inflate(z / 4, z / 4);
            // An aligned edge shows a white arrow on a blue disc, a free one the reverse. The
            // arrow code changes too, 4 or 8 against 1 or 2, and opposite edges share it.
            Gdiplus::SolidBrush disc{Gdiplus::Color(aligned ? kAlignedCircle : kSelected)};
            Gdiplus::SolidBrush arrow{Gdiplus::Color(aligned ? kSelected : kAlignedCircle)};
            graphics->FillEllipse(&disc, circle);
            FillArrow(graphics, &arrow, a.square, aligned ? (sideways ? 4 : 8) : (sideways ? 1 : 2), 0.65f, 0.35f);
            Gdiplus::GraphicsPath round;
            round.AddEllipse(circle);
            Gdiplus::Region one(&round);
            circles.Union(&one);
        }
        {
            ClipKeeper clip(graphics);
            // Excluding combines with the clip in force, so the panel's bounds still hold, and the
            // outline stops at each disc instead of crossing it.
            graphics->SetClip(&circles, Gdiplus::CombineModeExclude);
            graphics->DrawPath(&selected, &path);
        }
        Gdiplus::Pen arcs{Gdiplus::Color(kCornerArc), z / 4};
        // GDI+ counts angles clockwise from the right, so 180 to 270 degrees is the top-left
        // quarter. A box of z by z gives a radius of half a square, 4 pixels at zoom 8.
        graphics->DrawArc(&arcs, i.X, i.Y, z, z, 180, 90);
        graphics->DrawArc(&arcs, i.GetRight() - z, i.Y, z, z, 270, 90);
        graphics->DrawArc(&arcs, i.GetRight() - z, i.GetBottom() - z, z, z, 0, 90);
        graphics->DrawArc(&arcs, i.X, i.GetBottom() - z, z, z, 90, 90);
    }
    Gdiplus::Pen group{Gdiplus::Color(kGroupOutline), 0.1875f * z};
    group.SetDashStyle(Gdiplus::DashStyleDot);
    for (const CGuiGroupRef& g : m_groups)
        if (g.HasSeveralItems())
            DrawRoundRect(graphics, &group, Scaled(g.GetBounds(), z), z);
}

void CPanelEditor::DrawSelectionFrame(Gdiplus::Graphics* graphics, float z) const
{
    if (m_selection.size() < 2)
        return;
    Gdiplus::Pen frame{Gdiplus::Color(kSelectionFrame), 0.2f * z};
    frame.SetDashStyle(Gdiplus::DashStyleDash);
    DrawRoundRect(graphics, &frame, GetSelectionRect(z), z);
}

void CPanelEditor::DrawReadout(Gdiplus::Graphics* graphics, float z) const
{
    if (m_selection.empty())
        return;
    CGraphicsQualityScope quality(graphics, true);
    const Gdiplus::RectF r = GetReadoutRect(z);
    const CString text = GetReadoutText(z);
    const std::unique_ptr<Gdiplus::Font> font(CreateUiFont(kReadoutFontStyle, 1.2f * z));
    // A one-pixel shadow on each side, whatever the zoom, then the text.
    constexpr float kShadow[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& at : kShadow)
        DrawTextInRectNoWrap(graphics, Gdiplus::RectF(r.X + at[0], r.Y + at[1], r.Width, r.Height), text, font.get(),
                             kReadoutShadow, 0, 1, true);
    DrawTextInRectNoWrap(graphics, r, text, font.get(), kReadoutText, 0, 1, true);
}

void CPanelEditor::DrawPanelBorder(Gdiplus::Graphics* graphics, const Gdiplus::RectF& e, float d) const
{
    // A pen is centred on its path, so the path lies half a width outside e: at zoom 8 it is 1
    // pixel out, and the 2-pixel stroke ends at the panel's edge.
    const Gdiplus::RectF f(e.X - d / 2, e.Y - d / 2, e.Width + d, e.Height + d);
    Gdiplus::Pen pen{Gdiplus::Color(kBorder), d};
    graphics->DrawRectangle(&pen, f);
    // Flags 1, 2, 4 and 8 are the left, top, right and bottom sides; one whose flag is clear gets
    // this stronger stroke over the first.
    pen.SetColor(Gdiplus::Color(kBorderSide));
    // The sides the module's panel leaves open show darker.
    if (!m_module.HasPanelEdgeFlag(1))
        graphics->DrawLine(&pen, f.X, f.Y, f.X, f.GetBottom());
    if (!m_module.HasPanelEdgeFlag(2))
        graphics->DrawLine(&pen, f.X, f.Y, f.GetRight(), f.Y);
    if (!m_module.HasPanelEdgeFlag(4))
        graphics->DrawLine(&pen, f.GetRight(), f.Y, f.GetRight(), f.GetBottom());
    if (!m_module.HasPanelEdgeFlag(8))
        graphics->DrawLine(&pen, f.X, f.GetBottom(), f.GetRight(), f.GetBottom());
}

void CPanelEditor::DrawOffPanelMarkers(Gdiplus::Graphics* graphics, const Gdiplus::RectF& e, float d, float z) const
{
    Gdiplus::Pen pen{Gdiplus::Color(kOffPanel), d};
    const Gdiplus::RectF a(e.X - d / 2, e.Y - d / 2, e.Width + d, e.Height + d);
    // Overlapping b, the panel less one square on each side, spares an item its mark; otherwise it
    // must lie wholly past a to get one. For a panel from 0 to 80 at zoom 8, a spans -1 to 81 and
    // b 8 to 72, so an item from 0 to 6 gets none.
    const Gdiplus::RectF b(e.X + z, e.Y + z, e.Width - 2 * z, e.Height - 2 * z);
    const float al = a.X, at = a.Y, ar = a.GetRight(), ab = a.GetBottom();
    // A side segment covering [from, to] clipped to the side, at least one unit in from a corner.
    const auto span = [z](float from, float to, float low, float high) {
        // On a side from -1 to 81 at zoom 8, an item from 78 to 90 gives 73 to 81: a full square
        // at the corner instead of 3 pixels. Away from the corners the mark is as long as the
        // item.
        return std::pair{std::min(std::max(from, low), high - z), std::max(std::min(to, high), low + z)};
    };
    for (const CGuiItemRef& item : m_items) {
        const Gdiplus::RectF i = Scaled(item.GetItemRect(), z);
        if (b.GetRight() > i.X && b.GetBottom() > i.Y && i.GetRight() > b.X && i.GetBottom() > b.Y)
            continue;
        const bool left = i.GetRight() <= al, right = i.X >= ar, above = i.GetBottom() <= at, below = i.Y >= ab;
        if (left || right) {
            // An item off two sides at once marks their corner with two arms one square long; the
            // sign of arm turns the horizontal one inward.
            const float x = left ? al : ar, arm = left ? z : -z;
            if (above) {
                graphics->DrawLine(&pen, x, at, x, at + z);
                graphics->DrawLine(&pen, x, at, x + arm, at);
            } else if (below) {
                graphics->DrawLine(&pen, x, ab, x, ab - z);
                graphics->DrawLine(&pen, x, ab, x + arm, ab);
            } else {
                const auto [y1, y2] = span(i.Y, i.GetBottom(), at, ab);
                graphics->DrawLine(&pen, x, y1, x, y2);
            }
        } else if (above || below) {
            const float y = above ? at : ab;
            const auto [x1, x2] = span(i.X, i.GetRight(), al, ar);
            graphics->DrawLine(&pen, x1, y, x2, y);
        }
    }
}

void CPanelEditor::DrawEdgeGrips(Gdiplus::Graphics* graphics, const Gdiplus::RectF& e, float d) const
{
    Gdiplus::RectF g = e;
    g.Inflate(d, d);
    ClipKeeper clip(graphics);
    // Only the ring between g and e stays paintable, so the full-length lines below survive as
    // short ticks in the middle of each side. The clip to the panel must be gone by now, or
    // nothing would remain.
    graphics->IntersectClip(g);
    graphics->ExcludeClip(e);
    Gdiplus::Pen pen{Gdiplus::Color(kGrip), d / 2};
    const float cx = g.X + g.Width / 2, cy = g.Y + g.Height / 2;
    for (const float t : {-3.0f, -1.0f, 1.0f, 3.0f}) {
        // At zoom 8 the offsets are -3, -1, 1 and 3 pixels with a 1-pixel pen, so the gaps are as
        // wide as the ticks.
        const float k = t * d / 2;
        graphics->DrawLine(&pen, g.X, cy + k, g.GetRight(), cy + k);
        graphics->DrawLine(&pen, cx + k, g.Y, cx + k, g.GetBottom());
    }
}
