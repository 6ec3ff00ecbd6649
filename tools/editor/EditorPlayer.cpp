/*
 * Plays a parsed script against the editor's windows. Play takes the lines in order and PlayLine
 * carries out each verb; verbs that act like a user put events in through the input object and
 * call Step, which lets the windows handle one event before the next. Two times are at work:
 * m_stamp dates the input events, while the clock drives timers and moves here only for the wait
 * and advance verbs. After each line, faults from the scripted answers and cursor changes are
 * collected. Finish belongs after Play, to report answers nobody used.
 */
#include "tools/editor/EditorPlayer.h"

#include "platform/mfc/Cp1252.h"
#include "platform/win/UiThread.h"
#include "platform/window/Clipboard.h"
#include "platform/window/Cp1252Keysym.h"
#include "platform/window/HeadlessBackend.h"
#include "platform/window/WindowBackend.h"
#include "platform/window/WindowLayer.h"
#include "tools/editor/EditorClock.h"
#include "tools/editor/EditorDocument.h"
#include "tools/editor/EditorExit.h"
#include "tools/editor/EditorExport.h"
#include "tools/editor/EditorFrame.h"
#include "tools/editor/EditorInput.h"
#include "tools/editor/EditorLog.h"
#include "tools/editor/ScriptedAnswers.h"
#include "tools/hostcommon/HostDragSource.h"

#include <X11/keysym.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <array>

namespace {

constexpr uint32_t kLineStampMs = 1000;
constexpr uint32_t kStepStampMs = 10;
constexpr uint32_t kFirstStamp = 1'000'000;

// WithModifiers presses in this order and releases in reverse.
constexpr std::array<std::pair<unsigned, unsigned long>, 3> kModifierKeys{
    {{kScriptCtrl, XK_Control_L}, {kScriptShift, XK_Shift_L}, {kScriptAlt, XK_Alt_L}}};

unsigned ServerButton(ScriptButton b)
{
    switch (b) {
    case ScriptButton::Left:
        return 1;
    case ScriptButton::Middle:
        return 2;
    case ScriptButton::Right:
        return 3;
    }
    // Reached only by a value that is none of the enumerators.
    return 1;
}

// The character a key symbol types as a window message sees it; -1 for none.
int CharacterOf(unsigned long keysym)
{
    // Enter gives a carriage return on both the main keys and the keypad, as Windows character
    // messages do; an X key symbol by itself does not say so.
    switch (keysym) {
    case XK_Return:
    case XK_KP_Enter:
        return '\r';
    case XK_BackSpace:
        return 8;
    case XK_Tab:
        return '\t';
    case XK_Escape:
        return 27;
    default:
        return Cp1252FromKeysym(keysym, keysym < 0x100 ? char(keysym) : 0);
    }
}

} // namespace

EditorPlayer::EditorPlayer(const EditorPlayerParts& parts) : m_parts(parts)
{
    // The dispatcher times input by the script: the server's stamps are real time.
    if (WindowLayer* layer = WindowLayer::Existing())
        layer->Dispatcher().SetInputClock([this] { return m_stamp; });
}

EditorPlayer::~EditorPlayer()
{
    // The dispatcher's callback captures this player, so it must be taken out before the player is
    // gone.
    if (WindowLayer* layer = WindowLayer::Existing())
        layer->Dispatcher().SetInputClock({});
}

void EditorPlayer::Fail(int code, const std::string& why) const
{
    // The line number is put in front only while a line is being played; outside of that m_line is
    // null.
    throw EditorExit(EditorExitCode(code), (m_line ? "line " + std::to_string(m_line->number) + ": " : "") + why);
}

void EditorPlayer::Play(const std::vector<ScriptLine>& lines)
{
    for (const ScriptLine& line : lines) {
        // Points into the caller's vector, so it is set only for the length of the loop and
        // cleared after it.
        m_line = &line;
        // A long verb may run past the next line's stamp; time never runs backwards.
        m_stamp = std::max(kFirstStamp + uint32_t(line.number) * kLineStampMs, m_stamp + kStepStampMs);
        PlayLine(line);
        // Handles what the verb left in the queue before the answers are asked, so that a dialog
        // it brings up counts towards this line.
        SyncAndDispatch();
        // The answers keep a fault instead of ending the run themselves; asking after each line
        // ties the message to that line's number.
        if (const std::optional<std::string> fault = m_parts.answers.TakeFault())
            Fail(kEditorExitUnanswered, *fault);
        Observe();
    }
    m_line = nullptr;
}

void EditorPlayer::Finish()
{
    if (const std::optional<std::string> fault = m_parts.answers.TakeFault())
        throw EditorExit(kEditorExitUnanswered, *fault);
    // Asked second, because a fault says more about what went wrong than the answers left over
    // behind it.
    if (const std::optional<std::string> left = m_parts.answers.LeftOver())
        throw EditorExit(kEditorExitUnanswered, *left);
}

void EditorPlayer::Observe()
{
    const unsigned cursor = m_parts.frame.View().GetHoverCursorId();
    // Sampled once per line: a cursor that changes and changes back within one line leaves no
    // trace in the log.
    if (cursor != m_cursor) {
        m_cursor = cursor;
        m_parts.log.Line("cursor " + std::to_string(cursor));
    }
}

// Ends each single input event. The windows handle it while m_stamp still has the value it was
// sent with; only then does the stamp move on, so consecutive events do not share one.
void EditorPlayer::Step()
{
    SyncAndDispatch();
    // Work the window posted to its own thread (a rename box's end) runs between events,
    // as the running program's UI thread runs it.
    UiThread::RunOneDrain();
    m_stamp += kStepStampMs;
}

// Resolves a script point to screen coordinates. An empty window name means the schematic;
// "toolbox" and "code" hold only while those windows exist, and otherwise fall through to the
// failure.
POINT EditorPlayer::Screen(const ScriptPoint& p) const
{
    const CWnd* window = &m_parts.frame.View();
    if (p.window == "toolbox" && m_parts.toolbox)
        window = m_parts.toolbox;
    else if (p.window == "code" && m_parts.frame.View().GetCodeEditorWindow())
        window = m_parts.frame.View().GetCodeEditorWindow();
    else if (!p.window.empty())
        Fail(kEditorExitUnanswered, "there is no window \"" + p.window + "\" in this program");
    const RECT client = window->GetClientRect();
    // Right and bottom are exclusive: in a window 640 wide, x runs from 0 to 639.
    if (p.x < client.left || p.y < client.top || p.x >= client.right || p.y >= client.bottom)
        Fail(kEditorExitUnanswered, "the point " + std::to_string(p.x) + "," + std::to_string(p.y) +
                                        " lies in no window (the " +
                                        std::string(window == m_parts.toolbox ? "toolbox"
                                                    : window == &m_parts.frame.View() ? "schematic"
                                                                                      : "code") +
                                        " window is " + std::to_string(client.right) + " x " +
                                        std::to_string(client.bottom) + ")");
    POINT screen{p.x, p.y};
    window->ClientToScreen(&screen);
    return screen;
}

void EditorPlayer::Move(const ScriptPoint& p)
{
    // Screen throws for a bad point before any motion is sent.
    m_parts.input.Move(Screen(p), m_stamp);
    Step();
}

void EditorPlayer::Button(ScriptButton b, bool press)
{
    m_parts.input.Button(ServerButton(b), press, m_stamp);
    Step();
}

// Sends one half of a keystroke. The key goes out with its unshifted symbol but with the character
// of the symbol asked for. The level found is not acted on, so no Shift is pressed here; a line
// that wants Shift held names it as a modifier.
void EditorPlayer::KeySymbol(unsigned long keysym, bool press)
{
    unsigned keycode = 0, level = 0;
    unsigned long level0 = 0;
    if (!m_parts.backend.KeyTyping(keysym, keycode, level, level0))
        Fail(kEditorExitBadInput, "no key of the keyboard types the key symbol " + std::to_string(keysym));
    m_parts.input.Key(keycode, level0, press, m_stamp, CharacterOf(keysym));
    Step();
}

void EditorPlayer::TypeCharacter(unsigned char c)
{
    // Printable ASCII codes equal their X key symbols, so they pass unchanged. Newline and tab
    // have named keys, codes from 0x80 go through the Cp1252 table, and the other control codes
    // become 0, which is refused below.
    unsigned long keysym = c;
    if (c == '\n')
        keysym = XK_Return;
    else if (c == '\t')
        keysym = XK_Tab;
    else if (c >= 0x80)
        keysym = KeysymFromCp1252(c);
    else if (c < 0x20 || c == 0x7F)
        keysym = 0;
    unsigned keycode = 0, level = 0;
    unsigned long level0 = 0;
    // Level 0 needs no modifier and level 1 needs Shift. Higher levels would need a modifier this
    // method does not press, so they are refused.
    if (!keysym || !m_parts.backend.KeyTyping(keysym, keycode, level, level0) || level > 1)
        Fail(kEditorExitBadInput, "no key of the keyboard types the character " + std::to_string(c));
    const bool shift = level == 1;
    unsigned shiftCode = 0, shiftLevel = 0;
    unsigned long shiftSym = 0;
    // Shift is looked up before anything is sent, so a failure here leaves no key half typed.
    if (shift && !m_parts.backend.KeyTyping(XK_Shift_L, shiftCode, shiftLevel, shiftSym))
        Fail(kEditorExitBadInput, "the keyboard has no Shift key");
    if (shift) {
        // -1 because Shift types no character. Its own Step lets the windows see it held before
        // the character's key arrives.
        m_parts.input.Key(shiftCode, shiftSym, true, m_stamp, -1);
        Step();
    }
    const int character = CharacterOf(keysym);
    m_parts.input.Key(keycode, level0, true, m_stamp, character);
    Step();
    m_parts.input.Key(keycode, level0, false, m_stamp, character);
    Step();
    if (shift) {
        m_parts.input.Key(shiftCode, shiftSym, false, m_stamp, -1);
        Step();
    }
}

// Holds the line's modifiers around a verb with real key events, so the windows see Ctrl, Shift
// and Alt go down in that order and come up reversed. With no modifiers the verb simply runs.
void EditorPlayer::WithModifiers(unsigned modifiers, const std::function<void()>& verb)
{
    for (const auto& [bit, keysym] : kModifierKeys)
        if (modifiers & bit)
            KeySymbol(keysym, true);
    verb();
    for (auto it = kModifierKeys.rbegin(); it != kModifierKeys.rend(); ++it)
        if (modifiers & it->first)
            KeySymbol(it->second, false);
}

// Moves the clock until the view's timer has fired the given number of times more. The target
// counts from now: 5 fires so far and 3 wanted make 8. Zero returns at once.
void EditorPlayer::Wait(unsigned timer, int64_t ticks)
{
    EditorSchematicWnd& view = m_parts.frame.View();
    const uint64_t target = view.TimerFireCount(timer) + uint64_t(ticks);
    uint64_t waited = 0;
    while (view.TimerFireCount(timer) < target) {
        // Asked on every round, since a handler may stop the timer during the wait; without it the
        // loop would run on to the time limit.
        if (!view.HasTimer(timer))
            Fail(kEditorExitUnanswered, "the window's timer " + std::to_string(timer) + " is not running");
        if (waited >= uint64_t(kScriptMaxAdvanceMs))
            Fail(kEditorExitUnanswered, "the window's timer " + std::to_string(timer) + " did not fire within " +
                                            std::to_string(kScriptMaxAdvanceMs) + " ms");
        // One tick per round, so the checks above run every 10 ms of script time; waited grows by
        // what Advance really moved.
        waited += m_parts.clock.Advance(EditorClock::kTickMs, [&] { return view.TimerFireCount(timer) >= target; });
    }
}

void EditorPlayer::UndoOrRedo(bool undo, int64_t steps)
{
    EditorSchematicWnd& view = m_parts.frame.View();
    for (int64_t i = 1; i <= steps; ++i) {
        // Steps already taken stay in effect when a later one has nothing left; the message tells
        // which step that was. The Step after each one lets the windows catch up before the next.
        if (!(undo ? view.UndoLast() : view.RedoLast()))
            Fail(kEditorExitBadInput, std::string("step ") + std::to_string(i) + " of " + std::to_string(steps) +
                                          ": there is no edit left to " + (undo ? "undo" : "redo"));
        Step();
    }
}

void EditorPlayer::OfferClipboard(const std::string& text)
{
    // Headless, the text comes from another owner as the server would carry it; on a
    // display the program's own clipboard holds it.
    if (auto* headless = dynamic_cast<HeadlessBackend*>(&m_parts.backend)) {
        // The script's text is Cp1252 and is converted, because the other owner offers it as
        // UTF-8.
        headless->Clipboards().GiveToOther(cp1252::ToUtf8(text));
        return;
    }
    std::string crLf;
    for (const char c : text) {
        // Windows clipboard text ends its lines with CR LF, so "a\\nb" is stored as a, CR, LF, b.
        // The script's text is expected to use bare line feeds.
        if (c == '\n')
            crLf += '\r';
        crLf += c;
    }
    if (!Clipboard::SetText(crLf))
        Fail(kEditorExitUnanswered, "the clipboard cannot be taken");
}

void EditorPlayer::OfferClipboardImage(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    std::string image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A missing file and an empty one look the same here, and both are refused.
    if (image.empty())
        Fail(kEditorExitUnanswered, "the image file " + file + " cannot be read");
    if (auto* headless = dynamic_cast<HeadlessBackend*>(&m_parts.backend)) {
        // No text comes with the image, so a paste finds only the picture.
        headless->Clipboards().GiveToOther(std::nullopt, {{kImagePngTarget, std::move(image)}});
        return;
    }
    // The chain stops at the first call that fails, so nothing is set on a clipboard that was not
    // opened and emptied.
    const bool set = Clipboard::Open() && Clipboard::Empty() && Clipboard::Set(CF_BITMAP, std::move(image));
    // Close stands first in the condition so that it runs whether or not the image was set.
    if (!Clipboard::Close() || !set)
        Fail(kEditorExitUnanswered, "the clipboard cannot be taken");
}

void EditorPlayer::PrintClipboard()
{
    std::optional<std::string> text;
    if (Clipboard::Open()) {
        text = Clipboard::Get(CF_TEXT);
        // Closed straight after the read, before logging, so the clipboard is held no longer than
        // needed.
        Clipboard::Close();
    }
    // "none" covers both a clipboard that would not open and one without text; text that is
    // present but empty is logged as an empty quoted string.
    m_parts.log.Line(text ? "clipboard " + EditorLog::Quote(*text) : "clipboard none");
}

void EditorPlayer::PrintClipboardImage(const std::string& file)
{
    std::optional<std::string> image;
    if (Clipboard::Open()) {
        image = Clipboard::Get(CF_BITMAP);
        Clipboard::Close();
    }
    // Without an image the target file is neither created nor truncated.
    if (!image) {
        m_parts.log.Line("clipboard image none");
        return;
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(image->data(), std::streamsize(image->size()));
    // One test covers both steps: a stream that failed to open is already in the failed state when
    // written to.
    if (!out)
        Fail(kEditorExitUnanswered, "the image file " + file + " cannot be written");
    m_parts.log.Line("clipboard image of " + std::to_string(image->size()) + " bytes");
}

// Plays the other program's side of a drag: enter, position, then drop or leave, depending on the
// window's answer to the position. The log tells three outcomes apart: refused at the position,
// accepted but not taken at the drop, and taken.
void EditorPlayer::DropFiles(const ScriptLine& line)
{
    auto* headless = dynamic_cast<HeadlessBackend*>(&m_parts.backend);
    if (!headless)
        Fail(kEditorExitUnanswered, "the editor program drops files only on its headless windows");
    const POINT screen = Screen(line.points[0]);
    constexpr NativeWindow kSource = 0xD0D0; // the other program's window
    const NativeWindow to = m_parts.frame.View().Native();
    // Looks at the latest answer only, so it is meaningful just after a Step has let the window
    // reply.
    const auto answered = [&] {
        const std::vector<HeadlessBackend::DragAnswer>& answers = headless->DragAnswers();
        return !answers.empty() && answers.back().accept;
    };
    // The list is in place before the window hears of the drag, so it is there whenever the window
    // asks for it.
    headless->SetDraggedList(HostDragSource::UriList(line.files));
    headless->DragEnter(to, kSource, 5, true);
    headless->DragPosition(to, kSource, screen, m_stamp);
    // The window replies while messages are dispatched; without this the answer to the position
    // would not be there yet.
    Step();
    const bool accepted = answered();
    if (accepted)
        headless->DragDrop(to, kSource, m_stamp);
    else
        headless->DragLeave(to, kSource);
    Step();
    const bool taken = accepted && answered();
    m_parts.log.Line("drop of " + std::to_string(line.files.size()) + (line.files.size() == 1 ? " file " : " files ") +
                     (taken ? "taken" : accepted ? "not taken" : "refused"));
}

// Maps each verb to its action. Input verbs run inside WithModifiers and step after every event;
// the menu, picture, save, clipboard and export verbs act directly and leave the dispatching to
// Play.
void EditorPlayer::PlayLine(const ScriptLine& line)
{
    const auto points = [&](size_t i) -> const ScriptPoint& { return line.points[i]; };
    switch (line.verb) {
    case ScriptVerb::Move:
        WithModifiers(line.modifiers, [&] { Move(points(0)); });
        break;
    case ScriptVerb::Press:
    case ScriptVerb::Release:
        WithModifiers(line.modifiers, [&] {
            // The pointer goes first, so the button lands on the given point.
            Move(points(0));
            Button(line.button, line.verb == ScriptVerb::Press);
        });
        break;
    case ScriptVerb::Click:
    case ScriptVerb::DoubleClick:
        WithModifiers(line.modifiers, [&] {
            Move(points(0));
            // A double click is two full pairs: presses at t and t + 20 ms with releases at t + 10
            // and t + 30, close enough together in the stamps the dispatcher goes by.
            for (int i = 0; i < (line.verb == ScriptVerb::Click ? 1 : 2); ++i) {
                Button(line.button, true);
                Button(line.button, false);
            }
        });
        break;
    case ScriptVerb::Drag: {
        // Both ends are checked before anything is pressed.
        Screen(points(1));
        WithModifiers(line.modifiers, [&] {
            Move(points(0));
            Button(line.button, true);
            const ScriptPoint& a = points(0);
            const ScriptPoint& b = points(1);
            // Count intermediate stops on a straight line: from 0 to 100 in 4 steps gives 25, 50,
            // 75 and 100. Multiplying before dividing makes the last stop exactly the end point.
            // The stops name no window, so they are measured in the schematic window.
            for (int64_t i = 1; i <= line.count; ++i)
                Move({"", int(a.x + (b.x - a.x) * i / line.count), int(a.y + (b.y - a.y) * i / line.count)});
            Button(line.button, false);
        });
        break;
    }
    case ScriptVerb::Wheel:
        WithModifiers(line.modifiers, [&] {
            Move(points(0));
            // The sign gives the direction and the size the number of notches: -3 is three press
            // and release pairs of button 5, down. ServerButton knows no wheel, so the input is
            // called directly.
            const unsigned button = line.count > 0 ? 4 : 5;
            for (int64_t i = 0; i < (line.count > 0 ? line.count : -line.count); ++i) {
                m_parts.input.Button(button, true, m_stamp);
                Step();
                m_parts.input.Button(button, false, m_stamp);
                Step();
            }
        });
        break;
    case ScriptVerb::Key:
        WithModifiers(line.modifiers, [&] {
            KeySymbol(line.keysym, true);
            KeySymbol(line.keysym, false);
        });
        break;
    case ScriptVerb::KeyDown:
    case ScriptVerb::KeyUp:
        // The modifiers are released again right after this one event, but the key itself stays
        // down until a line releases it.
        WithModifiers(line.modifiers, [&] { KeySymbol(line.keysym, line.verb == ScriptVerb::KeyDown); });
        break;
    case ScriptVerb::Type:
        // The cast matters where char is signed: a byte from 0x80 up would otherwise turn negative
        // and miss its branch in TypeCharacter.
        for (const char c : line.text)
            TypeCharacter(static_cast<unsigned char>(c));
        break;
    case ScriptVerb::Menu:
        // Nothing is sent to a window here; the choice is only queued, so this line has to come
        // before the one that opens the menu.
        m_parts.answers.QueueMenuChoice(line.menu, line.number);
        break;
    case ScriptVerb::Wait:
        Wait(line.timer, line.count);
        break;
    case ScriptVerb::Advance:
        // Without a stop condition the clock moves the full count.
        m_parts.clock.Advance(uint64_t(line.count));
        break;
    case ScriptVerb::Png:
        m_parts.writePicture(line.text);
        break;
    case ScriptVerb::Save:
        m_parts.document.Save(line.text);
        break;
    case ScriptVerb::Undo:
    case ScriptVerb::Redo:
        UndoOrRedo(line.verb == ScriptVerb::Undo, line.count);
        break;
    case ScriptVerb::FocusAway:
        m_parts.input.FocusAway(m_stamp);
        Step();
        break;
    case ScriptVerb::PngScreen: {
        // The point is the editor window's pixels, and may lie off it (a popup beside it).
        POINT origin{points(0).x, points(0).y};
        // Converted directly rather than through Screen, which would refuse a point outside the
        // client area.
        m_parts.frame.View().ClientToScreen(&origin);
        m_parts.writeScreenPicture(line.text, {origin.x, origin.y, origin.x + line.width, origin.y + line.height});
        break;
    }
    case ScriptVerb::Clipboard:
        OfferClipboard(line.text);
        break;
    case ScriptVerb::PrintClipboard:
        PrintClipboard();
        break;
    case ScriptVerb::ClipboardImage:
        OfferClipboardImage(line.text);
        break;
    case ScriptVerb::PrintClipboardImage:
        PrintClipboardImage(line.text);
        break;
    case ScriptVerb::Drop:
        DropFiles(line);
        break;
    case ScriptVerb::Export:
        // The point goes to the view's own selection in client coordinates, so a name for another
        // window would be misleading and is refused. Without a point the current selection is
        // exported.
        if (!line.points.empty() && !points(0).window.empty())
            Fail(kEditorExitUnanswered, "export selects in the schematic window only");
        ExportSelectedModule(m_parts.frame.View(), line.text,
                             line.points.empty() ? std::nullopt
                                                 : std::optional<POINT>(POINT{points(0).x, points(0).y}));
        break;
    case ScriptVerb::WindowPng:
    case ScriptVerb::WindowClose:
        // These verbs belong to the script language but have no target here, so a script that uses
        // them ends with the unanswered status instead of going on silently.
        Fail(kEditorExitUnanswered, "the editor program has no top-level window of a plug-in");
    }
}
