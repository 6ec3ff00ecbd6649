// What answers the editor program's dialogs, boxes and menus: the answers file in order,
// the script's menu lines, each logged; what finds no fitting answer is cancelled and kept
// as the run's fault.
#include "platform/win/MessageBox.h"
#include "platform/window/CMenu.h"
#include "platform/window/DialogService.h"
#include "tests/support/ScratchFolder.h"
#include "tools/editor/EditorLog.h"
#include "tools/editor/ScriptedAnswers.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>

namespace {

// kGreyed is appended greyed and kDeep sits in the submenu, so the menu test can ask for an item
// that must be refused and for one that is found a level down.
constexpr UINT kCut = 17005, kCopy = 17006, kGreyed = 17007, kDeep = 17013;

// A test calls Use first, then raises dialogs, boxes or menus, and compares the return values, the
// kept fault and the log file with the answers it gave.
class ScriptedAnswersTest : public ::testing::Test {
protected:
    // Installs the handler that GetDialogHandler and MessageBoxA reach from then on, so it must
    // run before the first dialog of a test. An empty text leaves the dialogs without answers,
    // which suits a test of menu choices alone.
    void Use(const std::string& answers)
    {
        log.Open(folder / "log.txt");
        scripted = std::make_unique<ScriptedAnswers>(ParseEditorAnswers(answers), log);
        scripted->Install();
        menu.CreatePopupMenu();
        menu.AppendMenu(MF_STRING, kCut, "Cut");
        menu.AppendMenu(MF_STRING | MF_CHECKED, kCopy, "Copy");
        menu.AppendMenu(MF_SEPARATOR);
        menu.AppendMenu(MF_STRING | MF_GRAYED, kGreyed, "Greyed");
        sub.CreatePopupMenu();
        sub.AppendMenu(MF_STRING, kDeep, "Deep");
        // The submenu is passed as the address of the member sub, so sub has to exist for as long
        // as menu is searched or logged.
        menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(&sub), "More");
    }
    std::string Log() const
    {
        // Reads the file from its start while the log is still open, so a call sees the lines
        // written up to that moment; tests compare the result after the dialogs they expect in it.
        std::ifstream in(folder / "log.txt");
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    ScriptMenuChoice Choice(ScriptMenuChoice::Kind kind, unsigned id = 0, const std::string& text = "")
    {
        // A choice of kind Id is matched by id, one of kind Text by the item's text, and Cancel
        // needs neither, hence the defaults.
        ScriptMenuChoice c;
        c.kind = kind;
        c.id = id;
        c.text = text;
        return c;
    }

    // Members are destroyed in reverse order: menu goes before the sub whose address it holds, and
    // scripted before the log it was built with.
    ScratchFolder folder{"corvane-editor-answers"};
    EditorLog log;
    std::unique_ptr<ScriptedAnswers> scripted;
    CMenu sub, menu;
};

// A form of one edit (10), one box (11) that enables the button 12, which accepts.
class SmallForm : public FormModel {
public:
    // The number must equal the one in the answer line "dialog 7200"; a different one there
    // cancels the form with a fault.
    int DialogId() const override { return 7200; }
    // No controls are described: the scripted run reaches the form by the ids in the answer lines,
    // through Apply.
    std::vector<FormControl> Controls() const override { return {}; }
    // An empty result means the change was taken; a text is the reason for refusing it, which ends
    // the run of the form and becomes the tail of the fault.
    CString Apply(const FormEvent& event) override
    {
        // Recorded before the change is judged, so a refused click counts among the events too.
        events.push_back(event);
        if (event.kind == FormEvent::Kind::Set && event.id == 10) {
            // Stored before the nested folder dialog is asked, so the folder is appended to it:
            // "a" and then "/b" give "a/b".
            text = event.text;
            // A change that asks another dialog, as a folder button does.
            if (auto folder = GetDialogHandler().ChooseFolder(FolderRequest{}))
                text += *folder;
            return {};
        }
        if (event.kind == FormEvent::Kind::Check && event.id == 11) {
            ticked = event.on;
            return {};
        }
        if (event.kind == FormEvent::Kind::Click && event.id == 12) {
            // Button 12 works once box 11 is ticked; the order of the answer lines therefore
            // decides between acceptance and a refusal.
            if (!ticked)
                return "the control 12 is disabled";
            accepted = true;
            return {};
        }
        return "no control " + CString(std::to_string(event.id).c_str());
    }
    // Turned true by the click on 12, after which RunForm takes no further answers and returns
    // true.
    bool IsAccepted() const override { return accepted; }

    std::vector<FormEvent> events;
    CString text;
    bool ticked = false;
    bool accepted = false;
};

} // namespace

TEST_F(ScriptedAnswersTest, AFormTakesItsChangesInOrderUntilOneAcceptsIt)
{
    // The folder line stands among the form's lines because setting 10 opens a folder dialog while
    // the form is still running; the message line must be left for the box that follows the form.
    Use("dialog 7200\nset 10 \"a\"\nfolder /b\ncheck 11 on\nclick 12\nmessage ok\n");
    SmallForm form;
    EXPECT_TRUE(GetDialogHandler().RunForm(FormRequest{"Export", &form}));
    EXPECT_EQ(form.text, "a/b") << "the folder answer between the form's lines serves the change that asked it";
    // The set, the check and the click; the folder answer goes to the nested dialog and is no
    // event of the form.
    EXPECT_EQ(form.events.size(), 3u);
    EXPECT_EQ(scripted->TakeFault(), std::nullopt);
    EXPECT_EQ(MessageBoxA(nullptr, "Done", "Corvane", MB_OK), IDOK) << "the form stops at the click that ends it";
    // The folder line comes before the set line that caused it: a change is logged after Apply has
    // returned, and the nested dialog ends within Apply.
    EXPECT_EQ(Log(), "dialog 7200 \"Export\"\n"
                     "dialog folder \"\" -> \"/b\"\n"
                     "dialog 7200 set 10 \"a\"\n"
                     "dialog 7200 check 11 on\n"
                     "dialog 7200 click 12\n"
                     "dialog 7200 -> ok\n"
                     "dialog message \"Done\" -> ok\n");
}

TEST_F(ScriptedAnswersTest, AFormIsCancelledByCancelARefusedChangeAnotherDialogsIdOrNoEnd)
{
    struct Case {
        const char* answers;
        // Events that reached Apply, a refused one included: the click on the unticked form counts
        // as 1, while a form that never got its own answer block counts 0.
        size_t applied;
        const char* fault; // the start of the run's fault, empty for none
    };
    // In order: a plain cancel, which is no fault; a refused click, which keeps the later check
    // from being applied; a block for another dialog's id; answers that run out before the form
    // ends; an answer of another kind.
    const Case cases[] = {
        {"dialog 7200\ncheck 11 on\ncancel\n", 1, ""},
        {"dialog 7200\nclick 12\ncheck 11 on\n", 1, "answers line 2: the dialog 7200 refused \"click 12\": the control 12 is disabled"},
        {"dialog 8800\ncancel\n", 0, "answers line 1: the dialog 7200 came where dialog 8800 was answered"},
        {"dialog 7200\ncheck 11 on\n", 1, "the dialog 7200 was left open"},
        {"message ok\n", 0, "answers line 1: a dialog dialog came where a message answer was next"},
    };
    for (const Case& c : cases) {
        // A folder, log and set of answers of its own for each case, so no answer or fault of one
        // case carries into the next; Use is not called in this test.
        ScratchFolder caseFolder{"corvane-editor-form"};
        EditorLog caseLog;
        caseLog.Open(caseFolder / "log.txt");
        ScriptedAnswers answers(ParseEditorAnswers(c.answers), caseLog);
        answers.Install();
        SmallForm form;
        EXPECT_FALSE(GetDialogHandler().RunForm(FormRequest{"Export", &form})) << c.answers;
        EXPECT_FALSE(form.accepted);
        EXPECT_EQ(form.events.size(), c.applied) << c.answers;
        const std::string fault = answers.TakeFault().value_or("");
        // rfind from position 0 finds the text just at the start, which makes this a prefix test.
        // An empty prefix fits whatever the fault is, so the next line checks separately that an
        // empty expectation means no fault.
        EXPECT_EQ(fault.rfind(c.fault, 0), 0u) << c.answers << " gave " << fault;
        EXPECT_EQ(std::string(c.fault).empty(), fault.empty()) << c.answers;
    }
}

TEST_F(ScriptedAnswersTest, AProgressWindowIsCancelledOnceItsBarReachesTheAnsweredStep)
{
    // Positions 1 and 2 leave the answer waiting, 3 takes it, and 4 and 5 find none and go on. The
    // log gets a line for the cancelled step alone.
    Use("progress cancel 3\n");
    std::vector<bool> cancelled;
    for (int position = 1; position <= 5; ++position)
        cancelled.push_back(GetDialogHandler().IsProgressCancelled(ProgressStepRequest{"Building", position, 5}));
    EXPECT_EQ(cancelled, (std::vector<bool>{false, false, true, false, false})) << "the answer is used once";
    EXPECT_EQ(scripted->LeftOver(), std::nullopt);
    EXPECT_EQ(Log(), "dialog progress \"Building\" 3 of 5 -> cancel\n");
}

TEST_F(ScriptedAnswersTest, DialogsAndBoxesTakeTheAnswersInOrderAndAreLogged)
{
    Use("message no\nfile /tmp/x.txt\nfolder cancel\ncolour #102030\n");
    EXPECT_EQ(MessageBoxA(nullptr, "Save \"it\"?", "Corvane", MB_YESNOCANCEL), IDNO);
    FileRequest file;
    file.title = "Open";
    EXPECT_EQ(GetDialogHandler().ChooseFile(file), std::optional<CString>("/tmp/x.txt"));
    EXPECT_EQ(GetDialogHandler().ChooseFolder(FolderRequest{}), std::nullopt);
    ColourRequest colour;
    // COLORREF keeps red in its lowest byte, the reverse of the #RRGGBB text: 0x0000FF is logged
    // as #FF0000, and the answer #102030 comes back as 0x302010.
    colour.initial = 0x0000FF; // red, as COLORREF holds it
    EXPECT_EQ(GetDialogHandler().ChooseColour(colour), std::optional<COLORREF>(0x302010));
    // The cancelled folder dialog had its answer, "folder cancel", so it is no fault.
    EXPECT_EQ(scripted->TakeFault(), std::nullopt);
    EXPECT_EQ(scripted->LeftOver(), std::nullopt);
    EXPECT_EQ(Log(), "dialog message \"Save \\\"it\\\"?\" -> no\n"
                     "dialog file \"Open\" -> \"/tmp/x.txt\"\n"
                     "dialog folder \"\" -> cancel\n"
                     "dialog colour #FF0000 -> #102030\n");
}

TEST_F(ScriptedAnswersTest, TheTriggerLimitBoxTakesItsAnswerAndLogsTheStateItShowed)
{
    // The result is true for ticked, false for cleared and empty for cancel. The log shows the
    // request's state on the left and the answer on the right.
    Use("trigger-limit cleared\ntrigger-limit ticked\ntrigger-limit cancel\n");
    EXPECT_EQ(GetDialogHandler().AskTriggerLimit(TriggerLimitRequest{true}), std::optional<bool>(false));
    EXPECT_EQ(GetDialogHandler().AskTriggerLimit(TriggerLimitRequest{false}), std::optional<bool>(true));
    EXPECT_EQ(GetDialogHandler().AskTriggerLimit(TriggerLimitRequest{true}), std::nullopt);
    // Checked before the fourth box, so that the fault found after it can be laid to that box, for
    // which no answer remains.
    EXPECT_EQ(scripted->TakeFault(), std::nullopt);
    EXPECT_EQ(GetDialogHandler().AskTriggerLimit(TriggerLimitRequest{false}), std::nullopt);
    EXPECT_NE(scripted->TakeFault(), std::nullopt) << "a box without an answer is the run's fault";
    EXPECT_EQ(Log(), "dialog trigger-limit ticked -> cleared\n"
                     "dialog trigger-limit cleared -> ticked\n"
                     "dialog trigger-limit ticked -> cancel\n"
                     "dialog trigger-limit cleared -> cancel (unanswered)\n");
}

TEST_F(ScriptedAnswersTest, ADriverNoticeFollowsItsLinkAsOftenAsAnsweredUntilOkOrCancelClosesIt)
{
    // The first notice uses three lines: two links, which leave it open, and the "ok hide" that
    // closes it. The last two lines serve one notice each.
    Use("dll link\ndll link\ndll ok hide\ndll ok\ndll cancel\n");
    int followed = 0;
    // The link's callback reports success on its first call and failure on the second, which the
    // log shows as "opened" and "not opened"; a failed link does not close the notice.
    DllWarningRequest request{7500, "Needs a library.", "https://example.org/lib", [&] { return ++followed == 1; }};
    // The value tells whether "hide" was given with the ok; cancel gives no value.
    EXPECT_EQ(GetDialogHandler().AskDllWarning(request), std::optional<bool>(true));
    EXPECT_EQ(followed, 2);
    EXPECT_EQ(GetDialogHandler().AskDllWarning(request), std::optional<bool>(false));
    EXPECT_EQ(GetDialogHandler().AskDllWarning(request), std::nullopt);
    EXPECT_EQ(scripted->TakeFault(), std::nullopt);
    EXPECT_EQ(GetDialogHandler().AskDllWarning(request), std::nullopt);
    EXPECT_NE(scripted->TakeFault(), std::nullopt) << "a notice without an answer is the run's fault";
    EXPECT_EQ(Log(), "dialog dll 7500 link \"https://example.org/lib\" -> opened\n"
                     "dialog dll 7500 link \"https://example.org/lib\" -> not opened\n"
                     "dialog dll 7500 \"Needs a library.\" -> ok hide\n"
                     "dialog dll 7500 \"Needs a library.\" -> ok\n"
                     "dialog dll 7500 \"Needs a library.\" -> cancel\n"
                     "dialog dll 7500 \"Needs a library.\" -> cancel (unanswered)\n");
}

TEST_F(ScriptedAnswersTest, TheConnectorPopupIsAnsweredWithoutShowingItAndLogsWhatItOffers)
{
    Use("connector Int\nconnector up\nconnector cancel\n");
    ConnectorRequest request;
    // Type 15 is logged as Boolean, 2 as Float, 3 as Int and 39 as Stream, and -1 as the bar
    // between groups. The answer names a type by that word, so "Int" gives 3.
    request.types = {15, 2, 3, -1, 39, -1};
    request.currentType = 2;
    // Would put the popup on screen; the scripted handler must answer without calling it.
    request.show = [](const ConnectorRequest&) -> std::optional<ConnectorChoice> {
        ADD_FAILURE() << "the popup was shown";
        return std::nullopt;
    };
    const std::optional<ConnectorChoice> type = GetDialogHandler().ChooseConnector(request);
    ASSERT_TRUE(type);
    EXPECT_EQ(type->command, ConnectorChoice::Command::Type);
    EXPECT_EQ(type->type, 3);
    // Set before the "up" answer is used; the log marks such a request "editable".
    request.editButtons = true;
    const std::optional<ConnectorChoice> up = GetDialogHandler().ChooseConnector(request);
    ASSERT_TRUE(up);
    EXPECT_EQ(up->command, ConnectorChoice::Command::MoveUp);
    EXPECT_EQ(GetDialogHandler().ChooseConnector(request), std::nullopt);
    EXPECT_EQ(scripted->TakeFault(), std::nullopt);
    EXPECT_EQ(Log(), "dialog connector \"Float\" [ Boolean Float Int | Stream | ] -> Int\n"
                     "dialog connector \"Float\" [ Boolean Float Int | Stream | ] editable -> up\n"
                     "dialog connector \"Float\" [ Boolean Float Int | Stream | ] editable -> cancel\n");
}

TEST_F(ScriptedAnswersTest, TheTextViewsDialogsTakeFindReplaceAndGotoAnswers)
{
    Use("find \"one\" case back\nreplace \"a\" \"b\" all\ngoto 12\nfind cancel\n");
    // The offered text goes into the log alone; the returned request carries the answer's text and
    // options, and an option not named, here the whole word, stays off.
    const std::optional<FindRequest> find = GetDialogHandler().AskFind(FindRequest{"offered"});
    ASSERT_TRUE(find);
    EXPECT_STREQ(find->text, "one");
    EXPECT_TRUE(find->matchCase && find->backwards && !find->wholeWord);
    const std::optional<ReplaceRequest> replace = GetDialogHandler().AskReplace(ReplaceRequest{});
    ASSERT_TRUE(replace);
    EXPECT_STREQ(replace->text, "a");
    EXPECT_STREQ(replace->replaceWith, "b");
    EXPECT_TRUE(replace->all);
    EXPECT_EQ(GetDialogHandler().AskGoToLine(GoToLineRequest{3, 40}), std::optional<int>(12));
    EXPECT_EQ(GetDialogHandler().AskFind(FindRequest{}), std::nullopt);
    EXPECT_EQ(scripted->TakeFault(), std::nullopt);
    EXPECT_EQ(Log(), "dialog find \"offered\" -> \"one\" case back\n"
                     "dialog replace \"\" -> \"a\" \"b\" all\n"
                     "dialog goto 3 of 40 -> 12\n"
                     "dialog find \"\" -> cancel\n");
    EXPECT_EQ(GetDialogHandler().AskGoToLine(GoToLineRequest{}), std::nullopt);
    EXPECT_EQ(scripted->TakeFault(), std::optional<std::string>("a goto dialog came without an answer: 1 of 1"));
}

TEST_F(ScriptedAnswersTest, AFrontPanelsBoxThroughTheDialogServiceTakesTheNextMessageAnswer)
{
    // The same kind of answer serves a box raised through the dialog service and one raised by
    // MessageBoxA.
    Use("message yes\n");
    EXPECT_EQ(GetDialogHandler().ShowMessageBox(MessageBoxRequest{nullptr, "Keep?", "Corvane", MB_YESNO}), IDYES);
    EXPECT_EQ(scripted->TakeFault(), std::nullopt);
    EXPECT_EQ(Log(), "dialog message \"Keep?\" -> yes\n");
}

TEST_F(ScriptedAnswersTest, WhatFindsNoFittingAnswerIsCancelledAndKeptAsTheFault)
{
    Use("message yes\nfile a.txt\n");
    // A box without a "yes" button gets its default, and the answer is spent.
    EXPECT_EQ(MessageBoxA(nullptr, "Done", "Corvane", MB_OKCANCEL | MB_DEFBUTTON2), IDCANCEL);
    const std::optional<std::string> noButton = scripted->TakeFault();
    ASSERT_TRUE(noButton);
    EXPECT_NE(noButton->find("answers line 1: the box \"Done\" has no button \"yes\""), std::string::npos);
    // A folder dialog where a file answer is next takes nothing.
    EXPECT_EQ(GetDialogHandler().ChooseFolder(FolderRequest{}), std::nullopt);
    const std::optional<std::string> wrongKind = scripted->TakeFault();
    ASSERT_TRUE(wrongKind);
    EXPECT_NE(wrongKind->find("answers line 2: a folder dialog came where a file answer was next"),
              std::string::npos);
    // A dialog of the wrong kind, unlike a box without the named button, leaves the answer in
    // place, and the file dialog on the next line still gets it.
    EXPECT_NE(scripted->LeftOver(), std::nullopt);
    EXPECT_EQ(GetDialogHandler().ChooseFile(FileRequest{}), std::optional<CString>("a.txt"));
    EXPECT_EQ(scripted->LeftOver(), std::nullopt);
    // Nothing left: a box gets its default button, a dialog is cancelled.
    EXPECT_EQ(MessageBoxA(nullptr, "Again", "Corvane", MB_YESNO | MB_DEFBUTTON2), IDNO);
    EXPECT_NE(scripted->TakeFault(), std::nullopt);
    EXPECT_EQ(GetDialogHandler().ChooseColour(ColourRequest{}), std::nullopt);
    EXPECT_NE(scripted->TakeFault(), std::nullopt);
    EXPECT_NE(Log().find("dialog message \"Again\" -> no (unanswered)\n"), std::string::npos) << Log();
}

TEST_F(ScriptedAnswersTest, MenusTakeTheScriptsChoicesByIdTextOrCancel)
{
    // Menu choices do not come from the answers file: they are queued with the script line they
    // stand on, which their faults and leftovers name.
    Use("");
    scripted->QueueMenuChoice(Choice(ScriptMenuChoice::Kind::Id, kCopy), 1);
    scripted->QueueMenuChoice(Choice(ScriptMenuChoice::Kind::Text, 0, "Deep"), 2);
    scripted->QueueMenuChoice(Choice(ScriptMenuChoice::Kind::Cancel), 3);
    scripted->QueueMenuChoice(Choice(ScriptMenuChoice::Kind::Id, kGreyed), 4);
    scripted->QueueMenuChoice(Choice(ScriptMenuChoice::Kind::Text, 0, "Paste"), 5);
    // With all five still queued, the first one is reported.
    EXPECT_EQ(scripted->LeftOver(), std::optional<std::string>("line 1: the menu answer was left over: no menu came "
                                                               "for it"));
    EXPECT_EQ(scripted->ChooseMenuItem(menu), kCopy);
    // "Deep" is found by its text inside the submenu "More".
    EXPECT_EQ(scripted->ChooseMenuItem(menu), kDeep);
    // 0 stands for a cancelled menu and for a failed choice alike; the absence of a fault tells
    // that this one was asked for.
    EXPECT_EQ(scripted->ChooseMenuItem(menu), 0u);
    EXPECT_EQ(scripted->TakeFault(), std::nullopt);
    EXPECT_EQ(scripted->ChooseMenuItem(menu), 0u); // greyed
    EXPECT_NE(scripted->TakeFault().value_or("").find("line 4: the menu has no enabled item 17007"), std::string::npos);
    EXPECT_EQ(scripted->ChooseMenuItem(menu), 0u);
    EXPECT_NE(scripted->TakeFault().value_or("").find("line 5: the menu has no enabled item \"Paste\""),
              std::string::npos);
    EXPECT_EQ(scripted->ChooseMenuItem(menu), 0u); // none queued
    EXPECT_NE(scripted->TakeFault().value_or("").find("a menu came without an answer"), std::string::npos);
    // The menu is logged whole, whatever is chosen: id and text of an item, then its state, a bar
    // for the separator and brackets around a submenu's items.
    const std::string items = " 17005 \"Cut\" 17006 \"Copy\" checked | 17007 \"Greyed\" grayed submenu \"More\" "
                              "[ 17013 \"Deep\" ]";
    EXPECT_EQ(Log().substr(0, Log().find('\n')), "menu" + items + " -> 17006");
    EXPECT_NE(Log().find("menu" + items + " -> cancel (unanswered)\n"), std::string::npos) << Log();
}
