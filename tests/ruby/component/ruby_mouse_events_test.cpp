// Mouse and view events reaching a Ruby component through its View input: which mouse
// method each kind calls and when, enter and leave, drag and drop, what lies under the
// pointer, the view size; a View output sees each event first; the message box's answer.
#include "base/COptions.h"
#include "catalogue/types/ConnectorType.h"
#include "engine/events/CTimedEventScheduler.h"
#include "engine/protocol/CMouseEvent.h"
#include "engine/synth/CSynth.h"
#include "engine/protocol/PanelHitInfo.h"
#include "ruby/component/CInstRubyEdit.h"
#include "platform/win/MessageBox.h"
#include "ruby/host/CRubyHost.h"
#include "tests/ruby/classes/ViewAreaPanel.h"
#include "tests/support/EngineBench.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Behind the component's View output: takes every event it is shown when `takes`.
class CViewBehind : public CInst {
public:
    using CInst::CInst;
    // Writes handled on each call, false as well as true, so with takes off the event goes back
    // unhandled and the component has its turn. seen counts both cases.
    void L2R_Mouse(CallId, CMouseEvent* event, int16_t) override
    {
        ++seen;
        event->handled = takes;
    }
    // Hands out the address of its own member, which lets a test tell by pointer that the answer
    // came from here and not from the component.
    PanelHitInfo* L2R_GetMousePositionInfo(CallId, Gdiplus::PointF*, int16_t) override { return takes ? &hit : nullptr; }
    bool takes = false;
    int seen = 0;
    PanelHitInfo hit{7, 9, CString("behind")};
};

constexpr int kPanelType = 9101;
constexpr int kBehindType = 9102;

// Every mouse method records its name and arguments after the connector in $log (a
// method taking any number is given all but the connector); the answers come from $answer.
constexpr const char* kLoggingCode = R"RUBY(
$log = []
$answer = true
$cursor = $tip = nil
%w[mouseLDown mouseLUp mouseLUpCaptured mouseMove mouseMoveCaptured mouseRDown mouseRUp
   mouseLDouble mouseRDouble mouseWheel mouseWheelCaptured
   mouseDrop mouseDragOver mouseDragLeave viewSize].each do |m|
  define_singleton_method(m) { |*a| $log << ([m] + a).join(' '); $answer }
end
def mouseEnter(c) = $log << "mouseEnter #{c.class}"
def mouseLeave(c) = $log << "mouseLeave #{c.class}"
def isInMousePoint(c, x, y) = $hit
def mouseCursor(c, x, y) = $cursor
def mouseTooltip(c, x, y) = $tip
$hit = true
nil
)RUBY";

// Links a chain of three: the panel's View output feeds the component's View input, and the
// component's View output feeds the CViewBehind. Each test gets a fresh chain with the logging
// code already run.
class RubyMouseEventsTest : public ::testing::Test {
protected:
    RubyMouseEventsTest()
    {
        m_bench.Catalogue().Define(kPanelType, {}, {ctView});
        m_bench.Catalogue().Register<CViewAreaPanel>(kPanelType);
        m_bench.Catalogue().Define(kBehindType, {ctView}, {});
        m_bench.Catalogue().Register<CViewBehind>(kBehindType);
        m_bench.Catalogue().Define(CInstRubyEdit::kTypeId, {{ctView, "view"}}, {{ctView, "out"}});
        m_panel = m_bench.Make<CViewAreaPanel>(kPanelType);
        m_ruby = m_bench.Make<CInstRubyEdit>(CInstRubyEdit::kTypeId);
        m_behind = m_bench.Make<CViewBehind>(kBehindType);
        Link(m_panel, 0, m_ruby, 0);
        Link(m_ruby, 0, m_behind, 0);
        m_ruby->SetCode(CString(kLoggingCode));
        m_ruby->RunCode(false, true);
        // EXPECT rather than ASSERT, because a fatal assertion returns from its function and
        // cannot be used in a constructor.
        EXPECT_EQ(std::string(m_ruby->GetStatusText()), "");
    }
    // Runs the whole logging code again with the assignments after it, so $log, $answer, $cursor,
    // $tip and $hit are back at their defaults first and no case inherits another's answers. State
    // held by the component itself is not reset by this. A failed ASSERT leaves just this helper;
    // the calling test goes on.
    void Set(const std::string& assignments)
    {
        m_ruby->SetCode(CString((std::string(kLoggingCode) + assignments + "\nnil").c_str()));
        m_ruby->RunCode(false, true);
        ASSERT_EQ(std::string(m_ruby->GetStatusText()), "") << assignments;
    }
    // The log so far as one text, emptied.
    std::string TakeLog()
    {
        CRubyArg log;
        // The text is joined into s before $log is replaced, and s comes last to be the result. An
        // empty log gives an empty text.
        m_ruby->CallRubyMethod(CString("instance_eval"), {CRubyArg::String(CString("s = $log.join('; '); $log = []; s"))},
                               &log);
        return std::string(log.GetText());
    }
    // Hands the event straight to the component's input 0, bypassing the panel, and returns what
    // handled holds once the call is back.
    bool Send(int kind, float x, float y, float wheel = 0, std::vector<CString> files = {})
    {
        CMouseEvent event;
        event.kind = kind;
        event.x = x;
        event.y = y;
        event.wheel = wheel;
        event.files = std::move(files);
        m_ruby->L2R_Mouse(m_ruby->NextTriggerId(), &event, 0);
        return event.handled;
    }

    // Declared before the bench, so it is destroyed after it: the settings outlast the engine
    // objects.
    ScopedEngineSettings m_settings;
    EngineBench m_bench;
    CViewAreaPanel* m_panel = nullptr;
    CInstRubyEdit* m_ruby = nullptr;
    CViewBehind* m_behind = nullptr;
};

} // namespace

TEST_F(RubyMouseEventsTest, EachKindCallsItsMethodWhenThePointHits)
{
    struct Case {
        int kind;
        bool hit; // isInMousePoint's answer
        const char* log;
    };
    // The captured kinds reach Ruby even where isInMousePoint says no; the others need a hit.
    // mouseMoveCaptured also brings mouseEnter first, since it is the first move of the table and
    // 2, 3 lies inside the area.
    const Case cases[] = {
        {mouseLDown, true, "mouseLDown 2.0 3.0"},
        {mouseLDown, false, ""},
        {mouseLUpCaptured, false, "mouseLUpCaptured 2.0 3.0"},
        {mouseRDown, true, "mouseRDown 2.0 3.0"},
        {mouseRUp, false, ""},
        {mouseLDouble, true, "mouseLDouble 2.0 3.0"},
        {mouseRDouble, true, "mouseRDouble 2.0 3.0"},
        {mouseWheel, true, "mouseWheel 2.0 3.0 -1.0"},
        {mouseWheelCaptured, false, "mouseWheelCaptured 2.0 3.0 -1.0"},
        {mouseMoveCaptured, false, "mouseEnter RubyEditConnector; mouseMoveCaptured 2.0 3.0"},
        {mouseDrop + 1, true, ""}, // a kind nobody sends is no drag
    };
    for (const Case& c : cases) {
        Set(c.hit ? "$hit = true" : "$hit = false");
        // The first character of the expected log is zero just when the log is empty. As $answer
        // is true here, an event counts as handled exactly when a method was called.
        EXPECT_EQ(Send(c.kind, 2, 3, -1), *c.log != 0) << c.kind;
        EXPECT_EQ(TakeLog(), c.log) << c.kind;
    }
}

TEST_F(RubyMouseEventsTest, AViewOutputThatHandlesTheEventKeepsItFromRuby)
{
    m_behind->takes = true;
    EXPECT_TRUE(Send(mouseLDown, 2, 3));
    EXPECT_EQ(TakeLog(), "");
    Gdiplus::PointF point(2, 3);
    EXPECT_EQ(m_ruby->L2R_GetMousePositionInfo(1, &point, 0), &m_behind->hit);
}

TEST_F(RubyMouseEventsTest, LeavingCallsMouseLeaveOnceAndComingBackMouseEnter)
{
    Send(mouseMove, 5, 5);
    EXPECT_EQ(TakeLog(), "mouseEnter RubyEditConnector; mouseMove 5.0 5.0");
    // The leave comes before the move of the same event. The moves themselves still arrive out
    // here because $hit is true: isInMousePoint decides about them, not the area.
    Send(mouseMove, 35, 5); // outside the 30 x 40 area
    Send(mouseMove, 36, 5);
    EXPECT_EQ(TakeLog(), "mouseLeave RubyEditConnector; mouseMove 35.0 5.0; mouseMove 36.0 5.0");
    Send(mouseMove, 1, 39);
    EXPECT_EQ(TakeLog(), "mouseEnter RubyEditConnector; mouseMove 1.0 39.0");
}

TEST_F(RubyMouseEventsTest, DragAndDropInsideTheViewAreaOnly)
{
    const std::vector<CString> files{CString("/a.wav"), CString("/b c.txt")};
    struct Case {
        int kind;
        float x;
        const char* answer;
        bool handled;
        const char* log;
    };
    // The rows depend on their order, as the component remembers between them whether a drag was
    // accepted. Row two is accepted at 5, so row three at 50 turns into a leave; row five is
    // refused, so row six brings nothing. An answer of 1 accepts the drop, while an explicit
    // mouseDragLeave is delivered outside the area and stays unhandled.
    const Case cases[] = {
        {mouseDrop, 50, "true", false, ""}, // outside: not delivered
        {mouseDragOver, 5, "true", true, "mouseDragOver 5.0 1.0 /a.wav /b c.txt"},
        {mouseDragOver, 50, "true", false, "mouseDragLeave 50.0 1.0 /a.wav /b c.txt"},
        {mouseDragOver, 50, "true", false, ""}, // the leave came once
        {mouseDragOver, 5, "false", false, "mouseDragOver 5.0 1.0 /a.wav /b c.txt"},
        {mouseDragOver, 50, "true", false, ""}, // not accepted: no leave
        {mouseDrop, 5, "1", true, "mouseDrop 5.0 1.0 /a.wav /b c.txt"},
        {mouseDragLeave, 50, "2", false, "mouseDragLeave 50.0 1.0 /a.wav /b c.txt"},
    };
    for (const Case& c : cases) {
        Set(std::string("$answer = ") + c.answer);
        EXPECT_EQ(Send(c.kind, c.x, 1, 0, files), c.handled) << c.kind << " " << c.x;
        EXPECT_EQ(TakeLog(), c.log) << c.kind << " " << c.x;
    }
}

TEST_F(RubyMouseEventsTest, ThePositionQueryNamesTheCursorAndTheTooltip)
{
    struct Case {
        const char* answers;
        bool hit;
        int32_t cursor;
        const char* tooltip;
    };
    // A hit follows number rules, not Ruby's truth: 0 is a miss although Ruby takes it as true,
    // and 2 is a hit. A cursor may be a name or a number, an unknown name gives 0, and a tooltip
    // that is no String gives an empty text.
    const Case cases[] = {
        {"$cursor = 'HandPointer'; $tip = 'here'", true, 3, "here"},
        {"$cursor = 'resizeNS'", true, 9, ""},
        {"$cursor = 7; $tip = 5", true, 7, ""},
        {"$cursor = 'spinner'", true, 0, ""},
        {"$cursor = 'none'", true, 14, ""},
        {"$hit = 0", false, 0, ""},
        {"$hit = 2", true, 0, ""},
        {"$hit = nil", false, 0, ""},
    };
    for (const Case& c : cases) {
        Set(c.answers);
        Gdiplus::PointF point(2, 3);
        PanelHitInfo* info = m_ruby->L2R_GetMousePositionInfo(m_ruby->NextTriggerId(), &point, 0);
        ASSERT_EQ(info != nullptr, c.hit) << c.answers;
        if (info) {
            EXPECT_EQ(info->cursor, c.cursor) << c.answers;
            EXPECT_EQ(std::string(info->tooltip), c.tooltip) << c.answers;
        }
    }
}

TEST_F(RubyMouseEventsTest, AChangedViewAreaCallsViewSize)
{
    m_panel->area = Gdiplus::RectF(1, 2, 30, 40);
    // The call carries no rectangle, so the component has to fetch it from the panel through its
    // input; the area must be set before this line.
    m_ruby->L2R_ViewAreaChanged(m_ruby->NextTriggerId(), 0);
    EXPECT_EQ(TakeLog(), "viewSize 1.0 2.0 30.0 40.0");
}

TEST_F(RubyMouseEventsTest, NothingReachesASwitchedOffComponent)
{
    m_ruby->SetRubyOff(true, false);
    EXPECT_FALSE(Send(mouseLDown, 2, 3));
    EXPECT_EQ(m_behind->seen, 1); // the View output still sees it
    Gdiplus::PointF point(2, 3);
    // Null needs both to be silent: the CViewBehind has takes off, and the component does not ask
    // Ruby while switched off.
    EXPECT_EQ(m_ruby->L2R_GetMousePositionInfo(1, &point, 0), nullptr);
}

// The message box a Ruby call asked for shows when the window queue runs it; the answer
// goes back by the button's name.
TEST_F(RubyMouseEventsTest, AMessageBoxAnswerNamesItsButton)
{
    struct Case {
        int answer;
        const char* name;
    };
    // 99 matches no button, so the name is empty and the log ends in a space after the id.
    for (const Case& c : {Case{IDYES, "yes"}, Case{IDNO, "no"}, Case{IDCANCEL, "cancel"}, Case{IDOK, "ok"}, Case{99, ""}}) {
        std::string asked;
        // The handler refers to asked and c of this round, so the previous one must be back before
        // the round ends.
        const MessageBoxHandler previous = SetMessageBoxHandler([&](const MessageBoxRequest& request) {
            asked = request.text + "|" + request.caption;
            return c.answer;
        });
        Set("def messageBoxFinished(id, answer) = $log << \"finished #{id} #{answer}\"\n"
            "messageBox(5, 'Sure?', 'Q', 'yesnocancel')");
        CTimedEventScheduler& scheduler = *m_bench.Synth().GetScheduler();
        // The time is far ahead, so waiting events count as due. A popped event belongs to this
        // loop, which deletes it after running it; null ends the loop.
        while (CTimedEventBase* event = scheduler.PopDueWindowEvent(1e9)) {
            event->Execute();
            delete event;
        }
        SetMessageBoxHandler(previous);
        EXPECT_EQ(asked, "Sure?|Q");
        EXPECT_EQ(TakeLog(), std::string("finished 5 ") + c.name) << c.answer;
    }
}
