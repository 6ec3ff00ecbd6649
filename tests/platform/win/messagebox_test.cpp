#include "platform/win/MessageBox.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(MessageBox, DefaultAnswerIsTheDefaultButtonOfTheSet)
{
    const struct {
        UINT type;
        int answer;
    } cases[] = {
        {MB_OK, IDOK},
        {MB_OK | MB_DEFBUTTON2, IDOK}, // fewer buttons than asked: the first
        {MB_OKCANCEL, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_YESNO | MB_ICONQUESTION, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_YESNOCANCEL | MB_DEFBUTTON3 | MB_ICONWARNING | MB_TOPMOST, IDCANCEL},
        {MB_RETRYCANCEL, IDRETRY},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, IDIGNORE},
        {MB_OKCANCEL | 0x300, IDOK},
        {0xE, IDOK}, // unknown button set
    };
    for (const auto& c : cases)
        EXPECT_EQ(DefaultMessageBoxAnswer(c.type), c.answer) << std::hex << c.type;
}

TEST(MessageBox, HandlerSeesTextAndStyleAndChoosesTheAnswer)
{
    std::vector<MessageBoxRequest> seen;
    const MessageBoxHandler previous = SetMessageBoxHandler([&](const MessageBoxRequest& r) {
        seen.push_back(r);
        return IDNO;
    });
    EXPECT_FALSE(previous); // the default was in place

    int owner = 0;
    EXPECT_EQ(MessageBoxA(&owner, "Overwrite?", "Export", MB_YESNO | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(MessageBoxA(nullptr, nullptr, nullptr, MB_OK), IDNO);
    EXPECT_EQ(AfxMessageBox("Error: Timer trigger when inactive"), IDNO);

    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].owner, &owner);
    EXPECT_EQ(seen[0].text, "Overwrite?");
    EXPECT_EQ(seen[0].caption, "Export");
    EXPECT_EQ(seen[0].type, MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(seen[1].text, "");
    EXPECT_EQ(seen[1].caption, "Error");
    EXPECT_EQ(seen[2].text, "Error: Timer trigger when inactive");
    EXPECT_EQ(seen[2].caption, "Corvane");
    EXPECT_EQ(seen[2].type, MB_OK);

    EXPECT_TRUE(SetMessageBoxHandler(nullptr)); // hands back the test's handler
}

TEST(MessageBox, DefaultHandlerWritesOneLineAndAnswersAtOnce)
{
    testing::internal::CaptureStderr();
    const int answer = MessageBoxA(nullptr, "Could not find preset manager", "Load", MB_OKCANCEL | MB_DEFBUTTON2);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Load: Could not find preset manager\n");
    EXPECT_EQ(answer, IDCANCEL);
}

} // namespace
