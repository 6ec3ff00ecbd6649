/*
 * Shows the top-level window and passes requests to end on to its owner through m_quit; it does
 * not destroy itself when asked to close. Open creates the window, then sets title and icon, and
 * only then shows it. Full screen and the icon go to the X server directly, each over a
 * short-lived connection, and are skipped silently when none can be opened.
 */
#include "shell/exe/CExeFrame.h"

#include "platform/gdiplus/Graphics.h"
#include "platform/win/KeyState.h"
#include "platform/window/PaintScope.h"
#include "platform/window/WindowLayer.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

constexpr int kMaxSide = 32767;
constexpr long kNetWmStateToggle = 2;

// The window manager's full-screen toggle for a managed window, through a connection of
// its own: the request goes to the root window, as the manager expects it.
void SendFullScreenToggle(NativeWindow window)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return;
    // Zeroed, so data.l[2] stays 0: no second state is to change along with full screen.
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = Window(window);
    event.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = kNetWmStateToggle;
    event.xclient.data.l[1] = long(XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False));
    event.xclient.data.l[3] = 1; // a normal application asks
    // The manager selects these substructure events on the root window; with other masks the
    // message would not reach it.
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
    XFlush(display);
    XCloseDisplay(display);
}

// The window's icon property, through a connection of its own, before the window shows.
void SetWindowIcon(NativeWindow window, const std::vector<unsigned long>& icon)
{
    Display* display = icon.empty() ? nullptr : XOpenDisplay(nullptr);
    if (!display)
        return;
    // For format 32 Xlib reads an array of long, even where long has 64 bits, hence the vector's
    // element type. The last argument counts elements, not bytes.
    XChangeProperty(display, Window(window), XInternAtom(display, "_NET_WM_ICON", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(icon.data()), int(icon.size()));
    // Waits until the server has handled the change, so the icon is in place before the caller
    // shows the window over another connection.
    XSync(display, False);
    XCloseDisplay(display);
}

} // namespace

CExeFrame::CExeFrame(const Look& look, std::function<void()> quit) : m_look(look), m_quit(std::move(quit))
{
    // A width of 0 becomes 1 and 40000 becomes 32767, so Open works with a size of at least one
    // pixel.
    m_look.width = std::clamp(m_look.width, 1, kMaxSide);
    m_look.height = std::clamp(m_look.height, 1, kMaxSide);
}

CExeFrame::~CExeFrame()
{
    if (IsWindow())
        DestroyWindow();
}

bool CExeFrame::Open()
{
    WindowLayer* layer = WindowLayer::Get();
    if (!layer)
        return false;
    const RECT work = layer->Backend().WorkArea();
    // In a work area 1920 wide, a window of 800 starts 560 from its left edge. One of 2400 would
    // give -240, so max keeps it at the edge, with its top left corner in view.
    const int left = work.left + std::max(0, (work.Width() - m_look.width) / 2);
    const int top = work.top + std::max(0, (work.Height() - m_look.height) / 2);
    if (!CreateTopLevel({left, top, left + m_look.width, top + m_look.height}))
        return false;
    SetWindowText(m_look.title);
    SetWindowIcon(Native(), m_look.icon);
    ShowWindow(SW_SHOW);
    return true;
}

void CExeFrame::ToggleFullScreen()
{
    if (IsWindow())
        SendFullScreenToggle(Native());
}

BOOL CExeFrame::PreTranslateMessage(MSG* msg)
{
    // Runs before the key is dispatched, so Escape can end the program while a child window has
    // the focus. TRUE keeps the key from going further.
    if (msg && msg->message == WM_KEYDOWN && msg->wParam == WPARAM(VK_ESCAPE) && m_look.escapeQuits) {
        m_quit();
        return TRUE;
    }
    return CWnd::PreTranslateMessage(msg);
}

const MessageMap* CExeFrame::GetMessageMap() const
{
    static const MessageMapEntry entries[] = {
        OnMessage<CExeFrame, &CExeFrame::OnPaint>(WM_PAINT),
        OnMessage<CExeFrame, &CExeFrame::OnClose>(WM_CLOSE),
        OnMessage<CExeFrame, &CExeFrame::OnKeyDown>(WM_KEYDOWN),
    };
    static const MessageMap map{BaseMessageMap(), entries, std::size(entries)};
    return &map;
}

LRESULT CExeFrame::OnPaint(WPARAM, LPARAM)
{
    CPaintScope paint(*this, true);
    if (Gdiplus::Graphics* g = paint.Graphics())
        g->Clear(Gdiplus::Color(m_look.red, m_look.green, m_look.blue));
    return 0;
}

LRESULT CExeFrame::OnClose(WPARAM, LPARAM)
{
    // The base handler is not called, so the window stays until the owner takes it down.
    m_quit();
    return 0;
}

LRESULT CExeFrame::OnKeyDown(WPARAM key, LPARAM)
{
    // Catches an Escape dispatched to the frame without having been taken by PreTranslateMessage.
    if (key == WPARAM(VK_ESCAPE) && m_look.escapeQuits)
        m_quit();
    return 0;
}
