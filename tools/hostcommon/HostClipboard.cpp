/*
 * Owns or reads the X CLIPBOARD selection through a small window that is never mapped. Offer and
 * OfferImage store the data and claim the selection; the data itself moves only when another
 * client asks and Serve answers, so the host must keep calling Serve while an offer should work.
 * Read goes the other way and asks the present owner for UTF-8. m_owned links the two: it is set
 * by a claim and cleared when Serve sees that another client took over.
 */
#include "tools/hostcommon/HostClipboard.h"

#include "platform/mfc/Cp1252.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <thread>

namespace {

// A limit for Read as a whole; its loop sleeps one slice between looks.
constexpr std::chrono::milliseconds kReadLimit{2000};
constexpr std::chrono::milliseconds kServeSlice{5};

} // namespace

// Call it after the property is written, since the requestor reads the property as soon as this
// arrives. The time and selection are echoed so that it can match the answer to its request.
void NotifySelectionRequestor(Display* display, unsigned long requestor, unsigned long selection,
                              unsigned long target, unsigned long property, unsigned long time)
{
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.requestor = requestor;
    reply.xselection.selection = selection;
    reply.xselection.target = target;
    reply.xselection.property = property;
    reply.xselection.time = time;
    XSendEvent(display, requestor, False, NoEventMask, &reply);
    XFlush(display);
}

HostClipboard::HostClipboard(Display* display) : m_display(display)
{
    XSetWindowAttributes attributes{};
    attributes.event_mask = PropertyChangeMask;
    m_window = XCreateWindow(display, DefaultRootWindow(display), -10, -10, 1, 1, 0, 0, InputOnly, CopyFromParent,
                             CWEventMask, &attributes);
}

HostClipboard::~HostClipboard() { XDestroyWindow(m_display, m_window); }

unsigned long HostClipboard::Intern(const char* name) const { return XInternAtom(m_display, name, False); }

bool HostClipboard::OfferImage(const std::vector<uint8_t>& png)
{
    // Refused before anything is changed, so an earlier offer stays in force.
    if (png.empty())
        return false;
    m_png = std::string(png.begin(), png.end());
    XSetSelectionOwner(m_display, Intern("CLIPBOARD"), m_window, CurrentTime);
    // Claiming a selection brings no reply, so the owner is asked for to learn whether the claim
    // held.
    m_owned = XGetSelectionOwner(m_display, Intern("CLIPBOARD")) == m_window;
    XSync(m_display, False);
    return m_owned;
}

bool HostClipboard::Offer(const std::string& cp1252)
{
    // Serve prefers an image while one is set, so it must go for the text to be offered.
    m_png.reset();
    m_utf8 = cp1252::ToUtf8(cp1252);
    XSetSelectionOwner(m_display, Intern("CLIPBOARD"), m_window, CurrentTime);
    m_owned = XGetSelectionOwner(m_display, Intern("CLIPBOARD")) == m_window;
    XSync(m_display, False);
    return m_owned;
}

// Takes every pending event off the connection, not only the clipboard's, so code that shares the
// connection cannot count on finding events left in the queue.
bool HostClipboard::Serve()
{
    XSync(m_display, False);
    bool answered = false;
    while (XPending(m_display) > 0) {
        XEvent x;
        XNextEvent(m_display, &x);
        // Events are handled in the order they came: a request queued before the loss is still
        // answered with data, a later one is refused.
        if (x.type == SelectionClear && x.xselectionclear.window == m_window)
            m_owned = false;
        if (x.type != SelectionRequest || x.xselectionrequest.owner != m_window)
            continue;
        const XSelectionRequestEvent& r = x.xselectionrequest;
        const ::Atom targets = Intern("TARGETS");
        const ::Atom type = m_png ? Intern("image/png") : Intern("UTF8_STRING"); // the one offered
        const std::string& offered = m_png ? *m_png : m_utf8;
        ::Atom property = r.property != None ? r.property : r.target;
        // A requestor that names no property gets the answer under the target's name. None as the
        // property tells it that the request is refused.
        if (!m_owned) {
            property = None;
        } else if (r.target == targets) {
            // Xlib takes 32-bit property data as an array of long, also where long has 64 bits.
            const long list[] = {long(targets), long(type)};
            XChangeProperty(m_display, r.requestor, property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(list), 2);
        } else if (r.target == type) {
            XChangeProperty(m_display, r.requestor, property, type, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(offered.data()), int(offered.size()));
        } else {
            // A target other than the offered type, such as STRING, is refused.
            property = None;
        }
        NotifySelectionRequestor(m_display, r.requestor, r.selection, r.target, property, r.time);
        answered = true;
    }
    return answered;
}

std::optional<std::string> HostClipboard::Read(const std::function<void()>& serve)
{
    // While the clipboard is ours the kept text is returned directly, without sending ourselves a
    // request.
    if (m_owned)
        return cp1252::FromUtf8(m_utf8);
    if (XGetSelectionOwner(m_display, Intern("CLIPBOARD")) == None)
        return std::nullopt;
    const ::Atom property = Intern("HOST_CLIPBOARD");
    XConvertSelection(m_display, Intern("CLIPBOARD"), Intern("UTF8_STRING"), property, m_window, CurrentTime);
    XFlush(m_display);
    const auto end = std::chrono::steady_clock::now() + kReadLimit;
    while (std::chrono::steady_clock::now() < end) {
        XEvent x;
        // Takes only the answer to our window and leaves other events queued.
        if (XCheckTypedWindowEvent(m_display, m_window, SelectionNotify, &x)) {
            if (x.xselection.property == None)
                return std::nullopt;
            ::Atom type = None;
            int format = 0;
            unsigned long count = 0, after = 0;
            unsigned char* data = nullptr;
            std::optional<std::string> out;
            // Reads up to 4194304 units of 4 bytes, 16 MiB, and deletes the property afterwards.
            // An owner that wants to send in pieces answers with the type INCR, which gives an
            // empty result.
            if (XGetWindowProperty(m_display, m_window, property, 0, 1 << 22, True, AnyPropertyType, &type, &format,
                                   &count, &after, &data) == Success &&
                format == 8 && type != Intern("INCR"))
                out = cp1252::FromUtf8(std::string(reinterpret_cast<const char*>(data), count));
            if (data)
                XFree(data);
            return out;
        }
        // The owner may be the plug-in in this very process, which can answer only if its loop
        // runs.
        serve();
        std::this_thread::sleep_for(kServeSlice);
    }
    return std::nullopt;
}
