// corvane_editor's recovery copy on the script's time: with "Enable Auto Recovery" on in
// the user's settings the copy lands in the recovery folder 30 s after the schematic opened
// and the timer keeps running while the window has the focus; a copy that cannot be
// written gives one message box and ends recovery; with recovery off no copy is written.
// The window's other timers run from the start.
#include "EditorProgramSupport.h"

#include "base/CRegistryKey.h"
#include "base/ModulePath.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace editor_test;

class EditorRecovery : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(ExampleProducts().vst3.empty()) << "the example synth was not exported";
        const Outcome o = Run({ExampleProducts().vst3, "--headless", "--save", container});
        ASSERT_EQ(o.exit, 0) << o.err;
    }
    Outcome Run(const std::vector<std::string>& words) { return RunIn(folder, CORVANE_EDITOR, words); }
    // Runs the container headless with the script's lines, and answers when given.
    Outcome Play(const std::string& script, const std::string& answers = "")
    {
        WriteText(folder / "script.txt", script);
        std::vector<std::string> words{container, "--headless", "--script", folder / "script.txt", "--log", log};
        if (!answers.empty()) {
            WriteText(folder / "answers.txt", answers);
            words.insert(words.end(), {"--answers", folder / "answers.txt"});
        }
        return Run(words);
    }
    void TurnRecoveryOn()
    {
        ScopedEnvironment config("XDG_CONFIG_HOME", folder / "home/config");
        CRegistryKey key;
        ASSERT_TRUE(key.Open(GetProductKeyPath(), true, false));
        ASSERT_TRUE(key.WriteBinaryInt("Enable Auto Recovery", 1));
    }
    bool CopyExists() const { return fs::exists(copy); }
    int DialogLines() const
    {
        std::istringstream lines(ReadText(log));
        int count = 0;
        for (std::string line; std::getline(lines, line);)
            count += line.rfind("dialog message ", 0) == 0;
        return count;
    }

    ScratchFolder folder{"corvane-editor-recovery-run"};
    const std::string container = folder / "Example.cvx";
    const std::string copy = folder / "home/data/Corvane/Recovery/Example.cvx";
    const std::string log = folder / "log.txt";
};

TEST_F(EditorRecovery, TheCopyLandsThirtySecondsAfterOpeningAndTheTimerRunsOn)
{
    TurnRecoveryOn();
    Outcome o = Play("advance 29990\n");
    ASSERT_EQ(o.exit, 0) << o.err;
    EXPECT_FALSE(CopyExists()) << "not before its period";

    o = Play("advance 30000\n");
    ASSERT_EQ(o.exit, 0) << o.err;
    ASSERT_TRUE(CopyExists());
    EXPECT_EQ(ReadText(copy), ReadText(container)) << "the copy is the schematic's container";

    fs::remove(copy);
    o = Play("advance 30000\nwait 102 2\n"); // the focused window re-arms the timer after its save
    EXPECT_EQ(o.exit, 0) << o.err;
    EXPECT_TRUE(CopyExists());
    EXPECT_EQ(DialogLines(), 0);
}

TEST_F(EditorRecovery, ACopyThatCannotBeWrittenGivesOneBoxAndEndsRecovery)
{
    TurnRecoveryOn();
    fs::create_directories(folder / "home/data");
    WriteText(folder / "home/data/Corvane", "a file where the folder would be");
    Outcome o = Play("advance 30000\nadvance 90000\n", "message ok\n");
    EXPECT_EQ(o.exit, 0) << o.err << " (a second box would find no answer)";
    EXPECT_EQ(DialogLines(), 1);

    o = Play("advance 30000\nwait 102 1\n", "message ok\n");
    EXPECT_EQ(o.exit, 3) << "recovery ended: the timer is stopped";
    EXPECT_NE(o.err.find("102"), std::string::npos) << o.err;

    o = Play("advance 30000\n");
    EXPECT_EQ(o.exit, 3) << "the box finds no answer";
}

TEST_F(EditorRecovery, WithRecoveryOffNoCopyIsWrittenAndTheTimerStops)
{
    Outcome o = Play("advance 90000\n");
    ASSERT_EQ(o.exit, 0) << o.err;
    EXPECT_FALSE(CopyExists());
    EXPECT_EQ(DialogLines(), 0);

    o = Play("advance 30000\nwait 102 1\n");
    EXPECT_EQ(o.exit, 3);
}

TEST_F(EditorRecovery, TheFocusedEditorWindowRunsItsCrashReportAnimationAndEngineTimers)
{
    const Outcome o = Play("wait 5 10\nwait 100 5\nwait 101 20\n");
    EXPECT_EQ(o.exit, 0) << o.err;
}

} // namespace
