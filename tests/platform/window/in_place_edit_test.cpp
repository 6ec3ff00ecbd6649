// The window layer's edit control on the headless backend: typing, the editing keys, the
// ways an edit ends and what each reports, and what it puts on the screen.
#include "WindowTestSupport.h"

#include "platform/gdiplus/GdiplusStartup.h"
#include "platform/window/CInPlaceEdit.h"
#include "platform/window/Clipboard.h"
#include "platform/window/WindowDispatcher.h"
#include "platform/window/PaintScope.h"

#include <X11/cursorfont.h>
#include <X11/keysym.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Drives a CInPlaceEdit with raw key, button and focus events on the headless backend, then checks
// its text, its listener's log and the host's pixels. Open builds a grey parent with a fresh edit
// in it, and the key helpers send a press and a release and run the dispatcher, so a check after
// them sees the finished effect. The tables hold lambdas that run after Open has replaced the
// edit, so they reach it through the fixture's members and keep no pointer of their own.
constexpr Gdiplus::ARGB kGrey = 0xFF808080, kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kSelection = 0xFF3078D0;
// COLORREF keeps red in its lowest byte and ARGB keeps blue there, so the same red is 0x000000FF
// here and 0xFFFF0000 above.
constexpr COLORREF kRedRef = 0x000000FF, kBlueRef = 0x00FF0000;
// The parent at (10, 10) of the host, the edit at (20, 30) of the parent: host pixels 30..230 x 40..64.
constexpr RECT kParentRect{10, 10, 310, 210}, kEditRect{20, 30, 220, 54};
// The row length of the host's picture: At multiplies by it, so it has to match the width of the
// host window.
constexpr int kHostWidth = 400;

// What the edit told its listener: the text at each change and at the end.
struct EditLog : IInPlaceEditListener {
    // Reads the text back from the control during the call, so the control must already hold the
    // new text when it reports a change.
    void OnEditTextChanged() override { changes.push_back(edit->GetWindowText()); }
    void OnEditEnded(bool tab, bool clickThrough) override
    {
        // The text is read while the control is ending, even when its parent is being destroyed,
        // so it must still be readable at that moment.
        ends.push_back(edit->GetWindowText());
        flags.emplace_back(tab, clickThrough);
    }
    // Not owned. The edit takes its listener in the constructor, so this can be set only
    // afterwards; a report before that would go through a null pointer.
    CInPlaceEdit* edit = nullptr;
    std::vector<std::string> changes, ends;
    std::vector<std::pair<bool, bool>> flags; // Tab, click-through
};

// A parent in one flat colour, so that a pixel tells whether the edit or the window behind it is
// showing.
class GreyWnd : public RecordingWnd {
public:
    GreyWnd()
    {
        // The handler captures this, so a copied GreyWnd would still paint the window it was
        // copied from.
        handlers[WM_PAINT] = [this](WPARAM, LPARAM) {
            CPaintScope paint(*this, true);
            Gdiplus::SolidBrush grey{Gdiplus::Color(kGrey)};
            // Far larger than the 300 x 200 parent, so the fill reaches its edges whatever part is
            // being repainted.
            paint.Graphics()->FillRectangle(&grey, 0.0f, 0.0f, 1000.0f, 1000.0f);
            return 0;
        };
    }
};

class InPlaceEditTest : public HeadlessWindowTest {
protected:
    void SetUp() override
    {
        // GDI+ has to run before a window paints, as GreyWnd fills itself with a GDI+ brush.
        ASSERT_EQ(Gdiplus::StartGdiplusForProcess(), Gdiplus::Ok);
        HeadlessWindowTest::SetUp();
    }

    // A fresh parent and an edit over it with the text all selected and the focus.
    void Open(DWORD style, const std::string& text)
    {
        // The old edit goes first, while its parent and the log it points to still exist.
        // Replacing the log first would leave a still open edit with a dangling listener.
        edit.reset();
        parent.reset();
        log = std::make_unique<EditLog>();
        parent = std::make_unique<GreyWnd>();
        edit = std::make_unique<CInPlaceEdit>(log.get());
        log->edit = edit.get();
        // Named in full because this class's own Open hides the base's.
        HeadlessWindowTest::Open(*parent, kParentRect);
        // Created without WS_VISIBLE and shown only once its colours, text and selection are set,
        // so the first picture is already the final one.
        ASSERT_TRUE(edit->CreateEdit(WS_CHILD | style, kEditRect, parent.get(), 4));
        edit->SetColours(kRedRef, kBlueRef);
        // Setting the text from code is not reported as a change: the tests expect the first entry
        // of the log to come from the first key typed or the first paste.
        edit->SetWindowText(text);
        edit->SetFocus();
        // With everything selected, the first character typed replaces the text, so a case that
        // edits inside it first presses Home or End.
        edit->SelectAll();
        edit->ShowWindow(SW_SHOW);
        SyncAndDispatch();
    }

    // A character of -1 means that the key types nothing, as for the arrows. The release never
    // carries a character, so one Press types at most one.
    void Press(unsigned keycode, unsigned long keysym, int character = -1, unsigned state = 0)
    {
        backend->Key(keycode, keysym, true, m_time++, state, character);
        backend->Key(keycode, keysym, false, m_time++, state);
        SyncAndDispatch();
    }
    // Each character uses the same keycode, so the text comes from the character argument. The
    // cast to unsigned char matters for bytes from 0x80 up: where char is signed, 0xE9 would
    // otherwise arrive as a negative number.
    void Type(const std::string& text)
    {
        for (const char c : text)
            Press(38, static_cast<unsigned char>(c), static_cast<unsigned char>(c));
    }
    void Return() { Press(36, XK_Return, '\r'); }
    void Escape() { Press(9, XK_Escape, 0x1B); }
    void End() { Press(115, XK_End); }
    void Home() { Press(110, XK_Home); }
    void Left() { Press(113, XK_Left); }
    void Up() { Press(111, XK_Up); }
    // X reports the modifiers as they were just before an event, so Shift goes down with state 0
    // and comes up with kRawShift. The keys in between pass their own state: Home() passes 0, so
    // there the selection rests on Shift's own key event.
    void WithShift(const std::function<void()>& keys)
    {
        backend->Key(50, XK_Shift_L, true, m_time++);
        keys();
        backend->Key(50, XK_Shift_L, false, m_time++, kRawShift);
        SyncAndDispatch();
    }

    // The picture is one array, row after row: host pixel (30, 40) is entry 40 * 400 + 30 = 16030.
    // The alpha byte is forced to opaque so that the result compares equal to the ARGB constants.
    uint32_t At(int x, int y) const { return backend->Picture(host)[size_t(y) * kHostWidth + size_t(x)] | 0xFF000000u; }
    // The host's pixels the edit covers, row after row.
    std::vector<uint32_t> EditPixels() const
    {
        // 24 rows of 200 pixels, 4800 in all, always in the same order, so two pictures can be
        // compared as plain vectors.
        std::vector<uint32_t> out;
        for (int y = 40; y < 64; ++y)
            for (int x = 30; x < 230; ++x)
                out.push_back(At(x, y));
        return out;
    }
    // Looks for an exact match, so the blended pixels at a glyph's edge don't count: at least one
    // pixel must have the full colour.
    bool Shows(Gdiplus::ARGB colour) const
    {
        // Kept in a variable because EditPixels returns a new vector at each call, and begin and
        // end must come from the same one.
        const std::vector<uint32_t> pixels = EditPixels();
        return std::find(pixels.begin(), pixels.end(), colour) != pixels.end();
    }

    // Members are destroyed from last to first, so the edit goes before its parent and the log
    // goes after both, the order Open keeps too.
    std::unique_ptr<EditLog> log;
    std::unique_ptr<GreyWnd> parent;
    std::unique_ptr<CInPlaceEdit> edit;
    // The time stamp in milliseconds, one more for each event and never set back within a test.
    // Events thus lie close together, and clicks at one place count as a double-click.
    uint32_t m_time = 1000;
};

// Runs each ending on a fresh edit in which "abc" was typed over "start", so the reported text
// shows whether the typing was kept or, with Escape, undone.
TEST_F(InPlaceEditTest, EachWayOfEndingReportsTheTextOnceAndRemovesTheControl)
{
    struct Case {
        const char* name;
        std::function<void()> end;
        std::string text;
        std::pair<bool, bool> flags{false, false}; // Tab, click-through
    };
    // Declared ahead of the table because the lambdas hold a reference to it.
    RecordingWnd other;
    const std::vector<Case> cases = {
        {"Enter", [&] { Return(); }, "abc"},
        {"Tab", [&] { Press(23, XK_Tab, '\t'); }, "abc", {true, false}},
        {"Escape puts back the text it had", [&] { Escape(); }, "start"},
        {"the focus goes elsewhere", [&] { other.SetFocus(); }, "abc"},
        {"a click on our window outside it",
         [&] {
             // The parent covers host pixels 10..310 x 10..210; the edit 30..230 x 40..64.
             backend->MoveTo({100 + 280, 50 + 150}, m_time++);
             // Only the press is sent: it must end the edit by itself. The release follows at the
             // end of the round. Host point (280, 150) is within the parent but right of and below
             // the edit.
             backend->Button(1, true, m_time++);
             SyncAndDispatch();
         },
         "abc",
         {false, true}},
        {"another client takes the focus", [&] { backend->FocusAway(host, m_time++), SyncAndDispatch(); }, "abc"},
        {"the parent is destroyed", [&] { parent->DestroyWindow(); }, "abc"},
        {"the owner ends it", [&] { edit->EndEdit(); }, "abc"},
        {"the owner ends it as a Tab would", [&] { edit->EndEdit(true, false); }, "abc", {true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(0, "start");
        // Lies to the right of the parent, which ends at x 310, so it covers neither the parent
        // nor the edit.
        HeadlessWindowTest::Open(other, {350, 10, 390, 50});
        edit->SetFocus();
        Type("abc");
        EXPECT_TRUE(log->ends.empty());
        c.end();
        // Comparing with a list of one checks the text and the number of reports together.
        EXPECT_EQ(log->ends, std::vector<std::string>{c.text});
        EXPECT_EQ(log->flags, (std::vector<std::pair<bool, bool>>{c.flags}));
        EXPECT_FALSE(edit->IsWindow());
        // The window is gone but the object lives on, so an owner that ends the edit late must
        // cause no second report.
        edit->EndEdit();
        EXPECT_EQ(log->ends.size(), 1u) << "ends once";
        // Only the first three changes are compared, so a change reported while the edit ends does
        // not matter here.
        const std::vector<std::string> typed{"a", "ab", "abc"};
        EXPECT_TRUE(std::equal(typed.begin(), typed.end(), log->changes.begin())) << "each key reported";
        other.DestroyWindow();
        // Lets go of the button that the click case left down, so that the next round starts with
        // none held.
        backend->Button(1, false, m_time++);
        SyncAndDispatch();
    }
}

TEST_F(InPlaceEditTest, AClickInsideMovesTheCaretAndKeepsEditing)
{
    Open(0, "start");
    // MoveTo takes screen points, and the host stands at (100, 50): adding the parent's and the
    // edit's offsets gives a point 1 pixel right and 5 down from the edit's corner.
    backend->MoveTo({100 + 10 + 20 + 1, 50 + 10 + 30 + 5}, m_time++); // the left end of the text
    backend->Button(1, true, m_time++);
    backend->Button(1, false, m_time++);
    SyncAndDispatch();
    // The click also dropped the selection: had it stayed, "W" would have replaced "start" and not
    // gone in front of it.
    Type("W");
    EXPECT_TRUE(edit->IsWindow());
    EXPECT_EQ(edit->GetWindowText(), "Wstart");
    EXPECT_TRUE(log->ends.empty());
}

TEST_F(InPlaceEditTest, EditingKeysChangeTheTextAtTheCaret)
{
    struct Case {
        const char* name;
        DWORD style;
        std::string text;
        std::function<void()> keys;
        std::string expected;
    };
    // "hello" with End, Left, Left leaves the caret after "hel", so X gives "helXlo". A line end
    // is two characters, CR LF, but one step for the caret and for Backspace: "a\r\nb" with the
    // caret before "b" becomes "ab" at one key. Up keeps the column if the line above is long
    // enough and otherwise stops at its end.
    const std::vector<Case> cases = {
        {"typing replaces the selection", 0, "hello", [&] { Type("x"); }, "x"},
        {"Backspace at the end", 0, "hello", [&] { End(), Press(22, XK_BackSpace, 8); }, "hell"},
        {"Delete at the start", 0, "hello", [&] { Home(), Press(119, XK_Delete); }, "ello"},
        {"Backspace at the start", 0, "hello", [&] { Home(), Press(22, XK_BackSpace, 8); }, "hello"},
        {"the arrows move the caret", 0, "hello", [&] { End(), Left(), Left(), Type("X"); }, "helXlo"},
        {"Right stops at the end", 0, "hi", [&] { End(), Press(114, XK_Right), Type("Z"); }, "hiZ"},
        {"Shift selects", 0, "hello", [&] { End(), Left(), WithShift([&] { Home(); }), Type("J"); }, "Jo"},
        {"a control character types nothing", 0, "hi", [&] { End(), Press(38, XK_a, 0x01, kRawControl); }, "hi"},
        {"Enter makes a new line", ES_MULTILINE, "one", [&] { End(), Return(), Type("two"); }, "one\r\ntwo"},
        {"Backspace joins lines", ES_MULTILINE, "a\r\nb", [&] { End(), Left(), Press(22, XK_BackSpace, 8); }, "ab"},
        {"Up keeps the column", ES_MULTILINE, "one\r\ntwo", [&] { End(), Up(), Type("Z"); }, "oneZ\r\ntwo"},
        {"Up on a shorter line", ES_MULTILINE, "a\r\nlong", [&] { End(), Up(), Type("Z"); }, "aZ\r\nlong"},
        {"Down to the line below", ES_MULTILINE, "one\r\ntwo",
         [&] { Home(), Up(), Press(116, XK_Down), Type("Q"); }, "one\r\nQtwo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.style, c.text);
        c.keys();
        EXPECT_TRUE(edit->IsWindow());
        EXPECT_EQ(edit->GetWindowText(), c.expected);
        // No editing key may end the edit; with ES_MULTILINE that includes Enter, which ends a
        // single-line one.
        EXPECT_TRUE(log->ends.empty());
    }
}

TEST_F(InPlaceEditTest, TheControlCoversItsRectangleInItsColours)
{
    Open(0, "start");
    EXPECT_EQ(backend->CursorShape(), unsigned(XC_xterm)) << "the text beam over it";
    // Right and bottom are exclusive: the edit covers x 30 to 229 and y 40 to 63. The grey points
    // are the nearest ones just outside, so a shift by one pixel would show.
    EXPECT_EQ(At(29, 39), kGrey);
    EXPECT_EQ(At(30, 40), kBlue) << "the top-left corner";
    EXPECT_EQ(At(229, 63), kBlue) << "the bottom-right corner";
    EXPECT_EQ(At(230, 63), kGrey);
    EXPECT_EQ(At(229, 64), kGrey);
    EXPECT_TRUE(Shows(kSelection)) << "the text starts all selected";
    Type("abc");
    EXPECT_FALSE(Shows(kSelection));
    EXPECT_TRUE(Shows(kRed)) << "the text and the caret in the text colour";
    // Enter destroys the control, and the dispatcher run in Press lets the parent repaint the
    // uncovered area before the pixels are read.
    Return();
    EXPECT_EQ(At(30, 40), kGrey) << "the parent shows again where the control was";
    EXPECT_EQ(At(229, 63), kGrey);
}

TEST_F(InPlaceEditTest, APasswordShowsACircleForEachCharacterAndGivesNothingToTheClipboard)
{
    // End drops the selection and puts the caret after the last mark, so two pictures differ only
    // by what the text itself draws.
    const auto picture = [&](DWORD style, const std::string& text) {
        Open(style, text);
        End();
        return EditPixels();
    };
    const std::vector<uint32_t> password = picture(ES_PASSWORD, "abc");
    EXPECT_EQ(picture(ES_PASSWORD, "xyz"), password) << "the echo tells nothing of the characters";
    EXPECT_NE(picture(ES_PASSWORD, "abcd"), password) << "one mark a character";
    // Three stars in an ordinary edit have the same count as the password's marks, so only their
    // shape can make the pictures differ.
    EXPECT_NE(picture(0, "***"), password) << "circles, not stars";
    EXPECT_NE(picture(0, "abc"), password);

    Open(ES_PASSWORD, "secret");
    // Puts another program's text on the clipboard, so a copy or cut that wrongly went through
    // would be seen replacing it.
    backend->Clipboards().GiveToOther("theirs");
    const auto ctrl = [&](unsigned keycode, unsigned long keysym) {
        backend->Key(37, XK_Control_L, true, m_time++);
        Press(keycode, keysym, -1, kRawControl);
        backend->Key(37, XK_Control_L, false, m_time++, kRawControl);
        SyncAndDispatch();
    };
    // Selecting everything first gives copy and cut something to take, so the unchanged clipboard
    // is due to the password style and not to an empty selection.
    ctrl(38, XK_a);
    ctrl(54, XK_c);
    ctrl(53, XK_x);
    EXPECT_EQ(backend->Clipboards().TextForOther(), "theirs") << "no copy, no cut";
    EXPECT_EQ(edit->GetWindowText(), "secret");
    ctrl(55, XK_v);
    EXPECT_EQ(edit->GetWindowText(), "theirs") << "a paste still replaces the selection";
}

TEST_F(InPlaceEditTest, BoldAndItalicAreBitsOfTheStyleSoBothShowTogether)
{
    std::vector<std::vector<uint32_t>> pictures;
    // In GDI+ 1 is bold, 2 is italic and 3 is both. The six pairs compared below all differ only
    // if 3 is read as two bits and not as a value of its own.
    for (const int style : {0, 1, 2, 3}) {
        Open(0, "abc");
        edit->SetFontSpec("Arial", style, 20);
        End();
        pictures.push_back(EditPixels());
    }
    for (size_t a = 0; a < pictures.size(); ++a)
        for (size_t b = a + 1; b < pictures.size(); ++b)
            EXPECT_NE(pictures[a], pictures[b]) << "styles " << a << " and " << b;
}

TEST_F(InPlaceEditTest, AControlWhoseListenerLeftFirstReportsNothingAtItsEnd)
{
    Open(0, "start");
    Type("x");
    // A listener that is destroyed before the control has to detach first, as the control keeps a
    // plain pointer to it. Here the log stays alive, so that a report made after all could be
    // seen.
    edit->DetachListener();
    parent->DestroyWindow();
    EXPECT_FALSE(edit->IsWindow());
    EXPECT_TRUE(log->ends.empty());
}

// Keys with Ctrl or Shift held, as the keyboard sends them: the modifier goes down first.
class InPlaceEditKeysTest : public InPlaceEditTest {
protected:
    // The state is that of the modifier's release, where it still counts as held. The keys inside
    // must pass their own state, and for two modifiers the calls are nested, as in the
    // Ctrl+Shift+Left case.
    void With(unsigned keycode, unsigned long keysym, unsigned state, const std::function<void()>& keys)
    {
        backend->Key(keycode, keysym, true, m_time++);
        keys();
        backend->Key(keycode, keysym, false, m_time++, state);
        SyncAndDispatch();
    }
    void Ctrl(const std::function<void()>& keys) { With(37, XK_Control_L, kRawControl, keys); }
    void Ctrl(unsigned keycode, unsigned long keysym)
    {
        Ctrl([&] { Press(keycode, keysym, -1, kRawControl); });
    }
    void Shift(unsigned keycode, unsigned long keysym)
    {
        WithShift([&] { Press(keycode, keysym, -1, kRawShift); });
    }
    void Right() { Press(114, XK_Right); }
};

TEST_F(InPlaceEditKeysTest, SelectionAndClipboardKeysWorkAsTheSystemControlsDo)
{
    struct Case {
        const char* name;
        DWORD style;
        std::string text;
        std::function<void()> keys;
        std::string expected;
        std::optional<std::string> clipboard; // what another program then reads
    };
    // Each round offers "theirs" before its keys, so finding it again afterwards means that the
    // edit wrote nothing to the clipboard.
    const std::optional<std::string> untouched = "theirs";
    // "one two" with End and Ctrl+Left puts the caret at index 4, before "two", so X gives "one
    // Xtwo"; a second Ctrl+Left crosses the space to index 0. In the last case the keysym is XK_a
    // but the character 0xE9, and the text gets the character.
    const std::vector<Case> cases = {
        {"Shift+Right selects a character", 0, "hello", [&] { Home(), Shift(114, XK_Right), Type("J"); }, "Jello",
         untouched},
        {"Shift+End selects to the end", 0, "hello", [&] { Home(), Right(), Shift(115, XK_End), Type("i"); }, "hi",
         untouched},
        {"Shift+Home selects to the start", 0, "hello", [&] { End(), Left(), Shift(110, XK_Home), Type("J"); }, "Jo",
         untouched},
        {"Ctrl+Left goes to the start of the word", 0, "one two", [&] { End(), Ctrl(113, XK_Left), Type("X"); },
         "one Xtwo", untouched},
        {"Ctrl+Left over spaces to the word before", 0, "one two",
         [&] { End(), Ctrl(113, XK_Left), Ctrl(113, XK_Left), Type("X"); }, "Xone two", untouched},
        {"Ctrl+Right to the start of the next word", 0, "one two", [&] { Home(), Ctrl(114, XK_Right), Type("X"); },
         "one Xtwo", untouched},
        {"Ctrl+Right stops at the end", 0, "one", [&] { Home(), Ctrl(114, XK_Right), Type("X"); }, "oneX", untouched},
        {"Ctrl+Shift+Left selects the word",
         0, "one two",
         [&] { End(), Ctrl([&] { WithShift([&] { Press(113, XK_Left, -1, kRawControl | kRawShift); }); }), Type("X"); },
         "one X", untouched},
        {"Ctrl+A selects everything", 0, "hello", [&] { End(), Ctrl(38, XK_a), Type("Z"); }, "Z", untouched},
        {"Ctrl+C copies the selection", 0, "hello", [&] { Home(), Shift(114, XK_Right), Ctrl(54, XK_c); }, "hello",
         "h"},
        {"Ctrl+Insert copies", 0, "hello", [&] { Ctrl(118, XK_Insert); }, "hello", "hello"},
        {"copy without a selection keeps the clipboard", 0, "hello", [&] { End(), Ctrl(54, XK_c); }, "hello",
         untouched},
        {"Ctrl+X cuts", 0, "hello", [&] { End(), Shift(113, XK_Left), Ctrl(53, XK_x); }, "hell", "o"},
        {"Shift+Delete cuts", 0, "hello", [&] { Shift(119, XK_Delete); }, "", "hello"},
        {"Ctrl+V pastes over the selection", 0, "hello", [&] { Ctrl(55, XK_v); }, "theirs", untouched},
        {"Shift+Insert pastes at the caret", 0, "ab", [&] { End(), Left(), Shift(118, XK_Insert); }, "atheirsb",
         untouched},
        {"lines copy with CR LF and reach others with LF", ES_MULTILINE, "a\r\nb", [&] { Ctrl(54, XK_c); },
         "a\r\nb", "a\nb"},
        {"a typed character of the code page's upper half", 0, "", [&] { Press(38, XK_a, 0xE9); }, "\xE9",
         untouched},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.style, c.text);
        // Given after Open and before the keys, so that a paste in the case already finds it.
        backend->Clipboards().GiveToOther("theirs");
        c.keys();
        EXPECT_TRUE(edit->IsWindow());
        EXPECT_EQ(edit->GetWindowText(), c.expected);
        EXPECT_EQ(backend->Clipboards().TextForOther(), c.clipboard);
        EXPECT_TRUE(log->ends.empty());
    }
}

TEST_F(InPlaceEditKeysTest, APasteTakesWhatTheLinesAllowAndRefusesTooMuch)
{
    struct Case {
        const char* name;
        DWORD style;
        std::optional<std::string> theirs; // UTF-8 with '\n'
        std::string expected;
        size_t changes;
    };
    // The six UTF-8 bytes are two characters: the euro sign is 0x80 in the code page, and the
    // snowman is not in it and becomes '?'. The last text is one byte over the limit and is
    // refused whole, not cut to fit.
    const std::vector<Case> cases = {
        {"a single line takes the first line", 0, "first\nsecond", "first", 1},
        {"a CR LF ends the first line too", 0, "first\r\nsecond", "first", 1},
        {"many lines take them all", ES_MULTILINE, "first\nsecond", "first\r\nsecond", 1},
        {"characters outside the code page become '?'", 0, "\xE2\x82\xAC\xE2\x98\x83", "\x80?", 1},
        {"nothing offered changes nothing", 0, std::nullopt, "old", 0},
        {"more than 16 MiB is refused", 0, std::string(kClipboardReadLimit + 1, 'z'), "old", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.style, "old");
        backend->Clipboards().GiveToOther(c.theirs);
        Ctrl(55, XK_v);
        EXPECT_EQ(edit->GetWindowText(), c.expected);
        // A paste over the selection removes and inserts but is reported as one change; a refused
        // one reports none.
        EXPECT_EQ(log->changes.size(), c.changes);
    }
}

TEST_F(InPlaceEditKeysTest, TheMouseSelectsByDragAndWordsByDoubleClick)
{
    // Host pixels of the edit's text row: x from 30 (plus the 2-pixel margin), y 40..64.
    const auto press = [&](int x, unsigned state = 0) {
        backend->MoveTo({100 + x, 50 + 50}, m_time++, state);
        backend->Button(1, true, m_time++, state);
        SyncAndDispatch();
    };
    const auto release = [&] {
        backend->Button(1, false, m_time++);
        SyncAndDispatch();
    };
    Open(0, "alpha beta gamma");
    press(31);
    // Moving with the button down stretches the selection from x 31, before the first letter, to x
    // 229, past the last one.
    backend->MoveTo({100 + 229, 50 + 50}, m_time++, 0);
    SyncAndDispatch();
    release();
    Type("X");
    EXPECT_EQ(edit->GetWindowText(), "X") << "a drag over the whole text selects it";

    Open(0, "alpha beta gamma");
    press(31);
    release();
    const int betaX = 31 + 70; // inside "beta" in Arial as high as the edit (24 pixels)
    // The click at x 31 was only a few milliseconds ago, so the 70 pixels between them are what
    // makes this a first click. The next press at the same place is then the second one and
    // selects "beta" without the space after it.
    press(betaX);
    release();
    press(betaX);
    release();
    Type("X");
    EXPECT_EQ(edit->GetWindowText(), "alpha X gamma") << "a double-click selects the word";
    EXPECT_TRUE(log->ends.empty());

    Open(0, "alpha beta gamma");
    // A plain click at the left end drops the selection and sets the fixed end, from which the
    // click with Shift then extends.
    press(31);
    release();
    backend->Key(50, XK_Shift_L, true, m_time++);
    press(229, kRawShift);
    release();
    backend->Key(50, XK_Shift_L, false, m_time++, kRawShift);
    SyncAndDispatch();
    Type("Y");
    EXPECT_EQ(edit->GetWindowText(), "Y") << "Shift with a click extends the selection to it";
}

TEST_F(InPlaceEditKeysTest, AMultiLineControlWithoutHorizontalScrollWrapsAtWords)
{
    // 200 pixels wide, rows 12 pixels high: the words go on the rows below. A row's ink
    // is looked for below the descenders of the row above.
    const std::string words = "alpha beta gamma delta epsilon zeta eta theta iota kappa";
    // Row 0 is read at y 43 to 51 and row 1 at y 55 to 63. A pixel that isn't the background
    // counts as ink, and the x range leaves out a few pixels at either side.
    const auto rowsWithInk = [&] {
        std::vector<bool> ink(2, false);
        for (int row = 0; row < 2; ++row)
            for (int y = 40 + row * 12 + 3; y < 40 + row * 12 + 12; ++y)
                for (int x = 34; x < 226; ++x)
                    ink[size_t(row)] = ink[size_t(row)] || At(x, y) != kBlue;
        return ink;
    };
    for (const DWORD scrolls : {DWORD(0), ES_AUTOHSCROLL}) {
        SCOPED_TRACE(scrolls ? "scrolling" : "wrapping");
        Open(ES_MULTILINE | scrolls, words);
        edit->SetFontSpec("Arial", 0, 12);
        Home();
        Press(116, XK_Down);
        Type("X");
        // An X at index 0 or after all the words would mean that Down found no second row, as with
        // ES_AUTOHSCROLL, where the text stays on one.
        const bool wraps = scrolls == 0;
        // Down goes to the next row: in the wrapped line that is a row of the same line.
        EXPECT_EQ(edit->GetWindowText().find('X') > 0 && edit->GetWindowText().find('X') < words.size(), wraps);
        if (wraps) {
            const size_t x = edit->GetWindowText().find('X');
            EXPECT_EQ(edit->GetWindowText()[x - 1], ' ') << "a row starts at a word";
        }
        EXPECT_EQ(rowsWithInk(), (std::vector<bool>{true, wraps}));
    }
}

TEST_F(InPlaceEditKeysTest, AnOpenEditTakesTheServersFocusGivesItBackAndGrabsNoPointer)
{
    WindowDispatcher& dispatcher = WindowLayer::Existing()->Dispatcher();
    dispatcher.SetTakesInputFocus(false); // as in a plug-in: the host keeps the focus
    struct Case {
        const char* name;
        std::function<void()> end;
        NativeWindow focusAfter; // 0: the host's window
    };
    RecordingWnd other;
    // A window of another client, away from the host, that can hold the focus in its own right.
    const NativeWindow elsewhere = backend->CreateForeign({600, 50, 700, 150});
    const std::vector<Case> cases = {
        {"Enter gives it back", [&] { Return(); }, 0},
        {"Escape gives it back", [&] { Escape(); }, 0},
        {"the component ends it", [&] { edit->EndEdit(); }, 0},
        {"the parent goes", [&] { parent->DestroyWindow(); }, 0},
        {"another client that took it keeps it", [&] { backend->FocusAway(elsewhere, m_time++), SyncAndDispatch(); },
         elsewhere},
        // A plug-in's editor closes by hiding its window: nothing in it may keep the focus.
        {"the parent is hidden", [&] { parent->ShowWindow(SW_HIDE); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each round with the focus on the host, as the round before may have left it
        // elsewhere; this is the window the edit must give it back to.
        backend->SetInputFocus(host, 0);
        Open(0, "text");
        EXPECT_EQ(backend->Focus(), edit->Native()) << "keys reach it wherever the pointer is";
        EXPECT_EQ(backend->Grabbed(), 0u) << "no grab while no button is held";
        backend->MoveTo({100 + 100, 50 + 50}, m_time++);
        backend->Button(1, true, m_time++);
        backend->Button(1, false, m_time++);
        SyncAndDispatch();
        EXPECT_EQ(backend->Grabbed(), 0u) << "none after a click in it either";
        // Capture is the window layer's own record of who gets the mouse, while a grab is held at
        // the server. The edit keeps the first without the second, so other programs still get
        // their clicks.
        EXPECT_EQ(CWnd::GetCapture(), edit.get()) << "the capture back after the release";
        c.end();
        EXPECT_FALSE(edit->IsWindow());
        EXPECT_EQ(log->ends.size(), 1u);
        EXPECT_EQ(backend->Focus(), c.focusAfter ? c.focusAfter : host);
    }
    // Puts back the setting changed at the start.
    dispatcher.SetTakesInputFocus(true);
}

} // namespace
