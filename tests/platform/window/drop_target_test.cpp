/*
 * Plays a drag source's messages into a window through the headless backend and checks both ends:
 * what the registered drop target hears, and what the source is answered. The fixture opens one
 * window, registers one recording target on it and sets the list of dragged files. Each test sends
 * its messages, calls SyncAndDispatch to have them handled, and only then compares the target's
 * calls with the backend's answers. The calls and answers pile up over a whole test, so later
 * checks see the earlier steps as well.
 */
#include "platform/window/COleDropTarget.h"
#include "tests/platform/window/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A target that records what it hears and answers with a set effect.
class RecordingTarget : public COleDropTarget {
public:
    // The effect returned here and from OnDragOver decides the answer to the position message:
    // DROPEFFECT_NONE gives a no.
    DROPEFFECT OnDragEnter(CWnd* wnd, COleDataObject* data, DWORD, POINT p) override
    {
        calls.push_back("enter " + Where(wnd, p) + Files(data));
        return effect;
    }
    DROPEFFECT OnDragOver(CWnd* wnd, COleDataObject*, DWORD, POINT p) override
    {
        calls.push_back("over " + Where(wnd, p));
        return effect;
    }
    BOOL OnDrop(CWnd* wnd, COleDataObject* data, DROPEFFECT, POINT p) override
    {
        calls.push_back("drop " + Where(wnd, p) + Files(data));
        return effect != DROPEFFECT_NONE;
    }
    void OnDragLeave(CWnd*) override { calls.push_back("leave"); }

    // Leaves the window out, so the log tells calls apart by point alone.
    static std::string Where(CWnd*, POINT p) { return std::to_string(p.x) + "," + std::to_string(p.y); }
    // Gives " files" or " none" and then each name after a space. Names are not quoted, so " files
    // /take 1.wav /b.txt" holds two names, not three.
    static std::string Files(COleDataObject* data)
    {
        std::string out = data->IsDataAvailable(CF_HDROP) ? " files" : " none";
        for (const CString& f : data->GetFileNames())
            out += std::string(" ") + f.GetString();
        return out;
    }

    DROPEFFECT effect = DROPEFFECT_COPY;
    std::vector<std::string> calls;
};

using Answer = HeadlessBackend::DragAnswer;
// The fixture creates no window for either value; the tests only need two that differ, to tell one
// drag's source from another's.
constexpr NativeWindow kSource = 0x7000;
constexpr NativeWindow kOtherSource = 0x7100;

class DropTargetTest : public HeadlessWindowTest {
protected:
    void SetUp() override
    {
        // The base goes first because it makes the backend and the host window that Open needs;
        // Register in turn needs the opened window.
        HeadlessWindowTest::SetUp();
        Open(wnd, {10, 20, 210, 170});
        ASSERT_TRUE(target.Register(&wnd));
        // Two entries, the first with an escaped space, so the names must arrive decoded as "/take
        // 1.wav" and "/b.txt".
        backend->SetDraggedList("file:///take%201.wav\r\nfile:///b.txt\r\n");
    }
    // The host window lies at (100, 50) of the screen, ours at (10, 20) of it.
    POINT Screen(int x, int y) const { return {110 + x, 70 + y}; }

    // Declared before the target, so it is destroyed after it; the base's UI lock outlives both.
    RecordingWnd wnd;
    RecordingTarget target;
};

TEST_F(DropTargetTest, ADragEntersMovesAndDropsWithItsFilesAtClientPointsAndEveryStepAnswered)
{
    EXPECT_TRUE(backend->AcceptsDrops(wnd.Native()));
    backend->DragEnter(wnd.Native(), kSource, 5, true);
    // The enter message carries no point, so the target hears its enter only with this first
    // position, and hears no separate over for it.
    backend->DragPosition(wnd.Native(), kSource, Screen(5, 6), 1);
    backend->DragPosition(wnd.Native(), kSource, Screen(7, 8), 2);
    // A drop brings no point either; the target is given the last position, 7,8.
    backend->DragDrop(wnd.Native(), kSource, 3);
    SyncAndDispatch();
    EXPECT_EQ(target.calls, (std::vector<std::string>{"enter 5,6 files /take 1.wav /b.txt", "over 7,8",
                                                      "drop 7,8 files /take 1.wav /b.txt"}));
    EXPECT_EQ(backend->DragAnswers(),
              (std::vector<Answer>{{RawKind::DragPosition, kSource, true}, {RawKind::DragPosition, kSource, true},
                                   {RawKind::DragDrop, kSource, true}}));
    // The enter and the drop both list the files, yet the list is fetched from the source once per
    // drag.
    EXPECT_EQ(backend->DraggedListReads(), 1);
}

TEST_F(DropTargetTest, ARefusingTargetIsAnsweredNoAndALeaveEndsTheDrag)
{
    target.effect = DROPEFFECT_NONE;
    backend->DragEnter(wnd.Native(), kSource, 5, false);
    backend->DragPosition(wnd.Native(), kSource, Screen(1, 1), 1);
    backend->DragLeave(wnd.Native(), kSource);
    backend->DragDrop(wnd.Native(), kSource, 2); // after the leave: not this drag's
    SyncAndDispatch();
    EXPECT_EQ(target.calls, (std::vector<std::string>{"enter 1,1 none", "leave"}));
    EXPECT_EQ(backend->DragAnswers(),
              (std::vector<Answer>{{RawKind::DragPosition, kSource, false}, {RawKind::DragDrop, kSource, false}}));
    // The fixture did set a list, but this source entered without announcing files, so nothing is
    // fetched.
    EXPECT_EQ(backend->DraggedListReads(), 0);
}

TEST_F(DropTargetTest, OtherVersionsAndSourcesThatDidNotEnterAreRefused)
{
    for (int version : {4, 6}) {
        backend->DragEnter(wnd.Native(), kSource, version, true);
        backend->DragPosition(wnd.Native(), kSource, Screen(1, 1), 1);
        backend->DragDrop(wnd.Native(), kSource, 2);
    }
    // This source never sent an enter, so its position is refused whatever its version.
    backend->DragPosition(wnd.Native(), kOtherSource, Screen(1, 1), 3);
    SyncAndDispatch();
    EXPECT_TRUE(target.calls.empty());
    for (const Answer& a : backend->DragAnswers())
        EXPECT_FALSE(a.accept);
    // A position and a drop for each of the two versions make four, and the other source's
    // position makes five. The enters get no answer, but every refused position or drop still
    // does.
    EXPECT_EQ(backend->DragAnswers().size(), 5u);
}

TEST_F(DropTargetTest, ASourceThatNeverDroppedIsForgottenAtTheNextEnter)
{
    backend->DragEnter(wnd.Native(), kSource, 5, true);
    backend->DragPosition(wnd.Native(), kSource, Screen(1, 1), 1);
    backend->DragEnter(wnd.Native(), kOtherSource, 5, true);
    backend->DragDrop(wnd.Native(), kSource, 2);
    backend->DragPosition(wnd.Native(), kOtherSource, Screen(2, 2), 3);
    backend->DragDrop(wnd.Native(), kOtherSource, 4);
    SyncAndDispatch();
    // The target hears a leave that the first source never sent; it must come before the second
    // enter, so that the target never has two drags open.
    EXPECT_EQ(target.calls, (std::vector<std::string>{"enter 1,1 files /take 1.wav /b.txt", "leave",
                                                      "enter 2,2 files /take 1.wav /b.txt",
                                                      "drop 2,2 files /take 1.wav /b.txt"}));
    // The answers run in order: position yes for the first source, its late drop no, then position
    // and drop yes for the second.
    EXPECT_EQ(backend->DragAnswers()[1], (Answer{RawKind::DragDrop, kSource, false}));
    EXPECT_EQ(backend->DragAnswers().back(), (Answer{RawKind::DragDrop, kOtherSource, true}));
}

TEST_F(DropTargetTest, AChildWithoutATargetPassesTheDragToItsParentsTarget)
{
    RecordingWnd child;
    ASSERT_TRUE(child.Create(WS_CHILD | WS_VISIBLE, {50, 50, 100, 100}, &wnd));
    backend->DragEnter(child.Native(), kSource, 5, true);
    // The point lies at 10,20 of the child, but the parent's target must hear it as 60,70, in the
    // parent's own client area.
    backend->DragPosition(child.Native(), kSource, Screen(60, 70), 1);
    SyncAndDispatch();
    EXPECT_EQ(target.calls, (std::vector<std::string>{"enter 60,70 files /take 1.wav /b.txt"}));
}

TEST_F(DropTargetTest, AWindowGoneOrRevokedMidDragAnswersTheDropNo)
{
    backend->DragEnter(wnd.Native(), kSource, 5, true);
    backend->DragPosition(wnd.Native(), kSource, Screen(1, 1), 1);
    // Lets the target hear the enter before it is revoked; otherwise the test would not cover a
    // drag under way.
    SyncAndDispatch();
    // Kept because the second half still sends a drop to this window after DestroyWindow.
    const NativeWindow native = wnd.Native();
    target.Revoke();
    EXPECT_FALSE(backend->AcceptsDrops(native));
    backend->DragPosition(native, kSource, Screen(2, 2), 2);
    backend->DragDrop(native, kSource, 3);
    SyncAndDispatch();
    // After Revoke the target hears nothing more, not even a leave.
    EXPECT_EQ(target.calls, (std::vector<std::string>{"enter 1,1 files /take 1.wav /b.txt"}));
    EXPECT_EQ(backend->DragAnswers().back(), (Answer{RawKind::DragDrop, kSource, false}));

    ASSERT_TRUE(target.Register(&wnd));
    backend->DragEnter(native, kSource, 5, true);
    backend->DragPosition(native, kSource, Screen(1, 1), 4);
    SyncAndDispatch();
    wnd.DestroyWindow();
    // Destroying the window detaches the target without a call to Revoke.
    EXPECT_EQ(target.GetWindow(), nullptr);
    backend->DragDrop(native, kSource, 5);
    SyncAndDispatch();
    EXPECT_EQ(backend->DragAnswers().back(), (Answer{RawKind::DragDrop, kSource, false}));
}

} // namespace
