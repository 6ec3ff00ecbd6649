// The window layer's edit control on the headless backend: typing, the editing keys, the
// ways an edit ends and what each reports, and what it puts on the screen.
#include "WindowTestSupport.h"

#include "platform/gdiplus/GdiplusStartup.h"
#include "platform/window/CInPlaceEdit.h"
#include "platform/window/PaintScope.h"

#include <X11/cursorfont.h>
#include <X11/keysym.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr Gdiplus::ARGB kGrey = 0xFF808080, kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kSelection = 0xFF3078D0;
constexpr COLORREF kRedRef = 0x000000FF, kBlueRef = 0x00FF0000;
// The parent at (10, 10) of the host, the edit at (20, 30) of the parent: host pixels 30..230 x 40..64.
constexpr RECT kParentRect{10, 10, 310, 210}, kEditRect{20, 30, 220, 54};
constexpr int kHostWidth = 400;

// What the edit told its listener: the text at each change and at the end.
struct EditLog : IInPlaceEditListener {
    void OnEditTextChanged() override { changes.push_back(edit->GetWindowText()); }
    void OnEditEnded() override { ends.push_back(edit->GetWindowText()); }
    CInPlaceEdit* edit = nullptr;
    std::vector<std::string> changes, ends;
};

class GreyWnd : public RecordingWnd {
public:
    GreyWnd()
    {
        handlers[WM_PAINT] = [this](WPARAM, LPARAM) {
            CPaintScope paint(*this, true);
            Gdiplus::SolidBrush grey{Gdiplus::Color(kGrey)};
            paint.Graphics()->FillRectangle(&grey, 0.0f, 0.0f, 1000.0f, 1000.0f);
            return 0;
        };
    }
};

class InPlaceEditTest : public HeadlessWindowTest {
protected:
    void SetUp() override
    {
        ASSERT_EQ(Gdiplus::StartGdiplusForProcess(), Gdiplus::Ok);
        HeadlessWindowTest::SetUp();
    }

    // A fresh parent and an edit over it with the text all selected and the focus.
    void Open(DWORD style, const std::string& text)
    {
        edit.reset();
        parent.reset();
        log = std::make_unique<EditLog>();
        parent = std::make_unique<GreyWnd>();
        edit = std::make_unique<CInPlaceEdit>(log.get());
        log->edit = edit.get();
        HeadlessWindowTest::Open(*parent, kParentRect);
        ASSERT_TRUE(edit->CreateEdit(WS_CHILD | style, kEditRect, parent.get(), 4));
        edit->SetColours(kRedRef, kBlueRef);
        edit->SetWindowText(text);
        edit->SetFocus();
        edit->SelectAll();
        edit->ShowWindow(SW_SHOW);
        SyncAndDispatch();
    }

    void Press(unsigned keycode, unsigned long keysym, int character = -1, unsigned state = 0)
    {
        backend->Key(keycode, keysym, true, m_time++, state, character);
        backend->Key(keycode, keysym, false, m_time++, state);
        SyncAndDispatch();
    }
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
    void WithShift(const std::function<void()>& keys)
    {
        backend->Key(50, XK_Shift_L, true, m_time++);
        keys();
        backend->Key(50, XK_Shift_L, false, m_time++, kRawShift);
        SyncAndDispatch();
    }

    uint32_t At(int x, int y) const { return backend->Picture(host)[size_t(y) * kHostWidth + size_t(x)] | 0xFF000000u; }
    // The host's pixels the edit covers, row after row.
    std::vector<uint32_t> EditPixels() const
    {
        std::vector<uint32_t> out;
        for (int y = 40; y < 64; ++y)
            for (int x = 30; x < 230; ++x)
                out.push_back(At(x, y));
        return out;
    }
    bool Shows(Gdiplus::ARGB colour) const
    {
        const std::vector<uint32_t> pixels = EditPixels();
        return std::find(pixels.begin(), pixels.end(), colour) != pixels.end();
    }

    std::unique_ptr<EditLog> log;
    std::unique_ptr<GreyWnd> parent;
    std::unique_ptr<CInPlaceEdit> edit;
    uint32_t m_time = 1000;
};

TEST_F(InPlaceEditTest, EachWayOfEndingReportsTheTextOnceAndRemovesTheControl)
{
    struct Case {
        const char* name;
        std::function<void()> end;
        std::string text;
    };
    RecordingWnd other;
    const std::vector<Case> cases = {
        {"Enter", [&] { Return(); }, "abc"},
        {"Tab", [&] { Press(23, XK_Tab, '\t'); }, "abc"},
        {"Escape puts back the text it had", [&] { Escape(); }, "start"},
        {"the focus goes elsewhere", [&] { other.SetFocus(); }, "abc"},
        {"a click outside",
         [&] {
             backend->MoveTo({400, 300}, m_time++);
             backend->Button(1, true, m_time++);
             SyncAndDispatch();
         },
         "abc"},
        {"the parent is destroyed", [&] { parent->DestroyWindow(); }, "abc"},
        {"the owner ends it", [&] { edit->EndEdit(); }, "abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(0, "start");
        HeadlessWindowTest::Open(other, {350, 10, 390, 50});
        edit->SetFocus();
        Type("abc");
        EXPECT_TRUE(log->ends.empty());
        c.end();
        EXPECT_EQ(log->ends, std::vector<std::string>{c.text});
        EXPECT_FALSE(edit->IsWindow());
        edit->EndEdit();
        EXPECT_EQ(log->ends.size(), 1u) << "ends once";
        const std::vector<std::string> typed{"a", "ab", "abc"};
        EXPECT_TRUE(std::equal(typed.begin(), typed.end(), log->changes.begin())) << "each key reported";
        other.DestroyWindow();
        backend->Button(1, false, m_time++);
        SyncAndDispatch();
    }
}

TEST_F(InPlaceEditTest, AClickInsideMovesTheCaretAndKeepsEditing)
{
    Open(0, "start");
    backend->MoveTo({100 + 10 + 20 + 1, 50 + 10 + 30 + 5}, m_time++); // the left end of the text
    backend->Button(1, true, m_time++);
    backend->Button(1, false, m_time++);
    SyncAndDispatch();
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
        EXPECT_TRUE(log->ends.empty());
    }
}

TEST_F(InPlaceEditTest, TheControlCoversItsRectangleInItsColours)
{
    Open(0, "start");
    EXPECT_EQ(backend->CursorShape(), unsigned(XC_xterm)) << "the text beam over it";
    EXPECT_EQ(At(29, 39), kGrey);
    EXPECT_EQ(At(30, 40), kBlue) << "the top-left corner";
    EXPECT_EQ(At(229, 63), kBlue) << "the bottom-right corner";
    EXPECT_EQ(At(230, 63), kGrey);
    EXPECT_EQ(At(229, 64), kGrey);
    EXPECT_TRUE(Shows(kSelection)) << "the text starts all selected";
    Type("abc");
    EXPECT_FALSE(Shows(kSelection));
    EXPECT_TRUE(Shows(kRed)) << "the text and the caret in the text colour";
    Return();
    EXPECT_EQ(At(30, 40), kGrey) << "the parent shows again where the control was";
    EXPECT_EQ(At(229, 63), kGrey);
}

TEST_F(InPlaceEditTest, APasswordShowsAStarForEachCharacter)
{
    Open(ES_PASSWORD, "abc");
    End();
    const std::vector<uint32_t> password = EditPixels();
    edit->EndEdit();
    Open(0, "***");
    End();
    EXPECT_EQ(EditPixels(), password);
    EXPECT_EQ(edit->GetWindowText(), "***");
}

TEST_F(InPlaceEditTest, BoldAndItalicAreBitsOfTheStyleSoBothShowTogether)
{
    std::vector<std::vector<uint32_t>> pictures;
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
    edit->DetachListener();
    parent->DestroyWindow();
    EXPECT_FALSE(edit->IsWindow());
    EXPECT_TRUE(log->ends.empty());
}

} // namespace
