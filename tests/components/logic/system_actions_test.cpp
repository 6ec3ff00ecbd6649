// Starting programs and opening links: the arguments reach the program as words, never
// through a shell; waiting or not, the children are collected by pid; only web and mail
// links are opened; elevation and over-long command lines start nothing.
#include "SystemActionBench.h"

#include "base/ChildReaper.h"
#include "components/logic/CInstShellExecute.h"
#include "components/logic/CInstWebURL.h"
#include "engine/events/ThreadActivity.h"
#include "platform/win/DebugLog.h"
#include "platform/win/UiThread.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <optional>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

bool ProcessExists(int pid)
{
    return std::filesystem::exists("/proc/" + std::to_string(pid));
}

// The state letter of a process ('Z' once it ended and waits to be collected).
char ProcessState(int pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t close = stat.rfind(')');
    return close == std::string::npos || close + 2 >= stat.size() ? '?' : stat[close + 2];
}

// Creates the file the recording program waits for.
void Touch(const std::string& path)
{
    std::ofstream(path) << "go";
}

TEST(ShellExecute, ArgumentsAreWordsOfTheProgramNeverShellText)
{
    SystemActionBench bench;
    CInst* shell = bench.Shell(bench.Recorder(), "x \"y z\" ; touch marker", false);
    SystemActionBench::Trigger(shell, 2);
    // It waited: the run is recorded when the trigger returns.
    const std::vector<RecordedRun> runs = bench.Runs();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_THAT(runs[0].arguments, ElementsAre("x", "y z", ";", "touch", "marker"));
    EXPECT_EQ(runs[0].folder, std::filesystem::path(bench.Recorder()).parent_path().string());
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(runs[0].folder) / "marker"));
    EXPECT_FALSE(std::filesystem::exists("marker"));
    EXPECT_EQ(bench.Probe().triggers.size(), 1u);
}

// Taken from the current folder, then run in its own.
TEST(ShellExecute, AProgramNamedRelativeToTheCurrentFolderRunsInItsOwnFolder)
{
    SystemActionBench bench;
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(bench.Folder().Path());
    CInst* shell = bench.Shell("bin/recorder", "relative", false);
    SystemActionBench::Trigger(shell, 2);
    std::filesystem::current_path(before);
    const std::vector<RecordedRun> runs = bench.Runs();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_THAT(runs[0].arguments, ElementsAre("relative"));
    EXPECT_EQ(std::filesystem::path(runs[0].folder), bench.Folder().Path() / "bin");
}

TEST(ShellExecute, OnlyTheTriggerInputStartsAndLinkingItDoesNot)
{
    SystemActionBench bench;
    CInst* shell = bench.Shell(bench.Recorder(), "a", false);
    for (int16_t input : {0, 1, 3})
        EXPECT_TRUE(shell->WantsValueOnLink(input)) << input;
    EXPECT_FALSE(shell->WantsValueOnLink(2));
    for (int input : {0, 1, 3})
        SystemActionBench::Trigger(shell, input);
    EXPECT_FALSE(bench.HasRecord());
    EXPECT_TRUE(bench.Probe().triggers.empty());
}

TEST(ShellExecute, WaitingReturnsAfterTheProgramEnded)
{
    SystemActionBench bench;
    const std::string release = bench.Folder() / "release";
    ScopedEnvironment waits("CORVANE_RECORD_RELEASE", release);
    CInst* shell = bench.Shell(bench.Recorder(), "", false);
    std::thread releaser([&] {
        bench.WaitForRuns(1);
        Touch(release);
    });
    SystemActionBench::Trigger(shell, 2);
    releaser.join();
    const std::vector<RecordedRun> runs = bench.Runs();
    ASSERT_EQ(runs.size(), 1u);
    // Ended and collected before the trigger returned.
    EXPECT_FALSE(ProcessExists(runs[0].pid));
    EXPECT_EQ(bench.Probe().triggers.size(), 1u);
}

// Not waiting (asked for, or inside an audio block): the trigger returns while the program
// runs, and the reaper collects it by its pid, leaving the test's own child alone.
TEST(ShellExecute, NotWaitingLeavesTheChildToTheReaperByItsPid)
{
    for (const bool inAudioBlock : {false, true}) {
        SCOPED_TRACE(inAudioBlock);
        SystemActionBench bench;
        const std::string release = bench.Folder() / "release";

        // A child of the test's own, ended and waiting to be collected by the test.
        std::vector<char*> ownArgs{const_cast<char*>("recorder"), nullptr};
        pid_t own = -1;
        ASSERT_EQ(posix_spawn(&own, bench.Recorder().c_str(), nullptr, nullptr, ownArgs.data(), environ), 0);
        for (int waited = 0; waited < 2000 && ProcessState(own) != 'Z'; ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_EQ(ProcessState(own), 'Z');

        ScopedEnvironment waits("CORVANE_RECORD_RELEASE", release);
        CInst* shell = bench.Shell(bench.Recorder(), "later", !inAudioBlock);
        {
            ThreadActivityScope activity(inAudioBlock ? ThreadActivity::audioBlock : ThreadActivity::other);
            SystemActionBench::Trigger(shell, 2);
        }
        EXPECT_EQ(bench.Probe().triggers.size(), 1u);
        std::vector<RecordedRun> runs = bench.WaitForRuns(2);
        ASSERT_EQ(runs.size(), 2u);
        const int pid = runs[1].pid;
        EXPECT_THAT(runs[1].arguments, ElementsAre("later"));
        EXPECT_TRUE(ProcessExists(pid)); // still waiting for the release file

        Touch(release);
        EXPECT_TRUE(ChildReaper::Instance().WaitUntilCollected(pid, std::chrono::seconds(10)));
        EXPECT_FALSE(ProcessExists(pid));
        int status = 0;
        EXPECT_EQ(waitpid(own, &status, WNOHANG), own);
    }
}

TEST(ShellExecute, ACommandLineOf1024CharactersStartsNothing)
{
    // program, one space, arguments: 1023 characters run, 1024 do not.
    for (const size_t total : {size_t(1023), size_t(1024)}) {
        SCOPED_TRACE(total);
        SystemActionBench bench;
        const std::string arguments(total - bench.Recorder().size() - 1, 'a');
        CInst* shell = bench.Shell(bench.Recorder(), arguments, false);
        SystemActionBench::Trigger(shell, 2);
        EXPECT_EQ(bench.HasRecord(), total < 1024);
        EXPECT_EQ(bench.Probe().triggers.size(), 1u);
    }
}

TEST(ShellExecute, ElevationIsRefusedWithAMessageOnTheUiThread)
{
    SystemActionBench bench;
    MessageBoxCapture boxes;
    std::vector<std::string> log;
    DebugLogHook before = SetDebugLogHook([&](const char* text) { log.push_back(text); });
    CInst* shell = bench.Shell("runas " + bench.Recorder(), "x", false);
    SystemActionBench::Trigger(shell, 2);
    SetDebugLogHook(before);
    // Posted: this thread is not the UI thread.
    EXPECT_TRUE(boxes.Texts().empty());
    UiThread::RunOneDrain();
    EXPECT_THAT(boxes.Texts(), ElementsAre(CInstShellExecute::kRunAsRefused));
    EXPECT_EQ(log.size(), 1u);
    EXPECT_FALSE(bench.HasRecord());
    EXPECT_EQ(bench.Probe().triggers.size(), 1u);
}

// The desktop's opener: a recording stand-in first on PATH.
class DesktopOpener : public ::testing::Test {
protected:
    DesktopOpener()
    {
        const std::filesystem::path folder = bench.Folder() / "path";
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(CORVANE_ARGUMENT_RECORDER, folder / "xdg-open");
        const char* path = std::getenv("PATH");
        m_path.emplace("PATH", folder.string() + ":" + (path ? path : ""));
    }

    SystemActionBench bench;

private:
    std::optional<ScopedEnvironment> m_path;
};

TEST_F(DesktopOpener, OpenHandsTheDocumentOverAsOneArgument)
{
    CInst* shell = bench.Shell("open", "/a folder/the file.txt", false);
    SystemActionBench::Trigger(shell, 2);
    EXPECT_EQ(bench.Probe().triggers.size(), 1u);
    const std::vector<RecordedRun> runs = bench.WaitForRuns(1);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_THAT(runs[0].arguments, ElementsAre("/a folder/the file.txt"));
    EXPECT_TRUE(ChildReaper::Instance().WaitUntilCollected(runs[0].pid, std::chrono::seconds(10)));
}

TEST_F(DesktopOpener, OnlyWebAndMailLinksAreOpened)
{
    const struct {
        const char* link;
        bool opened;
    } cases[] = {
        {"http://a", true},     {"HTTPS://b", true},   {"mailto:c", true},
        {"file:///x", false},   {"program.sh", false}, {"javascript:x", false},
        {"-h", false},          {"", false},
    };
    std::vector<std::string> log;
    DebugLogHook before = SetDebugLogHook([&](const char* text) { log.push_back(text); });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        CInst* web = bench.WebLink(c.link);
        EXPECT_FALSE(web->WantsValueOnLink(0));
        EXPECT_EQ(CInstWebURL::IsOpenableLink(c.link), c.opened);
        log.clear();
        SystemActionBench::Trigger(web, 0); // only the open input acts
        SystemActionBench::Trigger(web, 1);
        // A refused link says so; an empty one does nothing at all.
        EXPECT_EQ(log.size(), !c.opened && *c.link ? 1u : 0u);
    }
    SetDebugLogHook(before);
    std::vector<std::string> opened;
    for (const RecordedRun& run : bench.WaitForRuns(3)) {
        ASSERT_EQ(run.arguments.size(), 1u);
        opened.push_back(run.arguments[0]);
    }
    EXPECT_THAT(opened, UnorderedElementsAre("http://a", "HTTPS://b", "mailto:c"));
}

} // namespace
