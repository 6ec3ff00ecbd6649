/*
 * Checks where OutputDebugStringA sends its text: to an installed hook, or without one to stderr
 * if an environment variable asks for it.
 */
#include "platform/win/DebugLog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

TEST(DebugLog, HookReceivesEachText)
{
    std::vector<std::string> lines;
    SetDebugLogHook([&](const char* text) { lines.emplace_back(text); });
    OutputDebugStringA("asm: unknown mnemonic\n");
    // A null text reaches the hook as an empty string, not as null.
    OutputDebugStringA(nullptr);
    EXPECT_TRUE(SetDebugLogHook(nullptr));
    OutputDebugStringA("after the hook is gone");
    EXPECT_EQ(lines, (std::vector<std::string>{"asm: unknown mnemonic\n", ""}));
}

TEST(DebugLog, WithoutHookWritesToStderrOnlyWhenAsked)
{
    unsetenv("CORVANE_DEBUG_LOG");
    testing::internal::CaptureStderr();
    OutputDebugStringA("quiet");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    setenv("CORVANE_DEBUG_LOG", "1", 1);
    testing::internal::CaptureStderr();
    // A text without a line end gets one added; the next already has its own and gets no second.
    OutputDebugStringA("line one");
    OutputDebugStringA("line two\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "line one\nline two\n");
    unsetenv("CORVANE_DEBUG_LOG");
}

} // namespace
