/*
 * Serves and reads X selections through one hidden window on a borrowed connection. Own stores the
 * data and claims CLIPBOARD; after that, requests reach Handle as events, and Serve and Answer
 * reply from the stored data, with large answers continued by SendStep each time the requestor
 * deletes the property. In the other direction, Read, Offers and ReadSelection go through Convert,
 * which sends a request and waits until Handle raises a flag. Those flags and the receiving
 * property are shared, so m_reading lets one conversion run at a time. Handle must be fed the
 * connection's events for any wait to end before its deadline.
 */
#include "platform/window/X11Clipboard.h"

#include "platform/win/Clock.h"
#include "platform/win/UiThread.h"
#include "platform/window/Clipboard.h"
#include "platform/window/ClipboardText.h"
#include "platform/window/WindowLayer.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <poll.h>

#include <algorithm>

namespace {

// One second in microseconds, the unit of NowUs.
constexpr uint64_t kWaitUs = 1'000'000;
// The one property of the hidden window into which every conversion is delivered.
constexpr const char* kProperty = "CORVANE_CLIPBOARD";
constexpr size_t kMostTransfers = 8;
// Targets answered with the stored UTF-8 bytes unchanged; STRING is kept apart because it needs a
// conversion to Latin-1.
constexpr const char* kTextTargets[] = {"UTF8_STRING", "text/plain;charset=utf-8", "TEXT"};

uint64_t NowUs() { return GetClock().NowMicroseconds(); }

} // namespace

X11Clipboard::X11Clipboard(Display* display) : m_display(display) {}

// Only the window is ours to destroy, and the display must still be open here; closing it is left
// to its owner.
X11Clipboard::~X11Clipboard()
{
    if (m_window)
        XDestroyWindow(m_display, m_window);
}

// Each name costs one round trip to the server and then comes from the map. False makes the server
// create an atom it doesn't have, so a name nobody has used yet still gets one.
unsigned long X11Clipboard::Intern(const char* name)
{
    const auto it = m_atoms.find(name);
    if (it != m_atoms.end())
        return it->second;
    const ::Atom atom = XInternAtom(m_display, name, False);
    m_atoms.emplace(name, atom);
    return atom;
}

// Made on first use, so m_window stays 0 until something is owned or converted. PropertyChangeMask
// is needed because the steps of an INCR answer are announced only by PropertyNotify.
unsigned long X11Clipboard::HiddenWindow()
{
    if (!m_window) {
        XSetWindowAttributes attributes{};
        attributes.event_mask = PropertyChangeMask;
        m_window = XCreateWindow(m_display, DefaultRootWindow(m_display), -10, -10, 1, 1, 0, 0, InputOnly,
                                 CopyFromParent, CWEventMask, &attributes);
    }
    return m_window;
}

// m_owned alone can be out of date: another client may have taken the selection while its
// SelectionClear is still in our queue. The server is therefore asked too, but only if we believed
// we owned it.
bool X11Clipboard::OwnedHere()
{
    return m_owned && m_window && XGetSelectionOwner(m_display, Intern("CLIPBOARD")) == m_window;
}

// Replaces everything held before. Text is kept once, as UTF-8, and other formats under their
// name's atom; a format that is neither CF_TEXT nor named is dropped.
bool X11Clipboard::Own(std::map<UINT, ClipboardFormat> formats)
{
    m_utf8.reset();
    m_named.clear();
    for (auto& [format, item] : formats) {
        if (format == CF_TEXT)
            m_utf8 = clipboard_text::ToServerUtf8(item.data);
        else if (!item.name.empty())
            m_named[Intern(item.name.c_str())] = std::move(item.data);
    }
    XSetSelectionOwner(m_display, Intern("CLIPBOARD"), HiddenWindow(), CurrentTime);
    // XSetSelectionOwner reports no result, so asking for the owner is the way to learn whether
    // the claim took effect.
    m_owned = XGetSelectionOwner(m_display, Intern("CLIPBOARD")) == m_window;
    XFlush(m_display);
    return m_owned;
}

std::vector<unsigned long> X11Clipboard::Targets()
{
    std::vector<unsigned long> targets{Intern("TARGETS"), Intern("TIMESTAMP")};
    if (m_utf8) {
        for (const char* name : kTextTargets)
            targets.push_back(Intern(name));
        targets.push_back(XA_STRING);
    }
    for (const auto& [atom, data] : m_named)
        targets.push_back(atom);
    return targets;
}

// Nullopt means the target isn't held, which Serve turns into a refusal; an empty string is still
// an answer.
std::optional<std::string> X11Clipboard::OwnData(unsigned long target)
{
    if (m_utf8 && std::any_of(std::begin(kTextTargets), std::end(kTextTargets),
                              [&](const char* name) { return Intern(name) == target; }))
        return m_utf8;
    // The stored text goes through the program's own text form on its way from UTF-8 to Latin-1.
    if (m_utf8 && target == XA_STRING)
        return clipboard_text::ToServerLatin1(clipboard_text::FromServerUtf8(*m_utf8));
    const auto it = m_named.find(target);
    return it == m_named.end() ? std::nullopt : std::optional<std::string>(it->second);
}

// Writes the answer to the requestor's property and returns false, with nothing written, when
// there is no data for the target. Serve sends the notification afterwards, so the property is in
// place when the requestor hears of it.
bool X11Clipboard::Answer(unsigned long requestor, unsigned long property, unsigned long target)
{
    if (target == Intern("TARGETS")) {
        const std::vector<unsigned long> targets = Targets();
        // Xlib takes format 32 data as an array of C longs, even where a long has 64 bits.
        std::vector<long> values(targets.begin(), targets.end());
        XChangeProperty(m_display, requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(values.data()), int(values.size()));
        return true;
    }
    if (target == Intern("TIMESTAMP")) {
        const long time = CurrentTime;
        XChangeProperty(m_display, requestor, property, XA_INTEGER, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&time), 1);
        return true;
    }
    const std::optional<std::string> data = OwnData(target);
    if (!data)
        return false;
    // TEXT names no encoding of its own: ours is UTF-8, and the answer says so.
    const unsigned long type = target == Intern("TEXT") ? Intern("UTF8_STRING") : target;
    if (data->size() <= kStepBytes) {
        XChangeProperty(m_display, requestor, property, type, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(data->data()), int(data->size()));
        return true;
    }
    // In steps: the requestor deletes the property for each next one.
    XSelectInput(m_display, requestor, PropertyChangeMask);
    // An INCR property carries the total size, not data; the first data goes out when the
    // requestor deletes it.
    const long size = long(data->size());
    XChangeProperty(m_display, requestor, property, Intern("INCR"), 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&size), 1);
    // A requestor that went away never asks for its next step: the oldest transfers go
    // once too many are open.
    std::erase_if(m_outgoing, [&](const Outgoing& o) { return o.requestor == requestor && o.property == property; });
    // With 8 transfers open, the oldest at the front is dropped before the new one is added, so
    // the list never exceeds 8.
    if (m_outgoing.size() >= kMostTransfers)
        m_outgoing.erase(m_outgoing.begin());
    // The transfer keeps its own copy of the data, so a later Own or a lost selection doesn't
    // change what is still being sent.
    m_outgoing.push_back({requestor, property, type, *data, 0});
    return true;
}

// A reply goes out in every case. A property of None tells the requestor it was refused, so it
// needn't wait for an answer that won't come.
void X11Clipboard::Serve(const XEvent& x)
{
    const XSelectionRequestEvent& request = x.xselectionrequest;
    // An old client names no property: the target stands for it.
    const unsigned long property = request.property != None ? request.property : request.target;
    const bool answered = request.selection == Intern("CLIPBOARD") && OwnedHere() &&
                          Answer(request.requestor, property, request.target);
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.display = m_display;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.property = answered ? property : None;
    reply.xselection.time = request.time;
    XSendEvent(m_display, request.requestor, False, NoEventMask, &reply);
    XFlush(m_display);
}

// Sends the next piece and returns true once the empty one has gone. For 150000 bytes the pieces
// are 65536, 65536, 18928 and 0, each sent after the requestor deleted the one before.
bool X11Clipboard::SendStep(Outgoing& transfer)
{
    const size_t size = std::min(kStepBytes, transfer.data.size() - transfer.sent);
    XChangeProperty(m_display, transfer.requestor, transfer.property, transfer.type, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(transfer.data.data() + transfer.sent), int(size));
    transfer.sent += size;
    XFlush(m_display);
    return size == 0; // the empty step ends the transfer
}

bool X11Clipboard::Handle(const XEvent& x)
{
    switch (x.type) {
    case SelectionRequest:
        // m_window is 0 before the first use, so it is tested as well: a zero id in an event must
        // not count as ours.
        if (x.xselectionrequest.owner != m_window || !m_window)
            return false;
        Serve(x);
        return true;
    case SelectionClear:
        if (x.xselectionclear.window != m_window || !m_window)
            return false;
        if (x.xselectionclear.selection == Intern("CLIPBOARD")) {
            // Another client owns the selection now, so the data is freed; transfers in m_outgoing
            // run on from their copies.
            m_owned = false;
            m_utf8.reset();
            m_named.clear();
        }
        return true;
    case SelectionNotify:
        if (x.xselection.requestor != m_window || !m_window)
            return false;
        // The manager's reply ends the loop in HandOffToManager, whether it saved the data or
        // refused.
        if (x.xselection.selection == Intern("CLIPBOARD_MANAGER"))
            m_managerDone = true;
        m_notified = true;
        // None here means the owner refused the conversion; Convert checks for it.
        m_notifiedProperty = x.xselection.property;
        return true;
    case PropertyNotify:
        if (x.xproperty.window == m_window && m_window) {
            // Our own deletions also raise PropertyNotify on this window, so only a new value
            // counts as a step arriving.
            if (x.xproperty.state == PropertyNewValue && x.xproperty.atom == Intern(kProperty))
                m_newValue = true;
            return true;
        }
        for (auto it = m_outgoing.begin(); it != m_outgoing.end(); ++it) {
            // The deletion is the requestor's signal that it has read the last piece. Answer keeps
            // one transfer for each requestor and property, so the first match is the right one.
            if (it->requestor != x.xproperty.window || it->property != x.xproperty.atom ||
                x.xproperty.state != PropertyDelete)
                continue;
            if (SendStep(*it)) {
                XSelectInput(m_display, it->requestor, NoEventMask);
                // The erase invalidates the iterator, which is why the function returns right
                // after it.
                m_outgoing.erase(it);
            }
            return true;
        }
        return false;
    default:
        return false;
    }
}

// Returns nothing about the outcome: callers look at their own flag afterwards. Without a window
// layer, or with the deadline past, it returns at once and the flag stays as it was.
void X11Clipboard::WaitUntil(const std::function<bool()>& done, uint64_t deadlineUs)
{
    XFlush(m_display);
    WindowLayer* layer = WindowLayer::Existing();
    if (!layer)
        return;
    bool timedOut = false;
    const uint64_t now = NowUs();
    if (now >= deadlineUs)
        return;
    // Rounded up to whole milliseconds and at least 10: 250300 us left gives 251 ms, 40 us gives
    // 10.
    const UINT ms = UINT(std::max<uint64_t>(10, (deadlineUs - now + 999) / 1000));
    // The timer marks the deadline even if no event arrives. Its callback refers to a local, so it
    // must be killed before this function returns.
    SetTimer(this, 1, ms, [&](UINT_PTR) { timedOut = true; });
    const auto finished = [&] { return done() || timedOut || NowUs() >= deadlineUs; };
    if (ClipboardReadKeepsUiLock::Active())
        UiThread::RunBoundedWait(finished, *layer);
    else
        UiThread::RunModalLoopForAnswer(finished, *layer);
    KillTimer(this, 1);
}

// Callers set m_reading first, since the flags and the property serve one conversion at a time.
// Nullopt covers a refusal, a timeout and an answer that is too large or of an unexpected format.
std::optional<std::string> X11Clipboard::Convert(unsigned long target, uint64_t deadlineUs, unsigned long selection,
                                                 unsigned long time)
{
    const unsigned long property = Intern(kProperty);
    // Removes anything left by an earlier answer, so it can't be taken for this one. HiddenWindow
    // also creates the window, which the request below uses through m_window.
    XDeleteProperty(m_display, HiddenWindow(), property);
    m_notified = false;
    XConvertSelection(m_display, selection ? selection : Intern("CLIPBOARD"), target, property, m_window,
                      time ? time : CurrentTime);
    WaitUntil([&] { return m_notified; }, deadlineUs);
    if (!m_notified || m_notifiedProperty == None)
        return std::nullopt;
    const std::optional<Property> answer = TakeProperty();
    if (!answer)
        return std::nullopt;
    // TakeProperty has already deleted the INCR property, which tells the owner to send the first
    // piece.
    if (answer->type == Intern("INCR"))
        return TakeIncrement(deadlineUs);
    // Format 8 is text or file data; format 32 is needed for the atom list of TARGETS.
    if (answer->whole && (answer->format == 8 || answer->format == 32))
        return answer->bytes;
    return std::nullopt;
}

// Reads and deletes in one request. The deletion matters beyond tidiness: in an INCR transfer it
// asks the owner for the next piece.
std::optional<X11Clipboard::Property> X11Clipboard::TakeProperty()
{
    const unsigned long property = Intern(kProperty);
    ::Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // One long more than the limit shows an answer over it.
    if (XGetWindowProperty(m_display, m_window, property, 0, long(kClipboardReadLimit / 4 + 1), True,
                           AnyPropertyType, &type, &format, &count, &after, &data) != Success)
        return std::nullopt;
    Property out{type, format, {}, after == 0 && count <= kClipboardReadLimit};
    // Atoms (TARGETS) arrive as longs.
    const size_t unit = format == 32 ? sizeof(long) : format == 16 ? sizeof(short) : 1;
    if (data && out.whole)
        out.bytes.assign(reinterpret_cast<const char*>(data), count * unit);
    if (data)
        XFree(data);
    // The server ignores the delete flag of the read while bytes remain, so a property read only
    // in part is deleted here.
    if (after)
        XDeleteProperty(m_display, m_window, property);
    return out;
}

// The deadline covers the whole transfer and isn't extended by each piece; a transfer cut short
// gives nullopt, not the part received.
std::optional<std::string> X11Clipboard::TakeIncrement(uint64_t deadlineUs)
{
    std::string out;
    for (;;) {
        // Cleared before each wait, as the INCR property or the previous piece has raised it
        // already. Events are handled only inside the wait, so a piece that came early is still
        // noticed.
        m_newValue = false;
        WaitUntil([&] { return m_newValue; }, deadlineUs);
        if (!m_newValue)
            return std::nullopt;
        const std::optional<Property> step = TakeProperty();
        if (!step)
            return std::nullopt;
        // A piece of zero length is the owner's end mark.
        if (step->bytes.empty())
            return out;
        if (step->format != 8 || !step->whole || out.size() + step->bytes.size() > kClipboardReadLimit)
            return std::nullopt;
        // The sum was checked before appending, so the result never grows past
        // kClipboardReadLimit.
        out += step->bytes;
    }
}

std::optional<std::string> X11Clipboard::Read(UINT format, const std::string& name)
{
    // The wait runs a loop that can call back into this class; a second conversion would overwrite
    // the flags the first is waiting on.
    if (m_reading)
        return std::nullopt; // a paste asked for while one waits
    const bool text = format == CF_TEXT;
    // Our own data is returned directly, with no request to ourselves and no wait.
    if (OwnedHere()) {
        if (text)
            return m_utf8 ? std::optional<std::string>(clipboard_text::FromServerUtf8(*m_utf8)) : std::nullopt;
        const auto it = m_named.find(Intern(name.c_str()));
        return it == m_named.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    if (XGetSelectionOwner(m_display, Intern("CLIPBOARD")) == None)
        return std::nullopt;
    m_reading = true;
    // One deadline for all attempts: if the first target takes 400 ms to be refused, the second
    // has 600 ms left.
    const uint64_t deadline = NowUs() + kWaitUs;
    std::optional<std::string> out;
    if (!text) {
        out = Convert(Intern(name.c_str()), deadline);
        if (!out && format == CF_BITMAP)
            out = Convert(Intern(kImageBmpTarget), deadline);
    } else if (std::optional<std::string> utf8 = Convert(Intern("UTF8_STRING"), deadline)) {
        out = clipboard_text::FromServerUtf8(*utf8);
    } else if (std::optional<std::string> latin1 = Convert(XA_STRING, deadline)) {
        out = clipboard_text::FromServerLatin1(*latin1);
    }
    m_reading = false;
    return out;
}

std::optional<std::string> X11Clipboard::ReadSelection(const char* selection, const char* target, unsigned long time)
{
    if (m_reading || XGetSelectionOwner(m_display, Intern(selection)) == None)
        return std::nullopt;
    m_reading = true;
    std::optional<std::string> out = Convert(Intern(target), NowUs() + kWaitUs, Intern(selection), time);
    m_reading = false;
    return out;
}

// Our own formats are looked up directly; for another owner this asks for TARGETS and can wait up
// to a second. While another read waits, it answers false for data we don't own.
bool X11Clipboard::Offers(UINT format, const std::string& name)
{
    if (OwnedHere())
        return format == CF_TEXT ? m_utf8.has_value() : m_named.count(Intern(name.c_str())) != 0;
    if (m_reading || XGetSelectionOwner(m_display, Intern("CLIPBOARD")) == None)
        return false;
    m_reading = true;
    const std::optional<std::string> list = Convert(Intern("TARGETS"), NowUs() + kWaitUs);
    m_reading = false;
    if (!list)
        return false;
    std::vector<unsigned long> wanted;
    if (format == CF_TEXT)
        wanted = {Intern("UTF8_STRING"), XA_STRING, Intern("TEXT"), Intern("text/plain;charset=utf-8")};
    else if (format == CF_BITMAP)
        wanted = {Intern(kImagePngTarget), Intern(kImageBmpTarget)};
    else
        wanted = {Intern(name.c_str())};
    // TakeProperty kept format 32 items as C longs, so they are counted in that unit: with 8-byte
    // longs, 24 bytes are 3 atoms.
    const auto* atoms = reinterpret_cast<const long*>(list->data());
    const size_t n = list->size() / sizeof(long);
    for (size_t i = 0; i < n; ++i)
        if (std::find(wanted.begin(), wanted.end(), static_cast<unsigned long>(atoms[i])) != wanted.end())
            return true;
    return false;
}

// Does nothing unless we own the clipboard and a manager is running. The manager fetches the data
// with ordinary requests while this loop runs, so Handle must go on serving them until its reply
// arrives.
void X11Clipboard::HandOffToManager()
{
    if (!OwnedHere() || XGetSelectionOwner(m_display, Intern("CLIPBOARD_MANAGER")) == None)
        return;
    m_managerDone = false;
    XConvertSelection(m_display, Intern("CLIPBOARD_MANAGER"), Intern("SAVE_TARGETS"), None, m_window, CurrentTime);
    XFlush(m_display);
    // The window layer may be going: serve the manager's requests here, other events wait.
    const uint64_t deadline = NowUs() + kWaitUs;
    const int fd = ConnectionNumber(m_display);
    while (!m_managerDone) {
        // Events may already sit in Xlib's queue, where poll on the socket can't see them, so the
        // queue is emptied before each poll. XPending also flushes what was written.
        while (!m_managerDone && XPending(m_display) > 0) {
            XEvent x;
            XNextEvent(m_display, &x);
            Handle(x);
        }
        const uint64_t now = NowUs();
        if (m_managerDone || now >= deadline)
            break;
        pollfd wait{fd, POLLIN, 0};
        // Rounded up so that a last 200 us waits 1 ms; a timeout of 0 would make the loop spin.
        poll(&wait, 1, int((deadline - now + 999) / 1000));
    }
}
