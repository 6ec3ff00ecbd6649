#include "platform/window/CPopupMenuWnd.h"

#include "platform/win/UiThread.h"
#include "platform/window/CMenu.h"
#include "platform/window/PaintScope.h"
#include "platform/window/WindowBackend.h"
#include "platform/window/WindowLayer.h"

#include <algorithm>

namespace {

// A submenu that holds one of its parents would open levels for ever.
constexpr size_t kMaxLevels = 16;

constexpr Gdiplus::ARGB kFace = 0xFFF0F0F0, kEdge = 0xFF808080, kHighlight = 0xFF3078D0, kText = 0xFF000000,
                        kHighlightText = 0xFFFFFFFF, kGreyText = 0xFF8C8C8C;

bool IsSeparator(const CMenu::Item& item) { return (item.flags & MF_SEPARATOR) != 0; }
bool IsGreyed(const CMenu::Item& item) { return (item.flags & (MF_GRAYED | MF_DISABLED)) != 0; }
bool IsSubmenu(const CMenu::Item& item) { return (item.flags & MF_POPUP) != 0 && item.submenu; }
int HeightOf(const CMenu::Item& item) { return IsSeparator(item) ? CPopupMenuWnd::kSeparatorHeight : CPopupMenuWnd::kItemHeight; }

} // namespace

// The open levels of one tracked menu, first level first, and what became of it.
class CPopupMenuWnd::Session {
public:
    explicit Session(UINT flags) : m_flags(flags) {}
    ~Session() { CloseAbove(0); }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // A level with its top-left corner at the point, moved to stay on the screen; a
    // submenu without room on the right opens on the left of its parent (flipX).
    bool Open(const CMenu& menu, POINT at, LONG flipX)
    {
        if (m_levels.size() >= kMaxLevels)
            return false;
        const RECT size = ClientRectOf(menu);
        const RECT r = OnScreen(at, size.Width(), size.Height(), flipX);
        auto level = std::unique_ptr<CPopupMenuWnd>(new CPopupMenuWnd(menu, *this));
        if (!level->Create(WS_POPUP | WS_VISIBLE, r, nullptr))
            return false;
        m_levels.push_back(std::move(level));
        return true;
    }
    // Destroys every level from index first on.
    void CloseAbove(size_t first)
    {
        while (m_levels.size() > first)
            m_levels.pop_back();
    }
    CPopupMenuWnd* First() const { return m_levels.empty() ? nullptr : m_levels.front().get(); }

    void Finish(UINT chosen)
    {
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
            if (inside)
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
            if (inside && item >= 0 && (message == WM_LBUTTONUP || (m_flags & TPM_RIGHTBUTTON)))
                Release(level, item);
            break;
        default:
            break;
        }
    }

private:
    static RECT OnScreen(POINT at, LONG width, LONG height, LONG flipX)
    {
        WindowLayer* layer = WindowLayer::Existing();
        const RECT screen = layer ? layer->Backend().ScreenRect() : RECT{};
        LONG x = at.x, y = at.y;
        if (!screen.IsEmpty()) {
            if (x + width > screen.right)
                x = flipX - width >= screen.left ? flipX - width : screen.right - width;
            if (y + height > screen.bottom)
                y = screen.bottom - height;
            x = std::max(x, screen.left);
            y = std::max(y, screen.top);
        }
        return {x, y, x + width, y + height};
    }

    bool HitTest(POINT screen, size_t& level, int& item) const
    {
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
        const CMenu::Item* target = item >= 0 ? &wnd.m_menu.Items()[size_t(item)] : nullptr;
        const bool opensSubmenu = target && IsSubmenu(*target) && !IsGreyed(*target);
        const bool alreadyOpen = opensSubmenu && m_levels.size() > level + 1 &&
                                 &m_levels[level + 1]->m_menu == target->submenu;
        if (!alreadyOpen)
            CloseAbove(level + 1);
        wnd.Highlight(target && !IsSeparator(*target) && !IsGreyed(*target) ? item : -1);
        if (opensSubmenu && !alreadyOpen) {
            const RECT itemRect = ItemRect(wnd.m_menu, item);
            const RECT at = wnd.GetWindowRect();
            Open(*target->submenu, {at.right - kBorder, at.top + itemRect.top - kBorder}, at.left + kBorder);
        }
    }

    void Release(size_t level, int item)
    {
        const CPopupMenuWnd& wnd = *m_levels[level];
        const CMenu::Item& target = wnd.m_menu.Items()[size_t(item)];
        if (wnd.m_highlighted == item && !IsSeparator(target) && !IsSubmenu(target) && !IsGreyed(target))
            Finish(target.id);
    }

    const UINT m_flags;
    std::vector<std::unique_ptr<CPopupMenuWnd>> m_levels;
    bool m_done = false;
    UINT m_chosen = 0;
};

CPopupMenuWnd::CPopupMenuWnd(const CMenu& menu, Session& session) : m_menu(menu), m_session(session) {}

CPopupMenuWnd::~CPopupMenuWnd() { DestroyWindow(); }

RECT CPopupMenuWnd::ClientRectOf(const CMenu& menu)
{
    size_t longest = 0;
    int height = 2 * kBorder;
    for (const CMenu::Item& item : menu.Items()) {
        longest = std::max(longest, item.text.size());
        height += HeightOf(item);
    }
    const int width = kTextIndent + int(std::min<size_t>(longest, 200)) * kCharWidth + kArrowRoom + 2 * kBorder;
    return {0, 0, std::max(width, kMinWidth), std::max(height, 2 * kBorder + 1)};
}

RECT CPopupMenuWnd::ItemRect(const CMenu& menu, int index)
{
    const auto& items = menu.Items();
    if (index < 0 || size_t(index) >= items.size())
        return {};
    int top = kBorder;
    for (int i = 0; i < index; ++i)
        top += HeightOf(items[size_t(i)]);
    return {kBorder, top, ClientRectOf(menu).right - kBorder, top + HeightOf(items[size_t(index)])};
}

int CPopupMenuWnd::ItemAt(POINT screen) const
{
    POINT client = screen;
    ScreenToClient(&client);
    for (int i = 0; i < m_menu.GetMenuItemCount(); ++i)
        if (ItemRect(m_menu, i).Contains(client))
            return i;
    return -1;
}

void CPopupMenuWnd::Highlight(int index)
{
    if (index == m_highlighted)
        return;
    m_highlighted = index;
    InvalidateRect(nullptr);
}

UINT CPopupMenuWnd::Track(const CMenu& menu, UINT flags, POINT at, CWnd* owner)
{
    WindowLayer* layer = WindowLayer::Existing();
    if (!layer || layer->Backend().Lost() || !owner || !owner->IsWindow())
        return 0;
    WindowDispatcher& dispatcher = layer->Dispatcher();
    Session session(flags);
    if (!session.Open(menu, at, at.x))
        return 0;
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
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (wParam == WPARAM(VK_ESCAPE))
            m_session.Finish(0);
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
    SolidBrush face{Color(kFace)}, highlight{Color(kHighlight)};
    Pen edge{Color(kEdge)};
    g->FillRectangle(&face, 0.0f, 0.0f, REAL(client.right), REAL(client.bottom));
    g->DrawRectangle(&edge, 0.5f, 0.5f, REAL(client.right) - 1.0f, REAL(client.bottom) - 1.0f);
    FontFamily family(u"Arial");
    Font font(&family, 12.0f, FontStyleRegular, UnitPixel);
    for (int i = 0; i < m_menu.GetMenuItemCount(); ++i) {
        const CMenu::Item& item = m_menu.Items()[size_t(i)];
        const RECT r = ItemRect(m_menu, i);
        const REAL left = REAL(r.left), top = REAL(r.top), width = REAL(r.Width()), height = REAL(r.Height());
        if (IsSeparator(item)) {
            g->DrawLine(&edge, left + 2.0f, top + height / 2.0f, left + width - 2.0f, top + height / 2.0f);
            continue;
        }
        const bool lit = i == m_highlighted;
        if (lit)
            g->FillRectangle(&highlight, left, top, width, height);
        SolidBrush ink{Color(IsGreyed(item) ? kGreyText : lit ? kHighlightText : kText)};
        Pen inkPen{Color(IsGreyed(item) ? kGreyText : lit ? kHighlightText : kText), 2.0f};
        if (item.flags & MF_CHECKED) {
            const PointF tick[] = {{left + 6.0f, top + 10.0f}, {left + 9.0f, top + 14.0f}, {left + 15.0f, top + 6.0f}};
            g->DrawLines(&inkPen, tick, 3);
        }
        if (IsSubmenu(item)) {
            const REAL x = left + width - 12.0f, y = top + height / 2.0f;
            const PointF arrow[] = {{x, y - 4.0f}, {x + 4.0f, y}, {x, y + 4.0f}};
            g->FillPolygon(&ink, arrow, 3);
        }
        if (font.IsAvailable() && !item.text.empty())
            g->DrawString(CString(item.text.c_str()), &font,
                          RectF(left + REAL(kTextIndent - kBorder), top + 3.0f, width - REAL(kTextIndent + kArrowRoom),
                                height - 3.0f),
                          nullptr, &ink);
    }
}
