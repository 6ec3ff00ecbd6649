// corvane_editor's keys on the example synth with nothing selected: the edit-mode table's
// keys change nothing of the picture, and the one key that asks a question asks it.
#include "EditorProgramSupport.h"

#include "tools/hostcommon/HostFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace editor_test;

class EditorKeys : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(ExampleProducts().vst3.empty()) << "the example synth was not exported";
        schematic = folder / "example.cvx";
        const Outcome saved = Run({ExampleProducts().vst3, "--headless", "--save", schematic});
        ASSERT_EQ(saved.exit, 0) << saved.err;
    }
    Outcome Run(const std::vector<std::string>& words) { return RunIn(folder, CORVANE_EDITOR, words); }
    // The run of the script (and answers, when given) with its log.
    Outcome Play(const std::string& script, const std::string& answers = {}, const std::string& png = {})
    {
        WriteText(folder / "script.txt", script);
        std::vector<std::string> words = {schematic, "--headless", "--script", folder / "script.txt", "--log",
                                          folder / "log.txt"};
        if (!answers.empty()) {
            WriteText(folder / "answers.txt", answers);
            words.insert(words.end(), {"--answers", folder / "answers.txt"});
        }
        if (!png.empty())
            words.insert(words.end(), {"--png", folder / png});
        return Run(words);
    }

    ScratchFolder folder{"corvane-editor-keys"};
    std::string schematic;
};

} // namespace

TEST_F(EditorKeys, TheTablesKeysWithNothingSelectedLeaveThePictureAsItWas)
{
    ASSERT_EQ(Play("move 100,100\n", {}, "before.png").exit, 0);
    const std::string keys = "move 100,100\n"
                             "key Left\nkey Up\nkey Right\nkey Down\nctrl+key Left\nshift+key Right\n"
                             "key Escape\nshift+key Escape\nkey Prior\nkey Next\nkey Home\nkey Delete\n"
                             "key Tab\nshift+key Tab\nshift+key F3\nkey F3\nkey 1\nkey x\nshift+key x\n"
                             "ctrl+shift+key t\nctrl+shift+alt+key t\nkey equal\nkey minus\n";
    const Outcome o = Play(keys, {}, "after.png");
    ASSERT_EQ(o.exit, 0) << o.err;
    EXPECT_EQ(ReadFileBytes(folder / "after.png"), ReadFileBytes(folder / "before.png"));
    EXPECT_EQ(ReadText(folder / "log.txt").find("dialog"), std::string::npos) << "no key asked anything";
    // Enter hands the computer keyboard's MIDI entry to the synth's MIDI input and back.
    const Outcome enter = Play("key Return\nkey Return\n");
    EXPECT_EQ(enter.exit, 0) << enter.err;
}

TEST_F(EditorKeys, CtrlShiftSAsksBeforeItClearsTheModuleNumbers)
{
    for (const char* answer : {"yes", "no"}) {
        const Outcome o = Play("ctrl+shift+key s\n", std::string("message ") + answer + "\n");
        ASSERT_EQ(o.exit, 0) << answer << o.err;
        const std::string log = ReadText(folder / "log.txt");
        EXPECT_NE(log.find("dialog message \"Clear the module numbers of every module in the schematic?\" -> " +
                           std::string(answer) + "\n"),
                  std::string::npos)
            << log;
    }
    const Outcome unanswered = Play("ctrl+shift+key s\n");
    EXPECT_EQ(unanswered.exit, 3) << unanswered.err;
}
