// The edit control a Ruby component's code places on a front panel: the rectangle, styles,
// font and colours the window is asked for, one control open at a time, and its reports
// reaching editChanged and editFinished.
#include "catalogue/types/ConnectorType.h"
#include "components/gui/draw/UiFonts.h"
#include "engine/events/CTimedEventScheduler.h"
#include "engine/synth/CSynth.h"
#include "platform/gdiplus/GdiplusStartup.h"
#include "ruby/CInstRubyEdit.h"
#include "ruby/CRubyHost.h"
#include "ruby/RubyInPanelEdit.h"
#include "tests/ruby/PanelWindowFakes.h"
#include "tests/ruby/RubyTestJobs.h"
#include "tests/support/EngineBench.h"
#include "tests/support/ScopedRunMode.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Checks the in-panel edit at three depths: turning a panel rectangle, a grid size and an ask into
// a request; CreateEdit called straight on the component; and createEdit called from Ruby code.
// The last two share a fixture in which a CPanelSource feeds the component's view input and names
// a CEditWindow as its window. That window opens nothing real: it keeps the requests and the sink
// for reports, and the test plays the user by calling the sink. What reaches the code gathers in
// the Ruby global $seen, read back through a job posted to the Ruby host.
TEST(RubyInPanelEdit, TheRequestPlacesStylesAndColoursTheControl)
{
    Gdiplus::StartGdiplusForProcess();
    struct Case {
        const char* what;
        bool multiline, password;
        DWORD style;
    };
    // In Win32 ES_PASSWORD works only in a single-line control, so with both flags set the
    // password style wins and ES_MULTILINE is left out.
    const Case cases[] = {
        {"single line", false, false, WS_CHILD | ES_AUTOHSCROLL},
        {"multi-line", true, false, WS_CHILD | ES_MULTILINE | ES_AUTOVSCROLL},
        {"password", false, true, WS_CHILD | ES_PASSWORD | ES_AUTOHSCROLL},
        {"password wins", true, true, WS_CHILD | ES_PASSWORD | ES_AUTOHSCROLL},
    };
    for (const Case& c : cases) {
        // The null font is the case without a chosen font: the request then falls back to Arial
        // with height 0.
        RubyInPanelEditAsk ask{CString("text"), nullptr, 0x80FF8000, 0xFF0000FF, c.multiline, c.password};
        const InPanelEditRequest request = MakeInPanelEditRequest(Gdiplus::RectF(10.2f, 20.7f, 80, 16), 8, ask);
        EXPECT_EQ(request.style, c.style) << c.what;
        // The rectangle shrinks by 1.5 pixels a side, then left and top round down and right and
        // bottom round up: 10.2 + 1.5 = 11.7 gives 11, and 10.2 + 80 - 1.5 = 88.7 gives 89.
        EXPECT_EQ(request.rect.left, 11) << c.what;
        EXPECT_EQ(request.rect.top, 22) << c.what;
        EXPECT_EQ(request.rect.right, 89) << c.what;
        EXPECT_EQ(request.rect.bottom, 36) << c.what;
        EXPECT_EQ(request.controlId, 4);
        // Alpha dropped, red and blue swapped.
        EXPECT_EQ(request.textColour, COLORREF(0x000080FF)) << c.what;
        EXPECT_EQ(request.backColour, COLORREF(0x00FF0000)) << c.what;
        EXPECT_EQ(std::string(request.fontFamily), "Arial");
        EXPECT_EQ(request.fontHeight, 0) << "as high as the control";
        EXPECT_EQ(std::string(request.text), "text");
    }
    const std::unique_ptr<Gdiplus::Font> font(CreateUiFont(25, 1.5f)); // bold Arial, 1.5 grid units
    const InPanelEditRequest request =
        MakeInPanelEditRequest(Gdiplus::RectF(0, 0, 80, 16), 16, RubyInPanelEditAsk{CString(), font.get()});
    // A quarter of a grid unit is added to the font's size before scaling: 1.75 units of 16 pixels
    // make 28.
    EXPECT_FLOAT_EQ(request.fontHeight, (1.5f + 0.25f) * 16);
    EXPECT_EQ(request.fontStyle, Gdiplus::FontStyleBold);
    EXPECT_FALSE(request.fontFamily.IsEmpty());
}

class CEditWindow : public ISchematicControlParent {
public:
    bool ShowContextMenu(ITrackPopupMenu*, POINT, CMenu*) override { return false; }
    CWnd* GetHostWindow() override { return nullptr; }
    std::unique_ptr<IInPanelEditWindow> CreateInPanelEdit(const InPanelEditRequest& request,
                                                          IInPanelEditEvents* reports) override
    {
        // Kept as a copy, so the tests can look at it after the call has returned.
        requests.push_back(request);
        events = reports;
        // The control passes to the caller. It is given the address of ends, so the count can be
        // read here whatever becomes of the control.
        return std::make_unique<CTestEditWindow>(&ends);
    }
    std::vector<InPanelEditRequest> requests;
    IInPanelEditEvents* events = nullptr;
    int ends = 0;
};

constexpr int kViewSourceType = 9101;

class RubyInPanelEditTest : public ::testing::Test {
protected:
    RubyInPanelEditTest()
    {
        Gdiplus::StartGdiplusForProcess();
        GetRubyHost().Start();
        // Both types have to be in the catalogue before Make can build them, and the view pins of
        // both before Link can join them.
        m_bench.Catalogue().Define(kViewSourceType, {}, {ctView});
        m_bench.Catalogue().Register<CPanelSource>(kViewSourceType);
        m_bench.Catalogue().Define(CInstRubyEdit::kTypeId, {{ctView, "view"}}, {});
        m_source = m_bench.Make<CPanelSource>(kViewSourceType);
        m_source->scale = 12; // pixels a grid unit where the panel shows
        m_ruby = m_bench.Make<CInstRubyEdit>(CInstRubyEdit::kTypeId);
        Link(m_source, 0, m_ruby, 0);
        // Each report is kept with its kind, id and text, so one comparison covers order, ids and
        // contents. Running the code again would empty $seen.
        m_ruby->SetCode(CString("$seen = []; def editChanged(id, t); $seen << [:changed, id, t]; end;"
                                " def editFinished(id, t); $seen << [:finished, id, t]; end; nil"));
        EXPECT_TRUE(m_ruby->RunCode(false, true));
    }
    std::string Seen()
    {
        auto job = EvalJob("$seen.inspect");
        // The result is read only after PostJob has returned true, when the interpreter has filled
        // it in.
        EXPECT_TRUE(GetRubyHost().PostJob(job));
        return job->result;
    }

    // Members are built in this order and destroyed in reverse, so the editor run mode and the
    // settings are in place before the bench exists and until after it has gone.
    ScopedRunMode m_mode{kRunModeEditor};
    ScopedEngineSettings m_settings;
    EngineBench m_bench;
    CPanelSource* m_source = nullptr;
    CInstRubyEdit* m_ruby = nullptr;
    CEditWindow m_window;
};

} // namespace

TEST_F(RubyInPanelEditTest, OneControlIsOpenAtATimeAndItsReportsReachTheCode)
{
    const std::unique_ptr<Gdiplus::Font> font(CreateUiFont(9, 1.0f));
    const RubyInPanelEditAsk ask{CString("hi"), font.get()};
    const Gdiplus::RectF area(2, 3, 10, 2);
    EXPECT_FALSE(m_ruby->CreateEdit(0, 5, area, ask)) << "no window shows the panel";
    // The source starts without a window, which is what the refusal above relies on; from here on
    // the panel counts as shown.
    m_source->window = &m_window;
    EXPECT_FALSE(m_ruby->CreateEdit(1, 5, area, ask)) << "no such input";
    ASSERT_TRUE(m_ruby->CreateEdit(0, 5, area, ask));
    ASSERT_EQ(m_window.requests.size(), 1u);
    // A reference into the vector, good only until another request is pushed; the checks on it
    // therefore come before the next edit that opens.
    const InPanelEditRequest& request = m_window.requests[0];
    // The panel's origin lies at pixel (100, 200): 100 + 2 * 12 + 1.5 = 125.5 rounds down to 125,
    // and the right edge 100 + 12 * 12 - 1.5 = 242.5 rounds up to 243.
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
    EXPECT_FALSE(m_ruby->CreateDropList(0, 9, Gdiplus::Point(1, 1), CString("x,y"), 0, {}, CString()));
    m_window.events->OnTextChanged();
    m_window.events->OnEndEdit();
    // Ending twice must not tell the code twice: $seen holds a single :finished entry, and its
    // text is the control's own, not the initial "hi".
    m_window.events->OnEndEdit();
    EXPECT_EQ(Seen(), "[[:changed, 5, \"typed\"], [:finished, 5, \"typed\"]]");
    EXPECT_EQ(m_window.ends, 2);
    EXPECT_TRUE(m_ruby->CreateEdit(0, 6, area, ask)) << "the next one, once finished";
}

// RubyEdit#createEdit asks from the interpreter thread; the window queue makes the control.
TEST_F(RubyInPanelEditTest, TheCodesRequestReachesTheWindowFromTheWindowQueue)
{
    m_source->window = &m_window;
    // A nil font and a nil background stand for arguments not chosen; the last argument, true,
    // asks for several lines.
    m_ruby->SetCode(CString("createEdit('view', 3, [1, 1, 8, 2], 'abc', nil, Color.new(255, 0, 0), nil, true)"));
    ASSERT_TRUE(m_ruby->RunCode(false, true));
    EXPECT_TRUE(m_window.requests.empty()) << "not on the interpreter thread";
    CTimedEventScheduler& scheduler = *m_bench.Synth().GetScheduler();
    // The time lies far ahead so that every queued event counts as due. A popped event belongs to
    // the caller, who runs and deletes it; null ends the loop.
    while (CTimedEventBase* event = scheduler.PopDueWindowEvent(1e9)) {
        event->Execute();
        delete event;
    }
    ASSERT_EQ(m_window.requests.size(), 1u);
    EXPECT_EQ(std::string(m_window.requests[0].text), "abc");
    EXPECT_EQ(m_window.requests[0].style, WS_CHILD | ES_MULTILINE | ES_AUTOVSCROLL);
    // COLORREF keeps red in its lowest byte, so Color.new(255, 0, 0) becomes 0x0000FF.
    EXPECT_EQ(m_window.requests[0].textColour, COLORREF(0x0000FF));
}
