// The message box component through a test dialog handler: the answer read as output 0,
// the style of the icon and buttons numbers, the caption, the box run on our UI thread
// with output 0 sent after the answer, and triggers while a box is open or without an
// editor answered at once with the stored answer.
#include "base/ModulePath.h"
#include "components/gui/window/CInstMsgBox.h"
#include "platform/win/UiLock.h"
#include "tests/components/gui/DialogChooser.h"
#include "tests/components/gui/MouseTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kAnswerLog = 9180, kTextSource = 9181, kNumberSource = 9182;

// Keeps the call id of every trigger that reaches it, which tells an answer given at once (the
// incoming id) from one sent after a box (a new id).
class AnswerLog : public CInst {
public:
    using CInst::CInst;
    void L2R_TriggerId(CallId id, int16_t) override { seen.push_back(id); }
    std::vector<CallId> seen;
};

// The trigger's request, then the box it posts.
void RunUiSide()
{
    // Held over both drains, because the test's own thread does the work of the UI thread here.
    UiLockGuard ui;
    UiThread::RunOneDrain();
    UiThread::RunOneDrain();
}

struct BoxBench {
    BoxBench()
    {
        // Input 0 triggers, 1 is the text, 2 the caption, 3 the icon number and 4 the buttons
        // number. The caption is left unlinked so that a test can choose to link it.
        box = b.Make<CInstMsgBox>(18, {ctTrigger, ctString, ctString, ctInt, ctInt}, {ctBoolean});
        b.bench.Catalogue().Define(kAnswerLog, {ctTrigger}, {});
        b.bench.Catalogue().Define(kTextSource, {}, {ctString});
        b.bench.Catalogue().Define(kNumberSource, {}, {ctInt});
        log = b.bench.Make<AnswerLog>(kAnswerLog);
        Link(box, 0, log, 0);
        text = Source(kTextSource, 1);
        text->text = "Save the take?";
        icon = Source(kNumberSource, 3);
        buttons = Source(kNumberSource, 4);
        // With a view set the component takes the editor to be there and shows its box. The
        // pointer refers to an int, so nothing may read a window through it.
        b.bench.Synth().SetView(reinterpret_cast<CSchematicWnd*>(&windowStandIn));
    }
    // Runs before the members are destroyed, so the engine never keeps a pointer to windowStandIn
    // after it is gone.
    ~BoxBench() { b.bench.Synth().SetView(nullptr); }
    CTestValueSource* Source(int type, int input)
    {
        auto* source = b.bench.Make<CTestValueSource>(type);
        Link(source, 0, box, input);
        return source;
    }
    // Returns the id that the trigger carried, to be compared with the id the log receives.
    CallId Show()
    {
        const CallId id = box->NextTriggerId();
        box->L2R_TriggerId(id, 0);
        return id;
    }
    // Reads through the output connector, the way a linked component asks for the value.
    bool Answer() { return box->GetOutputConnector(0)->R2L_GetBoolean(box->NextTriggerId()); }

    MouseBench b;
    DialogChooser chooser;
    int windowStandIn = 0;
    CInstMsgBox* box = nullptr;
    AnswerLog* log = nullptr;
    CTestValueSource *text = nullptr, *icon = nullptr, *buttons = nullptr;
};

// IDYES and IDOK read as true; IDNO, IDCANCEL and a result of 0 read as false. GetResult keeps the
// button's own id while output 0 reduces it to a Boolean.
TEST(MessageBox, TheButtonPressedIsTheAnswerSentAfterTheBoxWithAFreshId)
{
    struct Case {
        int buttons;
        int pressed;
        bool answer;
    };
    const std::vector<Case> cases = {
        {2, IDNO, false}, {2, IDYES, true}, {1, IDCANCEL, false}, {1, IDOK, true}, {0, IDOK, true}, {2, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.buttons << " " << c.pressed);
        BoxBench d;
        EXPECT_TRUE(d.Answer()) << "true before the first box";
        d.buttons->number = float(c.buttons);
        d.chooser.button = c.pressed;
        const CallId id = d.Show();
        EXPECT_TRUE(d.chooser.boxes.empty()) << "the trigger returns before the box";
        // Output 0 must stay silent here as well: a trigger sent now would make its receivers read
        // the answer from before the box.
        EXPECT_TRUE(d.log->seen.empty());
        RunUiSide();
        ASSERT_EQ(d.chooser.boxes.size(), 1u);
        EXPECT_EQ(d.chooser.boxes[0].text, "Save the take?");
        EXPECT_EQ(d.box->GetResult(), c.pressed);
        EXPECT_EQ(d.Answer(), c.answer);
        ASSERT_EQ(d.log->seen.size(), 1u);
        EXPECT_NE(d.log->seen[0], id) << "a fresh call id after the answer";
    }
}

// Icons 1 to 4 and buttons 0 to 2 have a style. Other numbers add nothing: icon 7 with buttons 9
// gives a plain MB_OK, and so does icon 0 with buttons -1.
TEST(MessageBox, IconAndButtonNumbersGiveTheStyle)
{
    struct Case {
        int icon, buttons;
        UINT style;
    };
    const std::vector<Case> cases = {
        {1, 0, MB_OK | MB_ICONINFORMATION}, {2, 2, MB_YESNO | MB_ICONQUESTION}, {3, 1, MB_OKCANCEL | MB_ICONWARNING},
        {4, 0, MB_OK | MB_ICONERROR},       {7, 9, MB_OK},                      {0, -1, MB_OK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.icon << " " << c.buttons);
        BoxBench d;
        d.icon->number = float(c.icon);
        d.buttons->number = float(c.buttons);
        d.Show();
        RunUiSide();
        ASSERT_EQ(d.chooser.boxes.size(), 1u);
        EXPECT_EQ(d.chooser.boxes[0].type, c.style);
    }
}

TEST(MessageBox, ATriggerFromAnotherThreadReturnsBeforeTheBoxRunsOnOurUiThread)
{
    BoxBench d;
    d.chooser.button = IDYES;
    EXPECT_TRUE(TriggerReturnsBeforeTheDialog(d.chooser, [&] { d.Show(); }));
    ASSERT_EQ(d.chooser.onUiThread.size(), 1u);
    EXPECT_TRUE(d.chooser.onUiThread[0]);
    EXPECT_EQ(d.box->GetResult(), IDYES);
    EXPECT_EQ(d.log->seen.size(), 1u);
}

TEST(MessageBox, AnUnlinkedCaptionIsTheProductsNameAndALinkedEmptyOneStaysEmpty)
{
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked);
        BoxBench d;
        // The new source is given no text, so the caption is linked but empty, which must not be
        // taken for an unlinked one.
        if (linked)
            d.Source(kTextSource, 2);
        d.Show();
        RunUiSide();
        ASSERT_EQ(d.chooser.boxes.size(), 1u);
        EXPECT_EQ(d.chooser.boxes[0].caption, linked ? std::string() : std::string(GetProductName()));
    }
}

TEST(MessageBox, ATriggerWhileABoxIsOpenOrWithoutAnEditorIsAnsweredAtOnceWithTheStoredAnswer)
{
    BoxBench d;
    d.buttons->number = 2;
    d.chooser.button = IDNO;
    std::vector<CallId> duringBox;
    // Runs while the first box is open. The inner trigger shows no second box and sends output 0
    // at once, so the log holds its id before the first box has answered.
    d.chooser.meanwhile = [&] {
        EXPECT_TRUE(d.box->IsBoxPending());
        const CallId id = d.Show();
        duringBox = d.log->seen;
        EXPECT_EQ(duringBox, std::vector<CallId>{id}) << "at once, with the incoming id";
        EXPECT_TRUE(d.Answer()) << "the stored answer: the first box's is not in yet";
    };
    d.Show();
    RunUiSide();
    EXPECT_EQ(d.chooser.boxes.size(), 1u) << "one box";
    // One entry is from the inner trigger and the other from the first box once it closed.
    EXPECT_EQ(d.log->seen.size(), 2u);
    EXPECT_FALSE(d.Answer());
    EXPECT_FALSE(d.box->IsBoxPending());

    // Cleared so that the checks meant for an open box cannot run again in the part without an
    // editor.
    d.chooser.meanwhile = nullptr;
    d.b.bench.Synth().SetView(nullptr);
    const CallId id = d.Show();
    // Drained although no box is expected, so that one wrongly posted would show up in the count.
    RunUiSide();
    EXPECT_EQ(d.chooser.boxes.size(), 1u) << "no editor: no box";
    EXPECT_EQ(d.log->seen.back(), id);
    d.box->L2R_TriggerId(d.box->NextTriggerId(), 1);
    EXPECT_EQ(d.log->seen.size(), 3u) << "only input 0 shows";
}

TEST(MessageBox, RemovedWhileOpenTheAnswerReachesNoOne)
{
    BoxBench d;
    d.chooser.button = IDCANCEL;
    // The component leaves while its box is open, so the IDCANCEL that follows is neither stored
    // nor sent, and the result stays at the initial IDOK.
    d.chooser.meanwhile = [&] { d.box->OnRemove(); };
    d.Show();
    RunUiSide();
    EXPECT_EQ(d.box->GetResult(), IDOK);
    EXPECT_TRUE(d.log->seen.empty());
    d.box->OnReinsert();
    d.chooser.meanwhile = nullptr;
    // A new box appears only if the one dropped above no longer counts as pending, so removal must
    // not leave the component waiting.
    d.Show();
    RunUiSide();
    EXPECT_EQ(d.box->GetResult(), IDCANCEL) << "reinserted it shows again";
}

} // namespace
