/*
 * Draws the modifier's module path as a row of cells and keeps its sideways scroll in range. The
 * entries mirror the path through SyncEntries, and Layout stores the client size from which pitch,
 * cells, thumbnail scales and scroll limits follow, so a change of size or path needs Layout and
 * then ScrollBy(0). WM_PAINT and AnimateScroll both draw through Render: visible cells first, then
 * markers and highlight over them, then the scroll indicator. The scroll is zero or negative and
 * is cut to whole pixels wherever it places something.
 */
#include "editor/CModulePathBar.h"

#include "catalogue/StringResources.h"
#include "components/gui/draw/UiFonts.h"
#include "editor/CSchematicModifier.h"
#include "engine/handle/CInstHandle.h"
#include "engine/modules/CInstCustom.h"
#include "platform/window/PaintScope.h"

#include <algorithm>
#include <cmath>

using Gdiplus::Color;
using Gdiplus::RectF;

namespace {

constexpr float kColumnLeft = 5;
constexpr float kCellInset = 10; // the cell starts this far into its column's pitch
constexpr float kCellTop = 15;
constexpr float kCellsBelow = 23; // the label strip above and the indicator below
constexpr float kIndicatorHeight = 10;
constexpr unsigned kRootLabel = 19232;

constexpr Gdiplus::ARGB kBackground = 0xFFF0F0F0;
constexpr Gdiplus::ARGB kCurrentCell = 0xFFFAFAFA;
constexpr Gdiplus::ARGB kCell = 0xFFE6E6E6;
constexpr Gdiplus::ARGB kCellFrame = 0xFFD7D7D7;
constexpr Gdiplus::ARGB kCurrentLabel = 0xFF6496DC;
constexpr Gdiplus::ARGB kLabel = 0xFF6E6E6E;
constexpr Gdiplus::ARGB kKeyLabel = 0xFF404040;
constexpr Gdiplus::ARGB kChildFill = 0x60FFFFFF;
constexpr Gdiplus::ARGB kChildLine = 0xFFA0A0A0;
constexpr Gdiplus::ARGB kFocusFill = 0x286482DC;
constexpr Gdiplus::ARGB kFocusLine = 0xFF6496DC;
constexpr Gdiplus::ARGB kOutsideView = 0x14808080;
constexpr Gdiplus::ARGB kViewLine = 0x4B4078FF;
constexpr Gdiplus::ARGB kIndicator = 0x50000000;

// Halves go away from zero on both sides: -2.5 gives -3, where floor(v + 0.5) alone would give -2.
float RoundAway(float v) { return v < 0 ? -std::floor(-v + 0.5f) : std::floor(v + 0.5f); }

RectF Grown(RectF r, float by)
{
    r.Inflate(by, by);
    return r;
}

// A circle of the rectangle's larger side, centred on it (the centre in whole pixels).
RectF Circle(const RectF& r)
{
    const float d = std::max(r.Width, r.Height);
    const float cx = RoundAway(r.X + r.Width / 2), cy = RoundAway(r.Y + r.Height / 2);
    return RectF(cx - d / 2, cy - d / 2, d, d);
}

// The marker's circle, filled and outlined, clipped to the cell; answers the circle.
RectF DrawCircleIn(Gdiplus::Graphics& g, const RectF& marker, const RectF& cell, const Gdiplus::Brush& fill,
                   const Gdiplus::Pen& line)
{
    const RectF circle = Circle(marker);
    // ResetClip below removes the clip altogether instead of restoring an earlier one, so a clip
    // set by the caller does not survive this call.
    g.SetClip(cell);
    g.FillEllipse(&fill, circle);
    g.DrawEllipse(&line, circle);
    g.ResetClip();
    return circle;
}

void DrawText(Gdiplus::Graphics& g, const CString& text, int style, float size, Gdiplus::ARGB colour, const RectF& r,
              Gdiplus::StringAlignment across, Gdiplus::StringAlignment down)
{
    if (text.IsEmpty())
        return;
    std::unique_ptr<Gdiplus::Font> font(CreateUiFont(style, size));
    Gdiplus::StringFormat format;
    format.SetAlignment(across);
    format.SetLineAlignment(down);
    Gdiplus::SolidBrush ink{Color(colour)};
    const Gdiplus::TextRenderingHint before = g.GetTextRenderingHint();
    g.SetTextRenderingHint(Gdiplus::TextRenderingHintClearTypeGridFit);
    g.DrawString(text, font.get(), r, &format, &ink);
    g.SetTextRenderingHint(before);
}

} // namespace

CModulePathBar::CModulePathBar() = default;

CModulePathBar::~CModulePathBar()
{
    // The pointer is cleared before the modifier is told, so that a call back into Attach(nullptr)
    // would find nothing to detach and return.
    CSchematicModifier* modifier = m_pModifier;
    m_pModifier = nullptr;
    if (modifier)
        modifier->AttachPathBar(nullptr);
}

void CModulePathBar::Attach(CSchematicModifier* modifier)
{
    if (modifier == m_pModifier)
        return;
    CSchematicModifier* old = m_pModifier;
    m_pModifier = nullptr;
    if (old)
        old->AttachPathBar(nullptr);
    // The entries are built before the modifier is handed the bar, so whatever it asks of the bar
    // during that call meets the new path.
    m_pModifier = modifier;
    SyncEntries();
    if (modifier)
        modifier->AttachPathBar(this);
    Invalidate(false);
}

void CModulePathBar::SyncEntries()
{
    const std::vector<CInstCustom*> path = m_pModifier ? m_pModifier->GetPathModules() : std::vector<CInstCustom*>{};
    // Entries whose module stays at its place keep their thumbnails.
    size_t same = 0;
    // Modules are compared by pointer from the root down: going from A, B, C to A, D keeps A's
    // entry, erases B and C and appends D.
    while (same < path.size() && same < m_entries.size() && m_entries[same].GetModule() == path[same])
        ++same;
    m_entries.erase(m_entries.begin() + long(same), m_entries.end());
    for (size_t i = same; i < path.size(); ++i)
        m_entries.emplace_back(path[i]);
}

int CModulePathBar::CurrentIndex() const { return m_pModifier ? m_pModifier->GetPathIndex() : -1; }

void CModulePathBar::Layout()
{
    // The height must be stored before ContentWidth runs, because the pitch comes from it. At a
    // height of 100 the pitch is 133, three entries are 404 wide, and a bar 300 wide gets a view
    // fraction of about 0.74.
    const RECT client = GetClientRect();
    m_width = float(client.right);
    m_height = float(client.bottom);
    const float content = ContentWidth();
    m_viewFraction = content > 0 ? std::clamp(m_width / content, 0.0f, 1.0f) : 1.0f;
}

float CModulePathBar::ContentWidth() const
{
    const float n = float(m_entries.size()), p = float(Pitch());
    return n > 0 ? p * (n - 1) + kColumnLeft + p : 0.0f;
}

float CModulePathBar::MinScroll() const
{
    // Three entries of pitch 133 in a bar 300 wide give 300 - 399 - 10 = -109, at which the last
    // column ends 5 pixels before the right edge.
    return std::min(0.0f, m_width - float(Pitch()) * float(m_entries.size()) - 10.0f);
}

float CModulePathBar::ScrollBy(float s)
{
    // A step past a limit is cut short: from -50 with a minimum of -109, a step of -80 ends at
    // -109 and answers -59.
    const float before = m_scroll;
    const float min = MinScroll();
    m_scroll = std::clamp(m_scroll + s, min, 0.0f);
    // Both values are zero or negative, so the quotient runs from 0 at the left end to 1 at the
    // right; a zero minimum must not be divided by.
    m_scrollFraction = min != 0 ? std::clamp(m_scroll / min, 0.0f, 1.0f) : 0.0f;
    return m_scroll - before;
}

std::vector<float> CModulePathBar::AnimateScroll(float s)
{
    std::vector<float> steps;
    float c = 0;
    do {
        // c is the distance left before this step's halving and decides whether another turn
        // follows. Repeating the last step makes the requested steps add up to s: 5 gives 2.5,
        // 1.25, 0.625 and 0.625. A scroll of 0 still makes one step.
        c = std::fabs(s);
        if (c > 1)
            s /= 2;
        steps.push_back(ScrollBy(s));
        if (IsWindow()) {
            const RECT client = GetClientRect();
            // Each step is rendered off screen and copied to the window at once, because repaints
            // requested through WM_PAINT would merge into one. A client area without width or
            // height gets no bitmap. With rendering switched off, the image of an earlier scroll
            // is drawn again if there is one.
            if (m_bRender && client.right > 0 && client.bottom > 0) {
                m_pImage = std::make_unique<Gdiplus::Bitmap>(int(client.right), int(client.bottom),
                                                             Gdiplus::PixelFormat32bppPARGB);
                Gdiplus::Graphics onImage(m_pImage.get());
                Render(onImage);
            }
            if (m_pImage) {
                CClientGraphics window(*this);
                if (Gdiplus::Graphics* g = window.Graphics())
                    g->DrawImage(m_pImage.get(), 0.0f, 0.0f);
            }
        }
    } while (c > 1);
    return steps;
}

void CModulePathBar::EnsureVisible(int index, bool animate)
{
    if (index < 0 || index >= int(m_entries.size()))
        return;
    const float p = float(Pitch());
    // The same whole-pixel scroll as in Render is used. With a pitch of 133, a bar 300 wide and no
    // scroll, entry 2 spans 271 to 404, so the scroll has to move by -104.
    const float left = p * float(index) + kColumnLeft + std::trunc(m_scroll);
    float by = 0;
    if (left + p > m_width)
        by = m_width - (left + p);
    else if (left < 0)
        by = -left;
    if (by != 0) {
        if (animate)
            AnimateScroll(by);
        else
            ScrollBy(by);
    }
    RepaintNow();
}

void CModulePathBar::Invalidate(bool currentOnly)
{
    // The path is taken again first, since the current index counts in the modifier's path and the
    // old entries may not match it.
    SyncEntries();
    const int current = CurrentIndex();
    if (currentOnly && current >= 0 && current < int(m_entries.size()))
        m_entries[size_t(current)].DropThumbnail();
    else if (!currentOnly)
        DropThumbnails();
    // Layout has to come before ScrollBy, which clamps against the stored width and pitch; the
    // clamp matters when the path has become shorter.
    Layout();
    ScrollBy(0);
    RepaintNow();
}

void CModulePathBar::DropThumbnails()
{
    for (ModulePathEntry& entry : m_entries)
        entry.DropThumbnail();
}

void CModulePathBar::RepaintNow()
{
    if (IsWindow())
        InvalidateRect(nullptr, TRUE);
}

RectF CModulePathBar::GetCellRect(int index) const
{
    const float p = float(Pitch());
    return RectF(p * float(index) + kCellInset, kCellTop, p - kCellInset, m_height - kCellsBelow);
}

float CModulePathBar::GetThumbnailScaleAt(int index) const
{
    if (index < 0 || index >= int(m_entries.size()))
        return 0;
    return m_entries[size_t(index)].GetThumbnailScale(float(Pitch()) - kCellInset, m_height - kCellsBelow);
}

RectF CModulePathBar::MarkerRect(int index, const Gdiplus::Rect& grid) const
{
    if (grid.Width <= 0 || grid.Height <= 0)
        return RectF();
    // The margin is 5 grid units on each side, scaled too: at a scale of 0.5, (10, 4, 20, 8)
    // becomes (5, 2, 10, 4) and then (2.5, -0.5, 15, 9).
    const float k = GetThumbnailScaleAt(index);
    return Grown(RectF(float(grid.X) * k, float(grid.Y) * k, float(grid.Width) * k, float(grid.Height) * k), 5 * k);
}

RectF CModulePathBar::GetChildMarkerRect(int index) const
{
    if (index < 0 || index + 1 >= int(m_entries.size()))
        return RectF();
    return MarkerRect(index, CInstHandle(m_entries[size_t(index) + 1].GetModule()).GetRect());
}

RectF CModulePathBar::GetFocusMarkerRect(int index, int which) const
{
    if (index < 0 || index >= int(m_entries.size()) || !m_entries[size_t(index)].GetModule())
        return RectF();
    CInst* focus = m_entries[size_t(index)].GetModule()->GetFocusComponent(which == 1);
    if (!focus)
        return RectF();
    // Only the deepest entry holding the focus component shows it.
    if (index + 1 < int(m_entries.size()))
        if (CInstCustom* deeper = m_entries[size_t(index) + 1].GetModule(); deeper && deeper->GetFocusComponent(which == 1))
            return RectF();
    return MarkerRect(index, CInstHandle(focus).GetRect());
}

RectF CModulePathBar::GetViewRect(int index) const
{
    if (!m_pModifier)
        return RectF();
    const float k = GetThumbnailScaleAt(index);
    const RectF grid = m_pModifier->GetVisibleGridRect();
    const RectF cell = GetCellRect(index);
    // Grid units become thumbnail pixels inside the scrolled cell. The extra pixel on each side
    // lets DrawHighlight's outline run just outside the visible part.
    RectF v(grid.X * k + cell.X + std::trunc(m_scroll), grid.Y * k + cell.Y, grid.Width * k, grid.Height * k);
    return RectF(v.X - 1, v.Y - 1, v.Width + 2, v.Height + 2);
}

void CModulePathBar::Render(Gdiplus::Graphics& g)
{
    Gdiplus::SolidBrush background{Color(kBackground)};
    g.FillRectangle(&background, 0.0f, 0.0f, m_width, m_height);
    // DrawEntry uses m_pModifier unchecked and relies on this return.
    if (!m_pModifier)
        return;
    const float s = std::trunc(m_scroll), p = float(Pitch());
    int first = -1, last = -1;
    for (int i = 0; i < int(m_entries.size()); ++i) {
        const float columnX = p * float(i) + kColumnLeft + s;
        if (columnX + p <= 0 || columnX >= m_width)
            continue;
        if (first < 0)
            first = i;
        last = i;
        DrawEntry(g, i, s);
    }
    // The markers wait until all cells are drawn, because a child marker's line ends at the next
    // cell's left edge, where that cell's frame would cover the arrow's tip.
    if (first >= 0)
        DrawMarkers(g, first, last, s);
    DrawScrollIndicator(g);
}

void CModulePathBar::DrawEntry(Gdiplus::Graphics& g, int i, float s)
{
    const bool current = i == CurrentIndex();
    RectF cell = GetCellRect(i);
    cell.X += s;
    Gdiplus::SolidBrush fill{Color(current ? kCurrentCell : kCell)};
    g.FillRectangle(&fill, cell);
    ModulePathEntry& entry = m_entries[size_t(i)];
    entry.DrawThumbnail(g, cell);
    const float p = float(Pitch());
    CInstCustom* module = entry.GetModule();
    const CString name = !module ? CString() : module->GetParent() ? module->GetName() : LoadStringResource(kRootLabel);
    DrawText(g, name, 20, 9, current ? kCurrentLabel : kLabel, RectF(p * float(i) + kColumnLeft + s + 5, 0, p - 10, 15),
             Gdiplus::StringAlignmentCenter, Gdiplus::StringAlignmentFar);
    const CString key = entry.HasEmptyModule() ? CString() : m_pModifier->GetPathEntryLabel(i);
    DrawText(g, key, 21, 8, kKeyLabel, Grown(cell, -2), Gdiplus::StringAlignmentFar, Gdiplus::StringAlignmentFar);
    Gdiplus::Pen frame{Color(kCellFrame), 1.0f};
    // GDI+ puts the right and bottom lines at X + Width and Y + Height, so these values place the
    // frame one pixel outside the fill on all four sides.
    g.DrawRectangle(&frame, cell.X - 1, cell.Y - 1, cell.Width + 1, cell.Height + 1);
}

void CModulePathBar::DrawMarkers(Gdiplus::Graphics& g, int first, int last, float s)
{
    Gdiplus::Pen childLine{Color(kChildLine), 1.0f};
    Gdiplus::SolidBrush childFill{Color(kChildFill)};
    Gdiplus::Pen focusLine{Color(kFocusLine), 1.0f};
    Gdiplus::SolidBrush focusFill{Color(kFocusFill)};
    const float p = float(Pitch());
    for (int i = first; i <= last; ++i) {
        RectF cell = GetCellRect(i);
        cell.X += s;
        RectF child = GetChildMarkerRect(i);
        if (child.Width > 0 && child.Height > 0) {
            child.Offset(cell.X, cell.Y);
            const RectF circle = DrawCircleIn(g, child, cell, childFill, childLine);
            const float y = circle.Y + circle.Height / 2;
            const float nextCell = p * float(i + 1) + kCellInset + s;
            g.DrawLine(&childLine, circle.GetRight(), y, nextCell, y);
            const Gdiplus::PointF cap[] = {{nextCell, y}, {nextCell - 3, y - 1.5f}, {nextCell - 3, y + 1.5f}};
            Gdiplus::SolidBrush capFill{Color(kChildLine)};
            g.FillPolygon(&capFill, cap, 3);
        }
        RectF focus = GetFocusMarkerRect(i, 1);
        if (focus.Width <= 0)
            focus = GetFocusMarkerRect(i, 0);
        if (focus.Width > 0 && focus.Height > 0) {
            focus.Offset(cell.X, cell.Y);
            DrawCircleIn(g, focus, cell, focusFill, focusLine);
        }
    }
    // first is at least 0 here, so a current index of -1 fails the test. Coming last, the
    // highlight's shade also covers the markers.
    const int current = CurrentIndex();
    if (current >= first && current <= last)
        DrawHighlight(g, current, s);
}

void CModulePathBar::DrawHighlight(Gdiplus::Graphics& g, int index, float s)
{
    RectF cell = GetCellRect(index);
    cell.X += s;
    const RectF v = GetViewRect(index);
    // The shade is the cell minus the visible part and needs no clip; the outline does, since the
    // visible part can reach beyond the cell. The frame lies outside the cell and so has to follow
    // ResetClip. v already includes the scroll.
    Gdiplus::Region outside(cell);
    outside.Exclude(v);
    Gdiplus::SolidBrush shade{Color(kOutsideView)};
    g.FillRegion(&shade, &outside);
    g.SetClip(cell);
    Gdiplus::Pen viewLine{Color(kViewLine), 1.0f};
    g.DrawRectangle(&viewLine, v.X, v.Y, v.Width - 1, v.Height - 1);
    g.ResetClip();
    Gdiplus::Pen frame{Color(kCurrentLabel), 1.0f};
    g.DrawRectangle(&frame, cell.X - 1, cell.Y - 1, cell.Width + 1, cell.Height + 1);
}

void CModulePathBar::DrawScrollIndicator(Gdiplus::Graphics& g)
{
    // The thumb's share of the bar is the visible part; nothing when everything shows.
    if (m_viewFraction >= 1)
        return;
    // With a width of 300 and a view fraction of 0.75 the thumb is 225 wide, and a scroll fraction
    // of 1 puts it at 75, flush with the right end.
    const float thumb = m_width * m_viewFraction;
    const float x = (m_width - thumb) * m_scrollFraction;
    Gdiplus::SolidBrush ink{Color(kIndicator)};
    g.FillRectangle(&ink, x, m_height - kIndicatorHeight + 3, thumb, kIndicatorHeight - 6);
}

LRESULT CModulePathBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        CPaintScope paint(*this, true);
        if (Gdiplus::Graphics* g = paint.Graphics())
            Render(*g);
        return 0;
    }
    // A new size changes the pitch and the lower scroll limit, so the scroll is clamped again
    // before the base class gets the message.
    case WM_SIZE:
        Layout();
        ScrollBy(0);
        break;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
