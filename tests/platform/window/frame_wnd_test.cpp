// Which frame of ours a window stands in: the outermost one among it and its parents.
#include "WindowTestSupport.h"

#include "platform/window/CFrameWnd.h"

namespace {

// Builds a chain of frames and plain windows, each the child of the one before, and asks at
// several depths for the top frame. The inner frame answers with the outer one too, so the search
// doesn't stop at the first frame it meets.
TEST_F(HeadlessWindowTest, AWindowsTopLevelFrameIsTheOutermostFrameOfOursAboveIt)
{
    CFrameWnd outer, inner;
    CWnd plain, child;
    ASSERT_TRUE(outer.Create(WS_POPUP | WS_VISIBLE, {0, 0, 200, 200}, nullptr));
    ASSERT_TRUE(plain.Create(WS_CHILD | WS_VISIBLE, {0, 0, 150, 150}, &outer));
    ASSERT_TRUE(inner.Create(WS_CHILD | WS_VISIBLE, {0, 0, 100, 100}, &plain));
    ASSERT_TRUE(child.Create(WS_CHILD | WS_VISIBLE, {0, 0, 50, 50}, &inner));
    EXPECT_EQ(child.GetTopLevelFrame(), &outer);
    EXPECT_EQ(inner.GetTopLevelFrame(), &outer);
    EXPECT_EQ(outer.GetTopLevelFrame(), &outer) << "a frame is its own";

    // This chain hangs in the host's foreign window and has no CFrameWnd in it, so the search ends
    // with null.
    CWnd hosted, hostedChild;
    ASSERT_TRUE(hosted.CreateInForeign(host, WS_CHILD | WS_VISIBLE, {0, 0, 80, 80}));
    ASSERT_TRUE(hostedChild.Create(WS_CHILD | WS_VISIBLE, {0, 0, 40, 40}, &hosted));
    EXPECT_EQ(hostedChild.GetTopLevelFrame(), nullptr) << "inside a host's window";
}

} // namespace
