/*
 * Plays the source side of an XDND file drag on an X connection of its own. Drop finds the window
 * under the point, claims XdndSelection with a URI list, and sends enter, position and then drop
 * or leave. AwaitMessage waits for the target's status and finished messages, and meanwhile hands
 * out the list in m_list when the target asks for it. The caller's serve function runs during
 * those waits, so a target in the same process can answer.
 */
#include "tools/hostcommon/HostDragSource.h"

#include "platform/mfc/Cp1252.h"
#include "tools/hostcommon/HostClipboard.h"
#include "tools/hostcommon/HostError.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>

namespace {

// The highest protocol version spoken; Drop lowers it to the target's.
constexpr long kVersion = 5;
// Counted anew for each awaited message, so a drop may wait twice this long.
constexpr std::chrono::milliseconds kAnswerLimit{5000};
constexpr std::chrono::milliseconds kServeSlice{5};

// A window's one 32-bit property value; empty when it has none.
std::optional<long> PropertyValue(Display* display, Window window, Atom property, Atom type)
{
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::optional<long> out;
    // Asks for one unit only. A property that is missing or of another type gives a count of 0 and
    // so an empty result; format 32 data arrives as long.
    if (XGetWindowProperty(display, window, property, 0, 1, False, type, &actual, &format, &count, &after, &data) ==
            Success &&
        data && format == 32 && count == 1)
        out = *reinterpret_cast<long*>(data);
    if (data)
        XFree(data);
    return out;
}

// Characters a URI may carry as they are, with the slash added so that path separators stay
// readable.
bool Unreserved(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~' || c == '/';
}

} // namespace

// With its own connection, AwaitMessage can empty the event queue without taking events from the
// host's session.
HostDragSource::HostDragSource(const char* displayName)
{
    m_display = XOpenDisplay(displayName);
    if (!m_display)
        throw HostError("the drag source cannot reach the X server");
    XSetWindowAttributes attributes{};
    m_window = XCreateWindow(m_display, DefaultRootWindow(m_display), -10, -10, 1, 1, 0, 0, InputOnly,
                             CopyFromParent, 0, &attributes);
    XSync(m_display, False);
}

HostDragSource::~HostDragSource()
{
    XDestroyWindow(m_display, m_window);
    XCloseDisplay(m_display);
}

unsigned long HostDragSource::Intern(const char* name) const { return XInternAtom(m_display, name, False); }

std::string HostDragSource::UriList(const std::vector<std::string>& paths)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const std::string& path : paths) {
        const std::string utf8 = cp1252::ToUtf8(std::filesystem::absolute(path).lexically_normal().string());
        out += "file://";
        for (const char c : utf8) {
            const auto byte = static_cast<unsigned char>(c);
            if (Unreserved(byte)) {
                out += c;
            } else {
                out += '%';
                out += kHex[byte >> 4];
                out += kHex[byte & 15];
            }
        }
        out += "\r\n";
    }
    return out;
}

// The two windows differ only when a proxy takes the drags: the event goes to the proxy but still
// names the top-level it is meant for.
void HostDragSource::Send(unsigned long to, unsigned long addressed, const char* type, const long (&data)[5])
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.display = m_display;
    event.xclient.window = addressed;
    event.xclient.message_type = Intern(type);
    event.xclient.format = 32;
    for (int i = 0; i < 5; ++i)
        event.xclient.data.l[i] = data[i];
    XSendEvent(m_display, to, False, NoEventMask, &event);
    XFlush(m_display);
}

// Returns the five data values of the first message of that type sent to our window. Later events
// stay queued for the next call; other events met on the way are dropped, apart from selection
// requests.
std::vector<long> HostDragSource::AwaitMessage(const char* type, const std::function<void()>& serve)
{
    const Atom wanted = Intern(type);
    const auto end = std::chrono::steady_clock::now() + kAnswerLimit;
    while (std::chrono::steady_clock::now() < end) {
        while (XPending(m_display) > 0) {
            XEvent x;
            XNextEvent(m_display, &x);
            if (x.type == ClientMessage && x.xclient.window == m_window && x.xclient.message_type == wanted)
                return std::vector<long>(x.xclient.data.l, x.xclient.data.l + 5);
            // The target may fetch the list before it answers the position or finishes the drop,
            // so refusing to serve it here could leave both sides waiting.
            if (x.type != SelectionRequest || x.xselectionrequest.owner != m_window)
                continue;
            const XSelectionRequestEvent& r = x.xselectionrequest;
            Atom property = r.property != None ? r.property : r.target;
            if (r.target == Intern("TARGETS")) {
                const long targets[] = {long(Intern("TARGETS")), long(Intern("text/uri-list"))};
                XChangeProperty(m_display, r.requestor, property, XA_ATOM, 32, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(targets), 2);
            } else if (r.target == Intern("text/uri-list")) {
                XChangeProperty(m_display, r.requestor, property, r.target, 8, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(m_list.data()), int(m_list.size()));
            } else {
                property = None;
            }
            NotifySelectionRequestor(m_display, r.requestor, r.selection, r.target, property, r.time);
        }
        if (serve)
            serve();
        std::this_thread::sleep_for(kServeSlice);
    }
    // Silence is an error and not a refusal: a refusal is an answer with its accept bit clear.
    throw HostError(std::string("the drop target did not answer with ") + type);
}

HostDragSource::Result HostDragSource::Drop(long screenX, long screenY, const std::vector<std::string>& paths,
                                            const std::function<void()>& serve)
{
    const Window root = DefaultRootWindow(m_display);
    int x = 0, y = 0;
    Window top = None;
    // Translating from the root to itself leaves the point as it is; the call is made for the
    // child it reports, the top-level under the point.
    XTranslateCoordinates(m_display, root, root, int(screenX), int(screenY), &x, &y, &top);
    const std::optional<long> aware = top ? PropertyValue(m_display, top, Intern("XdndAware"), XA_ATOM) : std::nullopt;
    if (!aware)
        throw HostError("no window at " + std::to_string(screenX) + "," + std::to_string(screenY) +
                        " of the screen takes drops");
    // Sources look at top-levels; a top-level may name a proxy that takes its drags, one
    // whose own XdndProxy names itself.
    Window to = top;
    if (const std::optional<long> proxy = PropertyValue(m_display, top, Intern("XdndProxy"), XA_WINDOW))
        if (PropertyValue(m_display, Window(*proxy), Intern("XdndProxy"), XA_WINDOW) == proxy)
            to = Window(*proxy);
    // A target that announces 4 is spoken to in version 4, one that announces 6 in version 5.
    const long version = std::min(kVersion, *aware);
    // List and selection must be in place before the enter message, as the target may ask for the
    // data from then on.
    m_list = UriList(paths);
    XSetSelectionOwner(m_display, Intern("XdndSelection"), m_window, CurrentTime);
    XSync(m_display, False);

    // The version sits in the top byte, 5 giving 0x5000000. Bit 0 stays clear, which says that the
    // types all fit in the three values that follow.
    Send(to, top, "XdndEnter", {long(m_window), version << 24, long(Intern("text/uri-list")), 0, 0});
    // Both coordinates share one value: 300,200 is 300 * 65536 + 200 = 19661000. The mask keeps
    // the sign bits of a negative y out of the x half.
    Send(to, top, "XdndPosition",
         {long(m_window), 0, (screenX << 16) | (screenY & 0xFFFF), CurrentTime, long(Intern("XdndActionCopy"))});
    Result result;
    // Bit 0 of the second value says whether the target would take a drop at this point.
    result.accepted = (AwaitMessage("XdndStatus", serve)[1] & 1) != 0;
    if (!result.accepted) {
        // The target has seen an enter, so it must be told that the drag is over; no drop follows.
        Send(to, top, "XdndLeave", {long(m_window), 0, 0, 0, 0});
        return result;
    }
    Send(to, top, "XdndDrop", {long(m_window), 0, CurrentTime, 0, 0});
    const std::vector<long> finished = AwaitMessage("XdndFinished", serve);
    // Bit 0 is set when the target carried the drop out; a target may accept the position and
    // still report failure here.
    result.dropped = (finished[1] & 1) != 0;
    return result;
}
