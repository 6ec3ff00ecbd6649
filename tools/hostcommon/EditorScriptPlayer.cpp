/*
 * Turns parsed script lines into XTest input, X messages, clipboard offers and picture files, and
 * logs what the plug-in answers. Play takes the lines in order: PlayLine sends the input of one, a
 * settle waits for the plug-in, and PrintEdits logs the edits that came. Pointer and key events
 * settle singly through AfterInput, so a menu opened by a press is there for the release. With a
 * ProductClock the plug-in itself says when it is done; without one the session is served until it
 * is quiet. Errors go through Fail, which names the line held in m_line.
 */
#include "tools/hostcommon/EditorScriptPlayer.h"

#include "platform/mfc/Cp1252.h"
#include "tools/hostcommon/HostClipboard.h"
#include "tools/hostcommon/HostDragSource.h"
#include "tools/hostcommon/HostError.h"
#include "tools/hostcommon/HostFiles.h"
#include "tools/hostcommon/ProductClock.h"
#include "tools/hostcommon/ScriptedEditor.h"
#include "tools/hostcommon/WindowPicture.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <thread>

namespace {

// Pressed in this order and released in reverse by WithModifiers.
constexpr std::array<std::pair<unsigned, unsigned long>, 3> kModifierKeys{
    {{kScriptCtrl, XK_Control_L}, {kScriptShift, XK_Shift_L}, {kScriptAlt, XK_Alt_L}}};

// The key symbol of a Windows-1252 character: Latin-1 by its code, the rest by its
// Unicode code point as X numbers such symbols.
unsigned long KeysymOf(unsigned char c)
{
    // The euro sign, byte 0x80, is U+20AC and gives 0x10020AC; byte 0xE9 is U+00E9 and stays 0xE9.
    const char16_t unicode = cp1252::ToUnicode(c);
    return unicode < 0x100 ? static_cast<unsigned long>(unicode) : 0x1000000ul | unicode;
}

// The core X protocol numbers the buttons 1 left, 2 middle, 3 right; 4 and 5 are the wheel, which
// PlayLine presses directly.
unsigned ServerButton(ScriptButton b)
{
    return b == ScriptButton::Right ? 3 : b == ScriptButton::Middle ? 2 : 1;
}


} // namespace

// A parse error comes out as "path: line N: why". Only ScriptError is reworded here; an error from
// reading the file passes through as it is.
std::vector<ScriptLine> ReadEditorScriptFile(const std::string& path)
{
    const std::vector<uint8_t> bytes = ReadFileBytes(path);
    try {
        return ParseEditorScript(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    } catch (const ScriptError& e) {
        throw HostError(path + ": " + e.what());
    }
}

std::unique_ptr<ProductClock> HoldClockForScript(const std::string& libraryPath)
{
    // A test build's clock is held for every script: the plug-in's timers and its own
    // bounds (a paste waiting for the clipboard's owner) run only as the script and the
    // player move it, never as fast as the machine happens to run.
    std::unique_ptr<ProductClock> clock = ProductClock::Find(libraryPath);
    // Null is a valid answer: the player then takes its waits from the session and refuses wait
    // and advance lines.
    if (clock)
        clock->Hold();
    return clock;
}

// m_printed starts at the number of edits the session already has, so edits made before the player
// existed are not logged as the script's.
EditorScriptPlayer::EditorScriptPlayer(ScriptedEditor& session, std::ostream& out, ProductClock* clock)
    : m_session(session), m_out(out), m_clock(clock), m_clipboard(std::make_unique<HostClipboard>(session.Connection())),
      m_printed(session.Edits().size())
{
}

// Defined here because the header only declares HostClipboard, and unique_ptr needs the complete
// type to delete it.
EditorScriptPlayer::~EditorScriptPlayer() = default;

// Outside the loop of Play m_line is null and the message carries no line number, as when the view
// never starts listening.
void EditorScriptPlayer::Fail(const std::string& why) const
{
    throw HostError((m_line ? "editor script line " + std::to_string(m_line->number) + ": " : "") + why);
}

// m_line points into the caller's vector for the length of each turn, so the vector must not
// change while Play runs.
void EditorScriptPlayer::Play(const std::vector<ScriptLine>& lines)
{
    WaitViewListening();
    for (const ScriptLine& line : lines) {
        m_line = &line;
        PlayLine(line);
        if (m_clock) {
            // The plug-in's answer says when the line's input is taken in, painted, and
            // its edits are with us: nothing is left to wait for.
            SettleInput();
        } else {
            // The clipboard is served inside the wait because the plug-in may be blocked on a
            // paste that only we can answer.
            m_session.ServeUntilQuiet([this] { ServeClipboard(); });
        }
        // Printed only after the settle, so that an edit appears under the line that caused it and
        // before anything the next line logs.
        PrintEdits();
    }
    m_line = nullptr;
}

bool EditorScriptPlayer::ServeClipboard() { return m_clipboard->Serve(); }

// Without a clock there is nobody to ask, and the script starts at once.
void EditorScriptPlayer::WaitViewListening()
{
    if (!m_clock)
        return;
    try {
        // The window is handed over as a function, not a value, so it can be asked for again while
        // the session is served.
        m_clock->WaitViewListening([this] { return m_session.PluginWindow(); }, [this] { m_session.ServeOnce(); });
    } catch (const HostError& e) {
        Fail(e.what());
    }
}

void EditorScriptPlayer::SettleInput()
{
    // Our input reaches the server first; then the plug-in takes in what the server holds,
    // so the next line meets whatever this one opened (a menu, a list), however slowly the
    // plug-in runs.
    XSync(m_session.Connection(), False);
    // The callback serves the session and then the clipboard, and reports whether a clipboard
    // request was answered. A HostError from the clock is thrown again through Fail to gain the
    // line number.
    try {
        m_clock->SettleInput([this] {
            m_session.ServeOnce();
            return ServeClipboard();
        });
    } catch (const HostError& e) {
        Fail(e.what());
    }
}

// Runs after each pointer or key event, not once a line: a click settles after the move, after the
// press and after the release.
void EditorScriptPlayer::AfterInput()
{
    if (m_clock)
        SettleInput();
    else
        m_session.ServeUntilQuiet([this] { ServeClipboard(); }, false);
}

// m_printed is a cursor into the session's growing list: each call logs the entries from there to
// the end, so no edit is printed twice.
void EditorScriptPlayer::PrintEdits()
{
    const std::vector<HostEdit> edits = m_session.Edits();
    for (; m_printed < edits.size(); ++m_printed) {
        const HostEdit& c = edits[m_printed];
        if (c.kind == HostEdit::Kind::Begin) {
            m_out << "begin edit " << c.id << '\n';
        } else if (c.kind == HostEdit::Kind::End) {
            m_out << "end edit " << c.id << '\n';
        } else {
            char value[32];
            // Six decimals whatever the locale's default precision: 0.5 is logged as 0.500000. A
            // number too long for the buffer is cut to 31 characters.
            std::snprintf(value, sizeof value, "%f", c.value);
            m_out << "perform edit " << c.id << ' ' << value << '\n';
        }
    }
}

// The window found earlier is used again while it is still mapped and viewable. Otherwise the
// search starts over, which lets a script close the view, open it again and go on using the name
// "view".
unsigned long EditorScriptPlayer::ViewWindow()
{
    Display* d = m_session.Connection();
    if (m_view) {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(d, m_view, &attributes) && attributes.map_state == IsViewable)
            return m_view;
    }
    // FindViewWindow stops as soon as m_view is set and reports by it, so the old window must be
    // forgotten before the search.
    m_view = 0;
    // The plug-in shows it from its own UI thread: it may come a moment after the line
    // before; a bound only a hang reaches.
    const auto end = std::chrono::steady_clock::now() + ScriptedEditor::kEndEditLimit;
    // The session is served between tries, since the plug-in may need its run loop to get the
    // window shown.
    while (!FindViewWindow() && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(ScriptedEditor::kServeSlice);
        m_session.ServeOnce();
    }
    if (!m_view)
        Fail("the plug-in shows no window \"view\"");
    return m_view;
}

// Looks through the root's children, bottom of the stack first, and keeps the first that passes
// the tests below. m_view must be 0 on entry.
bool EditorScriptPlayer::FindViewWindow()
{
    Display* d = m_session.Connection();
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count);
    const Atom name = XInternAtom(d, "_NET_WM_NAME", False), utf8 = XInternAtom(d, "UTF8_STRING", False);
    for (unsigned i = 0; i < count && !m_view; ++i) {
        XWindowAttributes attributes{};
        // Skips the host's own window, windows not on screen, and override-redirect ones, which is
        // how menus and other popups are made.
        if (children[i] == m_session.HostWindow() || !XGetWindowAttributes(d, children[i], &attributes) ||
            attributes.map_state != IsViewable || attributes.override_redirect)
            continue;
        Atom type = None;
        int format = 0;
        unsigned long length = 0, after = 0;
        unsigned char* data = nullptr;
        // A window without the property, or with one of another type, also returns Success, hence
        // the test of type. Xlib puts a zero byte after the data, so it can be read as a C string.
        if (XGetWindowProperty(d, children[i], name, 0, 1024, False, utf8, &type, &format, &length, &after, &data) ==
                Success &&
            data && type == utf8) {
            m_view = children[i];
            // Logged when the window is found, not on later uses of the remembered one.
            m_out << "view window " << QuoteScriptText(cp1252::FromUtf8(reinterpret_cast<const char*>(data))) << '\n';
        }
        if (data)
            XFree(data);
    }
    if (children)
        XFree(children);
    return m_view != 0;
}

// With the editor's corner at 200,100 on the screen, the point 15,20 becomes 215,120. For "view"
// the server does the sum, as that window may have moved since the last line.
void EditorScriptPlayer::ScreenPoint(const ScriptPoint& p, long& x, long& y)
{
    if (p.window.empty()) {
        x = m_session.ScreenX() + p.x;
        y = m_session.ScreenY() + p.y;
        return;
    }
    if (p.window != "view")
        Fail("there is no window \"" + p.window + "\" in the host");
    Display* d = m_session.Connection();
    int sx = 0, sy = 0;
    Window child = 0;
    // ViewWindow may wait here for the window to appear, and fails the line if it does not.
    XTranslateCoordinates(d, ViewWindow(), DefaultRootWindow(d), p.x, p.y, &sx, &sy, &child);
    x = sx;
    y = sy;
}

void EditorScriptPlayer::Move(const ScriptPoint& p)
{
    long x = 0, y = 0;
    ScreenPoint(p, x, y);
    // Screen -1 means the screen the pointer is on.
    XTestFakeMotionEvent(m_session.Connection(), -1, int(x), int(y), CurrentTime);
    AfterInput();
}

void EditorScriptPlayer::Button(unsigned button, bool press)
{
    XTestFakeButtonEvent(m_session.Connection(), button, press ? True : False, CurrentTime);
    AfterInput();
}

// Presses or releases the key that carries the symbol, at whatever level it carries it. Shift is
// not added here: a symbol on the shifted level needs the line's own modifier, or TypeCharacter.
void EditorScriptPlayer::Key(unsigned long keysym, bool press)
{
    const KeyCode code = XKeysymToKeycode(m_session.Connection(), KeySym(keysym));
    if (!code)
        Fail("the X server has no key for the key symbol " + std::to_string(keysym));
    XTestFakeKeyEvent(m_session.Connection(), code, press ? True : False, CurrentTime);
    AfterInput();
}

// Types one Windows-1252 byte with a press and a release, adding Shift where the layout needs it.
void EditorScriptPlayer::TypeCharacter(unsigned char c)
{
    unsigned long keysym = c == '\n' ? XK_Return : c == '\t' ? XK_Tab : c >= 0x80 ? KeysymOf(c) : c;
    // Control characters other than newline and tab have no key; symbol 0 leads them to the
    // failure below.
    if (c < 0x20 && c != '\n' && c != '\t')
        keysym = 0;
    Display* d = m_session.Connection();
    const KeyCode code = keysym ? XKeysymToKeycode(d, KeySym(keysym)) : 0;
    if (!code)
        Fail("no key of the keyboard types the character " + std::to_string(c));
    // The shifted level of the key types it when the plain one does not.
    const bool shift = XkbKeycodeToKeysym(d, code, 0, 0) != KeySym(keysym);
    // On a US layout "A" shares its key with "a": the plain level gives "a", the symbols differ,
    // and Shift is held. The press and release go out together with one settle after them, while
    // Shift settles on its own before and after.
    WithModifiers(shift ? kScriptShift : 0u, [&] {
        XTestFakeKeyEvent(d, code, True, CurrentTime);
        XTestFakeKeyEvent(d, code, False, CurrentTime);
        AfterInput();
    });
}

// Modifiers 3 (Ctrl and Shift) give Ctrl down, Shift down, the verb, Shift up, Ctrl up. With 0 the
// verb runs alone.
void EditorScriptPlayer::WithModifiers(unsigned modifiers, const std::function<void()>& verb)
{
    for (const auto& [bit, keysym] : kModifierKeys)
        if (modifiers & bit)
            Key(keysym, true);
    verb();
    for (auto it = kModifierKeys.rbegin(); it != kModifierKeys.rend(); ++it)
        if (modifiers & it->first)
            Key(it->second, false);
}

// The only place where the script moves the plug-in's time: advance by milliseconds, wait by ticks
// of one timer of the plug-in's window. The wait is also given the limit of an advance, 86400000.
void EditorScriptPlayer::MoveClock(const ScriptLine& line)
{
    if (!m_clock)
        Fail("the plug-in library has no clock a host may move (only its test build has one)");
    try {
        if (line.verb == ScriptVerb::Advance)
            m_clock->Advance(uint64_t(line.count));
        else
            m_clock->WaitTimer(m_session.PluginWindow(), line.timer, uint64_t(line.count),
                               uint64_t(kScriptMaxAdvanceMs));
    } catch (const HostError& e) {
        Fail(e.what());
    }
}

void EditorScriptPlayer::DropFiles(const ScriptLine& line)
{
    long x = 0, y = 0;
    ScreenPoint(line.points[0], x, y);
    // The source opens a second connection to the same server, so its drag messages never mix with
    // the session's events.
    HostDragSource source(DisplayString(m_session.Connection()));
    HostDragSource::Result result;
    try {
        // The session and clipboard are served while the source waits, because the plug-in needs
        // its loop to answer the drag.
        result = source.Drop(x, y, line.files, [this] {
            m_session.ServeOnce();
            ServeClipboard();
        });
    } catch (const HostError& e) {
        Fail(e.what());
    }
    // "refused" means the target did not accept the position, so no drop was sent; "not taken"
    // means it accepted the position but did not report the drop as done.
    m_out << "drop of " << line.files.size() << (line.files.size() == 1 ? " file " : " files ")
          << (result.dropped ? "taken" : result.accepted ? "not taken" : "refused") << '\n';
}

// Sends the input of one line; Play does the final settle and the printing. points[0], and
// points[1] for a drag, are read unchecked, so a line must carry the points its verb needs, as
// must any line built by hand.
void EditorScriptPlayer::PlayLine(const ScriptLine& line)
{
    // A double click is two full press and release pairs at one place, each event settled before
    // the next.
    const auto clicks = [&](int count) {
        for (int i = 0; i < count; ++i) {
            Button(ServerButton(line.button), true);
            Button(ServerButton(line.button), false);
        }
    };
    switch (line.verb) {
    case ScriptVerb::Move:
        WithModifiers(line.modifiers, [&] { Move(line.points[0]); });
        break;
    case ScriptVerb::Press:
    case ScriptVerb::Release:
        // The modifiers go up again at the end of the line, but after a press the button stays
        // down until a release line.
        WithModifiers(line.modifiers, [&] {
            Move(line.points[0]);
            Button(ServerButton(line.button), line.verb == ScriptVerb::Press);
        });
        break;
    case ScriptVerb::Click:
    case ScriptVerb::DoubleClick:
        WithModifiers(line.modifiers, [&] {
            Move(line.points[0]);
            clicks(line.verb == ScriptVerb::Click ? 1 : 2);
        });
        break;
    case ScriptVerb::Drag:
        WithModifiers(line.modifiers, [&] {
            const ScriptPoint& a = line.points[0];
            const ScriptPoint& b = line.points[1];
            Move(a);
            Button(ServerButton(line.button), true);
            // Multiplying before dividing spreads the rounding, and the last step lands exactly on
            // the end. From x 10 to 45 in 10 steps, step 1 gives 10 + 35 / 10 = 13, step 5 gives
            // 27 and step 10 gives 45. Step 0 is the move already made to the start.
            for (int64_t i = 1; i <= line.count; ++i)
                Move({a.window, int(a.x + (b.x - a.x) * i / line.count), int(a.y + (b.y - a.y) * i / line.count)});
            Button(ServerButton(line.button), false);
        });
        break;
    case ScriptVerb::Wheel:
        WithModifiers(line.modifiers, [&] {
            Move(line.points[0]);
            // A notch is a press and release of button 4 (up) or 5 (down): a count of -3 clicks
            // button 5 three times, and 0 only moves the pointer.
            for (int64_t i = 0; i < (line.count > 0 ? line.count : -line.count); ++i) {
                Button(line.count > 0 ? 4 : 5, true);
                Button(line.count > 0 ? 4 : 5, false);
            }
        });
        break;
    case ScriptVerb::Key:
        WithModifiers(line.modifiers, [&] {
            Key(line.keysym, true);
            Key(line.keysym, false);
        });
        break;
    case ScriptVerb::KeyDown:
    case ScriptVerb::KeyUp:
        // After a keydown line the key stays down over the following lines until a keyup.
        WithModifiers(line.modifiers, [&] { Key(line.keysym, line.verb == ScriptVerb::KeyDown); });
        break;
    case ScriptVerb::Type:
        // The text is Windows-1252, one byte a character, so each byte is typed and settled by
        // itself.
        for (const char c : line.text)
            TypeCharacter(static_cast<unsigned char>(c));
        break;
    case ScriptVerb::FocusAway:
        // With the focus at PointerRoot no window holds it, so the editor sees it leave. The XSync
        // makes sure the server has acted before the plug-in is asked to settle.
        XSetInputFocus(m_session.Connection(), PointerRoot, RevertToPointerRoot, CurrentTime);
        XSync(m_session.Connection(), False);
        break;
    case ScriptVerb::Png:
        m_session.WritePicture(line.text, m_out);
        break;
    case ScriptVerb::PngScreen: {
        // Measured from the editor's corner: with that at 200,100, a point of -20,-10 and a size
        // of 300 x 200 take the screen from 180,90 to 480,290.
        const long left = m_session.ScreenX() + line.points[0].x, top = m_session.ScreenY() + line.points[0].y;
        WriteScreenArea(m_session.Connection(), left, top, left + line.width, top + line.height, line.text);
        m_out << "wrote the screen's " << line.width << " x " << line.height << " picture to " << line.text << '\n';
        break;
    }
    case ScriptVerb::Clipboard:
        if (!m_clipboard->Offer(line.text))
            Fail("the clipboard cannot be taken");
        break;
    case ScriptVerb::ClipboardImage:
        // An empty file fails here too, since OfferImage refuses to offer no bytes.
        if (!m_clipboard->OfferImage(ReadFileBytes(line.text)))
            Fail("the clipboard cannot be taken");
        break;
    case ScriptVerb::PrintClipboard: {
        const std::optional<std::string> text = m_clipboard->Read([this] { m_session.ServeOnce(); });
        // No text to read logs "clipboard none"; an empty text logs a pair of quotes, so the two
        // can be told apart.
        m_out << (text ? "clipboard " + QuoteScriptText(*text) : std::string("clipboard none")) << '\n';
        break;
    }
    case ScriptVerb::Drop:
        DropFiles(line);
        break;
    case ScriptVerb::WindowPng: {
        Display* d = m_session.Connection();
        XWindowAttributes attributes{};
        // The window is looked up first, as that may wait for it; its size is then read fresh for
        // the picture.
        const Window view = ViewWindow();
        XGetWindowAttributes(d, view, &attributes);
        WriteWindowPicture(d, view, attributes.width, attributes.height, line.text);
        m_out << "wrote the view window's " << attributes.width << " x " << attributes.height << " picture to "
              << line.text << '\n';
        break;
    }
    // Sends the WM_DELETE_WINDOW message a window manager sends when its close button is used.
    // Nothing is destroyed here: closing is left to the plug-in.
    case ScriptVerb::WindowClose: {
        Display* d = m_session.Connection();
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = ViewWindow();
        event.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = long(XInternAtom(d, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        // With an empty event mask the server delivers the message to the client that created the
        // window.
        XSendEvent(d, event.xclient.window, False, NoEventMask, &event);
        XSync(d, False);
        break;
    }
    case ScriptVerb::Menu:
    case ScriptVerb::PrintClipboardImage:
    case ScriptVerb::Save:
    case ScriptVerb::Undo:
    case ScriptVerb::Redo:
    case ScriptVerb::Export:
        // Fail does not return, so no break is needed before the next case.
        Fail("the host has no schematic to answer this line");
    case ScriptVerb::Wait:
    case ScriptVerb::Advance:
        MoveClock(line);
        break;
    }
}
