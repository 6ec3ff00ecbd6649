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
#include <cstdio>

namespace {

constexpr std::array<std::pair<unsigned, unsigned long>, 3> kModifierKeys{
    {{kScriptCtrl, XK_Control_L}, {kScriptShift, XK_Shift_L}, {kScriptAlt, XK_Alt_L}}};

// The key symbol of a Windows-1252 character: Latin-1 by its code, the rest by its
// Unicode code point as X numbers such symbols.
unsigned long KeysymOf(unsigned char c)
{
    const char16_t unicode = cp1252::ToUnicode(c);
    return unicode < 0x100 ? static_cast<unsigned long>(unicode) : 0x1000000ul | unicode;
}

unsigned ServerButton(ScriptButton b)
{
    return b == ScriptButton::Right ? 3 : b == ScriptButton::Middle ? 2 : 1;
}


} // namespace

std::vector<ScriptLine> ReadEditorScriptFile(const std::string& path)
{
    const std::vector<uint8_t> bytes = ReadFileBytes(path);
    try {
        return ParseEditorScript(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    } catch (const ScriptError& e) {
        throw HostError(path + ": " + e.what());
    }
}

std::unique_ptr<ProductClock> HoldClockForScript(const std::vector<ScriptLine>& lines,
                                                 const std::string& libraryPath)
{
    const bool movesTime = std::any_of(lines.begin(), lines.end(), [](const ScriptLine& line) {
        return line.verb == ScriptVerb::Wait || line.verb == ScriptVerb::Advance;
    });
    std::unique_ptr<ProductClock> clock = movesTime ? ProductClock::Find(libraryPath) : nullptr;
    if (clock)
        clock->Hold();
    return clock;
}

EditorScriptPlayer::EditorScriptPlayer(ScriptedEditor& session, std::ostream& out, ProductClock* clock)
    : m_session(session), m_out(out), m_clock(clock), m_clipboard(std::make_unique<HostClipboard>(session.Connection())),
      m_printed(session.Edits().size())
{
}

EditorScriptPlayer::~EditorScriptPlayer() = default;

void EditorScriptPlayer::Fail(const std::string& why) const
{
    throw HostError((m_line ? "editor script line " + std::to_string(m_line->number) + ": " : "") + why);
}

void EditorScriptPlayer::Play(const std::vector<ScriptLine>& lines)
{
    for (const ScriptLine& line : lines) {
        m_line = &line;
        PlayLine(line);
        m_session.ServeUntilQuiet([this] { ServeClipboard(); });
        PrintEdits();
    }
    m_line = nullptr;
}

void EditorScriptPlayer::ServeClipboard() { m_clipboard->Serve(); }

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
            std::snprintf(value, sizeof value, "%f", c.value);
            m_out << "perform edit " << c.id << ' ' << value << '\n';
        }
    }
}

void EditorScriptPlayer::Move(const ScriptPoint& p)
{
    if (!p.window.empty())
        Fail("there is no window \"" + p.window + "\" in the host");
    XTestFakeMotionEvent(m_session.Connection(), -1, m_session.ScreenX() + p.x, m_session.ScreenY() + p.y,
                         CurrentTime);
    m_session.ServeUntilQuiet([this] { ServeClipboard(); }, false);
}

void EditorScriptPlayer::Button(unsigned button, bool press)
{
    XTestFakeButtonEvent(m_session.Connection(), button, press ? True : False, CurrentTime);
    m_session.ServeUntilQuiet([this] { ServeClipboard(); }, false);
}

void EditorScriptPlayer::Key(unsigned long keysym, bool press)
{
    const KeyCode code = XKeysymToKeycode(m_session.Connection(), KeySym(keysym));
    if (!code)
        Fail("the X server has no key for the key symbol " + std::to_string(keysym));
    XTestFakeKeyEvent(m_session.Connection(), code, press ? True : False, CurrentTime);
    m_session.ServeUntilQuiet([this] { ServeClipboard(); }, false);
}

void EditorScriptPlayer::TypeCharacter(unsigned char c)
{
    unsigned long keysym = c == '\n' ? XK_Return : c == '\t' ? XK_Tab : c >= 0x80 ? KeysymOf(c) : c;
    if (c < 0x20 && c != '\n' && c != '\t')
        keysym = 0;
    Display* d = m_session.Connection();
    const KeyCode code = keysym ? XKeysymToKeycode(d, KeySym(keysym)) : 0;
    if (!code)
        Fail("no key of the keyboard types the character " + std::to_string(c));
    // The shifted level of the key types it when the plain one does not.
    const bool shift = XkbKeycodeToKeysym(d, code, 0, 0) != KeySym(keysym);
    WithModifiers(shift ? kScriptShift : 0u, [&] {
        XTestFakeKeyEvent(d, code, True, CurrentTime);
        XTestFakeKeyEvent(d, code, False, CurrentTime);
        m_session.ServeUntilQuiet([this] { ServeClipboard(); }, false);
    });
}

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
    const ScriptPoint& p = line.points[0];
    if (!p.window.empty())
        Fail("there is no window \"" + p.window + "\" in the host");
    HostDragSource source(DisplayString(m_session.Connection()));
    HostDragSource::Result result;
    try {
        result = source.Drop(m_session.ScreenX() + p.x, m_session.ScreenY() + p.y, line.files, [this] {
            m_session.ServeOnce();
            ServeClipboard();
        });
    } catch (const HostError& e) {
        Fail(e.what());
    }
    m_out << "drop of " << line.files.size() << (line.files.size() == 1 ? " file " : " files ")
          << (result.dropped ? "taken" : result.accepted ? "not taken" : "refused") << '\n';
}

void EditorScriptPlayer::PlayLine(const ScriptLine& line)
{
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
            for (int64_t i = 1; i <= line.count; ++i)
                Move({"", int(a.x + (b.x - a.x) * i / line.count), int(a.y + (b.y - a.y) * i / line.count)});
            Button(ServerButton(line.button), false);
        });
        break;
    case ScriptVerb::Wheel:
        WithModifiers(line.modifiers, [&] {
            Move(line.points[0]);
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
        WithModifiers(line.modifiers, [&] { Key(line.keysym, line.verb == ScriptVerb::KeyDown); });
        break;
    case ScriptVerb::Type:
        for (const char c : line.text)
            TypeCharacter(static_cast<unsigned char>(c));
        break;
    case ScriptVerb::FocusAway:
        XSetInputFocus(m_session.Connection(), PointerRoot, RevertToPointerRoot, CurrentTime);
        XSync(m_session.Connection(), False);
        break;
    case ScriptVerb::Png:
        m_session.WritePicture(line.text, m_out);
        break;
    case ScriptVerb::PngScreen: {
        const long left = m_session.ScreenX() + line.points[0].x, top = m_session.ScreenY() + line.points[0].y;
        WriteScreenArea(m_session.Connection(), left, top, left + line.width, top + line.height, line.text);
        m_out << "wrote the screen's " << line.width << " x " << line.height << " picture to " << line.text << '\n';
        break;
    }
    case ScriptVerb::Clipboard:
        if (!m_clipboard->Offer(line.text))
            Fail("the clipboard cannot be taken");
        break;
    case ScriptVerb::PrintClipboard: {
        const std::optional<std::string> text = m_clipboard->Read([this] { m_session.ServeOnce(); });
        m_out << (text ? "clipboard " + QuoteScriptText(*text) : std::string("clipboard none")) << '\n';
        break;
    }
    case ScriptVerb::Drop:
        DropFiles(line);
        break;
    case ScriptVerb::Menu:
    case ScriptVerb::Save:
    case ScriptVerb::Undo:
    case ScriptVerb::Redo:
        Fail("the host has no schematic to answer this line");
    case ScriptVerb::Wait:
    case ScriptVerb::Advance:
        MoveClock(line);
        break;
    }
}
