/*
 * Carries out window requests through Xlib on one display connection and turns that connection's
 * events into RawEvents. NextEvent takes an event from the queue, offers it to the clipboard and
 * then gives it to Translate. Xlib's handlers receive no backend object, so they report through
 * g_ours, g_lost and g_lastError, which Lost and Checked read. Requests that may name a vanished
 * window mostly run inside Checked. For drags, AcceptDrops marks a window and the host's top-level
 * above it, TranslateDrag maps the messages back to our window, and AnswerDrag replies to the
 * source.
 */
#include "platform/window/X11Backend.h"

#include "platform/window/Cp1252Keysym.h"
#include "platform/window/X11Clipboard.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <mutex>
#include <vector>

namespace {

// The connection whose errors and loss we handle; others go to the handlers that were there.
std::atomic<Display*> g_ours{nullptr};
// Raised by the two I/O handlers and lowered only by Open. Xlib must not be called on the
// connection once this is set, hence the Lost tests before requests.
std::atomic<bool> g_lost{false};
// Code of the latest error on our connection. Checked zeroes it before its work and reads it
// afterwards; a later error overwrites an earlier one.
std::atomic<int> g_lastError{0};
XErrorHandler g_previousHandler = nullptr;

// Xlib's default handler would end the process on an error such as BadWindow. Here the code is
// noted for Checked and the request simply has no effect.
int OnXError(Display* display, XErrorEvent* error)
{
    if (display == g_ours.load()) {
        g_lastError.store(error->error_code);
        return 0;
    }
    return g_previousHandler ? g_previousHandler(display, error) : 0;
}

XIOErrorHandler g_previousIoHandler = nullptr;

// The default handler ends the process; for our connection we only note the loss and let
// Xlib go on to our exit handler, which returns too.
int OnXIoError(Display* display)
{
    if (display == g_ours.load()) {
        g_lost.store(true);
        return 0;
    }
    return g_previousIoHandler ? g_previousIoHandler(display) : 0;
}

// Set on our connection only; returning keeps the process.
void OnIoErrorExit(Display*, void*) { g_lost.store(true); }

// What Create selects on our windows. Translate depends on it for its events, and TakesInput
// compares a window's mask against it, so a bit added here changes both.
constexpr long kEventMask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                            EnterWindowMask | LeaveWindowMask | KeyPressMask | KeyReleaseMask | StructureNotifyMask |
                            FocusChangeMask;

// Moves one 8-bit channel of argb into the visual's field for it, dropping low bits if the field
// is narrower. With shift 16 and mask 0xF800 (5 bits from bit 11), red 0xFF becomes 31 and lands
// as 0xF800; with mask 0xFF0000 the value stays whole.
uint32_t Channel(uint32_t argb, int shift, unsigned long mask)
{
    const uint32_t v = (argb >> shift) & 0xFF;
    const int width = std::popcount(mask);
    const int low = std::countr_zero(mask);
    return uint32_t(((v >> (8 - std::min(width, 8))) << low) & mask);
}

} // namespace

std::unique_ptr<X11Backend> X11Backend::Open()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return nullptr;
    Visual* visual = DefaultVisual(display, DefaultScreen(display));
    const int depth = DefaultDepth(display, DefaultScreen(display));
    // PutImage builds 32-bit pixels from the visual's colour masks, which calls for a TrueColor
    // visual of depth 24 or 32. Other screens count as no display.
    if (visual->c_class != TrueColor || (depth != 24 && depth != 32)) {
        XCloseDisplay(display);
        return nullptr;
    }
    // The handlers are process-wide and must be chained once. A second round would store OnXError
    // as its own previous handler, and an error on someone else's connection would then recurse
    // without end.
    static std::once_flag chained;
    std::call_once(chained, [] {
        g_previousHandler = XSetErrorHandler(OnXError);
        g_previousIoHandler = XSetIOErrorHandler(OnXIoError);
    });
    XSetIOErrorExitHandler(display, OnIoErrorExit, nullptr);
    // Set before the constructor runs, so that errors from its requests already count as ours.
    // Clearing g_lost lets a connection opened after a loss start fresh.
    g_ours.store(display);
    g_lost.store(false);
    // A held key then repeats as KeyPress events without a KeyRelease between them, so a release
    // means that the key really went up.
    XkbSetDetectableAutoRepeat(display, True, nullptr);
    return std::unique_ptr<X11Backend>(new X11Backend(display));
}

X11Backend::X11Backend(Display* display)
    : m_display(display), m_root(DefaultRootWindow(display)),
      m_gc(DefaultGC(display, DefaultScreen(display))), m_depth(DefaultDepth(display, DefaultScreen(display)))
{
    Visual* visual = DefaultVisual(display, DefaultScreen(display));
    m_masks[0] = visual->red_mask;
    m_masks[1] = visual->green_mask;
    m_masks[2] = visual->blue_mask;
    // The server announces a layout change to a client that uses its keyboard extension
    // (as Xlib does here) by the extension's events, and the core MappingNotify only late.
    int opcode = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
    // m_xkbEventBase becomes the event type that Translate compares with; -1 marks a server
    // without the extension and turns that branch off.
    if (XkbQueryExtension(display, &opcode, &m_xkbEventBase, &error, &major, &minor))
        XkbSelectEvents(display, XkbUseCoreKbd, XkbMapNotifyMask | XkbNewKeyboardNotifyMask,
                        XkbMapNotifyMask | XkbNewKeyboardNotifyMask);
    else
        m_xkbEventBase = -1;
    LoadKeymap();
}

X11Backend::~X11Backend()
{
    // The clipboard works on m_display, so it hands over its contents and goes before the
    // connection is closed.
    if (m_clipboard && !Lost()) {
        m_clipboard->HandOffToManager();
        m_clipboard.reset();
    }
    // Cleared only if it is still this connection, since a backend opened later may have taken the
    // place.
    if (g_ours.load() == m_display)
        g_ours.store(nullptr);
    if (!Lost())
        XCloseDisplay(m_display); // a lost connection is left alone: Xlib has torn it down
}

bool X11Backend::Lost() const { return g_lost.load(); }

// Runs f and tells whether the server accepted it. Requests are buffered and their errors come
// back late, so the first XSync draws out errors of earlier requests, the zeroing forgets them,
// and the second XSync brings in those of f. Do not nest calls: the inner one would wipe an error
// of the outer. It costs two round trips, which is why frequent requests such as SetGeometry go
// without it.
template <class F>
bool X11Backend::Checked(F&& f)
{
    if (Lost())
        return false;
    XSync(m_display, False);
    g_lastError.store(0);
    f();
    XSync(m_display, False);
    return g_lastError.load() == 0 && !Lost();
}

// Returns the new window, or 0 if the server refused any part of the work. A popup hangs from the
// root and bypasses the window manager, even when a parent was given.
NativeWindow X11Backend::Create(const NativeCreate& create)
{
    Window window = 0;
    const bool ok = Checked([&] {
        XSetWindowAttributes attributes{};
        // Without a background the server does not clear exposed areas before we paint, which
        // would show as flicker.
        attributes.background_pixmap = None;
        attributes.event_mask = kEventMask;
        attributes.override_redirect = create.popup ? True : False;
        const Window parent = create.parent && !create.popup ? create.parent : m_root;
        window = XCreateWindow(m_display, parent, create.rect.left, create.rect.top, unsigned(create.rect.Width()),
                               unsigned(create.rect.Height()), 0, CopyFromParent, InputOutput, CopyFromParent,
                               CWBackPixmap | CWEventMask | CWOverrideRedirect, &attributes);
        // With this protocol set, the manager's close button sends a message that Translate turns
        // into CloseRequest; without it the manager may cut the whole connection.
        if (create.managed && !create.parent) {
            ::Atom protocols[] = {XInternAtom(m_display, "WM_DELETE_WINDOW", False)};
            XSetWMProtocols(m_display, window, protocols, 1);
        }
        if (create.visible)
            XMapWindow(m_display, window);
    });
    if (!ok) {
        // XCreateWindow hands out an id before the server has answered, so a refused window has
        // one too. Destroying it covers a failure after creation, and Checked absorbs the error if
        // it never existed.
        if (window && !Lost())
            Checked([&] { XDestroyWindow(m_display, window); });
        return 0;
    }
    return window;
}

void X11Backend::Destroy(NativeWindow window)
{
    // The marks on the host's top-level name this window as proxy, so they are withdrawn before it
    // goes; those on the window itself vanish with it.
    if (m_dropWindows.erase(window))
        WithdrawAbove(window);
    if (!Lost())
        Checked([&] { XDestroyWindow(m_display, window); }); // gone already when a host killed its parent
}

namespace {

// Sizes asked of one window that the server has not reported yet; a window asked more
// often without a report (a server that reports no unchanged size) forgets the oldest.
constexpr size_t kMaxAskedSizes = 16;

} // namespace

// Notes the size before sending the request, so that Translate can tell the server's report of it
// from a resize made by someone else.
void X11Backend::SetGeometry(NativeWindow window, const RECT& r)
{
    if (Lost())
        return;
    std::deque<std::pair<int, int>>& asked = m_askedSizes[window];
    asked.emplace_back(r.Width(), r.Height());
    if (asked.size() > kMaxAskedSizes)
        asked.pop_front();
    XMoveResizeWindow(m_display, window, r.left, r.top, unsigned(r.Width()), unsigned(r.Height()));
}

// Tells whether a reported size is one that SetGeometry asked for, and uses it up. With 100x50,
// 200x80 and 300x90 waiting, a report of 200x80 matches and leaves only 300x90.
bool X11Backend::IsAskedSize(unsigned long window, int width, int height)
{
    const auto found = m_askedSizes.find(window);
    if (found == m_askedSizes.end())
        return false;
    std::deque<std::pair<int, int>>& asked = found->second;
    const auto size = std::find(asked.begin(), asked.end(), std::make_pair(width, height));
    if (size == asked.end())
        return false;
    // Requests are handled in order, so sizes older than the matched one are settled too. If they
    // stayed, a later foreign resize to one of them would be taken for ours.
    asked.erase(asked.begin(), size + 1);
    return true;
}

void X11Backend::Show(NativeWindow window, bool visible)
{
    if (Lost())
        return;
    if (visible)
        XMapWindow(m_display, window);
    else
        XUnmapWindow(m_display, window);
}

bool X11Backend::Reparent(NativeWindow window, NativeWindow parent, POINT at)
{
    const bool drops = m_dropWindows.count(window) != 0;
    // The window is about to leave its top-level, so the marks there have to go while the record
    // still leads to them.
    if (drops)
        WithdrawAbove(window);
    const bool done = Checked([&] {
        // The server maps a mapped window again after moving it, so without this the window would
        // pop up on the desktop as a top-level of its own.
        if (!parent)
            XUnmapWindow(m_display, window);
        XReparentWindow(m_display, window, parent ? parent : m_root, at.x, at.y);
    });
    // Done after the move, because TopLevelOf climbs the tree as it stands now.
    if (drops && parent)
        StandInAbove(window);
    return done;
}

RECT X11Backend::ScreenRect()
{
    if (Lost())
        return {};
    const int screen = DefaultScreen(m_display);
    return {0, 0, DisplayWidth(m_display, screen), DisplayHeight(m_display, screen)};
}

// Asks the server where the window's corner lies, which stays right when a parent has moved. {0,
// 0} also stands for a lost connection.
POINT X11Backend::ScreenOrigin(NativeWindow window)
{
    int x = 0, y = 0;
    Window child = 0;
    if (!Lost())
        XTranslateCoordinates(m_display, window, m_root, 0, 0, &x, &y, &child);
    return {x, y};
}

POINT X11Backend::QueryPointer()
{
    Window root = 0, child = 0;
    int x = 0, y = 0, wx = 0, wy = 0;
    unsigned mask = 0;
    if (!Lost())
        XQueryPointer(m_display, m_root, &root, &child, &x, &y, &wx, &wy, &mask);
    return {x, y};
}

void X11Backend::WarpPointer(POINT screen)
{
    if (Lost())
        return;
    XWarpPointer(m_display, None, m_root, 0, 0, 0, 0, screen.x, screen.y);
    XSync(m_display, False); // done before anyone asks the server where the pointer is
}

// Hiding on the root takes in the whole screen, other clients' windows included.
void X11Backend::SetPointerHidden(bool hidden)
{
    if (Lost())
        return;
    if (hidden)
        XFixesHideCursor(m_display, m_root);
    else
        XFixesShowCursor(m_display, m_root);
    // Nothing here waits for a reply, so without the flush the request could sit in Xlib's buffer
    // until later traffic.
    XFlush(m_display);
}

namespace {

// A 32-bit CARDINAL list of the root window's property, empty when it is not set.
std::vector<long> RootCardinals(Display* display, Window root, const char* name)
{
    // The lookup creates no atom: a name that nobody has interned cannot be a property that is
    // set.
    const Atom atom = XInternAtom(display, name, True);
    if (atom == None)
        return {};
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<long> values;
    if (XGetWindowProperty(display, root, atom, 0, 1024, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) == Success &&
        type == XA_CARDINAL && format == 32 && data) {
        // Xlib delivers 32-bit items as longs even where a long has 64 bits, so reading them as
        // 32-bit integers would give wrong values.
        const long* longs = reinterpret_cast<const long*>(data);
        values.assign(longs, longs + count);
    }
    if (data)
        XFree(data);
    return values;
}

} // namespace

// The part of the screen that the window manager leaves free, on the current desktop. Desktop 1
// uses values 4 to 7 of the list; 0, 27, 1920, 1053 there gives {0, 27, 1920, 1080}, as width and
// height become right and bottom.
RECT X11Backend::WorkArea()
{
    if (Lost())
        return {};
    const int screen = DefaultScreen(m_display);
    const RECT whole{0, 0, DisplayWidth(m_display, screen), DisplayHeight(m_display, screen)};
    const std::vector<long> areas = RootCardinals(m_display, m_root, "_NET_WORKAREA");
    const std::vector<long> current = RootCardinals(m_display, m_root, "_NET_CURRENT_DESKTOP");
    const size_t desktop = current.empty() ? 0 : size_t(current[0]);
    // No property, a list too short for the desktop, or a size of zero or less means the whole
    // screen.
    if (areas.size() < (desktop + 1) * 4 || areas[desktop * 4 + 2] <= 0 || areas[desktop * 4 + 3] <= 0)
        return whole;
    const long* a = &areas[desktop * 4];
    return {int(a[0]), int(a[1]), int(a[0] + a[2]), int(a[1] + a[3])};
}

// Sends the part r of a larger picture to the same place in the window. r must lie within the
// picture, since nothing here clips it. Alpha is dropped, so premultiplied pixels look as if laid
// over black.
void X11Backend::PutImage(NativeWindow window, const RECT& r, const uint32_t* pixels, int stridePixels)
{
    if (Lost() || r.IsEmpty())
        return;
    const int w = r.Width(), h = r.Height();
    std::vector<uint32_t> converted(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // With a stride of 100 and r starting at (10, 2), x 3 and y 1 read index 3 * 100 + 13
            // = 313.
            const uint32_t argb = pixels[size_t(r.top + y) * size_t(stridePixels) + size_t(r.left + x)];
            converted[size_t(y) * size_t(w) + size_t(x)] =
                Channel(argb, 16, m_masks[0]) | Channel(argb, 8, m_masks[1]) | Channel(argb, 0, m_masks[2]);
        }
    XImage* image = XCreateImage(m_display, DefaultVisual(m_display, DefaultScreen(m_display)), unsigned(m_depth),
                                 ZPixmap, 0, reinterpret_cast<char*>(converted.data()), unsigned(w), unsigned(h), 32,
                                 w * 4);
    if (!image)
        return;
    XPutImage(m_display, window, static_cast<GC>(m_gc), image, 0, 0, r.left, r.top, unsigned(w), unsigned(h));
    image->data = nullptr; // the vector owns the pixels
    XDestroyImage(image);
    XFlush(m_display);
}

// The True lets our other windows receive their own pointer events during the grab; events
// elsewhere go to this window. False comes back if another client holds the pointer or the window
// is not viewable. A time of 0 means now.
bool X11Backend::GrabPointer(NativeWindow window, uint32_t time)
{
    if (Lost())
        return false;
    return XGrabPointer(m_display, window, True, ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                                                      EnterWindowMask | LeaveWindowMask,
                        GrabModeAsync, GrabModeAsync, None, None, time ? time : CurrentTime) == GrabSuccess;
}

// The server ignores an ungrab stamped earlier than the grab, so pass the time of a later event,
// or 0.
void X11Backend::UngrabPointer(uint32_t time)
{
    if (!Lost())
        XUngrabPointer(m_display, time ? time : CurrentTime);
}

bool X11Backend::GrabKeyboard(NativeWindow window, uint32_t time)
{
    if (Lost())
        return false;
    // False here sends the keys to this window even if the focus is on another of ours.
    return XGrabKeyboard(m_display, window, False, GrabModeAsync, GrabModeAsync, time ? time : CurrentTime) ==
           GrabSuccess;
}

void X11Backend::UngrabKeyboard(uint32_t time)
{
    if (!Lost())
        XUngrabKeyboard(m_display, time ? time : CurrentTime);
}

// Focusing a window that is not viewable is an X error, so the request goes through Checked.
void X11Backend::SetInputFocus(NativeWindow window, uint32_t time)
{
    if (!Lost())
        Checked([&] { XSetInputFocus(m_display, window, RevertToParent, time ? time : CurrentTime); });
}

// Made on first use; from then on NextEvent offers it the events first. Null if the connection was
// lost before that.
ClipboardBackend* X11Backend::Clipboard()
{
    if (!m_clipboard && !Lost())
        m_clipboard = std::make_unique<X11Clipboard>(m_display);
    return m_clipboard.get();
}

// Besides a window id this can be None (0) or PointerRoot (1), the server's values for no focus
// and for focus that follows the pointer.
NativeWindow X11Backend::FocusHolder()
{
    if (Lost())
        return 0;
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(m_display, &focus, &revert);
    return focus;
}

void X11Backend::Raise(NativeWindow window)
{
    if (!Lost())
        XRaiseWindow(m_display, window);
}

void X11Backend::SetTitle(NativeWindow window, const std::string& utf8)
{
    if (Lost())
        return;
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
    // The same UTF-8 bytes go into both properties, as some managers read only the older one. The
    // length counts bytes, not characters.
    XChangeProperty(m_display, window, XA_WM_NAME, InternAtom("UTF8_STRING"), 8, PropModeReplace, bytes,
                    int(utf8.size()));
    XChangeProperty(m_display, window, InternAtom("_NET_WM_NAME"), InternAtom("UTF8_STRING"), 8, PropModeReplace,
                    bytes, int(utf8.size()));
    XFlush(m_display);
}

void X11Backend::SetToolWindow(NativeWindow window, bool tool)
{
    if (Lost())
        return;
    if (tool) {
        // Xlib takes 32-bit property data as longs, so the atoms are held in long variables.
        // Replacing the list drops other states it contained.
        const long state = long(InternAtom("_NET_WM_STATE_SKIP_TASKBAR"));
        const long type = long(InternAtom("_NET_WM_WINDOW_TYPE_UTILITY"));
        XChangeProperty(m_display, window, InternAtom("_NET_WM_STATE"), XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&state), 1);
        XChangeProperty(m_display, window, InternAtom("_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&type), 1);
    } else {
        const long type = long(InternAtom("_NET_WM_WINDOW_TYPE_NORMAL"));
        XDeleteProperty(m_display, window, InternAtom("_NET_WM_STATE"));
        XChangeProperty(m_display, window, InternAtom("_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&type), 1);
    }
    XFlush(m_display);
}

void X11Backend::SetCursorShape(NativeWindow window, unsigned shape)
{
    if (Lost())
        return;
    // One cursor per shape is created and kept, so changing back and forth while the pointer moves
    // creates nothing new.
    auto it = m_cursors.find(shape);
    if (it == m_cursors.end())
        it = m_cursors.emplace(shape, XCreateFontCursor(m_display, shape)).first;
    XDefineCursor(m_display, window, it->second);
}

// Fills e from an X event and returns whether it matters to the dispatcher. e has to arrive
// freshly reset, as each kind sets only its own fields. Positions are given in root coordinates,
// which do not depend on the window that received the event.
bool X11Backend::Translate(const XEvent& x, RawEvent& e)
{
    // The extension's event type is assigned at run time, so it cannot be a case label below.
    if (m_xkbEventBase >= 0 && x.type == m_xkbEventBase) {
        const auto& xkb = reinterpret_cast<const XkbEvent&>(x);
        if (xkb.any.xkb_type != XkbMapNotify && xkb.any.xkb_type != XkbNewKeyboardNotify)
            return false;
        // This updates Xlib's own tables, which XkbKeycodeToKeysym and XLookupString read;
        // LoadKeymap then fetches our copy for KeyTyping.
        if (xkb.any.xkb_type == XkbMapNotify)
            XkbRefreshKeyboardMapping(const_cast<XkbMapNotifyEvent*>(&xkb.map));
        LoadKeymap();
        e.kind = RawKind::KeyboardMapping;
        return true;
    }
    switch (x.type) {
    case ButtonPress:
    case ButtonRelease:
        e.kind = x.type == ButtonPress ? RawKind::Press : RawKind::Release;
        e.window = x.xbutton.window;
        e.root = {x.xbutton.x_root, x.xbutton.y_root};
        e.button = x.xbutton.button;
        // The state from just before the event: the first press of the left button arrives without
        // that button's bit.
        e.state = x.xbutton.state;
        e.time = uint32_t(x.xbutton.time);
        return true;
    case MotionNotify:
        e.kind = RawKind::Motion;
        e.window = x.xmotion.window;
        e.root = {x.xmotion.x_root, x.xmotion.y_root};
        e.state = x.xmotion.state;
        e.time = uint32_t(x.xmotion.time);
        return true;
    case EnterNotify:
    case LeaveNotify:
        e.kind = x.type == EnterNotify ? RawKind::Enter : RawKind::Leave;
        e.window = x.xcrossing.window;
        e.root = {x.xcrossing.x_root, x.xcrossing.y_root};
        e.time = uint32_t(x.xcrossing.time);
        // A grab that starts or ends also produces crossings, though the pointer has not moved;
        // the flag lets the receiver tell them apart.
        e.grabCrossing = x.xcrossing.mode != NotifyNormal;
        return true;
    case KeyPress:
    case KeyRelease: {
        e.kind = x.type == KeyPress ? RawKind::KeyDown : RawKind::KeyUp;
        e.window = x.xkey.window;
        e.root = {x.xkey.x_root, x.xkey.y_root};
        e.keycode = x.xkey.keycode;
        e.state = x.xkey.state;
        e.time = uint32_t(x.xkey.time);
        // The key's plain symbol, whatever modifiers are down: a and Shift+a both give a here. The
        // character, which does depend on them, comes from XLookupString below.
        e.keysym = XkbKeycodeToKeysym(m_display, KeyCode(x.xkey.keycode), 0, 0);
        KeySym typed = 0;
        char text[8] = {};
        XKeyEvent key = x.xkey;
        // A key may have a symbol but no text, such as an arrow, hence the second test.
        if (XLookupString(&key, text, sizeof text, &typed, nullptr) > 0 || typed)
            e.character = Cp1252FromKeysym(typed, text[0]);
        return true;
    }
    case Expose:
        e.kind = RawKind::Exposed;
        e.window = x.xexpose.window;
        e.area = {x.xexpose.x, x.xexpose.y, x.xexpose.x + x.xexpose.width, x.xexpose.y + x.xexpose.height};
        return true;
    case MappingNotify:
        if (x.xmapping.request != MappingKeyboard)
            return false;
        XRefreshKeyboardMapping(const_cast<XMappingEvent*>(&x.xmapping));
        LoadKeymap();
        e.kind = RawKind::KeyboardMapping;
        return true;
    case FocusOut:
        // The focus moving to a child of the window, or the pointer's focus, moves it
        // nowhere else; a grab (a menu's, a window manager's) takes no focus.
        if (x.xfocus.detail == NotifyInferior || x.xfocus.detail == NotifyPointer || x.xfocus.mode != NotifyNormal)
            return false;
        e.kind = RawKind::LostFocus;
        e.window = x.xfocus.window;
        return true;
    case ClientMessage:
        if (x.xclient.message_type == InternAtom("WM_PROTOCOLS") && x.xclient.format == 32 &&
            ::Atom(x.xclient.data.l[0]) == InternAtom("WM_DELETE_WINDOW")) {
            e.kind = RawKind::CloseRequest;
            e.window = x.xclient.window;
            return true;
        }
        return TranslateDrag(x, e);
    case ConfigureNotify:
        // Only a window's own structure report (a parent hears of its children too), and
        // not one of a size we asked for.
        if (x.xconfigure.window != x.xconfigure.event ||
            IsAskedSize(x.xconfigure.window, x.xconfigure.width, x.xconfigure.height))
            return false;
        e.kind = RawKind::Resized;
        e.window = x.xconfigure.window;
        // Only the size is passed on; the event's position is left out.
        e.area = {0, 0, x.xconfigure.width, x.xconfigure.height};
        return true;
    case DestroyNotify:
        // Ids can be used again, and a new window must not inherit sizes asked for the old one.
        m_askedSizes.erase(x.xdestroywindow.window);
        e.kind = RawKind::Destroyed;
        e.window = x.xdestroywindow.window;
        return x.xdestroywindow.window == x.xdestroywindow.event;
    default:
        return false;
    }
}

// Finds the key and modifier level that type keysym. With a lowest keycode of 8 and 7 symbols per
// key, a match at index 211 is row 30, column 1: keycode 38, level 1 (Shift), and level0 is the
// symbol at index 210. On false, keycode and level0 are untouched but level has changed.
bool X11Backend::KeyTyping(unsigned long keysym, unsigned& keycode, unsigned& level, unsigned long& level0)
{
    // The core columns of group 1: plain, Shift, then (after group 2's two) AltGr and
    // Shift+AltGr. The lowest level that types the symbol wins.
    constexpr int kColumns[] = {0, 1, 4, 5};
    const size_t keys = m_keysymsPerKey > 0 ? m_keymap.size() / size_t(m_keysymsPerKey) : 0;
    for (level = 0; level < 4; ++level) {
        const int column = kColumns[level];
        // The columns rise, so once one is missing from the map the later ones are missing too.
        if (column >= m_keysymsPerKey)
            return false;
        for (size_t k = 0; k < keys; ++k)
            if (m_keymap[k * size_t(m_keysymsPerKey) + size_t(column)] == keysym) {
                keycode = unsigned(m_minKeycode) + unsigned(k);
                level0 = m_keymap[k * size_t(m_keysymsPerKey)];
                return true;
            }
    }
    return false;
}

// Keeps the server's keyboard map as one row per keycode: keycodes 8 to 255 with 7 symbols each
// give 248 * 7 = 1736 entries. Call it again after a layout change, or KeyTyping answers for the
// old one.
void X11Backend::LoadKeymap()
{
    int minKeycode = 0, maxKeycode = 0, perKey = 0;
    XDisplayKeycodes(m_display, &minKeycode, &maxKeycode);
    KeySym* symbols = XGetKeyboardMapping(m_display, KeyCode(minKeycode), maxKeycode - minKeycode + 1, &perKey);
    // Emptied before the result is checked, so after a failure KeyTyping finds no keys instead of
    // stale ones.
    m_keymap.clear();
    m_keysymsPerKey = 0;
    if (!symbols)
        return;
    m_keymap.assign(symbols, symbols + size_t(maxKeycode - minKeycode + 1) * size_t(perKey));
    m_keysymsPerKey = perKey;
    m_minKeycode = minKeycode;
    XFree(symbols);
}

// Replaces held with the keys that are down now; it ends up empty if the server cannot be asked.
void X11Backend::HeldKeys(std::vector<HeldKey>& held)
{
    held.clear();
    char keys[32] = {};
    if (Lost() || !XQueryKeymap(m_display, keys))
        return;
    // The answer is one bit per keycode: 38 is bit 6 of byte 4. X keycodes begin at 8.
    for (unsigned keycode = 8; keycode < 256; ++keycode)
        if (keys[keycode / 8] & (1 << (keycode % 8)))
            held.push_back({keycode, XkbKeycodeToKeysym(m_display, KeyCode(keycode), 0, 0)});
}

// Gives the next event that means something to the dispatcher, or false once none is waiting. It
// does not block: XNextEvent is called only when XPending has counted an event. The loss is tested
// on each round, since reading may be what reveals it.
bool X11Backend::NextEvent(RawEvent& event)
{
    while (!Lost() && XPending(m_display) > 0) {
        XEvent x;
        XNextEvent(m_display, &x);
        // Reset on each round, because a Translate that returned false may have written some
        // fields.
        event = RawEvent{};
        if (m_clipboard && m_clipboard->Handle(x))
            continue;
        if (Translate(x, event))
            return true;
    }
    return false;
}

// Looks only at events Xlib has already read. Those no longer make the descriptor readable, so a
// wait on EventFd alone would miss them.
bool X11Backend::InputPending() { return !Lost() && XEventsQueued(m_display, QueuedAlready) > 0; }

void X11Backend::Sync()
{
    // False keeps the events that arrive meanwhile in the queue, ready for NextEvent.
    if (!Lost())
        XSync(m_display, False);
}

// True if the window and its ancestors are mapped and this connection still selects the events
// that Create asked for. The mask test rules out a window that merely exists under the id.
bool X11Backend::TakesInput(NativeWindow window)
{
    if (Lost())
        return false;
    XWindowAttributes attributes{};
    Status got = 0;
    // A window gone meanwhile answers BadWindow, which Checked keeps from the handler.
    if (!Checked([&] { got = XGetWindowAttributes(m_display, window, &attributes); }) || !got)
        return false;
    return attributes.map_state == IsViewable && (attributes.your_event_mask & kEventMask) == kEventMask;
}

int X11Backend::EventFd() const { return Lost() ? -1 : ConnectionNumber(m_display); }

// ---- Drags of other clients (XDND) ------------------------------------------------------

namespace {

constexpr long kXdndVersion = 5;
// The most types a source's XdndTypeList is read for.
constexpr long kMaxDragTypes = 256;

} // namespace

unsigned long X11Backend::InternAtom(const char* name) { return XInternAtom(m_display, name, False); }

// Climbs from window towards the root. If a host window 50 with WM_STATE sits inside a manager's
// frame 90, the climb stops at 50 and does not reach 90. It may return window itself when that is
// a child of the root, and returns 0 if a query fails or 64 levels are not enough.
unsigned long X11Backend::TopLevelOf(unsigned long window)
{
    // The host's window that sources see: the first one up with the manager's WM_STATE,
    // else the child of the root.
    const ::Atom state = XInternAtom(m_display, "WM_STATE", True);
    unsigned long current = window;
    for (int depth = 0; depth < 64; ++depth) {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(m_display, current, &root, &parent, &children, &count))
            return 0;
        if (children)
            XFree(children);
        if (current != window && state != None) {
            int n = 0;
            if (::Atom* list = XListProperties(m_display, current, &n)) {
                const bool managed = std::find(list, list + n, state) != list + n;
                XFree(list);
                if (managed)
                    return current;
            }
        }
        if (parent == root || parent == 0)
            return current;
        current = parent;
    }
    return 0;
}

// Lets drags reach a window embedded in a host. Sources look at the top-level, so that one is
// marked as taking drops, with XdndProxy naming our window as the receiver. The messages then come
// to us but still name the top-level, and m_dropProxies leads back from it to our window.
void X11Backend::StandInAbove(unsigned long window)
{
    Checked([&] {
        const unsigned long top = TopLevelOf(window);
        // One proxy per top-level: a second drop window under the same host leaves the first in
        // place. A window that is its own top-level needs none.
        if (!top || top == window || m_dropProxies.count(top))
            return;
        ::Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(m_display, top, InternAtom("XdndAware"), 0, 1, False, AnyPropertyType, &type, &format, &count,
                           &after, &data);
        if (data)
            XFree(data);
        if (type != None)
            return; // a host whose top-level takes drops keeps them
        const long version = kXdndVersion;
        const Window proxy = window;
        XChangeProperty(m_display, top, InternAtom("XdndAware"), XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&version), 1);
        XChangeProperty(m_display, top, InternAtom("XdndProxy"), XA_WINDOW, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&proxy), 1);
        m_dropProxies[top] = window;
    });
}

// Removes the marks that StandInAbove put on a host. A host with drop support of its own has no
// entry in m_dropProxies, so its properties stay untouched.
void X11Backend::WithdrawAbove(unsigned long window)
{
    for (auto it = m_dropProxies.begin(); it != m_dropProxies.end();) {
        if (it->second != window) {
            ++it;
            continue;
        }
        // Copied before the erase, which invalidates the iterator.
        const unsigned long top = it->first;
        it = m_dropProxies.erase(it);
        Checked([&] { // the host's window may be gone already
            XDeleteProperty(m_display, top, InternAtom("XdndProxy"));
            XDeleteProperty(m_display, top, InternAtom("XdndAware"));
        });
    }
}

void X11Backend::AcceptDrops(NativeWindow window, bool on)
{
    if (Lost())
        return;
    if (!on) {
        // A window that was not accepting drops is left alone, so repeated calls do no harm.
        if (m_dropWindows.erase(window)) {
            WithdrawAbove(window);
            Checked([&] {
                XDeleteProperty(m_display, window, InternAtom("XdndAware"));
                XDeleteProperty(m_display, window, InternAtom("XdndProxy"));
            });
        }
        return;
    }
    if (!m_dropWindows.insert(window).second)
        return;
    Checked([&] {
        // Ours carries XdndAware for sources that search below top-levels, and points to
        // itself as a proxy must.
        const long version = kXdndVersion;
        const Window self = window;
        XChangeProperty(m_display, window, InternAtom("XdndAware"), XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&version), 1);
        XChangeProperty(m_display, window, InternAtom("XdndProxy"), XA_WINDOW, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&self), 1);
    });
    // A separate step after the block above, as StandInAbove makes its own Checked call.
    StandInAbove(window);
}

// Tells whether the source offers a file list. Bit 0 of data[1] means more than three types, which
// are then listed in a property of the source window; otherwise up to three stand in data[2] to
// data[4]. A source that is gone counts as offering none.
bool X11Backend::OffersUriList(unsigned long source, const long* data)
{
    const ::Atom uriList = InternAtom("text/uri-list");
    if (!(data[1] & 1))
        return ::Atom(data[2]) == uriList || ::Atom(data[3]) == uriList || ::Atom(data[4]) == uriList;
    bool found = false;
    Checked([&] {
        ::Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* list = nullptr;
        if (XGetWindowProperty(m_display, source, InternAtom("XdndTypeList"), 0, kMaxDragTypes, False, XA_ATOM, &type,
                               &format, &count, &after, &list) == Success &&
            list && format == 32) {
            const long* atoms = reinterpret_cast<const long*>(list);
            found = std::find(atoms, atoms + count, long(uriList)) != atoms + count;
        }
        if (list)
            XFree(list);
    });
    return found;
}

// Turns the four XDND messages from a source into drag events; other client messages, and those
// for windows that take no drops, give false.
bool X11Backend::TranslateDrag(const XEvent& x, RawEvent& e)
{
    const XClientMessageEvent& m = x.xclient;
    if (m.format != 32)
        return false;
    const ::Atom type = m.message_type;
    RawKind kind;
    if (type == InternAtom("XdndEnter"))
        kind = RawKind::DragEnter;
    else if (type == InternAtom("XdndPosition"))
        kind = RawKind::DragPosition;
    else if (type == InternAtom("XdndLeave"))
        kind = RawKind::DragLeave;
    else if (type == InternAtom("XdndDrop"))
        kind = RawKind::DragDrop;
    else
        return false;
    const auto proxy = m_dropProxies.find(m.window);
    if (proxy != m_dropProxies.end())
        e.window = proxy->second;
    else if (m_dropWindows.count(m.window))
        e.window = m.window;
    else
        return false;
    e.kind = kind;
    // The window as the source named it, which may be the host's top-level. AnswerDrag has to send
    // back this one, or the source will not recognise the reply.
    e.dragAddressed = m.window;
    e.dragSource = static_cast<unsigned long>(m.data.l[0]);
    switch (kind) {
    case RawKind::DragEnter:
        // The top byte is the protocol version: 0x05000001 means version 5, with the type list in
        // a property.
        e.dragVersion = int((static_cast<unsigned long>(m.data.l[1]) >> 24) & 0xFF);
        e.dragOffersFiles = OffersUriList(e.dragSource, m.data.l);
        break;
    case RawKind::DragPosition: {
        const unsigned long packed = static_cast<unsigned long>(m.data.l[2]);
        // Root x is in the high half and y in the low half, both signed: 0x0064FFF6 is (100, -10),
        // a point above the screen's origin.
        e.root = {LONG(int16_t((packed >> 16) & 0xFFFF)), LONG(int16_t(packed & 0xFFFF))};
        e.time = uint32_t(m.data.l[3]);
        break;
    }
    case RawKind::DragDrop:
        // A drop carries its time in another slot than a position does. ReadDraggedList needs it
        // to ask for the selection.
        e.time = uint32_t(m.data.l[2]);
        break;
    default:
        break;
    }
    return true;
}

// Replies to the source of request: a drop gets XdndFinished, other kinds get XdndStatus, the
// protocol's answer to a position. request must be the translated event itself, since it holds the
// source and the window addressed.
void X11Backend::AnswerDrag(const RawEvent& request, bool accept)
{
    if (Lost() || !request.dragSource)
        return;
    // Zeroed, so slots not set below stay 0; in a status, slots 2 and 3 are then the empty
    // rectangle.
    XEvent reply{};
    XClientMessageEvent& m = reply.xclient;
    m.type = ClientMessage;
    m.display = m_display;
    m.window = request.dragSource;
    m.format = 32;
    m.data.l[0] = long(request.dragAddressed);
    const long action = accept ? long(InternAtom("XdndActionCopy")) : long(None);
    if (request.kind == RawKind::DragDrop) {
        m.message_type = InternAtom("XdndFinished");
        m.data.l[1] = accept ? 1 : 0;
        m.data.l[2] = action;
    } else {
        // Every move is wanted (an empty rectangle): areas of the panel accept, not the window.
        m.message_type = InternAtom("XdndStatus");
        // Bit 0 says the drop would be taken, bit 1 that further positions are wanted: 3 when
        // accepting, 2 when not.
        m.data.l[1] = (accept ? 1 : 0) | 2;
        m.data.l[4] = action;
    }
    // With no event mask, the message goes to the client that created the window. Checked covers a
    // source that has quit meanwhile.
    Checked([&] { XSendEvent(m_display, request.dragSource, False, NoEventMask, &reply); });
}

std::optional<std::string> X11Backend::ReadDraggedList(const RawEvent& request)
{
    if (Lost())
        return std::nullopt;
    // Called for its effect: it creates the clipboard object, whose selection reading also serves
    // drags, if nobody has used it yet.
    Clipboard();
    return m_clipboard ? m_clipboard->ReadSelection("XdndSelection", "text/uri-list", request.time) : std::nullopt;
}
