/*
 * Shows a menu as a stack of popup windows, one for each open level, and runs a modal loop until a
 * command is chosen or the menu is cancelled. Track opens the first level and gives it the pointer
 * capture and the keyboard grab, so input arrives at that window's WindowProc even when it is
 * meant for a deeper level. WindowProc passes it to the Session, which owns the levels, finds the
 * one concerned and opens, closes, highlights or finishes. Each level keeps its own scroll offset
 * and highlight, and its layout is measured before its window exists, because the window takes its
 * size from it.
 */
#include "platform/window/CPopupMenuWnd.h"

#include "platform/win/UiThread.h"
#include "platform/window/CMenu.h"
#include "platform/window/PaintScope.h"
#include "platform/window/WindowBackend.h"
#include "platform/window/WindowLayer.h"

#include <algorithm>
#include <cmath>

namespace {

// A submenu that holds one of its parents would open levels for ever.
constexpr size_t kMaxLevels = 16;
constexpr UINT_PTR kScrollTimer = 1;
constexpr size_t kMeasuredLength = 256; // longer texts are cut where the menu shows them
constexpr int kFallbackCharWidth = 7;   // room per character when no font is there
constexpr Gdiplus::REAL kFontPixels = 12.0f;

constexpr Gdiplus::ARGB kFace = 0xFFF0F0F0, kEdge = 0xFF808080, kHighlight = 0xFF3078D0, kText = 0xFF000000,
                        kHighlightText = 0xFFFFFFFF, kGreyText = 0xFF8C8C8C;

bool IsSeparator(const CMenu::Item& item) { return (item.flags & MF_SEPARATOR) != 0; }
bool IsGreyed(const CMenu::Item& item) { return (item.flags & (MF_GRAYED | MF_DISABLED)) != 0; }
bool IsSubmenu(const CMenu::Item& item) { return (item.flags & MF_POPUP) != 0 && item.submenu; }
bool IsOwnerDrawn(const CMenu::Item& item) { return (item.flags & MF_OWNERDRAW) != 0; }
// A submenu item counts as choosable, so that it can be highlighted and opened; Release and Key
// see to it that it is not answered as a command.
bool IsChoosable(const CMenu::Item& item) { return !IsSeparator(item) && !IsGreyed(item); }

CString Shown(const std::string& text) { return CString(text.substr(0, kMeasuredLength).c_str()); }

// Measures texts and owner-drawn items on a graphics of its own, as the level will draw
// them.
class Measurer {
public:
    // The one-pixel bitmap only gives the graphics something to stand on; texts are measured with
    // it, not drawn.
    Measurer() : m_bitmap(1, 1), m_graphics(&m_bitmap), m_family(u"Arial"), m_font(&m_family, kFontPixels, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel) {}

    int TextWidth(const std::string& text)
    {
        if (text.empty())
            return 0;
        // Without a font the width is a count: 10 characters take 70 pixels, and anything beyond
        // 256 characters adds nothing, as Shown cuts the text there.
        if (!m_font.IsAvailable())
            return int(std::min(text.size(), kMeasuredLength)) * kFallbackCharWidth;
        Gdiplus::RectF box;
        // The box is far larger than a menu text needs, so the measured width is that of the text
        // on one line.
        m_graphics.MeasureString(Shown(text), &m_font, Gdiplus::RectF(0, 0, 32767.0f, 32767.0f), nullptr, &box);
        return int(std::ceil(box.Width));
    }

    CPopupMenuWndLayout::Cell CellOf(const CMenu& menu, const CMenu::Item& item)
    {
        // Asked before the separator test, in the same order as in PaintItem, so an item with both
        // flags is measured and drawn by the menu.
        if (IsOwnerDrawn(item)) {
            MEASUREITEMSTRUCT measure;
            measure.itemID = item.id;
            measure.itemData = item.data;
            measure.graphics = &m_graphics;
            menu.MeasureItem(&measure);
            // The limit is applied while the value is still unsigned: a huge UINT turned into an
            // int first could come out negative and slip under it.
            const auto clamp = [](UINT v) { return int(std::min<UINT>(v, CPopupMenuWndLayout::kMaxItemSize)); };
            return {clamp(measure.itemWidth), clamp(measure.itemHeight), item.flags};
        }
        if (IsSeparator(item))
            return {0, CPopupMenuWnd::kSeparatorHeight, item.flags};
        // Room for the check mark and the submenu arrow is counted for plain items too, so all
        // texts start at the same indent.
        return {CPopupMenuWnd::kTextIndent + TextWidth(item.text) + CPopupMenuWnd::kArrowRoom,
                CPopupMenuWnd::kItemHeight, item.flags};
    }

private:
    // The order of these members matters: the graphics is built on the bitmap and the font from
    // the family, and members are constructed in the order of declaration.
    Gdiplus::Bitmap m_bitmap;
    Gdiplus::Graphics m_graphics;
    Gdiplus::FontFamily m_family;
    Gdiplus::Font m_font;
};

RECT ScreenOfLayer()
{
    WindowLayer* layer = WindowLayer::Existing();
    return layer ? layer->Backend().ScreenRect() : RECT{};
}

RECT Scrolled(RECT r, int scroll)
{
    // From layout to client coordinates: an item at 100 to 120 under a scroll of 40 is seen at 60
    // to 80.
    r.top -= scroll;
    r.bottom -= scroll;
    return r;
}

} // namespace

// The open levels of one tracked menu, first level first, and what became of it.
class CPopupMenuWnd::Session {
public:
    explicit Session(UINT flags) : m_flags(flags) {}
    // The levels are closed here rather than by the vector's own destructor, which would run after
    // m_done and m_chosen are gone; a message reaching a closing level still finds a whole
    // session.
    ~Session() { CloseAbove(0); }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // A level with its top-left corner at the point, moved to stay on the screen; a
    // submenu without room on the right opens on the left of its parent (flipX).
    bool Open(const CMenu& menu, POINT at, LONG flipX)
    {
        if (m_levels.size() >= kMaxLevels)
            return false;
        CPopupMenuWndLayout layout = LayoutOf(menu);
        // Read before the layout is moved into the new level.
        const RECT size = layout.ClientRect();
        const RECT r = OnScreen(at, size.Width(), size.Height(), flipX);
        auto level = std::unique_ptr<CPopupMenuWnd>(new CPopupMenuWnd(menu, std::move(layout), *this));
        // When the window cannot be made, the level is dropped again and the open levels stay as
        // they were.
        if (!level->Create(WS_POPUP | WS_VISIBLE, r, nullptr))
            return false;
        m_levels.push_back(std::move(level));
        return true;
    }
    // Destroys every level from index first on.
    void CloseAbove(size_t first)
    {
        // Popped from the back, so a submenu goes before the level it was opened from.
        while (m_levels.size() > first)
            m_levels.pop_back();
    }
    CPopupMenuWnd* First() const { return m_levels.empty() ? nullptr : m_levels.front().get(); }

    void Finish(UINT chosen)
    {
        // The first answer stands: the Finish(0) that Track calls after the loop, or a late loss
        // of the capture, cannot undo a chosen command.
        if (m_done)
            return;
        m_done = true;
        m_chosen = chosen;
    }
    bool Done() const { return m_done; }
    UINT Chosen() const { return m_chosen; }

    void Pointer(UINT message, POINT screen)
    {
        size_t level = 0;
        int item = -1;
        const bool inside = HitTest(screen, level, item);
        switch (message) {
        case WM_MOUSEMOVE:
            // Every level is told, not just the one under the pointer, so that a level whose arrow
            // the pointer has left stops its scroll timer.
            for (size_t i = 0; i < m_levels.size(); ++i)
                m_levels[i]->HoverArrow(inside && i == level ? m_levels[i]->ArrowAt(screen) : 0);
            // Over a scroll arrow the highlight and any open submenu are left alone; a spot with
            // neither item nor arrow clears them.
            if (inside && (item >= 0 || m_levels[level]->ArrowAt(screen) == 0))
                Point(level, item);
            break;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
            if (!inside)
                Finish(0); // a click outside every level
            else
                Point(level, item);
            break;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
            // The choice falls on the release, not the press. A right-button release counts only
            // when the menu was tracked with TPM_RIGHTBUTTON.
            if (inside && item >= 0 && (message == WM_LBUTTONUP || (m_flags & TPM_RIGHTBUTTON)))
                Release(level, item);
            break;
        default:
            break;
        }
    }

    void Wheel(POINT screen, int delta)
    {
        size_t level = 0;
        int item = -1;
        // One notch away from the user (120) gives -1 and so scrolls up by kWheelRows rows; -240
        // scrolls down by twice that. The division comes first and in whole numbers, so less than
        // a notch gives 0.
        if (HitTest(screen, level, item))
            m_levels[level]->ScrollBy(-delta / WHEEL_DELTA * kWheelRows * kItemHeight);
    }

    void Key(WPARAM key)
    {
        if (m_levels.empty())
            return;
        // Keys work on the deepest open level, wherever the pointer is.
        CPopupMenuWnd& wnd = *m_levels.back();
        const int lit = wnd.m_highlighted;
        const CMenu::Item* target = lit >= 0 ? &wnd.m_menu.Items()[size_t(lit)] : nullptr;
        switch (key) {
        case VK_UP:
        case VK_DOWN:
            wnd.Highlight(wnd.NextChoosable(lit, key == VK_DOWN ? 1 : -1));
            break;
        case VK_RIGHT:
        case VK_RETURN:
            if (target && IsSubmenu(*target) && IsChoosable(*target)) {
                OpenSubmenu(m_levels.size() - 1, lit);
                // wnd is still valid here, because the vector holds pointers and growing it does
                // not move the windows. If no level could be opened, the last one is still wnd and
                // its highlight stays.
                CPopupMenuWnd& opened = *m_levels.back();
                if (&opened != &wnd)
                    opened.Highlight(opened.NextChoosable(-1, 1));
            } else if (key == VK_RETURN && target && IsChoosable(*target)) {
                Finish(target->id);
            }
            break;
        case VK_LEFT:
        case VK_ESCAPE:
            // Left and Escape both step back one level; on the first level Left does nothing and
            // Escape cancels.
            if (m_levels.size() > 1)
                CloseAbove(m_levels.size() - 1);
            else if (key == VK_ESCAPE)
                Finish(0);
            break;
        default:
            break;
        }
    }

private:
    static RECT OnScreen(POINT at, LONG width, LONG height, LONG flipX)
    {
        const RECT screen = ScreenOfLayer();
        LONG x = at.x, y = at.y;
        if (!screen.IsEmpty()) {
            // On a screen 0 to 1000 wide, a submenu 200 wide beside an item that spans 700 to 900
            // would end at 1100, so it opens at 500, left of the item. If the left has no room
            // either, it is pushed against the right edge.
            if (x + width > screen.right)
                x = flipX - width >= screen.left ? flipX - width : screen.right - width;
            if (y + height > screen.bottom)
                y = screen.bottom - height;
            // Applied last, so a menu larger than the screen keeps its top-left corner in view and
            // runs over at the right or bottom.
            x = std::max(x, screen.left);
            y = std::max(y, screen.top);
        }
        return {x, y, x + width, y + height};
    }

    bool HitTest(POINT screen, size_t& level, int& item) const
    {
        // Searched from the deepest level back, since a submenu may cover part of its parent and
        // was opened later.
        for (size_t i = m_levels.size(); i-- > 0;)
            if (m_levels[i]->GetWindowRect().Contains(screen)) {
                level = i;
                item = m_levels[i]->ItemAt(screen);
                return true;
            }
        return false;
    }

    // The pointer rests on an item: it is highlighted, and the submenu it names opens.
    void Point(size_t level, int item)
    {
        CPopupMenuWnd& wnd = *m_levels[level];
        if (item < 0) {
            wnd.Highlight(-1);
            CloseAbove(level + 1);
            return;
        }
        const CMenu::Item& target = wnd.m_menu.Items()[size_t(item)];
        // A separator or greyed item takes the highlight away instead of getting it, and below it
        // also closes whatever submenu was open.
        wnd.Highlight(IsChoosable(target) ? item : -1);
        if (IsSubmenu(target) && IsChoosable(target))
            OpenSubmenu(level, item);
        else
            CloseAbove(level + 1);
    }

    // Opens the submenu of the item beside it, unless it is open already.
    void OpenSubmenu(size_t level, int item)
    {
        CPopupMenuWnd& wnd = *m_levels[level];
        const CMenu* submenu = wnd.m_menu.Items()[size_t(item)].submenu;
        // Without this, each pointer move within the item would close its submenu and open it
        // anew, losing its highlight, its scroll and the levels below it.
        if (m_levels.size() > level + 1 && &m_levels[level + 1]->m_menu == submenu)
            return;
        CloseAbove(level + 1);
        // The layout's rectangle ignores scrolling, so the offset is taken off first to open the
        // submenu beside the item as it is seen. The item's left edge goes along as flipX, for
        // opening on the other side.
        const RECT itemRect = Scrolled(wnd.m_layout.ItemRect(item), wnd.m_scroll);
        const RECT at = wnd.GetWindowRect();
        Open(*submenu, {at.left + itemRect.right, at.top + itemRect.top - kBorder}, at.left + itemRect.left);
    }

    void Release(size_t level, int item)
    {
        const CPopupMenuWnd& wnd = *m_levels[level];
        const CMenu::Item& target = wnd.m_menu.Items()[size_t(item)];
        // The item must already be lit by a move or press. A button let go over an item that was
        // never pointed at, as when the menu has just appeared under the pointer, chooses nothing.
        if (wnd.m_highlighted == item && IsChoosable(target) && !IsSubmenu(target))
            Finish(target.id);
    }

    const UINT m_flags;
    std::vector<std::unique_ptr<CPopupMenuWnd>> m_levels;
    bool m_done = false;
    UINT m_chosen = 0;
};

CPopupMenuWnd::CPopupMenuWnd(const CMenu& menu, CPopupMenuWndLayout layout, Session& session)
    : m_menu(menu), m_layout(std::move(layout)), m_session(session)
{
}

// Done while this is still a CPopupMenuWnd, so messages sent during the destruction are still
// handled by the WindowProc below.
CPopupMenuWnd::~CPopupMenuWnd() { DestroyWindow(); }

int CPopupMenuWnd::TextWidth(const std::string& text) { return Measurer().TextWidth(text); }

CPopupMenuWndLayout CPopupMenuWnd::LayoutOf(const CMenu& menu)
{
    Measurer measurer;
    std::vector<CPopupMenuWndLayout::Cell> cells;
    cells.reserve(menu.Items().size());
    // Cells are made in item order, one for each item, so an index from the layout is also an
    // index into Items().
    for (const CMenu::Item& item : menu.Items())
        cells.push_back(measurer.CellOf(menu, item));
    return CPopupMenuWndLayout(cells, int(ScreenOfLayer().Height()));
}

int CPopupMenuWnd::ItemAt(POINT screen) const
{
    POINT client = screen;
    ScreenToClient(&client);
    // The scroll goes into the hit test so that it agrees with what Paint shows; the arrows do not
    // scroll, so ArrowAt needs none.
    return m_layout.ItemAt(client, m_scroll);
}

int CPopupMenuWnd::ArrowAt(POINT screen) const
{
    POINT client = screen;
    ScreenToClient(&client);
    return m_layout.ArrowAt(client);
}

void CPopupMenuWnd::Highlight(int index)
{
    // Comes before the test for an unchanged highlight: an item that is already lit may have been
    // scrolled out of view by the wheel and still has to be brought back.
    if (index >= 0) {
        const int scroll = m_layout.ScrollToShow(index, m_scroll);
        if (scroll != m_scroll) {
            m_scroll = scroll;
            InvalidateRect(nullptr);
        }
    }
    if (index == m_highlighted)
        return;
    m_highlighted = index;
    InvalidateRect(nullptr);
}

int CPopupMenuWnd::NextChoosable(int from, int step) const
{
    const int count = m_menu.GetMenuItemCount();
    if (count == 0)
        return -1;
    // With nothing lit, the start is set so that the first step lands on an end: of 5 items, going
    // down starts at 4 and reaches (4 + 1 + 5) % 5 = 0, going up starts at 0 and reaches 4.
    int index = from < 0 ? (step > 0 ? count - 1 : 0) : from;
    // Looks at each item once, the starting one last, so a lone choosable item is found again and
    // a menu without one gives -1 rather than looping.
    for (int tried = 0; tried < count; ++tried) {
        index = (index + step + count) % count;
        if (IsChoosable(m_menu.Items()[size_t(index)]))
            return index;
    }
    return -1;
}

void CPopupMenuWnd::ScrollBy(int pixels)
{
    const int scroll = std::clamp(m_scroll + pixels, 0, m_layout.MaxScroll());
    if (scroll == m_scroll)
        return;
    m_scroll = scroll;
    InvalidateRect(nullptr);
}

void CPopupMenuWnd::HoverArrow(int direction)
{
    // Pointer moves within the same arrow end here; otherwise each would scroll another row on top
    // of the timer's.
    if (direction == m_hoverArrow)
        return;
    m_hoverArrow = direction;
    if (direction == 0) {
        KillTimer(kScrollTimer);
        return;
    }
    // The first row moves at once, and the timer carries on from there while the pointer stays.
    ScrollBy(direction * kItemHeight);
    SetTimer(kScrollTimer, kScrollTickMs);
}

UINT CPopupMenuWnd::Track(const CMenu& menu, UINT flags, POINT at, CWnd* owner)
{
    WindowLayer* layer = WindowLayer::Existing();
    if (!layer || layer->Backend().Lost() || !owner || !owner->IsWindow())
        return 0;
    WindowDispatcher& dispatcher = layer->Dispatcher();
    // Lives on the stack, so its levels are closed on each way out of this function.
    Session session(flags);
    // With flipX at the point itself, a first level without room on the right opens to the left of
    // the point.
    if (!session.Open(menu, at, at.x))
        return 0;
    // Stays valid throughout the loop: the session closes levels only from index 1 on until it is
    // destroyed, though the window behind the object may go earlier.
    CPopupMenuWnd* first = session.First();
    first->SetCapture();
    dispatcher.SetKeyboardGrab(first);
    // The owner may be destroyed (and deleted) by work that runs in the loop: only its
    // registration is looked at.
    const NativeWindow ownerNative = owner->Native();
    UiThread::RunModalLoop(
        [&] {
            return session.Done() || layer->Backend().Lost() || dispatcher.FromNative(ownerNative) != owner ||
                   !first->IsWindow();
        },
        *layer);
    session.Finish(0); // ended otherwise: cancelled
    // The grab and the capture are given back before the session destroys the window, and the
    // capture only if no other window has taken it since.
    if (first->IsWindow()) {
        dispatcher.SetKeyboardGrab(nullptr);
        if (GetCapture() == first)
            ReleaseCapture();
    }
    return session.Chosen();
}

LRESULT CPopupMenuWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        Paint();
        return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: {
        // Under the capture every pointer message reaches the first level, in its client
        // coordinates.
        POINT screen{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ClientToScreen(&screen);
        m_session.Pointer(message, screen);
        return 0;
    }
    case WM_MOUSEWHEEL: // in screen coordinates
        // HIWORD is unsigned, so the cast to SHORT brings the sign back: 0xFF88 becomes -120.
        m_session.Wheel({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, int(SHORT(HIWORD(wParam))));
        return 0;
    case WM_TIMER:
        // The direction is tested too, because a tick may still arrive after the pointer has left
        // the arrow.
        if (wParam == kScrollTimer && m_hoverArrow != 0)
            ScrollBy(m_hoverArrow * kItemHeight);
        return 0;
    case WM_KEYDOWN:
    // Keys pressed with Alt held come as WM_SYSKEYDOWN and work the menu just the same.
    case WM_SYSKEYDOWN:
        m_session.Key(wParam);
        return 0;
    case WM_CAPTURECHANGED:
        m_session.Finish(0); // someone else took the pointer
        return 0;
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}

void CPopupMenuWnd::Paint()
{
    using namespace Gdiplus;
    CPaintScope paint(*this, true);
    Graphics* g = paint.Graphics();
    if (!g)
        return;
    const RECT client = GetClientRect();
    SolidBrush face{Color(kFace)};
    Pen edge{Color(kEdge)};
    // The whole face is laid down first, so owner-drawn items and gaps between items have a
    // background even if nothing is drawn there.
    g->FillRectangle(&face, 0.0f, 0.0f, REAL(client.right), REAL(client.bottom));
    // Only the rows in view cost anything, however long the menu.
    for (size_t column = 0; column < m_layout.ColumnCount(); ++column) {
        int first = 0, end = 0;
        m_layout.VisibleRange(column, m_scroll, first, end);
        for (int i = first; i < end; ++i)
            PaintItem(*g, i, Scrolled(m_layout.ItemRect(i), m_scroll));
    }
    // The half pixel puts a one-pixel line on the centre of a pixel column, so it is not smeared
    // over two.
    for (LONG x : m_layout.Dividers())
        g->DrawLine(&edge, REAL(x) + 0.5f, REAL(m_layout.ViewTop()), REAL(x) + 0.5f, REAL(m_layout.ViewBottom()));
    // Painted after the items, so that the arrows' filled boxes cover a row scrolled partly
    // beneath them; the frame comes last, over everything.
    PaintArrows(*g);
    g->DrawRectangle(&edge, 0.5f, 0.5f, REAL(client.right) - 1.0f, REAL(client.bottom) - 1.0f);
}

void CPopupMenuWnd::PaintArrows(Gdiplus::Graphics& g)
{
    using namespace Gdiplus;
    if (!m_layout.Scrolls())
        return;
    SolidBrush face{Color(kFace)};
    const struct {
        RECT r;
        int direction;
        bool more;
    } arrows[] = {{m_layout.UpArrow(), -1, m_scroll > 0}, {m_layout.DownArrow(), 1, m_scroll < m_layout.MaxScroll()}};
    for (const auto& a : arrows) {
        g.FillRectangle(&face, REAL(a.r.left), REAL(a.r.top), REAL(a.r.Width()), REAL(a.r.Height()));
        SolidBrush ink{Color(a.more ? kText : kGreyText)};
        // The sign of the direction turns the triangle: for -1, d is -3, which puts the base 3
        // below the middle and the tip 3 above it.
        const REAL x = REAL(a.r.left + a.r.right) / 2.0f, y = REAL(a.r.top + a.r.bottom) / 2.0f,
                   d = REAL(a.direction) * 3.0f;
        const PointF shape[] = {{x - 5.0f, y - d}, {x + 5.0f, y - d}, {x, y + d}};
        g.FillPolygon(&ink, shape, 3);
    }
}

void CPopupMenuWnd::PaintItem(Gdiplus::Graphics& g, int index, const RECT& r)
{
    using namespace Gdiplus;
    const CMenu::Item& item = m_menu.Items()[size_t(index)];
    const bool lit = index == m_highlighted;
    // The menu draws the item entirely; highlight, check mark and text below are not added, so it
    // has to show the states itself from itemState.
    if (IsOwnerDrawn(item)) {
        DRAWITEMSTRUCT draw;
        draw.itemID = item.id;
        draw.itemState = (lit ? ODS_SELECTED : 0) | ((item.flags & MF_GRAYED) ? ODS_GRAYED : 0) |
                         ((item.flags & MF_DISABLED) ? ODS_DISABLED : 0) | ((item.flags & MF_CHECKED) ? ODS_CHECKED : 0);
        draw.graphics = &g;
        draw.rcItem = r;
        draw.itemData = item.data;
        m_menu.DrawItem(&draw);
        return;
    }
    const REAL left = REAL(r.left), top = REAL(r.top), width = REAL(r.Width()), height = REAL(r.Height());
    Pen edge{Color(kEdge)};
    if (IsSeparator(item)) {
        g.DrawLine(&edge, left + 2.0f, top + height / 2.0f, left + width - 2.0f, top + height / 2.0f);
        return;
    }
    if (lit) {
        SolidBrush highlight{Color(kHighlight)};
        g.FillRectangle(&highlight, left, top, width, height);
    }
    // Grey goes before the highlight's colour, so an item that cannot be chosen looks so even if
    // it is lit.
    const Color ink(IsGreyed(item) ? kGreyText : lit ? kHighlightText : kText);
    SolidBrush inkBrush{ink};
    Pen inkPen{ink, 2.0f};
    if (item.flags & MF_CHECKED) {
        const PointF tick[] = {{left + 6.0f, top + 10.0f}, {left + 9.0f, top + 14.0f}, {left + 15.0f, top + 6.0f}};
        g.DrawLines(&inkPen, tick, 3);
    }
    if (IsSubmenu(item)) {
        const REAL x = left + width - 12.0f, y = top + height / 2.0f;
        const PointF arrow[] = {{x, y - 4.0f}, {x + 4.0f, y}, {x, y + 4.0f}};
        g.FillPolygon(&inkBrush, arrow, 3);
    }
    if (item.text.empty())
        return;
    // The same face, size and cut as in Measurer; a change to one has to be made in the other, or
    // texts no longer fit the width the layout gave them.
    FontFamily family(u"Arial");
    Font font(&family, kFontPixels, FontStyleRegular, UnitPixel);
    if (font.IsAvailable())
        g.DrawString(Shown(item.text), &font,
                     RectF(left + REAL(kTextIndent - kBorder), top + 3.0f, width - REAL(kTextIndent + kArrowRoom),
                           height - 3.0f),
                     nullptr, &inkBrush);
}
