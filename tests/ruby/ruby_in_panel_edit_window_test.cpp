// A Ruby component's in-panel edit in a real schematic window on the headless window
// layer: the code's request opens the window's edit control, what is typed reaches
// editChanged and editFinished, and a second request waits until the first has ended.
#include "catalogue/types/ConnectorType.h"
#include "engine/events/CTimedEventScheduler.h"
#include "engine/synth/CSynth.h"
#include "platform/gdiplus/GdiplusStartup.h"
#include "platform/win/UiLock.h"
#include "platform/window/HeadlessBackend.h"
#include "platform/window/WindowLayer.h"
#include "ruby/CInstRubyEdit.h"
#include "ruby/CRubyHost.h"
#include "tests/ruby/PanelWindowFakes.h"
#include "tests/ruby/RubyTestJobs.h"
#include "tests/support/EngineBench.h"
#include "tests/support/ScopedRunMode.h"
#include "view/CSchematicWnd.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <string>

namespace {

// Drives the edit from end to end: Ruby code asks, the scheduler's window queue opens the control
// in a CSchematicWnd, and key events fed to the headless backend type into it. AskForEdit covers
// the first half, Press the typing, and Seen fetches the reports the code has gathered and empties
// the list. The order matters, as a request is acted on only once the window queue has been
// drained.
constexpr int kViewSourceType = 9102;

class RubyInPanelEditWindowTest : public ::testing::Test {
protected:
    // The window has to exist before the source can name it, and both types must be defined before
    // Make. Checks here are EXPECT, since gtest's ASSERT macros cannot be used in a constructor.
    RubyInPanelEditWindowTest()
    {
        Gdiplus::StartGdiplusForProcess();
        GetRubyHost().Start();
        m_backend = &WindowLayer::UseHeadless();
        const NativeWindow host = m_backend->CreateForeign({0, 0, 400, 300});
        EXPECT_TRUE(m_window.CreateInForeign(host, WS_CHILD | WS_VISIBLE, {0, 0, 400, 300}));
        m_bench.Catalogue().Define(kViewSourceType, {}, {ctView});
        m_bench.Catalogue().Register<CPanelSource>(kViewSourceType);
        m_bench.Catalogue().Define(CInstRubyEdit::kTypeId, {{ctView, "view"}}, {});
        m_source = m_bench.Make<CPanelSource>(kViewSourceType);
        m_source->scale = 10; // panel (0, 0) at window pixel (100, 200)
        m_source->window = &m_window;
        m_ruby = m_bench.Make<CInstRubyEdit>(CInstRubyEdit::kTypeId);
        Link(m_source, 0, m_ruby, 0);
    }
    // Runs before any member is destroyed, so the window closes while the bench and its components
    // still exist.
    ~RubyInPanelEditWindowTest() override { m_window.DestroyWindow(); }

    // The code asks for an edit; the window queue runs the request.
    void AskForEdit(int id, const char* text)
    {
        // The text is pasted between single quotes, so it must hold no quote or backslash. Each
        // call also resets $seen, so reports not yet read are lost.
        const std::string code = "$seen = []; def editChanged(id, t); $seen << [:changed, id, t]; end;"
                                 " def editFinished(id, t); $seen << [:finished, id, t]; end;"
                                 " createEdit('view', " +
                                 std::to_string(id) + ", [1, 1, 8, 2], '" + text + "')";
        m_ruby->SetCode(CString(code.c_str()));
        // A failed ASSERT leaves only this helper; the calling test carries on.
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
        // Only the press carries the character, so a key types once. The time moves on with both
        // events: the first key goes down at 1000 and up at 1001.
        m_backend->Key(keycode, keysym, true, m_time++, 0, character);
        m_backend->Key(keycode, keysym, false, m_time++);
        SyncAndDispatch();
    }
    std::string Seen()
    {
        // The text is taken before the list is emptied, so each call returns just the reports
        // since the last one.
        auto job = EvalJob("r = $seen.inspect; $seen = []; r");
        EXPECT_TRUE(GetRubyHost().PostJob(job));
        return job->result;
    }

    ScopedRunMode m_mode{kRunModeEditor};
    ScopedEngineSettings m_settings;
    UiLockGuard m_ui;
    HeadlessBackend* m_backend = nullptr;
    // Declared before the bench and so destroyed after it: the pointer the source holds stays
    // valid for as long as the source lives.
    CSchematicWnd m_window;
    EngineBench m_bench;
    CPanelSource* m_source = nullptr;
    CInstRubyEdit* m_ruby = nullptr;
    uint32_t m_time = 1000;
};

} // namespace

TEST_F(RubyInPanelEditWindowTest, TypedTextReachesTheCodeAndASecondRequestWaitsForTheEnd)
{
    AskForEdit(3, "old");
    ASSERT_EQ(m_window.GetChildWindowCount(), 1u) << "the control is open on the window";
    const CWnd* edit = CWnd::GetFocus();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->GetParent(), &m_window) << "the control has the keys";
    // [1, 1, 8, 2] at 10 pixels a unit from (100, 200), inside by a pixel and a half.
    EXPECT_EQ(edit->GetWindowRect(), (RECT{111, 211, 189, 229}));
    // The code itself runs without error; the refusal happens when the queue is drained. It also
    // replaces the component's code, yet the open control goes on reporting under id 3.
    AskForEdit(4, "second");
    EXPECT_EQ(m_window.GetChildWindowCount(), 1u) << "refused while the first is open";

    Press(38, XK_a, 'a');
    Press(56, XK_b, 'b');
    Press(54, XK_c, 'c');
    Press(36, XK_Return, '\r');
    EXPECT_EQ(m_window.GetChildWindowCount(), 0u);
    // The first key gives "a" and not "olda", so typing replaces the initial text. Return ends the
    // edit without a further :changed.
    EXPECT_EQ(Seen(), "[[:changed, 3, \"a\"], [:changed, 3, \"ab\"], [:changed, 3, \"abc\"], [:finished, 3, \"abc\"]]");

    AskForEdit(4, "second");
    ASSERT_EQ(m_window.GetChildWindowCount(), 1u) << "the next one, once the first has ended";
    Press(9, XK_Escape, 0x1B);
    EXPECT_EQ(m_window.GetChildWindowCount(), 0u);
    // Escape sends the initial text as a :changed even though nothing was typed, then finishes
    // with it.
    EXPECT_EQ(Seen(), "[[:changed, 4, \"second\"], [:finished, 4, \"second\"]]") << "Escape keeps the old text";
}
