// The dialog service's built-in handler and the desktop's dialogs through zenity: the
// arguments it is started with, how strictly its colour answer is read, a stand-in zenity
// on PATH, and no zenity at all.
#include "platform/win/DebugLog.h"
#include "shell/ZenityDialogs.h"
#include "tests/shell/StandInZenity.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(DialogService, TheBuiltInHandlerCancelsAndSaysSo)
{
    LogLines log;
    DialogHandler* before = SetDialogHandler(nullptr);
    EXPECT_EQ(GetDialogHandler().ChooseColour(ColourRequest{0x123456}), std::nullopt);
    EXPECT_EQ(GetDialogHandler().ChooseFile(FileRequest{}), std::nullopt);
    EXPECT_EQ(GetDialogHandler().ChooseFolder(FolderRequest{}), std::nullopt);
    EXPECT_EQ(GetDialogHandler().AskTriggerLimit(TriggerLimitRequest{}), std::nullopt);
    for (const char* kind : {"colour", "file", "folder", "trigger limit"})
        EXPECT_TRUE(log.Has(std::string(kind) + " dialog was not shown")) << kind;
    SetDialogHandler(before);
}

TEST(DialogService, ANameWithoutExtensionGetsTheDefaultOne)
{
    struct Case {
        const char* path;
        const char* extension;
        const char* result;
    } cases[] = {
        {"/a/take", "txt", "/a/take.txt"},
        {"/a/take.wav", "txt", "/a/take.wav"},
        {"/a/take.", "txt", "/a/take.txt"},
        {"/a.b/take", "txt", "/a.b/take.txt"},
        {"/a/.hidden", "txt", "/a/.hidden.txt"},
        {"take", "txt", "take.txt"},
        {"/a/take", "", "/a/take"},
        {"/a/", "txt", "/a/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WithDefaultExtension(CString(c.path), CString(c.extension)), c.result) << c.path;
}

TEST(ZenityDialogs, AHandlerInstalledBeforeStartUpStays)
{
    ZenityDialogs chooser;
    DialogHandler* before = SetDialogHandler(&chooser);
    InstallZenityDialogs();
    EXPECT_EQ(&GetDialogHandler(), &chooser);
    SetDialogHandler(before);
}

TEST(ZenityDialogs, TheColourRequestsArguments)
{
    const std::vector<CString> argv = ZenityColourArguments(0x00563412);
    ASSERT_EQ(argv.size(), 3u);
    EXPECT_STREQ(argv[0].GetString(), "zenity");
    EXPECT_STREQ(argv[1].GetString(), "--color-selection");
    EXPECT_STREQ(argv[2].GetString(), "--color=#123456");
}

std::vector<std::string> Words(const std::vector<CString>& argv)
{
    std::vector<std::string> words;
    for (const CString& word : argv)
        words.emplace_back(word.GetString());
    return words;
}

TEST(ZenityDialogs, TheFileAndFolderRequestsArguments)
{
    FileRequest open{.title = "Pick", .folder = "/set/Samples/", .fileName = "filename.wav"};
    open.filters = {{"Audio", " *.wav ;*.aif;"}, {"All files (*.*)", "*.*"}};
    FileRequest save{.title = "Keep", .save = true, .folder = "/set", .fileName = "a.txt"};
    const FileRequest bare{.title = "Choose File"};
    using W = std::vector<std::string>;
    EXPECT_EQ(Words(ZenityFileArguments(open)),
              (W{"zenity", "--file-selection", "--title=Pick", "--filename=/set/Samples/filename.wav",
                 "--file-filter=Audio | *.wav *.aif", "--file-filter=All files (*.*) | *"}));
    EXPECT_EQ(Words(ZenityFileArguments(save)), (W{"zenity", "--file-selection", "--title=Keep", "--save",
                                                   "--confirm-overwrite", "--filename=/set/a.txt"}));
    EXPECT_EQ(Words(ZenityFileArguments(bare)), (W{"zenity", "--file-selection", "--title=Choose File"}));
    EXPECT_EQ(Words(ZenityFolderArguments(FolderRequest{"Where", "/set"})),
              (W{"zenity", "--file-selection", "--directory", "--title=Where", "--filename=/set/"}));
    EXPECT_EQ(Words(ZenityFolderArguments(FolderRequest{"Where", ""})),
              (W{"zenity", "--file-selection", "--directory", "--title=Where"}));
}

TEST(ZenityDialogs, APathAnswerIsItsLastLine)
{
    struct Case {
        const char* output;
        std::optional<std::string> path;
    } cases[] = {
        {"/a/b.txt\n", "/a/b.txt"},
        {"/a/with space\n", "/a/with space"},
        {"(zenity:1): Gtk-WARNING **: theme\n/a/b\n", "/a/b"},
        {"", std::nullopt},
        {"\n", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<CString> path = ReadZenityPath(CString(c.output));
        EXPECT_EQ(path ? std::optional<std::string>(path->GetString()) : std::nullopt, c.path) << c.output;
    }
}

TEST(ZenityDialogs, OnlyAWholeColourAnswerIsTaken)
{
    struct Case {
        const char* output;
        std::optional<COLORREF> colour;
    };
    const Case cases[] = {
        {"rgb(255,0,0)\n", 0x0000FF},
        {"rgb(1,2,3)", 0x030201},
        {"rgba(1,2,3,0.5)\n", 0x030201},
        {"rgba(1,2,3,1)\n", 0x030201},
        {"rgba(1,2,3,0)\n", 0x030201},
        {"(zenity:1): Gtk-WARNING **: theme\nrgb(10,20,30)\n", 0x1E140A},
        {"", std::nullopt},
        {"\n", std::nullopt},
        {"rgb(256,0,0)", std::nullopt},
        {"rgb(1,2)", std::nullopt},
        {"rgb(1,2,3,4)", std::nullopt},
        {"rgba(1,2,3)", std::nullopt},
        {"rgba(1,2,3,1.5)", std::nullopt},
        {"rgba(1,2,3,1.01)", std::nullopt},
        {"rgba(1,2,3,0.)", std::nullopt},
        {"rgba(1,2,3,-0.5)", std::nullopt},
        {"rgb( 1,2,3)", std::nullopt},
        {"rgb(1,2,3", std::nullopt},
        {"rgb(1,2,3)x", std::nullopt},
        {"rgb(-1,2,3)", std::nullopt},
        {"rgb(1,,3)", std::nullopt},
        {"rgb(0001,2,3)", std::nullopt},
        {"#ff0000", std::nullopt},
        {"rgb(1,2,3)\ncancelled", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadZenityColour(CString(c.output)), c.colour) << c.output;
}

TEST(ZenityDialogs, AStandInZenityOnPathIsRunWithItsArgumentsAndItsAnswerTaken)
{
    struct Case {
        const char* body;
        std::optional<COLORREF> colour;
        const char* logged; // a part of a debug log line, or null for none
    };
    const Case cases[] = {
        {"echo rgb\\(10,20,30\\)", 0x1E140A, nullptr},
        {"exit 1", std::nullopt, nullptr},
        {"echo orange", std::nullopt, "answer is no colour"},
        {"echo rgb\\(10,20,30\\); exit 5", std::nullopt, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        StandInPath path;
        path.RecordingZenity(c.body);
        LogLines log;
        ZenityDialogs zenity;
        EXPECT_EQ(zenity.ChooseColour(ColourRequest{0x00563412}), c.colour);
        EXPECT_EQ(path.Arguments(), "--color-selection\n--color=#123456\n");
        EXPECT_EQ(log.Has(c.logged ? c.logged : "dialog"), c.logged != nullptr);
    }
}

TEST(ZenityDialogs, AStandInZenityAnswersFileAndFolderRequests)
{
    struct Case {
        bool folder;
        bool save;
        const char* body;
        std::optional<std::string> path;
        const char* arguments;
        const char* logged; // a part of a debug log line, or null for none
    };
    const Case cases[] = {
        {false, true, "echo /out/take", "/out/take.wav",
         "--file-selection\n--title=Keep\n--save\n--confirm-overwrite\n--filename=/set/filename.wav\n", nullptr},
        {false, true, "echo /out/take.aif", "/out/take.aif", nullptr, nullptr},
        {false, false, "echo /out/take", "/out/take", "--file-selection\n--title=Keep\n--filename=/set/filename.wav\n",
         nullptr},
        {false, false, "exit 1", std::nullopt, nullptr, nullptr},
        {false, false, "exit 0", std::nullopt, nullptr, "file dialog was not shown (zenity answered no path)"},
        {true, false, "echo /out/dir", "/out/dir", "--file-selection\n--directory\n--title=Keep\n--filename=/set/\n",
         nullptr},
        {true, false, "exit 1", std::nullopt, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        StandInPath path;
        path.RecordingZenity(c.body);
        LogLines log;
        ZenityDialogs zenity;
        const std::optional<CString> answer =
            c.folder ? zenity.ChooseFolder(FolderRequest{"Keep", "/set"})
                     : zenity.ChooseFile(FileRequest{.title = "Keep", .save = c.save, .folder = "/set",
                                                     .fileName = "filename.wav", .defaultExtension = "wav"});
        EXPECT_EQ(answer ? std::optional<std::string>(answer->GetString()) : std::nullopt, c.path);
        if (c.arguments) {
            EXPECT_EQ(path.Arguments(), c.arguments);
        }
        EXPECT_EQ(log.Has(c.logged ? c.logged : "dialog"), c.logged != nullptr);
    }
}

TEST(ZenityDialogs, TheTriggerLimitBoxIsAOneRowCheckListAnsweredByItsRow)
{
    struct Case {
        bool ticked;
        const char* body;
        std::optional<bool> answer;
        const char* logged; // a part of a debug log line, or null for none
    };
    const Case cases[] = {
        {true, "echo 'Limit how deeply triggers may nest'", true, nullptr},
        {true, "echo", false, nullptr},
        {false, "exit 0", false, nullptr},
        {false, "echo 'Limit how deeply triggers may nest'; exit 1", std::nullopt, nullptr},
        {true, "echo Something", std::nullopt, "the trigger limit dialog was not shown (zenity's answer is not"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        StandInPath path;
        path.RecordingZenity(c.body);
        LogLines log;
        ZenityDialogs zenity;
        EXPECT_EQ(zenity.AskTriggerLimit(TriggerLimitRequest{c.ticked}), c.answer);
        EXPECT_EQ(path.Arguments(), std::string("--list\n--checklist\n--title=Trigger Limit\n"
                                                "--text=Clear the box for the high limits.\n--column=\n"
                                                "--column=Setting\n--hide-header\n") +
                                        (c.ticked ? "TRUE" : "FALSE") + "\nLimit how deeply triggers may nest\n");
        EXPECT_EQ(log.Has(c.logged ? c.logged : "dialog"), c.logged != nullptr);
    }
}

TEST(ZenityDialogs, TheDriverNoticeShowsItsTextAndAddressOverItsBoxAnsweredByItsRow)
{
    const struct {
        const char* body;
        std::optional<bool> answer;
    } cases[] = {
        {"echo 'Do not show this notice again'", true},
        {"echo", false},
        {"exit 1", std::nullopt},
        {"echo Something", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        StandInPath path;
        path.RecordingZenity(c.body);
        ZenityDialogs zenity;
        EXPECT_EQ(zenity.AskDllWarning(DllWarningRequest{7500, "Needs a library.", "https://example.org/lib", {}}),
                  c.answer);
        EXPECT_EQ(path.Arguments(), "--list\n--checklist\n--title=Library Needed\n--text=Needs a library.\n\n"
                                    "https://example.org/lib\n--column=\n--column=Setting\n--hide-header\nFALSE\n"
                                    "Do not show this notice again\n");
    }
}

TEST(ZenityDialogs, WithoutZenityTheRequestIsCancelledAndLogged)
{
    StandInPath path; // holds no zenity
    LogLines log;
    ZenityDialogs zenity;
    EXPECT_EQ(zenity.ChooseColour(ColourRequest{0}), std::nullopt);
    EXPECT_EQ(zenity.ChooseFile(FileRequest{}), std::nullopt);
    EXPECT_EQ(zenity.ChooseFolder(FolderRequest{}), std::nullopt);
    for (const char* kind : {"colour", "file", "folder"})
        EXPECT_TRUE(log.Has(std::string("the ") + kind + " dialog was not shown (zenity did not run)")) << kind;
}

TEST(ZenityDialogs, AMessageBoxShowsItsButtonsIconAndTextAsTyped)
{
    struct Case {
        UINT style;
        std::vector<std::string> kind; // the arguments before the title
    };
    const std::vector<Case> cases = {
        {MB_YESNO | MB_ICONQUESTION, {"--question", "--ok-label=Yes", "--cancel-label=No"}},
        {MB_OKCANCEL, {"--question", "--ok-label=OK", "--cancel-label=Cancel"}},
        {MB_YESNO | MB_ICONWARNING, {"--question", "--ok-label=Yes", "--cancel-label=No", "--icon-name=dialog-warning"}},
        {MB_OK, {"--info", "--ok-label=OK"}},
        {MB_OK | MB_ICONINFORMATION, {"--info", "--ok-label=OK"}},
        {MB_OK | MB_ICONWARNING, {"--warning", "--ok-label=OK"}},
        {MB_OK | MB_ICONERROR, {"--error", "--ok-label=OK"}},
        {MB_OK | MB_ICONQUESTION, {"--info", "--ok-label=OK", "--icon-name=dialog-question"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        std::vector<std::string> expected = {"zenity"};
        expected.insert(expected.end(), c.kind.begin(), c.kind.end());
        expected.insert(expected.end(), {"--title=Synth <1>", "--text=a < b & c", "--no-markup"});
        EXPECT_EQ(Words(ZenityMessageBoxArguments(MessageBoxRequest{nullptr, "a < b & c", "Synth <1>", c.style})),
                  expected);
    }
}

TEST(ZenityDialogs, AStandInZenitysExitCodeIsTheButtonPressed)
{
    struct Case {
        UINT style;
        const char* body;
        int answer;
    };
    const Case cases[] = {
        {MB_YESNO, "exit 0", IDYES},      {MB_YESNO, "exit 1", IDNO},         {MB_OKCANCEL, "exit 0", IDOK},
        {MB_OKCANCEL, "exit 1", IDCANCEL}, {MB_OK, "exit 0", IDOK},           {MB_OK, "exit 1", IDOK},
        {MB_YESNO, "exit 5", 0},          {MB_YESNO, "kill -9 $$", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        StandInPath path;
        path.RecordingZenity(c.body);
        ZenityDialogs zenity;
        EXPECT_EQ(zenity.ShowMessageBox(MessageBoxRequest{nullptr, "Sure?", "Synth", c.style}), c.answer);
        EXPECT_NE(path.Arguments().find("--text=Sure?\n--no-markup\n"), std::string::npos);
    }
    StandInPath none;
    LogLines log;
    ZenityDialogs zenity;
    EXPECT_EQ(zenity.ShowMessageBox(MessageBoxRequest{nullptr, "Sure?", "Synth", MB_YESNO}), 0);
    EXPECT_TRUE(log.Has("the message box dialog was not shown (zenity did not run)"));
    DialogHandler* before = SetDialogHandler(nullptr);
    EXPECT_EQ(GetDialogHandler().ShowMessageBox(MessageBoxRequest{}), 0) << "the built-in handler";
    SetDialogHandler(before);
}

} // namespace

// A stand-in zenity answering each step by its kind: the find text, the replacement (its
// prompt tells the two entries apart) and the options.
std::string StepAnswers(const std::string& text, const std::string& with, const std::string& options)
{
    return "case \"$1$3\" in\n"
           "  '--entry--text=Find what:') " + text + " ;;\n"
           "  '--entry--text=Replace with:') " + with + " ;;\n"
           "  --list*) " + options + " ;;\n"
           "esac\n";
}

TEST(ZenityDialogs, FindAsksTheTextOfferedThenTheOptionsTickedAsTheyWere)
{
    struct Case {
        const char* text;
        const char* options;
        std::optional<FindRequest> answer;
        int steps; // the dialogs shown
        const char* logged;
    };
    const Case cases[] = {
        {"echo 'tw|o'", "echo 'Match case|Search up'", FindRequest{CString("tw|o"), true, false, true}, 2, nullptr},
        {"echo two", "echo", FindRequest{CString("two"), false, false, false}, 2, nullptr},
        {"printf '\\303\\251\\n'", "echo 'Match whole word only'", FindRequest{CString("\xe9"), false, true, false}, 2,
         nullptr},
        {"exit 1", "echo 'Match case'", std::nullopt, 1, nullptr},
        {"echo two", "exit 1", std::nullopt, 2, nullptr},
        {"echo two", "echo 'Match case|Whatever'", std::nullopt, 2, "the find dialog was not shown (zenity's answer is"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.options);
        StandInPath path;
        path.RecordingZenity(StepAnswers(c.text, "exit 3", c.options));
        LogLines log;
        ZenityDialogs zenity;
        const std::optional<FindRequest> got = zenity.AskFind(FindRequest{CString("caf\xe9"), true, false, false});
        ASSERT_EQ(got.has_value(), c.answer.has_value());
        if (got) {
            EXPECT_STREQ(got->text.GetString(), c.answer->text.GetString());
            EXPECT_EQ(got->matchCase, c.answer->matchCase);
            EXPECT_EQ(got->wholeWord, c.answer->wholeWord);
            EXPECT_EQ(got->backwards, c.answer->backwards);
        }
        const std::string entry = "--entry\n--title=Find\n--text=Find what:\n--entry-text=caf\xc3\xa9\n";
        const std::string list = "--list\n--checklist\n--title=Find\n--text=Options\n--column=\n--column=Option\n"
                                 "--hide-header\nTRUE\nMatch case\nFALSE\nMatch whole word only\nFALSE\nSearch up\n";
        EXPECT_EQ(path.Arguments(), c.steps == 1 ? entry : entry + list);
        EXPECT_EQ(log.Has(c.logged ? c.logged : "dialog"), c.logged != nullptr);
    }
}

TEST(ZenityDialogs, ReplaceAsksBothTextsThenTheOptions)
{
    StandInPath path;
    path.RecordingZenity(StepAnswers("echo one", "echo 1", "echo 'Replace all'"));
    ZenityDialogs zenity;
    const std::optional<ReplaceRequest> got =
        zenity.AskReplace(ReplaceRequest{CString("on"), CString(""), false, true, false});
    ASSERT_TRUE(got.has_value());
    EXPECT_STREQ(got->text.GetString(), "one");
    EXPECT_STREQ(got->replaceWith.GetString(), "1");
    EXPECT_FALSE(got->matchCase);
    EXPECT_FALSE(got->wholeWord);
    EXPECT_TRUE(got->all);
    EXPECT_EQ(path.Arguments(), "--entry\n--title=Replace\n--text=Find what:\n--entry-text=on\n"
                                "--entry\n--title=Replace\n--text=Replace with:\n--entry-text=\n"
                                "--list\n--checklist\n--title=Replace\n--text=Options\n--column=\n--column=Option\n"
                                "--hide-header\nFALSE\nMatch case\nTRUE\nMatch whole word only\nFALSE\nReplace all\n");
    // Cancelled at the replacement: nothing, and no options asked.
    StandInPath cancelled;
    cancelled.RecordingZenity(StepAnswers("echo one", "exit 1", "echo 'Replace all'"));
    EXPECT_EQ(zenity.AskReplace(ReplaceRequest{}).has_value(), false);
    EXPECT_EQ(cancelled.Arguments().find("--list"), std::string::npos);
}

TEST(ZenityDialogs, GoToLineOffersTheCaretsLineAndTakesOnlyALineOfTheText)
{
    const struct {
        const char* body;
        std::optional<int> answer;
    } cases[] = {{"echo 7", 7}, {"echo 10", 10}, {"echo 1", 1}, {"exit 1", std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        StandInPath path;
        path.RecordingZenity(c.body);
        ZenityDialogs zenity;
        EXPECT_EQ(zenity.AskGoToLine(GoToLineRequest{3, 10}), c.answer);
        EXPECT_EQ(path.Arguments(), "--entry\n--title=Go To Line\n--text=Line number (1 - 10):\n--entry-text=3\n");
    }
}

TEST(ZenityDialogs, GoToLineAsksAgainSayingWhyWhileTheAnswerIsNoLineOfTheText)
{
    for (const char* wrong : {"0", "11", " 5", "99999999999", "abc", ""}) {
        SCOPED_TRACE(wrong);
        StandInPath path;
        path.AnsweringZenity({std::string(wrong) + "\n", "7\n"});
        ZenityDialogs zenity;
        EXPECT_EQ(zenity.AskGoToLine(GoToLineRequest{3, 10}), 7);
        EXPECT_EQ(path.CallArguments(2), std::string("--entry\n--title=Go To Line\n--text=\"") + wrong +
                                             "\" is no line of the text.\nLine number (1 - 10):\n--entry-text=3\n");
    }
}
