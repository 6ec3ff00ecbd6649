/*
 * Runs real child processes and checks the text they print, the exit status they report and the
 * limits on the command line. Output from both streams comes back as one text, and a program that
 * cannot be started gives an empty text with status -1.
 */
#include "base/ProcessRunner.h"

#include "platform/win/MessagePump.h"
#include "ShellTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(ProcessRunner, CollectsOutputAndExitStatus)
{
    // The start value is one that no call here yields, so the 0 must have been written.
    int code = 99;
    EXPECT_EQ(RunProcessWithOutput("/bin/echo", "hello world", "", false, &code), "hello world\n");
    EXPECT_EQ(code, 0);
    EXPECT_EQ(RunProcessWithOutput("sh", "-c \"echo out; echo err >&2; exit 3\"", "", false, &code),
              "out\nerr\n");
    EXPECT_EQ(code, 3);
    EXPECT_EQ(RunProcessWithOutput("/no/such/program", "", "", false, &code), "");
    EXPECT_EQ(code, -1);
    int pumped = 0;
    const MessagePumpHook old = SetMessagePumpHook([&] { ++pumped; });
    RunProcessWithOutput("/bin/echo", "x", "", false);
    EXPECT_EQ(pumped, 0);
    RunProcessWithOutput("/bin/echo", "x", "", true);
    EXPECT_GT(pumped, 0);
    // The hook refers to the local counter and must be gone before the test returns.
    SetMessagePumpHook(old);
    // A process ended by a signal has no exit status of its own, so -1 stands for it.
    const ProcessResult killed = RunProgram({"sh", "-c", "kill -9 $$"}, "");
    EXPECT_EQ(killed.exitCode, -1);
}

TEST(ProcessRunner, ArgumentsAreWordsNeverShellText)
{
    shell_test::TempHome home;
    const std::string marker = (home.Root() / "marker").string();
    // Quotes group, \" is a quote; ';' and '$' are plain characters.
    EXPECT_EQ(RunProcessWithOutput("/bin/echo", "\"a; touch " + CString(marker.c_str()) + "\" $HOME \\\"q\\\"",
                                   "", false),
              CString("a; touch ") + marker.c_str() + " $HOME \"q\"\n");
    EXPECT_FALSE(std::filesystem::exists(marker));
    // Quoted and unquoted parts that touch form one word, and an empty pair of quotes is still a
    // word.
    EXPECT_EQ(SplitCommandLine("  a  \"b c\"d \"\" "), (std::vector<CString>{"a", "b cd", ""}));
}

TEST(ProcessRunner, WorkFolderAndLengthLimit)
{
    shell_test::TempHome home;
    char resolved[PATH_MAX];
    ASSERT_TRUE(realpath(home.Root().c_str(), resolved));
    EXPECT_EQ(RunProcessWithOutput("/bin/pwd", "", home.Root().c_str(), false),
              CString(resolved) + "\n");
    const CString program = "/bin/echo"; // 9 characters, one space
    int code = 0;
    // 9 + 1 + 1013 makes 1023 characters, the longest accepted command line; one more is refused.
    // The output has 1014 because echo adds a line end.
    EXPECT_EQ(RunProcessWithOutput(program, CString(char('x'), 1013), "", false, &code).GetLength(), 1014);
    EXPECT_EQ(RunProcessWithOutput(program, CString(char('x'), 1014), "", false, &code), "");
    EXPECT_EQ(code, -1);
}

} // namespace
