// The edit control a Ruby component's code places on a front panel: the rectangle, styles,
// font and colours the window is asked for, one control open at a time, and its reports
// reaching editChanged and editFinished; then the schematic window's real control, typed into.
#include "catalogue/types/ConnectorType.h"
#include "components/gui/draw/UiFonts.h"
#include "engine/events/CTimedEventScheduler.h"
#include "engine/synth/CSynth.h"
#include "platform/gdiplus/GdiplusStartup.h"
#include "platform/win/UiLock.h"
#include "platform/window/HeadlessBackend.h"
#include "platform/window/WindowLayer.h"
#include "ruby/component/CInstRubyEdit.h"
#include "ruby/host/CRubyHost.h"
#include "ruby/component/RubyInPanelEdit.h"
#include "tests/ruby/component/PanelWindowFakes.h"
#include "tests/ruby/host/RubyTestJobs.h"
#include "tests/support/EngineBench.h"
#include "tests/support/ScopedRunMode.h"
#include "view/CSchematicWnd.h"

#include <X11/keysym.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

TEST(RubyInPanelEdit, TheRequestPlacesStylesAndColoursTheControl)
{
    // GDI+ has to be running before the font further down is created.
    Gdiplus::StartGdiplusForProcess();
    struct Case {
        const char* what;
        bool multiline, password;
        DWORD style;
    };
    // A password field stays a single line: when both flags are set, the multi-line styles are
    // left out.
    const Case cases[] = {
        {"single line", false, false, WS_CHILD | ES_AUTOHSCROLL},
        {"multi-line", true, false, WS_CHILD | ES_MULTILINE | ES_AUTOVSCROLL},
        {"password", false, true, WS_CHILD | ES_PASSWORD | ES_AUTOHSCROLL},
        {"password wins", true, true, WS_CHILD | ES_PASSWORD | ES_AUTOHSCROLL},
    };
    for (const Case& c : cases) {
        // Colours come in as ARGB and leave as COLORREF, which keeps red in the lowest byte:
        // 0x80FF8000 has red FF, green 80 and blue 00, and so becomes 0x000080FF.
        RubyInPanelEditAsk ask{CString("text"), nullptr, 0x80FF8000, 0xFF0000FF, c.multiline, c.password};
        // The control lies a pixel and a half inside the area. Left and top come to 11.7 and 22.2
        // and are expected at the whole pixel below, 11 and 22; right and bottom come to 88.7 and
        // 35.2 and are expected at the one above, 89 and 36.
        const InPanelEditRequest request = MakeInPanelEditRequest(Gdiplus::RectF(10.2f, 20.7f, 80, 16), 8, ask);
        EXPECT_EQ(request.style, c.style) << c.what;
        EXPECT_EQ(request.rect.left, 11) << c.what;
        EXPECT_EQ(request.rect.top, 22) << c.what;
        EXPECT_EQ(request.rect.right, 89) << c.what;
        EXPECT_EQ(request.rect.bottom, 36) << c.what;
        EXPECT_EQ(request.controlId, 4);
        // Alpha dropped, red and blue swapped.
        EXPECT_EQ(request.textColour, COLORREF(0x000080FF)) << c.what;
        EXPECT_EQ(request.backColour, COLORREF(0x00FF0000)) << c.what;
        // The request was made without a font, so the family falls back to Arial.
        EXPECT_EQ(std::string(request.fontFamily), "Arial");
        EXPECT_EQ(request.fontHeight, 0) << "as high as the control";
        EXPECT_EQ(std::string(request.text), "text");
    }
    const std::unique_ptr<Gdiplus::Font> font(CreateUiFont(25, 1.5f)); // bold Arial, 1.5 grid units
    const InPanelEditRequest request =
        MakeInPanelEditRequest(Gdiplus::RectF(0, 0, 80, 16), 16, RubyInPanelEditAsk{CString(), font.get()});
    // A quarter of a grid unit is added to the font's size before scaling: 1.75 units at 16 pixels
    // each make 28 pixels.
    EXPECT_FLOAT_EQ(request.fontHeight, (1.5f + 0.25f) * 16);
    EXPECT_EQ(request.fontStyle, Gdiplus::FontStyleBold);
    EXPECT_FALSE(request.fontFamily.IsEmpty());
}

// Stands in for the schematic window: it keeps each request for inspection and the report
// interface, through which a test plays the part of the user typing or leaving the control. It
// never shows a menu, so a drop list asked of it ends without a choice.
class CEditWindow : public ISchematicControlParent {
public:
    bool ShowContextMenu(ITrackPopupMenu*, POINT, CMenu*) override { return false; }
    CWnd* GetHostWindow() override { return nullptr; }
    std::unique_ptr<IInPanelEditWindow> CreateInPanelEdit(const InPanelEditRequest& request,
                                                          IInPanelEditEvents* reports) override
    {
        requests.push_back(request);
        events = reports;
        return std::make_unique<CTestEditWindow>(&ends);
    }
    std::vector<InPanelEditRequest> requests;
    IInPanelEditEvents* events = nullptr;
    int ends = 0;
};

constexpr int kViewSourceType = 9101;
// Ruby code put in front of a test's own code, hence the closing "; ". Running it empties $seen,
// so reports not yet read are lost when the code is run again.
constexpr const char* kRecordEdits = "$seen = []; def editChanged(id, t); $seen << [:changed, id, t]; end;"
                                     " def editFinished(id, t); $seen << [:finished, id, t]; end; ";

class RubyInPanelEditTest : public ::testing::Test {
protected:
    // The order matters: the host is started and the types are defined before the components are
    // made, and the link exists before the code runs. No window is set yet, so each test decides
    // what shows the panel.
    RubyInPanelEditTest()
    {
        Gdiplus::StartGdiplusForProcess();
        GetRubyHost().Start();
        m_bench.Catalogue().Define(kViewSourceType, {}, {ctView});
        m_bench.Catalogue().Register<CPanelSource>(kViewSourceType);
        m_bench.Catalogue().Define(CInstRubyEdit::kTypeId, {{ctView, "view"}}, {});
        m_source = m_bench.Make<CPanelSource>(kViewSourceType);
        m_source->scale = 12; // pixels a grid unit where the panel shows
        m_ruby = m_bench.Make<CInstRubyEdit>(CInstRubyEdit::kTypeId);
        Link(m_source, 0, m_ruby, 0);
        m_ruby->SetCode(CString((std::string(kRecordEdits) + "nil").c_str()));
        EXPECT_TRUE(m_ruby->RunCode(false, true));
    }
    // What reached the code since the last look.
    std::string Seen()
    {
        // Reads and empties the list in one job, so each call returns only what arrived since the
        // one before.
        auto job = EvalJob("r = $seen.inspect; $seen = []; r");
        EXPECT_TRUE(GetRubyHost().PostJob(job));
        return job->result;
    }

    // Members are built in this order and destroyed in reverse, so the run mode and the settings
    // are in place before the bench is made and last until it is gone.
    ScopedRunMode m_mode{kRunModeEditor};
    ScopedEngineSettings m_settings;
    EngineBench m_bench;
    CPanelSource* m_source = nullptr;
    CInstRubyEdit* m_ruby = nullptr;
    CEditWindow m_window;
};


// The same component with a real schematic window on the headless window layer showing
// the panel: the code's request opens the window's edit control.
class RubyInPanelEditWindowTest : public RubyInPanelEditTest {
protected:
    RubyInPanelEditWindowTest()
    {
        // The headless backend has to be chosen before the first window is created, since both the
        // host and the schematic window are made on it.
        m_backend = &WindowLayer::UseHeadless();
        const NativeWindow host = m_backend->CreateForeign({0, 0, 400, 300});
        EXPECT_TRUE(m_schematic.CreateInForeign(host, WS_CHILD | WS_VISIBLE, {0, 0, 400, 300}));
        // Replaces the scale of 12 set by the base fixture, so the expected rectangles here differ
        // from those of the tests with the fake window.
        m_source->scale = 10; // panel (0, 0) at window pixel (100, 200)
        m_source->window = &m_schematic;
    }
    // Runs before the base fixture's members are destroyed, so the window is closed while the
    // component and its bench still exist.
    ~RubyInPanelEditWindowTest() override { m_schematic.DestroyWindow(); }

    // The code asks for an edit; the window queue runs the request.
    void AskForEdit(int id, const char* text)
    {
        // The text goes between single quotes in the Ruby code, so it must not contain a quote
        // itself. The recording methods are defined again with each request, which also empties
        // $seen.
        const std::string code =
            std::string(kRecordEdits) + "createEdit('view', " + std::to_string(id) + ", [1, 1, 8, 2], '" + text + "')";
        m_ruby->SetCode(CString(code.c_str()));
        ASSERT_TRUE(m_ruby->RunCode(false, true));
        CTimedEventScheduler& scheduler = *m_bench.Synth().GetScheduler();
        while (CTimedEventBase* event = scheduler.PopDueWindowEvent(1e9)) {
            event->Execute();
            delete event;
        }
        SyncAndDispatch();
    }
    void Press(unsigned keycode, unsigned long keysym, int character)
    {
        // The character goes with the press alone. The time grows with each event, so press and
        // release never share a stamp.
        m_backend->Key(keycode, keysym, true, m_time++, 0, character);
        m_backend->Key(keycode, keysym, false, m_time++);
        SyncAndDispatch();
    }

    // Declared ahead of the schematic window, so the lock is taken before that window is built and
    // released only after it is destroyed.
    UiLockGuard m_ui;
    HeadlessBackend* m_backend = nullptr;
    CSchematicWnd m_schematic;
    uint32_t m_time = 1000;
};

} // namespace

TEST_F(RubyInPanelEditTest, OneControlIsOpenAtATimeAndItsReportsReachTheCode)
{
    const std::unique_ptr<Gdiplus::Font> font(CreateUiFont(9, 1.0f));
    const RubyInPanelEditAsk ask{CString("hi"), font.get()};
    const Gdiplus::RectF area(2, 3, 10, 2);
    EXPECT_FALSE(m_ruby->CreateEdit(0, 5, area, ask)) << "no window shows the panel";
    m_source->window = &m_window;
    EXPECT_FALSE(m_ruby->CreateEdit(1, 5, area, ask)) << "no such input";
    ASSERT_TRUE(m_ruby->CreateEdit(0, 5, area, ask));
    ASSERT_EQ(m_window.requests.size(), 1u);
    const InPanelEditRequest& request = m_window.requests[0];
    // At 12 pixels a unit from (100, 200) the area starts at (124, 236) and ends at (244, 260).
    // The inset of 1.5 gives 125.5, 237.5, 242.5 and 258.5, rounded outwards to whole pixels.
    EXPECT_EQ(request.rect.left, 125);
    EXPECT_EQ(request.rect.top, 237);
    EXPECT_EQ(request.rect.right, 243);
    EXPECT_EQ(request.rect.bottom, 259);
    // 12 pixels a grid unit where the panel shows, whatever zoom the answer carries.
    EXPECT_FLOAT_EQ(request.fontHeight, 1.25f * 12);
    EXPECT_EQ(std::string(request.text), "hi");

    EXPECT_FALSE(m_ruby->CreateEdit(0, 6, area, ask)) << "still open; its reports keep their id";
    EXPECT_EQ(m_window.requests.size(), 1u);
    // A drop list asked for meanwhile answers with its own id; the edit keeps its.
    EXPECT_FALSE(m_ruby->Schematic().CreateDropList(0, 9, Gdiplus::Point(1, 1), CString("x,y"), 0, {}, CString()));
    // The reports come after the refused edit with id 6 and the drop list with id 9, and still
    // have to carry 5.
    m_window.events->OnTextChanged();
    m_window.events->OnEndEdit(false, false);
    // A repeated end report must not call editFinished again: the list below has a single
    // :finished entry.
    m_window.events->OnEndEdit(false, false);
    EXPECT_EQ(Seen(), "[[:changed, 5, \"typed\"], [:finished, 5, \"typed\"]]");
    EXPECT_EQ(m_window.ends, 2);
    EXPECT_TRUE(m_ruby->CreateEdit(0, 6, area, ask)) << "the next one, once finished";
}

// RubyEdit#createEdit asks from the interpreter thread; the window queue makes the control.
TEST_F(RubyInPanelEditTest, TheCodesRequestReachesTheWindowFromTheWindowQueue)
{
    m_source->window = &m_window;
    // The arguments after the text are the font, the text colour, the background colour and the
    // multi-line flag; nil leaves the default. Red, (255, 0, 0), is expected below as COLORREF
    // 0x0000FF.
    m_ruby->SetCode(CString("createEdit('view', 3, [1, 1, 8, 2], 'abc', nil, Color.new(255, 0, 0), nil, true)"));
    ASSERT_TRUE(m_ruby->RunCode(false, true));
    EXPECT_TRUE(m_window.requests.empty()) << "not on the interpreter thread";
    CTimedEventScheduler& scheduler = *m_bench.Synth().GetScheduler();
    // Nothing is asked of the window until this loop runs the queued request.
    while (CTimedEventBase* event = scheduler.PopDueWindowEvent(1e9)) {
        event->Execute();
        delete event;
    }
    ASSERT_EQ(m_window.requests.size(), 1u);
    EXPECT_EQ(std::string(m_window.requests[0].text), "abc");
    EXPECT_EQ(m_window.requests[0].style, WS_CHILD | ES_MULTILINE | ES_AUTOVSCROLL);
    EXPECT_EQ(m_window.requests[0].textColour, COLORREF(0x0000FF));
}

TEST_F(RubyInPanelEditWindowTest, TypedTextReachesTheCodeAndASecondRequestWaitsForTheEnd)
{
    AskForEdit(3, "old");
    ASSERT_EQ(m_schematic.GetChildWindowCount(), 1u) << "the control is open on the window";
    const CWnd* edit = CWnd::GetFocus();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->GetParent(), &m_schematic) << "the control has the keys";
    // [1, 1, 8, 2] at 10 pixels a unit from (100, 200), inside by a pixel and a half.
    EXPECT_EQ(edit->GetWindowRect(), (RECT{111, 211, 189, 229}));
    // This runs the component's code again while the first control is open. The control survives
    // that, and what is typed next is still reported under id 3.
    AskForEdit(4, "second");
    EXPECT_EQ(m_schematic.GetChildWindowCount(), 1u) << "refused while the first is open";

    // The first key replaces "old" instead of adding to it, so the reports begin with "a". Each
    // key gives one :changed report, and Return adds only :finished before the control closes.
    Press(38, XK_a, 'a');
    Press(56, XK_b, 'b');
    Press(54, XK_c, 'c');
    Press(36, XK_Return, '\r');
    EXPECT_EQ(m_schematic.GetChildWindowCount(), 0u);
    EXPECT_EQ(Seen(), "[[:changed, 3, \"a\"], [:changed, 3, \"ab\"], [:changed, 3, \"abc\"], [:finished, 3, \"abc\"]]");

    AskForEdit(4, "second");
    ASSERT_EQ(m_schematic.GetChildWindowCount(), 1u) << "the next one, once the first has ended";
    // Nothing has been typed, yet Escape reports a change back to "second" ahead of the end, so
    // the code hears both calls with the original text.
    Press(9, XK_Escape, 0x1B);
    EXPECT_EQ(m_schematic.GetChildWindowCount(), 0u);
    EXPECT_EQ(Seen(), "[[:changed, 4, \"second\"], [:finished, 4, \"second\"]]") << "Escape keeps the old text";
}
