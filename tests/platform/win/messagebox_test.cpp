/*
 * Checks how a message box call becomes a MessageBoxRequest, reaches the installed handler and
 * returns its answer. Without a handler the default one writes to stderr and answers with the
 * button that the style bits name. Inside a DeferredMessageBoxes scope the caller gets the default
 * answer at once, while the box waits for UiThread::RunOneDrain. The handler is shared by the
 * whole process, so a test that sets one must put the previous one back.
 */
#include "platform/win/MessageBox.h"

#include "platform/win/DeferredMessageBoxes.h"
#include "platform/win/UiLock.h"
#include "platform/win/UiThread.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(MessageBox, DefaultAnswerIsTheDefaultButtonOfTheSet)
{
    // The low four bits of the type choose the button set and bits 8 to 11 the default button;
    // icon and topmost bits have no influence. A default beyond the last button falls back to the
    // first: MB_OKCANCEL | 0x300 asks for the fourth of two and gives IDOK.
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
    // A null text becomes empty and a null caption becomes "Error". The handler's IDNO comes back
    // as it is, although this box has only an OK button.
    EXPECT_EQ(MessageBoxA(nullptr, nullptr, nullptr, MB_OK), IDNO);
    EXPECT_EQ(AfxMessageBox("Error: Timer trigger when inactive"), IDNO);

    // Fatal, because the lines below index seen.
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

// Inside a scope a box is held and answered with its default button; the held boxes
// reach the handler only at the UI thread's drain after the outermost scope ends, in
// order, and those beyond what one scope holds are dropped.
TEST(MessageBox, BoxesOfADeferringScopeWaitForTheUiThreadsDrain)
{
    struct Shown {
        std::string text;
        std::string caption;
        UINT type;
        bool uiSide;
    };
    std::vector<Shown> shown;
    const MessageBoxHandler previous = SetMessageBoxHandler([&](const MessageBoxRequest& r) {
        // Notes whether the UI lock is held during the call; the drain is expected to hold it for
        // each box.
        shown.push_back({r.text, r.caption, r.type, UiLock().HeldByCurrentThread()});
        return IDCANCEL;
    });
    const std::string longText(2000, 'x');
    {
        const DeferredMessageBoxes outer;
        // IDNO is the default button, whereas the handler would say IDCANCEL, so the answer shows
        // that the handler was not asked.
        EXPECT_EQ(MessageBoxA(nullptr, "first", "Device", MB_YESNO | MB_DEFBUTTON2), IDNO);
        {
            // The end of the inner scope must not release its box, which takes one of the outer
            // scope's four places.
            const DeferredMessageBoxes inner;
            EXPECT_EQ(AfxMessageBox("second", MB_OK | MB_ICONERROR), IDOK);
        }
        UiThread::RunOneDrain();
        EXPECT_TRUE(shown.empty()) << "the outer scope still holds them";
        EXPECT_EQ(MessageBoxA(nullptr, longText.c_str(), nullptr, MB_OK), IDOK);
        EXPECT_EQ(AfxMessageBox("fourth"), IDOK);
        // The fifth box finds no place and never reaches the handler, yet its caller still gets an
        // answer.
        EXPECT_EQ(AfxMessageBox("dropped"), IDOK);
    }
    EXPECT_TRUE(shown.empty());
    UiThread::RunOneDrain();
    // The boxes raised above are counted for this size, so a change to it must stop the build
    // here.
    static_assert(DeferredMessageBoxes::kHeldPerScope == 4);
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].text, "first");
    EXPECT_EQ(shown[0].caption, "Device");
    EXPECT_EQ(shown[0].type, MB_YESNO | MB_DEFBUTTON2);
    EXPECT_EQ(shown[1].text, "second");
    EXPECT_EQ(shown[1].caption, "Corvane");
    EXPECT_EQ(shown[2].text, longText.substr(0, 511)) << "cut to the held room";
    EXPECT_EQ(shown[2].caption, "Error");
    EXPECT_EQ(shown[3].text, "fourth");
    for (const Shown& box : shown)
        EXPECT_TRUE(box.uiSide) << box.text;
    // Outside a scope a box is shown at once again.
    EXPECT_EQ(AfxMessageBox("now"), IDCANCEL);
    EXPECT_EQ(shown.size(), 5u);
    // The handler refers to shown, a local, and must not outlive it.
    SetMessageBoxHandler(previous);
}

} // namespace
