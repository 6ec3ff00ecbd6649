// The label edit box on the headless window layer: its end reaches the parent once, with
// the text and how it ended, after the box has gone, so that the parent may open it again
// at once for the next name.
#include "components/gui/CLabelEdit.h"
#include "platform/gdiplus/GdiplusStartup.h"
#include "platform/win/KeyState.h"
#include "platform/win/UiThread.h"
#include "tests/platform/window/WindowTestSupport.h"

#include <gtest/gtest.h>

namespace {

struct Done {
    std::string text;
    bool tab, click;
    bool boxGone;
    bool operator==(const Done&) const = default;
};

class LabelEditTest : public HeadlessWindowTest, public ILabelEditParent {
protected:
    void SetUp() override
    {
        HeadlessWindowTest::SetUp();
        Gdiplus::StartGdiplusForProcess();
        Open(window, {0, 0, 300, 200});
    }
    void OnLabelEditDone(const CString& text, bool tab, bool click) override
    {
        done.push_back({text.GetString(), tab, click, !edit.IsWindow()});
        if (tab && reopen)
            edit.Open(&window, {10, 40, 90, 54}, "Next");
    }
    void Key(WPARAM vk)
    {
        edit.SendMessage(WM_KEYDOWN, vk, 1);
        UiThread::RunOneDrain();
    }

    RecordingWnd window;
    CLabelEdit edit{this};
    std::vector<Done> done;
    bool reopen = false;
};

TEST_F(LabelEditTest, EnterAndTabEndTheEditOnceWithItsTextAfterTheBoxHasGone)
{
    struct Case {
        WPARAM key;
        bool tab;
    };
    for (const Case c : {Case{VK_RETURN, false}, Case{VK_TAB, true}}) {
        done.clear();
        ASSERT_TRUE(edit.Open(&window, {10, 10, 90, 24}, "Osc 1"));
        EXPECT_EQ(edit.GetWindowText(), "Osc 1");
        EXPECT_EQ(edit.GetDlgCtrlID(), CLabelEdit::kControlId);
        Key(c.key);
        EXPECT_EQ(done, (std::vector<Done>{{"Osc 1", c.tab, false, true}}));
        edit.EndEdit(); // the box is gone: nothing more
        UiThread::RunOneDrain();
        EXPECT_EQ(done.size(), 1u);
    }
}

TEST_F(LabelEditTest, TheParentMayOpenItAgainAtOnceAndThatEditEndsOnItsOwn)
{
    reopen = true;
    ASSERT_TRUE(edit.Open(&window, {10, 10, 90, 24}, "Osc 1"));
    Key(VK_TAB);
    ASSERT_TRUE(edit.IsWindow()) << "opened again for the next name";
    EXPECT_EQ(edit.GetWindowText(), "Next");
    reopen = false;
    Key(VK_RETURN);
    EXPECT_EQ(done, (std::vector<Done>{{"Osc 1", true, false, true}, {"Next", false, false, true}}));
}

TEST_F(LabelEditTest, AnEditEndedWhenItsOwnerIsGoneTellsNoOne)
{
    auto owned = std::make_unique<CLabelEdit>(this);
    ASSERT_TRUE(owned->Open(&window, {10, 10, 90, 24}, "Osc 1"));
    owned->EndEdit();
    owned.reset();
    UiThread::RunOneDrain();
    EXPECT_TRUE(done.empty());
}

} // namespace
