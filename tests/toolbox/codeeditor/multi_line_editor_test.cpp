// The embedded code editor on the headless window backend: the margin's numbers and
// markers, bookmarks from the margin, line backgrounds, the colour runs, and what it tells
// its owner.
#include "tests/platform/window/WindowTestSupport.h"

#include "engine/protocol/CMultiLineEditorParser.h"
#include "platform/gdiplus/GdiplusStartup.h"
#include "platform/window/DialogService.h"
#include "tests/toolbox/codeeditor/ColourLines.h"
#include "toolbox/codeeditor/CMultiLineEditor.h"
#include "toolbox/codeeditor/CodeColouring.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Drives CMultiLineEditor in two settings and reads the outcome from pixels, line flags and calls
// to its owner. MultiLineEditorTest opens it as a child window on the headless backend, feeds it
// keys, mouse buttons and focus changes, and calls SyncAndDispatch so that events are handled
// before the picture is read. MultiLineRenderTest has no window and paints onto a bitmap through
// RenderToGraphics, with the colour runs set by hand. RecordingOwner outlives the editor in both
// fixtures and records what the editor reports. Positions are zero-based pairs of line and column.
constexpr RECT kViewRect{10, 10, 310, 210};
// kViewX and kViewY must equal the left and top of kViewRect, because At and RightClick use them
// to turn client coordinates into host ones. kHostWidth is the row length of the host's picture,
// so a wrong value would make At read from another row.
constexpr int kHostWidth = 400, kViewX = 10, kViewY = 10;

constexpr uint32_t Rgb(uint8_t r, uint8_t g, uint8_t b) { return 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | b; }

// Colours DSP code and marks the line where the colouring stopped.
struct DspColouring : CMultiLineEditorParser {
    Language GetLanguage() override { return kDspCode; }
    int OnColoured(int errorLine) override { return errorLine; }
};

struct RecordingOwner : IEmbeddedEditor {
    float GetFontHeight() override { return 8; } // the margin fits the test's view
    CMultiLineEditorParser* GetParser() override { return parser; }
    CMultiLineEditorParser* parser = nullptr;
    void OnTextChanged() override { ++changes; }
    void OnEditFinished(CMultiLineStateData* before, CMultiLineStateData* after) override
    {
        // Stores copies of both states, so a test can compare them after the call has returned.
        finished.push_back({*before, *after});
    }
    int changes = 0;
    std::vector<std::pair<CMultiLineStateData, CMultiLineStateData>> finished;
};

// The break goes before each line but the first, so Lines(3) has three lines of one "x" and no
// empty line at the end.
std::string Lines(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += (i ? "\r\n" : "") + std::string("x");
    return text;
}

class MultiLineEditorTest : public HeadlessWindowTest {
protected:
    void SetUp() override
    {
        ASSERT_EQ(Gdiplus::StartGdiplusForProcess(), Gdiplus::Ok);
        HeadlessWindowTest::SetUp();
    }
    void TearDown() override
    {
        // A test's handler is a local of its body and is gone by now, so the pointer is dropped
        // before the editor is destroyed.
        SetDialogHandler(nullptr);
        editor.reset();
        HeadlessWindowTest::TearDown();
    }
    // Hides the Open of HeadlessWindowTest, which a test must name in full to open another window.
    // Called again, it replaces the editor with a new one, so a loop can start each row with fresh
    // text and markers.
    void Open(const std::string& text)
    {
        editor = std::make_unique<CMultiLineEditor>(&owner);
        editor->SetText(text);
        ASSERT_TRUE(editor->CreateInForeign(host, WS_CHILD | WS_VISIBLE, kViewRect, CS_DBLCLKS));
        // A fixed-pitch font gives each character a cell of the same width, which lets the tests
        // find a column by multiplying GetCharWidth.
        editor->SelectFont("Courier New", 16);
        editor->SetFocus();
        SyncAndDispatch();
    }
    // Takes client coordinates of the editor, adds its place in the host and reads the host's
    // picture, stored row after row. The alpha bits are forced on so that the value compares equal
    // to one from Rgb.
    uint32_t At(int x, int y) const
    {
        return backend->Picture(host)[size_t(kViewY + y) * kHostWidth + size_t(kViewX + x)] | 0xFF000000u;
    }
    // The pixels of a client rectangle.
    std::vector<uint32_t> Area(int x0, int y0, int x1, int y1) const
    {
        std::vector<uint32_t> out;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                out.push_back(At(x, y));
        return out;
    }
    void RightClick(POINT client)
    {
        backend->MoveTo({100 + kViewX + client.x, 50 + kViewY + client.y}, m_time++);
        backend->Button(3, true, m_time++);
        backend->Button(3, false, m_time++);
        SyncAndDispatch();
    }
    int Width() { return editor->GetCharWidth(); }
    int Height() { return editor->GetLineHeight(); }
    // The middle of the marker circle of a visible row.
    POINT Circle(int row)
    {
        // Rebuilds the circle's place from the metrics: nine tenths of a line high, its right edge
        // one and a quarter characters left of the text. With a line height of 16 the diameter is
        // 14.4, and row 1 has its middle 7.2 below 16, cut to 23.
        const float d = float(Height()) * 0.9f;
        const float right = float(editor->GetMarginWidth() - Width() - Width() / 4);
        return {LONG(right - d / 2), LONG(float(row * Height()) + d / 2)};
    }

    RecordingOwner owner;
    std::unique_ptr<CMultiLineEditor> editor;
    uint32_t m_time = 1000;
};

// Whether every pixel lies between white and `ink`, channel by channel.
bool BetweenWhiteAnd(uint32_t pixel, uint32_t ink)
{
    for (int shift : {0, 8, 16}) {
        const int p = int(pixel >> shift & 0xFF), c = int(ink >> shift & 0xFF);
        // Smoothed glyph edges mix ink and white, so each channel must lie between the two, with 1
        // allowed for rounding: for an ink of 200 the value 199 passes and 198 doesn't. Black ink
        // lets every pixel pass.
        if (p < std::min(c, 255) - 1 || p > 255)
            return false;
    }
    return true;
}

TEST_F(MultiLineEditorTest, TheMarginWidensByACharacterAtTheHundredthLine)
{
    Open(Lines(99));
    const int w = Width();
    EXPECT_EQ(editor->GetDigitCount(), 2);
    // One character for each digit plus one and a half more: 3.5 widths for two digits, 4.5 for
    // three.
    EXPECT_EQ(editor->GetMarginWidth(), w * 3 + w / 2);
    // The number area, its separator and the one-character gap before the text.
    const int separator = editor->GetMarginWidth() - w - 1;
    EXPECT_EQ(At(1, 1), Rgb(248, 248, 248));
    EXPECT_EQ(At(separator, 3), Rgb(230, 230, 230));
    EXPECT_EQ(At(separator + 2, 3), Rgb(255, 255, 255));
    std::vector<uint32_t> number = Area(0, 0, separator, Height());
    EXPECT_TRUE(std::ranges::all_of(number, [](uint32_t p) { return BetweenWhiteAnd(p, Rgb(200, 200, 200)); }));
    EXPECT_TRUE(std::ranges::any_of(number, [](uint32_t p) { return p == Rgb(200, 200, 200); }));

    // The 100th line: three digits, the margin one character wider, the text moved right.
    editor->SetCursorPos({98, 1});
    SyncAndDispatch();
    owner.changes = 0;
    backend->Key(36, 0xff0d, true, m_time++, 0, '\r');
    backend->Key(36, 0xff0d, false, m_time++);
    SyncAndDispatch();
    EXPECT_EQ(editor->Text().GetLineCount(), 100);
    EXPECT_EQ(owner.changes, 1);
    EXPECT_EQ(editor->GetDigitCount(), 3);
    EXPECT_EQ(editor->GetMarginWidth(), w * 4 + w / 2);
    EXPECT_EQ(At(editor->GetMarginWidth() - w - 1, 3), Rgb(230, 230, 230));
    // The old separator's column now lies inside the wider number area and has its background.
    EXPECT_EQ(At(separator, 3), Rgb(248, 248, 248));
}

TEST_F(MultiLineEditorTest, MarkersShowInTheMarginAndTheLineBackground)
{
    Open("a\r\nb\r\nc");
    const int textX = editor->GetMarginWidth() + 5 * Width();
    editor->SetErrorMark(1, 0, true);
    // The line now has both markers, and the error is the one shown; the bookmark appears once the
    // error marks are cleared.
    editor->ToggleBookmark(1, 3);
    SyncAndDispatch();
    const POINT c = Circle(1);
    const int side = c.x - Height() * 3 / 10; // inside the circle, left of its text
    EXPECT_EQ(At(side, c.y), Rgb(220, 0, 0));
    EXPECT_EQ(At(textX, Height() + 2), Rgb(255, 240, 240));
    EXPECT_EQ(At(textX, 2), Rgb(255, 255, 255));
    const std::vector<uint32_t> mark = Area(c.x - 2, c.y - 4, c.x + 3, c.y + 4);
    // Green tells the parts apart: the red circle has 0 and white has 255, so a value above 160
    // must come from the text. Later the circle is 220, and the grey digit must fall below 175 but
    // never below 100.
    const auto green = [](uint32_t p) { return int(p >> 8 & 0xFF); };
    EXPECT_TRUE(std::ranges::any_of(mark, [&](uint32_t p) { return green(p) > 160; })); // the white "!"

    editor->ClearErrorMarks(-1);
    SyncAndDispatch();
    EXPECT_EQ(At(side, c.y), Rgb(220, 220, 220));
    EXPECT_EQ(At(textX, Height() + 2), Rgb(240, 240, 240));
    const std::vector<uint32_t> digit = Area(c.x - 3, c.y - 4, c.x + 4, c.y + 4);
    EXPECT_TRUE(std::ranges::any_of(digit, [&](uint32_t p) { return green(p) < 175; })); // the grey "3"
    EXPECT_FALSE(std::ranges::any_of(digit, [&](uint32_t p) { return green(p) < 100; }));
    EXPECT_EQ(editor->Text().GetLineFlags(1), 1u << 24);
    EXPECT_TRUE(editor->HasBookmarks());
}

TEST_F(MultiLineEditorTest, RightPressesInTheMarginToggleThePlainBookmark)
{
    Open("a\r\nb\r\nc");
    editor->ToggleBookmark(0, 2);
    const int h = Height();
    struct Press {
        int row;
        uint32_t flags0, flags2;
    };
    // A numbered bookmark stays; a bare line gets the plain bookmark, a second press clears it.
    const Press presses[] = {{0, 1u << 23, 0}, {2, 1u << 23, 0x80000000u}, {2, 1u << 23, 0}};
    // The presses build on each other: the second sets the bookmark that the third takes off
    // again. The flags of both lines are checked after each, so a press that reached the wrong row
    // would show.
    for (const Press& p : presses) {
        RightClick({2, p.row * h + h / 2});
        EXPECT_EQ(editor->Text().GetLineFlags(0), p.flags0) << p.row;
        EXPECT_EQ(editor->Text().GetLineFlags(2), p.flags2) << p.row;
    }
    RightClick({2, 2 * h + h / 2});
    EXPECT_EQ(At(Circle(2).x, Circle(2).y), Rgb(220, 220, 220));
    EXPECT_EQ(At(editor->GetMarginWidth() + 5 * Width(), 2 * h + 2), Rgb(235, 245, 235));
    // A press in the text moves the caret.
    RightClick({editor->GetMarginWidth() + 1, h + h / 2});
    EXPECT_EQ(editor->GetCursorPos(), (CTextBuffer::Position{1, 0}));
}

TEST_F(MultiLineEditorTest, MarkerOperationsKeepToTheText)
{
    Open(Lines(8));
    editor->SetErrorMark(2, 0, true);
    editor->SetErrorMark(5, 0, true);
    editor->SetWarningMark(5, 1, false);
    editor->SetNoteMark(3, 4, false);
    editor->SetErrorMark(8, 1, false);  // beyond the text
    editor->SetErrorMark(1, 8, false);  // no such mark
    std::vector<uint32_t> flags;
    for (int line = 0; line < 8; ++line)
        flags.push_back(editor->Text().GetLineFlags(line));
    EXPECT_EQ(flags, (std::vector<uint32_t>{0, 0, 0, 0x100000, 0, 0x201, 0, 0}));
    editor->SetWarningMark(-1, 1, false);
    editor->ClearNoteMarks(-1);
    EXPECT_EQ(editor->Text().GetLineFlags(5), 1u);
    EXPECT_EQ(editor->Text().GetLineFlags(3), 0u);
}

TEST_F(MultiLineEditorTest, LosingTheFocusReportsTheEditUnlessToItsOwnDialog)
{
    struct FocusTakingDialogs : DialogHandler {
        std::optional<FindRequest> AskFind(const FindRequest&) override
        {
            // Runs while the editor waits for the answer, so the focus goes to the other window in
            // the middle of OnEditFind.
            takeFocus();
            FindRequest answer;
            answer.text = "b";
            return answer;
        }
        std::function<void()> takeFocus;
    };
    RecordingWnd other;
    HeadlessWindowTest::Open(other, {350, 250, 390, 290});
    FocusTakingDialogs dialogs;
    dialogs.takeFocus = [&] {
        other.SetFocus();
        SyncAndDispatch();
    };
    SetDialogHandler(&dialogs);
    Open("a\r\nb");
    editor->SetErrorMark(1, 0, false);
    editor->OnEditFind();
    EXPECT_TRUE(owner.finished.empty());
    EXPECT_EQ(editor->GetSelectedText(), "b");

    editor->SetFocus();
    SyncAndDispatch();
    // Typed over the "b" that the search selected, the letter gives the changed text that the
    // report must carry.
    backend->Key(38, 'z', true, m_time++, 0, 'z');
    backend->Key(38, 'z', false, m_time++);
    SyncAndDispatch();
    other.SetFocus();
    SyncAndDispatch();
    ASSERT_EQ(owner.finished.size(), 1u);
    const auto& [before, after] = owner.finished[0];
    EXPECT_STREQ(before.text.GetString(), "a\r\nb");
    EXPECT_STREQ(after.text.GetString(), "a\r\nz");
    EXPECT_EQ(before.markers, (std::map<int32_t, int32_t>{{1, 1}}));
    EXPECT_EQ(after.markers, (std::map<int32_t, int32_t>{{1, 1}}));
}

TEST_F(MultiLineEditorTest, TheOwnerHearsOfEveryChangeOfTheText)
{
    Open("ab\r\ncd");
    struct Step {
        const char* name;
        std::function<void()> act;
        int changes; // what the owner hears
    };
    // A cut is heard as its group closes and again after the command; undo and redo once
    // each, whether or not they change anything.
    const Step steps[] = {
        {"a typed letter", [&] {
             backend->Key(38, 'z', true, m_time++, 0, 'z');
             backend->Key(38, 'z', false, m_time++);
             SyncAndDispatch();
         }, 1},
        {"undo", [&] { editor->Undo(); }, 1},
        {"redo", [&] { editor->Redo(); }, 1},
        {"redo with nothing to redo", [&] { editor->Redo(); }, 1},
        {"cut", [&] { editor->SetSelection({0, 0}, {0, 2}); editor->Cut(); }, 2},
    };
    // Each step starts from the text the one before left: "zab" after the letter, "ab" after undo,
    // "zab" after redo. The count is set back to 0 before each, so a number covers one step alone.
    for (const Step& step : steps) {
        owner.changes = 0;
        step.act();
        EXPECT_EQ(owner.changes, step.changes) << step.name;
    }
    EXPECT_EQ(editor->GetText(), "b\r\ncd"); // "zab" less its first two
}

TEST_F(MultiLineEditorTest, AForwardDeleteRepaintsTheWholeViewABackspaceOnlyTheRowsItTouched)
{
    DspColouring colouring;
    owner.parser = &colouring;
    const struct {
        const char* name;
        CTextView::Position caret;
        int key;
        int firstRow, endRow; // the rows repainted; endRow -1: down to the window's bottom
    } rows[] = {
        {"a caret move along the line", {1, 1}, VK_RIGHT, 1, 2},
        {"a caret move to the next line", {1, 1}, VK_DOWN, 1, 3},
        {"a backspace within the line", {1, 8}, VK_BACK, 1, 2},
        {"a backspace joining lines", {2, 0}, VK_BACK, 1, -1},
        {"a forward delete joining lines", {1, 9}, VK_DELETE, 0, -1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Open("float a;\r\nfloat bb;\r\nfloat c;");
        editor->Recolour();
        editor->SetCursorPos(row.caret);
        SyncAndDispatch();
        // Nothing may wait for repainting yet, or the rectangle read below would hold more than
        // the key's own share.
        ASSERT_EQ(editor->GetUpdateRect().Height(), 0);
        // Sent straight to the window and not followed by SyncAndDispatch, because painting would
        // empty the update rectangle before it is read.
        editor->SendMessage(WM_KEYDOWN, WPARAM(row.key), 1);
        const int bottom = kViewRect.bottom - kViewRect.top;
        const RECT expected{0, row.firstRow * Height(), kViewRect.right - kViewRect.left,
                            row.endRow < 0 ? bottom : row.endRow * Height()};
        const RECT update = editor->GetUpdateRect();
        EXPECT_EQ(update.left, expected.left);
        EXPECT_EQ(update.top, expected.top);
        EXPECT_EQ(update.right, expected.right);
        EXPECT_EQ(update.bottom, expected.bottom);
    }
}

TEST_F(MultiLineEditorTest, RestoringAStateSkipsMarkersOutsideTheTextAndClampsTheTopLine)
{
    Open("");
    CMultiLineStateData state;
    state.text = "a\r\nb\r\nc";
    state.markers = {{-1, 1}, {1, int32_t(1u << 22)}, {3, 1}};
    state.firstVisibleLine = 7;
    editor->RestoreState(state);
    CMultiLineStateData saved;
    editor->SaveState(saved);
    EXPECT_STREQ(saved.text.GetString(), "a\r\nb\r\nc");
    EXPECT_EQ(saved.markers, (std::map<int32_t, int32_t>{{1, int32_t(1u << 22)}}));
    EXPECT_EQ(saved.firstVisibleLine, 2);
    EXPECT_TRUE(editor->HasBookmarks());
}

// A windowless editor painting onto a bitmap, as a component's face does.
class MultiLineRenderTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 400, kHeight = 200;
    void SetUp() override
    {
        ASSERT_EQ(Gdiplus::StartGdiplusForProcess(), Gdiplus::Ok);
        picture = std::make_unique<Gdiplus::Bitmap>(kWidth, kHeight, Gdiplus::PixelFormat32bppARGB);
    }
    // The text coloured as DSP code, every line's runs from its spans.
    void Colour(const std::string& text)
    {
        editor.SetText(text);
        ColourSpanList spans;
        ColourDspCode(CString(text.c_str()), spans);
        editor.GetLineRuns() = ColourSpanList::SliceLines(spans, LineBoundsOf(text));
    }
    void Render(float zoom, Gdiplus::Rect rect = {0, 0, kWidth, kHeight})
    {
        Gdiplus::Graphics g(picture.get());
        Gdiplus::SolidBrush white{Gdiplus::Color(0xFFFFFFFF)};
        // The whole bitmap turns white, not only the rectangle, so that a pixel painted outside
        // the rectangle can be told.
        g.FillRectangle(&white, 0, 0, kWidth, kHeight);
        editor.RenderToGraphics(g, rect, zoom);
    }
    uint32_t At(int x, int y)
    {
        Gdiplus::Color c;
        picture->GetPixel(x, y, &c);
        return c.GetValue() | 0xFF000000u;
    }

    RecordingOwner owner;
    CMultiLineEditor editor{&owner};
    std::unique_ptr<Gdiplus::Bitmap> picture; // made once the graphics library runs
};

// The runs' colours (colour references) as the picture holds them.
uint32_t Argb(uint32_t colour) { return Rgb(uint8_t(colour), uint8_t(colour >> 8), uint8_t(colour >> 16)); }

TEST_F(MultiLineRenderTest, EachCharacterCellShowsItsRunsColour)
{
    const std::string text = "float x = 0.5;";
    Colour(text);
    ASSERT_EQ(editor.GetLineRuns().size(), 1u);
    Render(8);
    EXPECT_EQ(editor.GetLineHeight(), 16);
    const int w = editor.GetCharWidth(), h = editor.GetLineHeight(), left = editor.GetMarginWidth();
    // float: green; x: blue; =: magenta; 0.5: olive; ;: magenta (spaces black, so unseen).
    const std::vector<uint32_t> expected = {kGreen, kGreen, kGreen, kGreen, kGreen, kBlack, kBlue, kBlack,
                                            kMagenta, kBlack, kOlive, kOlive, kOlive, kMagenta};
    ASSERT_EQ(expected.size(), text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        int inked = 0;
        for (int y = 0; y < h; ++y)
            for (int x = left + int(i) * w; x < left + int(i + 1) * w; ++x) {
                const uint32_t p = At(x, y);
                inked += p != Rgb(255, 255, 255);
                EXPECT_TRUE(BetweenWhiteAnd(p, Argb(expected[i]))) << i << " at " << x << "," << y << std::hex << " " << p;
            }
        // Works both ways: a visible character must leave ink in its cell and a space must leave
        // none. Without it, a blank picture would pass the colour check.
        EXPECT_EQ(inked > 0, text[i] != ' ') << i;
    }
    // The margin: its area, the separator at its right, the grey number.
    const int separator = left - w - 1;
    EXPECT_EQ(At(1, 1), Rgb(248, 248, 248));
    EXPECT_EQ(At(separator, h / 2), Rgb(230, 230, 230));
    bool number = false;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < separator; ++x) {
            EXPECT_TRUE(BetweenWhiteAnd(At(x, y), Rgb(200, 200, 200)));
            number = number || At(x, y) == Rgb(200, 200, 200);
        }
    EXPECT_TRUE(number);
    // Below the text: white, no margin numbers.
    EXPECT_EQ(At(w, h + h / 2), Rgb(248, 248, 248));
    EXPECT_EQ(At(left + w, h + h / 2), Rgb(255, 255, 255));
}

TEST_F(MultiLineRenderTest, TextBeyondTheLastRunIsNotDrawnUntilColouredAgain)
{
    Colour("x");
    editor.SetText("xyz"); // typed since the colouring: the runs still end at "x"
    Render(8);
    const int w = editor.GetCharWidth(), left = editor.GetMarginWidth();
    const auto inked = [&](int column) {
        for (int y = 0; y < editor.GetLineHeight(); ++y)
            for (int x = left + column * w; x < left + (column + 1) * w; ++x)
                if (At(x, y) != Rgb(255, 255, 255))
                    return true;
        return false;
    };
    EXPECT_TRUE(inked(0));
    EXPECT_FALSE(inked(1));
    EXPECT_FALSE(inked(2));
    // Without any run list the line is drawn whole, in black.
    editor.GetLineRuns().clear();
    Render(8);
    EXPECT_TRUE(inked(2));
}

TEST_F(MultiLineRenderTest, TheMarginShowsOnlyWhereTheRectangleHasRoomForIt)
{
    struct Case {
        int width;
        int height;
        bool margin;
    };
    // Zoom 4: room is more than 160 pixels across and 8 down.
    for (const Case c : {Case{150, 100, false}, Case{160, 100, false}, Case{170, 100, true}, Case{170, 8, false}}) {
        editor.SetText("a");
        Render(4, {0, 0, c.width, c.height});
        EXPECT_EQ(editor.IsMarginShown(), c.margin) << c.width << "x" << c.height;
        EXPECT_EQ(At(1, 1) == Rgb(248, 248, 248), c.margin && c.height >= editor.GetLineHeight()) << c.width;
        // Nothing is painted outside the rectangle.
        EXPECT_EQ(At(c.width + 1, 1), Rgb(255, 255, 255));
    }
}

TEST_F(MultiLineRenderTest, MoreBelowTellsWhetherTheTextGoesOnPastTheRectangle)
{
    struct Case {
        int lines;
        int top;
        bool more;
    };
    // At zoom 5 a line is 10 pixels: 3 lines fit 35 pixels.
    for (const Case c : {Case{3, 0, false}, Case{4, 0, true}, Case{4, 1, false}, Case{1, 0, false}}) {
        std::string text = "a";
        for (int i = 1; i < c.lines; ++i)
            text += "\r\na";
        editor.SetText(text);
        editor.ScrollToLine(c.top);
        Render(5, {0, 0, 300, 35});
        EXPECT_EQ(editor.HasMoreBelow(), c.more) << c.lines << " from " << c.top;
    }
}

} // namespace
