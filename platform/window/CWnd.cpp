#include "platform/window/CWnd.h"

#include "platform/window/CursorTable.h"

#include "platform/mfc/Cp1252.h"
#include "platform/win/UiThread.h"
#include "platform/window/WindowBackend.h"
#include "platform/window/WindowLayer.h"

#include <algorithm>

namespace {

WindowLayer* Layer() { return WindowLayer::Existing(); }

} // namespace

CWnd::~CWnd() { TearDown(true); }

void CWnd::Dispose(std::unique_ptr<CWnd> window)
{
    if (!window || window->m_current.empty())
        return;
    window->DestroyWindow();
    window->m_deleteWhenIdle = true;
    window.release(); // the outermost handler's return deletes it
}

const MessageMap* CWnd::BaseMessageMap()
{
    static const MessageMap map{nullptr, nullptr, 0};
    return &map;
}

const MessageMap* CWnd::GetMessageMap() const { return BaseMessageMap(); }

BOOL CWnd::Create(DWORD style, const RECT& rect, CWnd* parent, UINT classStyle)
{
    const bool popup = (style & WS_POPUP) != 0;
    if (IsWindow() || (parent && !parent->IsWindow()) || (!popup && !parent))
        return FALSE;
    m_parent = popup ? nullptr : parent;
    return CreateNative(m_parent ? m_parent->Native() : 0, popup, style, rect, classStyle);
}

BOOL CWnd::CreateInForeign(NativeWindow parent, DWORD style, const RECT& rect, UINT classStyle)
{
    if (IsWindow() || !parent)
        return FALSE;
    m_parent = nullptr;
    return CreateNative(parent, false, style, rect, classStyle);
}

BOOL CWnd::CreateTopLevel(const RECT& rect, UINT classStyle)
{
    if (IsWindow())
        return FALSE;
    m_parent = nullptr;
    return CreateNative(0, false, 0, rect, classStyle, true);
}

void CWnd::SetWindowText(const CString& text)
{
    m_text = text;
    if (IsWindow())
        Layer()->Backend().SetTitle(m_native, CStringToUtf8(text));
}

void CWnd::SetTaskbarButton(bool shown)
{
    if (IsWindow())
        Layer()->Backend().SetToolWindow(m_native, !shown);
}

BOOL CWnd::CreateNative(NativeWindow parent, bool popup, DWORD style, const RECT& rect, UINT classStyle,
                        bool managed)
{
    WindowLayer* layer = WindowLayer::Get();
    if (!layer)
        return FALSE;
    const RECT r{rect.left, rect.top, rect.left + std::clamp(rect.Width(), 1, 32767),
                 rect.top + std::clamp(rect.Height(), 1, 32767)};
    m_native = layer->Backend().Create({parent, popup, r, (style & WS_VISIBLE) != 0, managed});
    if (!m_native) {
        m_parent = nullptr;
        return FALSE;
    }
    m_rect = r;
    m_visible = (style & WS_VISIBLE) != 0;
    m_managed = managed;
    m_classStyle = classStyle;
    m_surface.Resize(r.Width(), r.Height());
    layer->Dispatcher().Register(this);
    if (m_parent)
        m_parent->m_children.push_back(this);
    if (SendMessage(WM_CREATE) == -1) {
        DestroyWindow();
        return FALSE;
    }
    Resized();
    if (m_visible)
        InvalidateRect(nullptr);
    return TRUE;
}

void CWnd::Resized()
{
    m_surface.Resize(m_rect.Width(), m_rect.Height());
    SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(m_rect.Width(), m_rect.Height()));
}

BOOL CWnd::DestroyWindow()
{
    if (!IsWindow())
        return FALSE;
    TearDown(true);
    return TRUE;
}

void CWnd::NativeGone() { TearDown(false); }

void CWnd::FollowNativeSize(int width, int height)
{
    if (!IsWindow() || !m_managed || width < 1 || height < 1 ||
        (width == m_rect.Width() && height == m_rect.Height()))
        return;
    m_rect.right = m_rect.left + width;
    m_rect.bottom = m_rect.top + height;
    Resized();
    InvalidateRect(nullptr);
}

void CWnd::TearDown(bool destroyNative)
{
    if (!m_native)
        return;
    SendMessage(WM_DESTROY);
    for (CWnd* child : std::vector(m_children))
        child->TearDown(false); // the server destroys them with this window
    for (const UINT_PTR id : m_timers)
        ::KillTimer(this, id);
    m_timers.clear();
    WindowLayer* layer = Layer();
    if (layer) {
        layer->Dispatcher().Unregister(this);
        if (destroyNative)
            layer->Backend().Destroy(m_native);
    }
    if (m_parent)
        std::erase(m_parent->m_children, this);
    m_parent = nullptr;
    m_native = 0;
    m_update = {};
}

BOOL CWnd::SetCursor(unsigned cursorId)
{
    if (!IsWindow())
        return FALSE;
    const std::optional<unsigned> shape = CursorShapeFor(cursorId);
    Layer()->Backend().SetCursorShape(m_native, shape ? *shape : *CursorShapeFor(kCursorArrow));
    return shape ? TRUE : FALSE;
}

BOOL CWnd::ShowWindow(int command)
{
    if (!IsWindow())
        return FALSE;
    const bool was = m_visible;
    // Before the unmap: an unmapped window's server focus reverts to our parent at once
    // (a host's window, which may go next and leave no focus at all), so an edit within
    // could no longer hand it back to its holder.
    if (command == SW_HIDE && was) {
        LoseFocusWithin();
        if (!IsWindow())
            return TRUE;
    }
    m_visible = command != SW_HIDE;
    Layer()->Backend().Show(m_native, m_visible);
    if (m_visible && !was)
        InvalidateRect(nullptr);
    return was ? TRUE : FALSE;
}

void CWnd::LoseFocusWithin()
{
    // A hidden window keeps no focus: its holder hears WM_KILLFOCUS (an edit in it ends
    // and gives the server's focus back while its window still exists).
    WindowDispatcher& dispatcher = Layer()->Dispatcher();
    for (const CWnd* w = dispatcher.Focus(); w; w = w->m_parent)
        if (w == this) {
            dispatcher.SetFocus(nullptr);
            return;
        }
}

bool CWnd::IsWindowVisible() const
{
    for (const CWnd* w = this; w; w = w->m_parent)
        if (!w->IsWindow() || !w->m_visible)
            return false;
    return true;
}

BOOL CWnd::SetWindowPos(int x, int y, int width, int height, UINT flags)
{
    if (!IsWindow())
        return FALSE;
    RECT r = m_rect;
    if (!(flags & SWP_NOMOVE))
        r = {x, y, x + r.Width(), y + r.Height()};
    if (!(flags & SWP_NOSIZE))
        r.right = r.left + std::clamp(width, 1, 32767), r.bottom = r.top + std::clamp(height, 1, 32767);
    const bool resized = r.Width() != m_rect.Width() || r.Height() != m_rect.Height();
    m_rect = r;
    Layer()->Backend().SetGeometry(m_native, r);
    if (resized) {
        Resized();
        if (!(flags & SWP_NOREDRAW))
            InvalidateRect(nullptr);
    }
    return TRUE;
}

CWnd* CWnd::SetParent(CWnd* parent)
{
    if (!IsWindow() || parent == this || (parent && !parent->IsWindow()))
        return nullptr;
    CWnd* old = m_parent;
    if (!Layer()->Backend().Reparent(m_native, parent ? parent->Native() : 0, {m_rect.left, m_rect.top}))
        return nullptr;
    if (old)
        std::erase(old->m_children, this);
    m_parent = parent;
    if (parent)
        parent->m_children.push_back(this);
    else
        ShowWindow(SW_HIDE); // on the root a window stays unmapped
    return old;
}

BOOL CWnd::SetForeignParent(NativeWindow parent)
{
    if (!IsWindow() || !parent || !Layer()->Backend().Reparent(m_native, parent, {m_rect.left, m_rect.top}))
        return FALSE;
    if (m_parent)
        std::erase(m_parent->m_children, this);
    m_parent = nullptr;
    return TRUE;
}

void CWnd::ClientToScreen(POINT* p) const
{
    if (!IsWindow())
        return;
    const POINT o = Layer()->Backend().ScreenOrigin(m_native);
    p->x += o.x;
    p->y += o.y;
}

void CWnd::ScreenToClient(POINT* p) const
{
    if (!IsWindow())
        return;
    const POINT o = Layer()->Backend().ScreenOrigin(m_native);
    p->x -= o.x;
    p->y -= o.y;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!IsWindow())
        return 0;
    m_current.push_back({this, message, wParam, lParam, 0, {}});
    struct Pop {
        CWnd* window;
        ~Pop()
        {
            window->m_current.pop_back();
            if (window->m_current.empty() && window->m_deleteWhenIdle)
                delete window;
        }
    } pop{this};
    return WindowProc(message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!IsWindow())
        return FALSE;
    Layer()->Dispatcher().Post({this, message, wParam, lParam, 0, {}});
    return TRUE;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    for (const MessageMap* map = GetMessageMap(); map; map = map->base)
        for (size_t i = 0; i < map->count; ++i)
            if (map->entries[i].message == message)
                return (this->*map->entries[i].handler)(wParam, lParam);
    return DefWindowProc(message, wParam, lParam);
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

LRESULT CWnd::Default()
{
    if (m_current.empty())
        return 0;
    const MSG msg = m_current.back();
    return DefWindowProc(msg.message, msg.wParam, msg.lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM, LPARAM)
{
    switch (message) {
    case WM_PAINT:
        m_update = {}; // painted or not, the window is valid now
        return 0;
    case WM_CLOSE:
        DestroyWindow();
        return 0;
    default:
        return 0; // WM_ERASEBKGND erases nothing: the background is None
    }
}

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapseMs)
{
    if (!IsWindow())
        return 0;
    const NativeWindow native = m_native;
    const UINT_PTR answer = ::SetTimer(this, id, elapseMs, [this, native](UINT_PTR timer) {
        WindowLayer* layer = WindowLayer::Existing();
        if (layer && layer->Dispatcher().FromNative(native) == this) {
            ++m_timerFires[timer];
            SendMessage(WM_TIMER, timer, 0);
        }
    });
    if (answer)
        m_timers.insert(id);
    return answer ? id : 0;
}

uint64_t CWnd::TimerFireCount(UINT_PTR id) const
{
    const auto it = m_timerFires.find(id);
    return it == m_timerFires.end() ? 0 : it->second;
}

BOOL CWnd::KillTimer(UINT_PTR id)
{
    m_timers.erase(id);
    return ::KillTimer(this, id);
}

void CWnd::InvalidateRect(const RECT* rect, BOOL)
{
    if (!IsWindow())
        return;
    const RECT client = GetClientRect();
    m_update = UnionOf(m_update, rect ? IntersectionOf(*rect, client) : client);
}

void CWnd::ValidateRect(const RECT* rect)
{
    if (!rect || (rect->left <= m_update.left && rect->top <= m_update.top && rect->right >= m_update.right &&
                  rect->bottom >= m_update.bottom))
        m_update = {};
}

RECT CWnd::TakeUpdateRect()
{
    const RECT r = m_update;
    m_update = {};
    return r;
}

void CWnd::FlushSurface(const RECT& r)
{
    if (WindowLayer* layer = Layer(); layer && IsWindow())
        m_surface.Flush(layer->Backend(), m_native, r);
}

CWnd* CWnd::SetLocalCapture()
{
    return IsWindow() ? Layer()->Dispatcher().SetCapture(this, false) : nullptr;
}

CWnd* CWnd::SetCapture()
{
    return IsWindow() ? Layer()->Dispatcher().SetCapture(this) : nullptr;
}

BOOL CWnd::ReleaseCapture()
{
    WindowLayer* layer = Layer();
    return layer && layer->Dispatcher().ReleaseCapture() ? TRUE : FALSE;
}

CWnd* CWnd::GetCapture()
{
    WindowLayer* layer = Layer();
    return layer ? layer->Dispatcher().Capture() : nullptr;
}

CWnd* CWnd::SetFocus() { return IsWindow() ? Layer()->Dispatcher().SetFocus(this) : nullptr; }

CWnd* CWnd::GetFocus()
{
    WindowLayer* layer = Layer();
    return layer ? layer->Dispatcher().Focus() : nullptr;
}

BOOL CWnd::TrackMouseLeave()
{
    if (!IsWindow())
        return FALSE;
    Layer()->Dispatcher().TrackLeave(this);
    return TRUE;
}
