// The code editor's text view on the headless window backend: keys and the mouse in; the
// buffer's text, the caret, the selection, the edit notifications and the picture out.
#include "tests/platform/window/WindowTestSupport.h"

#include "platform/gdiplus/GdiplusStartup.h"
#include "platform/window/Clipboard.h"
#include "platform/window/DialogService.h"
#include "toolbox/codeeditor/text/CTextView.h"

#include <X11/keysym.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Position = CTextBuffer::Position;

// The view at (10, 10) of the host window (which is 400 pixels wide), 300 x 200.
constexpr RECT kViewRect{10, 10, 310, 210};
// The host's width is also the row length of the picture that At reads. kViewX and kViewY repeat
// the left and top of kViewRect, so a change to one has to be made in the other too.
constexpr int kHostWidth = 400, kViewX = 10, kViewY = 10;
// Written with full alpha, because At sets the alpha byte of the pixels it returns and the two are
// compared directly.
constexpr Gdiplus::ARGB kWhite = 0xFFFFFFFF, kBlack = 0xFF000000, kSelection = 0xFF3269C3;

// One call of OnEditOperation. The defaulted comparison lets a test compare a whole list at once,
// so a surplus notification fails it as surely as a missing one.
struct Notified {
    int kind;
    std::string inserted;
    bool operator==(const Notified&) const = default;
};

// Keeps the edit notifications in the order they arrive. The list grows until a test clears it,
// and since TextViewTest::Open makes a new view, it starts empty there.
class RecordingView : public CTextView {
public:
    std::vector<Notified> edits;

    // The family the font came from.
    std::u16string FamilyName()
    {
        GetLineHeight();
        Gdiplus::FontFamily family;
        WCHAR name[Gdiplus::FamilyNameLength] = {};
        // A missing font or a failed GDI+ call gives an empty name, which then fails the
        // comparison in the picture test instead of passing unnoticed.
        if (!GetFont() || GetFont()->GetFamily(&family) != Gdiplus::Ok || family.GetFamilyName(name) != Gdiplus::Ok)
            return {};
        return name;
    }

protected:
    // The inserted text arrives as a view on characters owned elsewhere, so it is copied to stay
    // readable after the buffer changes.
    void OnEditOperation(int kind, std::string_view inserted) override { edits.push_back({kind, std::string(inserted)}); }
};

// Drives one view as a user would: events go into the backend with rising times, SyncAndDispatch
// lets the windows handle them, and the tests then read the buffer, the view and the host's
// picture. A test has to call Open before it sends keys, since there is no view until then.
class TextViewTest : public HeadlessWindowTest {
protected:
    void SetUp() override
    {
        // A fatal failure here leaves SetUp at once, and GoogleTest then skips the test's body.
        ASSERT_EQ(Gdiplus::StartGdiplusForProcess(), Gdiplus::Ok);
        HeadlessWindowTest::SetUp();
    }
    void TearDown() override
    {
        // The view goes first, while the window set-up of the base fixture still stands.
        view.reset();
        HeadlessWindowTest::TearDown();
    }

    // A fresh view over `text` with the focus and the caret at the start.
    void Open(const std::string& text)
    {
        // Table tests call this once a case. The old view is destroyed before the shared buffer
        // takes its new text, so no view from the last case is attached while the text is
        // replaced.
        view.reset();
        buffer.SetText(text);
        view = std::make_unique<RecordingView>();
        view->AttachBuffer(&buffer);
        // CS_DBLCLKS asks for double-click messages; the cases that select a word by double-click
        // depend on it.
        ASSERT_TRUE(view->CreateInForeign(host, WS_CHILD | WS_VISIBLE, kViewRect, CS_DBLCLKS));
        view->SelectFont("Courier New", 16);
        view->SetFocus();
        SyncAndDispatch();
    }

    // Sends a press and its release, then dispatches both. A character of -1 means that the key
    // types none; the release carries none in any case. Each event takes the next value of m_time,
    // so no two share a time.
    void Press(unsigned keycode, unsigned long keysym, int character = -1, unsigned state = 0)
    {
        backend->Key(keycode, keysym, true, m_time++, state, character);
        backend->Key(keycode, keysym, false, m_time++, state);
        SyncAndDispatch();
    }
    void Type(const std::string& text)
    {
        // The cast matters for bytes above 0x7F: where char is signed, 0xE9 would go out as -23
        // instead of 233, and 0xFF as -1, the mark for no character.
        for (const char c : text)
            Press(38, XK_a, static_cast<unsigned char>(c)); // the character decides, not the key
    }
    // Holds a modifier down while `keys` runs. In X11 an event's state tells what was down just
    // before the event, so the release of the modifier carries the modifier's own bit.
    void With(unsigned keycode, unsigned long keysym, unsigned state, const std::function<void()>& keys)
    {
        backend->Key(keycode, keysym, true, m_time++);
        keys();
        backend->Key(keycode, keysym, false, m_time++, state);
        SyncAndDispatch();
    }
    // Sends a key with its modifiers held as real key presses around it, and with the same
    // modifiers in the key's own state.
    void Key(unsigned long keysym, unsigned state = 0)
    {
        // Keysyms not listed, such as XK_z or XK_c, all go out with keycode 38 and differ by
        // keysym alone.
        const unsigned keycode = keysym == XK_Left ? 113 : keysym == XK_Right ? 114 : keysym == XK_Up ? 111
                                 : keysym == XK_Down ? 116 : keysym == XK_Home ? 110 : keysym == XK_End ? 115
                                 : keysym == XK_Prior ? 112 : keysym == XK_Next ? 117 : keysym == XK_Delete ? 119
                                 : keysym == XK_Insert ? 118 : keysym == XK_BackSpace ? 22 : keysym == XK_Return ? 36
                                 : keysym == XK_Tab ? 23 : 38;
        // Only Return, Tab and Backspace bring a character of their own; to type letters, use
        // Type.
        const int character = keysym == XK_Return ? '\r' : keysym == XK_Tab ? '\t' : keysym == XK_BackSpace ? 8 : -1;
        // With a modifier held no character is sent, so Ctrl+Z arrives as a key without text.
        const auto press = [&] { Press(keycode, keysym, state ? -1 : character, state); };
        // Control goes down first and Shift inside it, so they come up in the reverse order:
        // Shift's release names both modifiers, Control's release only itself.
        if (state & kRawControl && state & kRawShift)
            With(37, XK_Control_L, kRawControl, [&] { With(50, XK_Shift_L, kRawControl | kRawShift, press); });
        else if (state & kRawControl)
            With(37, XK_Control_L, kRawControl, press);
        else if (state & kRawShift)
            With(50, XK_Shift_L, kRawShift, press);
        else
            press();
    }
    void Ctrl(unsigned long keysym) { Key(keysym, kRawControl); }
    void Shift(unsigned long keysym) { Key(keysym, kRawShift); }

    // Host coordinates of a point of the view's client area.
    POINT Screen(POINT client) const { return {100 + kViewX + client.x, 50 + kViewY + client.y}; }
    // The middle of a character's cell, in client coordinates.
    POINT Cell(Position at, bool rightHalf = false)
    {
        // The x lies a quarter or three quarters into the cell, clear of its middle, because the
        // half that is hit decides the boundary the caret takes. With a width of 8 that is 2 or 6
        // pixels from the cell's left edge.
        const POINT p = view->TextToClient(at);
        const int w = view->GetCharWidth();
        return {p.x + (rightHalf ? 3 * w / 4 : w / 4), p.y + view->GetLineHeight() / 2};
    }
    void Click(POINT client, unsigned state = 0)
    {
        backend->MoveTo(Screen(client), m_time++, state);
        backend->Button(1, true, m_time++, state);
        backend->Button(1, false, m_time++, state);
        SyncAndDispatch();
    }
    // Leaves the button down, so Release1 has to follow. The pointer is moved first so that the
    // press lands on the point.
    void Press1(POINT client, unsigned state = 0)
    {
        backend->MoveTo(Screen(client), m_time++, state);
        backend->Button(1, true, m_time++, state);
        SyncAndDispatch();
    }
    // Lets the button go wherever the pointer was last moved.
    void Release1()
    {
        backend->Button(1, false, m_time++);
        SyncAndDispatch();
    }
    // The press, the move and the release are dispatched in separate rounds, so the view handles
    // the move while the button is down.
    void Drag(POINT from, POINT to)
    {
        Press1(from);
        backend->MoveTo(Screen(to), m_time++);
        SyncAndDispatch();
        Release1();
    }
    // The tests play the other program through this store: GiveToOther puts that program's text on
    // the clipboard, and TextForOther reads what it would get from a paste.
    HeadlessClipboard& Store() { return backend->Clipboards(); }
    // X11 reports the wheel as buttons, 4 for up and 5 for down, with one press and release for
    // each notch. The pointer is first put inside the view, and all the notches are dispatched
    // together at the end.
    void Wheel(bool down, int notches)
    {
        backend->MoveTo(Screen({50, 50}), m_time++);
        for (int i = 0; i < notches; ++i) {
            backend->Button(down ? 5 : 4, true, m_time++);
            backend->Button(down ? 5 : 4, false, m_time++);
        }
        SyncAndDispatch();
    }

    // Reads a pixel at client coordinates of the view from the host's picture, which is stored row
    // by row: At(0, 0) is element 10 * 400 + 10 = 4010. The alpha byte is set to full so that the
    // result compares with the opaque colour constants.
    uint32_t At(int x, int y) const
    {
        return backend->Picture(host)[size_t(kViewY + y) * kHostWidth + size_t(kViewX + x)] | 0xFF000000u;
    }

    // Declared before the view so that it is destroyed after it; the view is attached to it by
    // pointer.
    CTextBuffer buffer;
    std::unique_ptr<RecordingView> view;
    // Goes up by one with each event and is not set back by Open, so time never runs backwards for
    // the backend, even between the cases of one test.
    uint32_t m_time = 1000;
};

// Each case starts from a fresh view with the caret at the text's start, sends its keys, and
// checks the text, the caret and that no selection is left behind.
TEST_F(TextViewTest, KeysEditTheTextAtTheCaret)
{
    struct Case {
        // Shown by SCOPED_TRACE when a check fails, to tell which row of the table it was.
        const char* name;
        std::string text;
        // A function rather than a list of keys, because it must run after Open has made the view
        // for this case.
        std::function<void()> keys;
        std::string expected;
        Position caret;
    };
    // Two cases worth tracing: from column 6 of "abcdef", Down stops at 2 on the short line, yet
    // the next Down returns to 6. In "\tb" the tab fills four columns, so End stands at column 5,
    // and Down lands after the "e" of "abcdefg".
    const std::vector<Case> cases = {
        {"typing at the start", "end", [&] { Type("ab"); }, "abend", {0, 2}},
        {"Enter splits the line with CR LF", "abcd", [&] { Key(XK_Right), Key(XK_Right), Key(XK_Return); },
         "ab\r\ncd", {1, 0}},
        {"Backspace at a line's start joins it to the one above", "ab\r\ncd",
         [&] { Key(XK_Down), Key(XK_BackSpace); }, "abcd", {0, 2}},
        {"Delete at a line's end joins the next", "ab\r\ncd", [&] { Key(XK_End), Key(XK_Delete); }, "abcd", {0, 2}},
        {"Backspace and Delete at the text's ends change nothing", "x",
         [&] { Key(XK_BackSpace), Key(XK_End), Key(XK_Delete); }, "x", {0, 1}},
        {"Windows-1252 characters type as they are", "", [&] { Type("\xE9\x80"); },
         "\xE9\x80", {0, 2}},
        {"Tab types a tab", "xy", [&] { Key(XK_Right), Key(XK_Tab); }, "x\ty", {0, 2}},
        {"a control character types nothing", "x", [&] { Press(38, XK_a, 0x01, kRawControl); }, "x", {0, 0}},
        {"Up and Down keep the column across a short line", "abcdef\r\nab\r\nabcdef",
         [&] { Key(XK_End), Key(XK_Down), Key(XK_Down), Type("!"); }, "abcdef\r\nab\r\nabcdef!", {2, 7}},
        {"the column counts tab stops", "\tb\r\nabcdefg",
         [&] { Key(XK_End), Key(XK_Down), Type("!"); }, "\tb\r\nabcde!fg", {1, 6}},
        {"Ctrl+Right and Ctrl+Left move by words", "foo  bar(x)",
         [&] {
             // Ctrl+Right goes to "bar" at 5, where "1" is typed; the next two stop at "(" and
             // after it, where "2" goes in. A bracket thus counts as a stop of its own.
             Ctrl(XK_Right), Type("1"), Ctrl(XK_Right), Ctrl(XK_Right), Type("2");
             // From behind the "2", the first Ctrl+Left goes to the start of "2x" and the second
             // to "(", so the "3" lands between "bar" and the bracket.
             Ctrl(XK_Left), Ctrl(XK_Left), Type("3");
         },
         "foo  1bar3(2x)", {0, 10}},
        {"Home goes to the indent, then the line's start", "  x",
         [&] { Key(XK_End), Key(XK_Home), Type("a"), Key(XK_Home), Key(XK_Home), Type("b"); }, "b  ax", {0, 1}},
        {"Ctrl+End and Ctrl+Home reach the text's ends", "a\r\nb\r\nc",
         [&] { Ctrl(XK_End), Type("1"), Ctrl(XK_Home), Type("0"); }, "0a\r\nb\r\nc1", {0, 1}},
        {"Left and Right cross line ends", "a\r\nb",
         [&] { Key(XK_Right), Key(XK_Right), Type("1"), Key(XK_Left), Key(XK_Left), Type("2"); }, "a2\r\n1b", {0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.text);
        c.keys();
        EXPECT_EQ(buffer.GetText(), c.expected);
        EXPECT_EQ(view->GetCursorPos(), c.caret);
        EXPECT_FALSE(view->IsSelection());
    }
}

// The full list is compared for each key, so an edit told twice, or told when nothing changed,
// fails. Deletions report an empty inserted text, and joining two lines is one edit like any
// other.
TEST_F(TextViewTest, EachEditKeyClosesOneGroupWithItsKind)
{
    struct Case {
        const char* name;
        std::function<void()> keys;
        std::vector<Notified> edits;
    };
    const std::vector<Case> cases = {
        {"typing", [&] { Type("q"); }, {{CTextView::kEditTyping, "q"}}},
        {"Enter", [&] { Key(XK_Return); }, {{CTextView::kEditTyping, "\r\n"}}},
        {"Backspace", [&] { Key(XK_End), Key(XK_BackSpace); }, {{CTextView::kEditBackspace, ""}}},
        {"Delete, which joins lines", [&] { Key(XK_End), Key(XK_Delete); }, {{CTextView::kEditDelete, ""}}},
        {"nothing to delete is no edit", [&] { Key(XK_BackSpace); }, {}},
        {"moving is no edit", [&] { Key(XK_Right), Key(XK_Down), Ctrl(XK_End); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open("ab\r\ncd");
        c.keys();
        EXPECT_EQ(view->edits, c.edits);
        EXPECT_EQ(CTextView::kEditDelete, 9) << "the delete kind is fixed: owners repaint on it";
    }
}

// Every key here is a step of its own: five edits give six states, and undo and redo have to visit
// each of them.
TEST_F(TextViewTest, UndoAndRedoWalkTheKeysOneByOneAndPutTheCaretBack)
{
    Open("x");
    Key(XK_End);
    Type("ab");
    Key(XK_Return);
    Type("c");
    // From (1, 1) Left goes to the line's start, and Backspace there takes out the line end. The
    // join happens at (0, 3), which matters for the caret after the last redo below.
    Key(XK_Left), Key(XK_BackSpace); // joins the lines again
    // Oldest first: states[i] is the text after i edits.
    const std::vector<std::string> states = {"x", "xa", "xab", "xab\r\n", "xab\r\nc", "xabc"};
    ASSERT_EQ(buffer.GetText(), states.back());
    // The index is lowered in the condition because it is unsigned and could not fall below 0 in
    // the usual form. The body sees 4, 3, 2, 1, 0: one undo for each edit.
    for (size_t i = states.size() - 1; i-- > 0;) {
        Ctrl(XK_z);
        EXPECT_EQ(buffer.GetText(), states[i]) << "undo to step " << i;
    }
    EXPECT_FALSE(view->CanUndo());
    EXPECT_EQ(view->GetCursorPos(), (Position{0, 1})) << "the caret where the first key typed";
    Ctrl(XK_z);
    EXPECT_EQ(buffer.GetText(), "x") << "nothing more to undo";
    for (size_t i = 1; i < states.size(); ++i) {
        // Odd steps use Ctrl+Y and even ones Ctrl+Shift+Z, so both keys are shown to redo along
        // the same history.
        i % 2 ? Ctrl(XK_y) : Key(XK_z, kRawControl | kRawShift);
        EXPECT_EQ(buffer.GetText(), states[i]) << "redo to step " << i;
    }
    EXPECT_FALSE(view->CanRedo());
    Type("!");
    EXPECT_EQ(buffer.GetText(), "xab!c") << "the caret stands where the last redo's change began";
    // The first undo takes back the "!", the second the join, so there is a step left to redo
    // until "?" is typed.
    Ctrl(XK_z), Ctrl(XK_z);
    Type("?");
    EXPECT_FALSE(view->CanRedo()) << "a new edit after undo drops what was undone";
    Ctrl(XK_z);
    EXPECT_EQ(buffer.GetText(), "xab\r\nc");
}

// Each case selects in its own way, then types one character over the selection. That checks the
// selected text and the caret, and also that removing and inserting form a single undo step.
TEST_F(TextViewTest, TheKeysAndTheMouseSelectAndTypingReplacesTheSelection)
{
    struct Case {
        const char* name;
        std::string text;
        std::function<void()> select;
        std::string selected;
        Position caret;
    };
    // The mouse cases call Cell inside their functions because it asks the view for its font's
    // measures. A double-click is two presses on the same cell, only a few ticks of m_time apart;
    // the word it takes includes digits and underscores.
    const std::vector<Case> cases = {
        {"Shift+Right", "abcd", [&] { Key(XK_Right), Shift(XK_Right), Shift(XK_Right); }, "bc", {0, 3}},
        {"Shift+Down across a line end", "ab\r\ncd", [&] { Key(XK_Right), Shift(XK_Down); }, "b\r\nc", {1, 1}},
        {"Ctrl+Shift+Left takes the word before", "one two", [&] { Key(XK_End), Key(XK_Left, kRawControl | kRawShift); },
         "two", {0, 4}},
        {"Shift+End then Shift+Left", "abc", [&] { Shift(XK_End), Shift(XK_Left); }, "ab", {0, 2}},
        {"Ctrl+A", "ab\r\n\tc", [&] { Ctrl(XK_a); }, "ab\r\n\tc", {1, 2}},
        {"a drag from one cell to another", "alpha\r\nbeta",
         [&] { Drag(Cell({0, 1}), Cell({1, 2})); }, "lpha\r\nbe", {1, 2}},
        {"a drag backwards", "alpha", [&] { Drag(Cell({0, 4}), Cell({0, 1})); }, "lph", {0, 1}},
        {"a drag below the text reaches its end", "ab\r\ncd", [&] { Drag(Cell({0, 1}), {250, 150}); }, "b\r\ncd", {1, 2}},
        {"a click's right half takes the boundary after", "abc", [&] { Drag(Cell({0, 1}, true), Cell({0, 2}, true)); },
         "c", {0, 3}},
        {"a double-click selects the word", "alpha be_ta9 gamma",
         [&] { Press1(Cell({0, 8})), Release1(), Press1(Cell({0, 8})), Release1(); }, "be_ta9", {0, 12}},
        {"a double-click on spaces selects them", "a   b",
         [&] { Press1(Cell({0, 2})), Release1(), Press1(Cell({0, 2})), Release1(); }, "   ", {0, 4}},
        {"Shift with a click extends the selection", "alpha beta",
         [&] {
             // The first click sets the fixed end at 2. Shift then goes down as a key and also
             // stands in the state of the mouse events, and the click at 7 moves only the caret's
             // end, which selects "pha b".
             Press1(Cell({0, 2})), Release1();
             backend->Key(50, XK_Shift_L, true, m_time++);
             Press1(Cell({0, 7}), kRawShift), Release1();
             backend->Key(50, XK_Shift_L, false, m_time++, kRawShift);
             SyncAndDispatch();
         },
         "pha b", {0, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.text);
        c.select();
        EXPECT_TRUE(view->IsSelection());
        EXPECT_EQ(view->GetSelectedText(), c.selected);
        EXPECT_EQ(view->GetCursorPos(), c.caret);
        // Typing replaces the selection in one step.
        const std::string before = buffer.GetText();
        // From here on the list holds just what typing over the selection tells.
        view->edits.clear();
        Type("Z");
        const Position start = view->GetCursorPos();
        // The caret stands after the typed character, so the "Z" is one place before it.
        EXPECT_EQ(buffer.GetLine(start.line).substr(size_t(start.character - 1), 1), "Z");
        // A selected line end counts as two characters: replacing "b\r\nc" in "ab\r\ncd" leaves 6
        // - 4 + 1 = 3.
        EXPECT_EQ(buffer.GetText().size(), before.size() - c.selected.size() + 1);
        // One notification, not a deletion followed by an insertion, shows that both changes were
        // closed as one group.
        EXPECT_EQ(view->edits, (std::vector<Notified>{{CTextView::kEditTyping, "Z"}}));
        Ctrl(XK_z);
        EXPECT_EQ(buffer.GetText(), before) << "one undo puts the selection's text back";
    }
}

TEST_F(TextViewTest, ArrowsWithoutShiftCollapseTheSelectionToItsSide)
{
    Open("abcdef");
    // Selects from 1 to 4 with the caret at 4.
    Key(XK_Right), Shift(XK_Right), Shift(XK_Right), Shift(XK_Right);
    // Goes to the selection's left side, 1, and not one place left of the caret, which would be 3.
    Key(XK_Left);
    EXPECT_FALSE(view->IsSelection());
    EXPECT_EQ(view->GetCursorPos(), (Position{0, 1}));
    Shift(XK_Right), Shift(XK_Right);
    // The selection now runs from 1 to 3; Right stays at its right side, 3, and does not step on
    // to 4.
    Key(XK_Right);
    EXPECT_EQ(view->GetCursorPos(), (Position{0, 3}));
}

// Follows one text through copy, cut and paste with both sets of keys. The steps build on each
// other, so each expected text depends on the ones before it.
TEST_F(TextViewTest, CutCopyAndPasteGoThroughTheClipboard)
{
    Open("one\r\ntwo");
    Store().GiveToOther("before");
    Ctrl(XK_c);
    EXPECT_EQ(Store().TextForOther(), "before") << "nothing selected: the clipboard keeps its text";

    // Selects from (0, 1) to (1, 1), a range that holds a line end, so the conversion of line ends
    // can be seen on the clipboard.
    Key(XK_Right), Shift(XK_Down);
    Ctrl(XK_c);
    EXPECT_TRUE(Store().OwnedByUs());
    EXPECT_EQ(Store().TextForOther(), "ne\nt") << "another program reads bare line ends";
    EXPECT_TRUE(view->edits.empty()) << "a copy is no edit";

    Ctrl(XK_x);
    EXPECT_EQ(buffer.GetText(), "owo");
    EXPECT_EQ(view->edits, (std::vector<Notified>{{CTextView::kEditCut, ""}}));
    Key(XK_End);
    Ctrl(XK_v);
    EXPECT_EQ(buffer.GetText(), "owone\r\nt");
    EXPECT_EQ(view->GetCursorPos(), (Position{1, 1}));
    // The notification carries the text as the buffer took it, with CR LF, although another
    // program reads the same clipboard text with a bare LF.
    EXPECT_EQ(view->edits.back(), (Notified{CTextView::kEditPaste, "ne\r\nt"}));

    // The other program's text is UTF-8 with a bare LF. The two bytes C3 A9 have to become the
    // single byte E9 of Windows-1252, and the LF a CR LF.
    Store().GiveToOther("caf\xC3\xA9\nX");
    Shift(XK_Home); // "t"
    Key(XK_Insert, kRawShift);
    EXPECT_EQ(buffer.GetText(), "owone\r\ncaf\xE9\r\nX") << "a paste from another program, in the code page";
    Ctrl(XK_z);
    EXPECT_EQ(buffer.GetText(), "owone\r\nt") << "a paste over a selection is one step";

    EXPECT_EQ(view->GetCursorPos(), (Position{1, 0})) << "the undo puts the caret where the paste began";
    // The undo left the caret at (1, 0), so this selects the "t" again for the cut that follows.
    Shift(XK_End);
    Key(XK_Delete, kRawShift); // cut
    EXPECT_EQ(Store().TextForOther(), "t");
    Key(XK_Insert, kRawControl); // copy: nothing selected now
    EXPECT_EQ(Store().TextForOther(), "t");
    // Leaves the clipboard without any text.
    Store().GiveToOther(std::nullopt);
    // Counted before the paste, since a paste that inserts nothing must not be told as an edit
    // either.
    const size_t edits = view->edits.size();
    Ctrl(XK_v);
    EXPECT_EQ(buffer.GetText(), "owone\r\n") << "an empty clipboard pastes nothing";
    EXPECT_EQ(view->edits.size(), edits);
}

std::string NumberedLines(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += (i ? "\r\nline " : "line ") + std::to_string(i);
    return text;
}

// The steps share one view and run in order: each starts from the scroll position and caret that
// the step before left, so a step can't be moved or dropped without changing those after it.
TEST_F(TextViewTest, KeysAndTheWheelScrollTheView)
{
    // 200 pixels of 16-pixel lines: 12 lines on the screen; 50 lines of text.
    Open(NumberedLines(50));
    ASSERT_EQ(view->GetScreenLines(), 12);
    struct Step {
        const char* name;
        std::function<void()> act;
        int top;
        Position caret;
    };
    // The lowest top line is 50 - 12 = 38. A page is 12 - 1 = 11 lines: Page Down takes the top
    // from 2 to 13 and the caret from 12 to 23; two Page Ups bring the caret to 1 while the top
    // goes to 2 and then stops at 0.
    const std::vector<Step> steps = {
        {"Ctrl+End shows the last line at the bottom", [&] { Ctrl(XK_End); }, 38, {49, 7}},
        {"Ctrl+Home", [&] { Ctrl(XK_Home); }, 0, {0, 0}},
        {"the wheel scrolls three lines a notch, the caret stays", [&] { Wheel(true, 2); }, 6, {0, 0}},
        {"and back", [&] { Wheel(false, 1); }, 3, {0, 0}},
        {"not above the first line", [&] { Wheel(false, 5); }, 0, {0, 0}},
        {"nor past the last line at the bottom", [&] { Wheel(true, 40); }, 38, {0, 0}},
        {"typing brings the caret back into view", [&] { Type("x"); }, 0, {0, 1}},
        {"Down past the bottom scrolls one line", [&] { Ctrl(XK_Home); for (int i = 0; i < 12; ++i) Key(XK_Down); }, 1, {12, 0}},
        {"Ctrl+Down scrolls without the caret", [&] { Ctrl(XK_Down), Ctrl(XK_Down); }, 3, {12, 0}},
        {"Ctrl+Up", [&] { Ctrl(XK_Up); }, 2, {12, 0}},
        {"Page Down moves a screen less one line", [&] { Key(XK_Next); }, 13, {23, 0}},
        {"Page Up", [&] { Key(XK_Prior), Key(XK_Prior); }, 0, {1, 0}},
        {"Shift+Page Down selects", [&] { Key(XK_Next, kRawShift); }, 11, {12, 0}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        EXPECT_EQ(view->GetTopLine(), step.top);
        EXPECT_EQ(view->GetCursorPos(), step.caret);
    }
    // The last step selected from the caret's old place to its new one, eleven lines further down.
    EXPECT_EQ(view->GetSelectedText(), buffer.GetText({1, 0}, {12, 0}));
}

TEST_F(TextViewTest, ALongLineScrollsSidewaysToTheCaret)
{
    const std::string longLine(100, 'w');
    Open(longLine + "\r\nshort");
    const int chars = view->GetScreenChars();
    // The line has to be wider than the view, or nothing would scroll and the checks below would
    // mean nothing.
    ASSERT_LT(chars, 100);
    Key(XK_End);
    // The caret behind the last character needs a cell too, at column 100. If 30 characters fit,
    // the view starts at 71 and shows columns 71 to 100.
    EXPECT_EQ(view->GetOffsetChar(), 100 - chars + 1) << "the caret's cell is the last one shown";
    EXPECT_EQ(view->TextToClient(view->GetCursorPos()).x, (chars - 1) * view->GetCharWidth());
    // Column 100 doesn't exist on "short", so the caret goes to its end at 5. The view scrolls
    // left just until that column is its first, which puts the caret at x = 0.
    Key(XK_Down);
    EXPECT_EQ(view->GetOffsetChar(), 5) << "the view goes left as far as the caret needs";
    EXPECT_EQ(view->TextToClient(view->GetCursorPos()).x, 0);
    Key(XK_Home);
    EXPECT_EQ(view->GetOffsetChar(), 0);
}

// Whether every channel of a pixel lies between a colour's and white's.
bool Between(uint32_t pixel, Gdiplus::ARGB colour)
{
    // Red, green and blue only; the alpha byte is left out. White is the highest value in each
    // channel, so only the lower bound needs a test: any pixel passes for black, while for white
    // only white itself does.
    for (int shift : {0, 8, 16}) {
        const uint32_t p = (pixel >> shift) & 0xFF, c = (colour >> shift) & 0xFF;
        if (p < c)
            return false;
    }
    return true;
}

// Reads the drawn pixels cell by cell. Smoothed letter edges are mixtures of two colours, so cells
// are checked against a range of colours and by counting, not against exact letter shapes.
TEST_F(TextViewTest, ThePictureShowsTheTextTheSelectionAndTheCaret)
{
    Open("ab\tc\r\nxyz");
    // The caret ends at (1, 2), so its two columns lie in the cell after the selected one and
    // don't disturb the count of that cell's pixels.
    Key(XK_Down), Key(XK_Right), Shift(XK_Right); // "y" selected, the caret after it
    const int w = view->GetCharWidth(), h = view->GetLineHeight();
    ASSERT_GT(w, 3);
    EXPECT_EQ(view->FamilyName(), u"Liberation Mono") << "\"Courier New\" through the font aliases";
    EXPECT_EQ(h, 16) << "the height asked for is the line's";
    // The pixels of a cell (line, column) of the screen.
    const auto cell = [&](int line, int column) {
        // Screen cells match text columns here because the view is not scrolled.
        std::vector<uint32_t> pixels;
        for (int y = line * h; y < (line + 1) * h; ++y)
            for (int x = column * w; x < (column + 1) * w; ++x)
                pixels.push_back(At(x, y));
        return pixels;
    };
    const auto count = [](const std::vector<uint32_t>& pixels, const std::function<bool(uint32_t)>& test) {
        return std::count_if(pixels.begin(), pixels.end(), test);
    };
    // Ink is any pixel that is neither plain white nor plain selection colour. In a selected cell
    // the pure white parts of a letter don't count, but its blended edges do.
    const auto ink = [](uint32_t p) { return p != (kWhite | 0xFF000000u) && p != (kSelection | 0xFF000000u); };
    struct Cell {
        const char* name;
        int line, column;
        Gdiplus::ARGB colour; // every pixel between it and white
        bool inked;
        bool selected;
    };
    const std::vector<Cell> cells = {
        {"a", 0, 0, kBlack, true, false},
        {"b", 0, 1, kBlack, true, false},
        {"the tab's cells are blank", 0, 2, kWhite, false, false},
        {"the tab's last cell", 0, 3, kWhite, false, false},
        {"c at the tab stop", 0, 4, kBlack, true, false},
        {"past the line's end", 0, 5, kWhite, false, false},
        {"x", 1, 0, kBlack, true, false},
        {"the selected y", 1, 1, kSelection, true, true},
        {"a row below the text", 3, 0, kWhite, false, false},
    };
    for (const Cell& c : cells) {
        SCOPED_TRACE(c.name);
        const std::vector<uint32_t> pixels = cell(c.line, c.column);
        const auto outside = count(pixels, [&](uint32_t p) { return !Between(p, c.colour); });
        // For the blank cells, whose colour is white, this means that every pixel is white.
        EXPECT_EQ(outside, 0);
        EXPECT_EQ(count(pixels, ink) > 0, c.inked);
        // A letter covers less than half its cell, so a selected cell shows the plain selection
        // colour on more than half its pixels.
        EXPECT_EQ(count(pixels, [](uint32_t p) { return p == (kSelection | 0xFF000000u); }) > long(pixels.size() / 2),
                  c.selected);
    }
    // The caret: two black columns the line's height, at the boundary after "y".
    for (int y = h; y < 2 * h; ++y) {
        EXPECT_EQ(At(2 * w, y), kBlack) << y;
        EXPECT_EQ(At(2 * w + 1, y), kBlack) << y;
    }
    // Without the focus there is no caret and the selection still shows.
    RecordingWnd other;
    // The base class is named because the Open of TextViewTest hides its overload. The new window
    // lies right of and below the view, so it covers none of the pixels read next.
    HeadlessWindowTest::Open(other, {350, 250, 390, 290});
    other.SetFocus();
    SyncAndDispatch();
    EXPECT_NE(At(2 * w, h + h / 2), kBlack);
    // A point near the top left corner of the selected cell, clear of the strokes of the "y".
    EXPECT_EQ(At(w + 1, h + 1), kSelection | 0xFF000000u);
}

// Answers the view's dialogs as a test says, and records what they offered.
struct AnsweringDialogs : DialogHandler {
    // Runs while the view waits for its answer, which is the one moment when a test can see
    // whether IsDialogOpen is true. An empty answer stands for a cancelled dialog.
    std::optional<FindRequest> AskFind(const FindRequest& request) override
    {
        offeredFind.push_back(request);
        openDuring.push_back(view->IsDialogOpen());
        return find;
    }
    std::optional<ReplaceRequest> AskReplace(const ReplaceRequest& request) override
    {
        offeredReplace.push_back(request);
        openDuring.push_back(view->IsDialogOpen());
        return replace;
    }
    std::optional<int> AskGoToLine(const GoToLineRequest& request) override
    {
        offeredLine.push_back(request);
        openDuring.push_back(view->IsDialogOpen());
        return line;
    }
    // Not owned, and read by each of the three methods, so it has to point at the living view
    // before a key opens a dialog.
    CTextView* view = nullptr;
    // The answers stay until a test changes them, so the same one is given each time the dialog is
    // asked for.
    std::optional<FindRequest> find;
    std::optional<ReplaceRequest> replace;
    std::optional<int> line;
    std::vector<FindRequest> offeredFind;
    std::vector<ReplaceRequest> offeredReplace;
    std::vector<GoToLineRequest> offeredLine;
    // One entry for each dialog asked for, of whichever kind, in the order they came.
    std::vector<bool> openDuring;
};

// Puts `dialogs` in the place of the real dialogs for the length of a test.
class TextViewDialogTest : public TextViewTest {
protected:
    void SetUp() override
    {
        TextViewTest::SetUp();
        SetDialogHandler(&dialogs);
    }
    void TearDown() override
    {
        // The handler was registered by pointer, so it is taken off before the member it points to
        // is destroyed.
        SetDialogHandler(nullptr);
        TextViewTest::TearDown();
    }
    // Hides the Open of TextViewTest. Each call there destroys the old view, so the handler's
    // pointer is renewed here; a test that called the base version would leave it pointing at a
    // view that is gone.
    void Open(const std::string& text)
    {
        TextViewTest::Open(text);
        dialogs.view = view.get();
    }
    AnsweringDialogs dialogs;
};

TEST_F(TextViewDialogTest, FindSelectsTheNextMatchRoundTheEnd)
{
    struct Case {
        const char* name;
        std::string text;
        Position caret;
        FindRequest what;
        std::optional<Position> found; // nothing: not found, the caret stays
    };
    // After the text, the flags ask in turn for case, whole words and looking backwards. An
    // underscore belongs to a word, so "_beta" at 8 is passed over and the match is at 14. Looking
    // backwards from 5 finds the "ab" at 3 to 5: a match may end right at the caret.
    const std::vector<Case> cases = {
        {"without case", "alpha\r\nBeta beta", {0, 0}, {"BETA"}, Position{1, 0}},
        {"with case", "alpha\r\nBeta beta", {0, 0}, {"beta", true}, Position{1, 5}},
        {"whole words", "betamax _beta beta", {0, 0}, {"beta", false, true}, Position{0, 14}},
        {"round the end", "ab ab\r\nx", {0, 2}, {"ab"}, Position{0, 3}},
        {"round the end to the caret's own line", "ab xx", {0, 2}, {"ab"}, Position{0, 0}},
        {"backwards from the caret", "ab ab ab", {0, 5}, {"ab", false, false, true}, Position{0, 3}},
        {"backwards round the start", "ab\r\nab x", {0, 0}, {"ab", false, false, true}, Position{1, 0}},
        {"the code page's letters without case", "caf\xC9", {0, 0}, {"caf\xE9"}, Position{0, 0}},
        {"not there", "alpha", {0, 2}, {"beta"}, std::nullopt},
        {"a line end is never matched", "a\r\nb", {0, 0}, {"a\r\nb"}, std::nullopt},
        {"nothing to find", "alpha", {0, 2}, {""}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.text);
        view->SetCursorPos(c.caret);
        EXPECT_EQ(view->FindText(c.what), c.found.has_value());
        if (c.found) {
            EXPECT_EQ(view->GetSelectionStart(), *c.found);
            // A match lies within one line, so its end is its start plus the length of the text
            // looked for.
            EXPECT_EQ(view->GetSelectionEnd(), (Position{c.found->line, c.found->character + c.what.text.GetLength()}));
            // The caret goes to the match's end, which is where looking again goes on from.
            EXPECT_EQ(view->GetCursorPos(), view->GetSelectionEnd());
        } else {
            EXPECT_FALSE(view->IsSelection());
            // A search that fails leaves the caret where it was.
            EXPECT_EQ(view->GetCursorPos(), c.caret);
        }
    }
}

TEST_F(TextViewDialogTest, TheFindKeysAskTheDialogServiceAndLookAgain)
{
    Open("one two\r\ntwo one\r\none");
    dialogs.find = FindRequest{"one"};
    // The selection ends at (0, 7), past the first "one", so the search that follows finds the one
    // at (1, 4).
    Key(XK_Right), Shift(XK_End); // "ne two"
    Ctrl(XK_f);
    ASSERT_EQ(dialogs.offeredFind.size(), 1u);
    EXPECT_STREQ(dialogs.offeredFind[0].text, "ne two") << "the selection is offered";
    EXPECT_EQ(dialogs.openDuring, std::vector<bool>{true});
    EXPECT_FALSE(view->IsDialogOpen());
    EXPECT_EQ(view->GetSelectionStart(), (Position{1, 4}));
    // F3 uses the text of the last dialog and opens none itself.
    Press(69, XK_F3);
    EXPECT_EQ(view->GetSelectionStart(), (Position{2, 0}));
    Press(69, XK_F3);
    EXPECT_EQ(view->GetSelectionStart(), (Position{0, 0})) << "round the end";
    // The match at (0, 0) is still selected. It ends at the caret, yet it is not found again:
    // looking backwards goes on from before the selection and round to the last line.
    With(50, XK_Shift_L, kRawShift, [&] { Press(69, XK_F3, -1, kRawShift); });
    EXPECT_EQ(view->GetSelectionStart(), (Position{2, 0})) << "Shift+F3 looks backwards";
    // Shift+F3 turns the direction for that one search only. Had it stayed, this would have found
    // (1, 4).
    Press(69, XK_F3);
    EXPECT_EQ(view->GetSelectionStart(), (Position{0, 0})) << "F3 goes on forwards";

    view->SetCursorPos({1, 0});
    // From here on the dialog answers as if cancelled.
    dialogs.find.reset();
    Ctrl(XK_f);
    EXPECT_STREQ(dialogs.offeredFind.back().text, "one") << "no selection: the last text is offered";
    EXPECT_FALSE(view->IsSelection()) << "a cancelled dialog changes nothing";
    EXPECT_EQ(view->GetCursorPos(), (Position{1, 0}));
    EXPECT_EQ(buffer.GetText(), "one two\r\ntwo one\r\none");
}

TEST_F(TextViewDialogTest, ReplaceTakesOneMatchOrAllOfThemInOneStep)
{
    const std::string text = "cat catalog\r\nCat cat";
    Open(text);
    // Without case, whole words, all matches: "Cat" is replaced too, and "catalog" is spared.
    dialogs.replace = ReplaceRequest{"cat", "dog", false, true, true};
    Ctrl(XK_h);
    EXPECT_EQ(buffer.GetText(), "dog catalog\r\ndog dog");
    // Three replacements close as one group, which tells the replacement text once.
    EXPECT_EQ(view->edits, (std::vector<Notified>{{CTextView::kEditReplace, "dog"}}));
    EXPECT_EQ(view->GetCursorPos(), (Position{1, 7}));
    Ctrl(XK_z);
    EXPECT_EQ(buffer.GetText(), text) << "one undo takes back every replacement";

    // With case, parts of words, all matches. Each of the five "a" is doubled once; looking again
    // inside the text just put in would never come to an end.
    dialogs.replace = ReplaceRequest{"a", "aa", true, false, true};
    Ctrl(XK_h);
    EXPECT_EQ(buffer.GetText(), "caat caataalog\r\nCaat caat") << "a replacement holding the text is not found again";
    Ctrl(XK_z);

    Open(text);
    // Past the start of the first "cat", so the first match from here is the one that begins
    // "catalog".
    view->SetCursorPos({0, 1});
    dialogs.replace = ReplaceRequest{"cat", "dog", true, false, false};
    Ctrl(XK_h);
    EXPECT_EQ(buffer.GetText(), text) << "the first press only finds";
    EXPECT_EQ(view->GetSelectionStart(), (Position{0, 4}));
    // The match found by the first press is still selected, so this press replaces it and then
    // selects the next one.
    Ctrl(XK_h);
    EXPECT_EQ(buffer.GetText(), "cat dogalog\r\nCat cat");
    EXPECT_EQ(view->GetSelectionStart(), (Position{1, 4})) << "with case: \"Cat\" is passed";
    EXPECT_STREQ(dialogs.offeredReplace.back().text, "cat");
    // Four presses of Ctrl+H, four entries: the handler belongs to the fixture, so the second Open
    // did not clear its records.
    EXPECT_EQ(dialogs.openDuring, (std::vector<bool>{true, true, true, true}));
}

// The dialog counts lines from 1 and the buffer from 0, so both directions of that conversion are
// checked here.
TEST_F(TextViewDialogTest, GoToLineMovesTheCaretToTheLinesStartInView)
{
    Open(NumberedLines(50));
    Key(XK_Down), Key(XK_Down), Key(XK_End);
    dialogs.line = 40;
    Ctrl(XK_g);
    ASSERT_EQ(dialogs.offeredLine.size(), 1u);
    EXPECT_EQ(dialogs.offeredLine[0].line, 3);
    EXPECT_EQ(dialogs.offeredLine[0].lineCount, 50);
    EXPECT_EQ(view->GetCursorPos(), (Position{39, 0}));
    EXPECT_LE(view->GetTopLine(), 39);
    EXPECT_GT(view->GetTopLine() + view->GetScreenLines(), 39);
    // Pairs of the number given and the line reached. Numbers outside 1 to 50 go to the nearest
    // line: 0 and -5 to the first, 51 and 1000000 to the last.
    for (const auto& [asked, line] : std::vector<std::pair<int, int>>{{0, 0}, {-5, 0}, {51, 49}, {1000000, 49}}) {
        dialogs.line = asked;
        Ctrl(XK_g);
        EXPECT_EQ(view->GetCursorPos(), (Position{line, 0})) << asked;
    }
    dialogs.line.reset();
    Ctrl(XK_g);
    EXPECT_EQ(view->GetCursorPos(), (Position{49, 0})) << "cancelled";
}

} // namespace
