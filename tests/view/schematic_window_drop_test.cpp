// File drags from other programs over the schematic window in the plug-in run mode: which
// file-drag events the component under the pointer hears, and what the drag is answered.
#include "components/gui/mouse/CInstMouseDropFiles.h"
#include "engine/protocol/CMouseEvent.h"
#include "tests/view/SchematicWindowFixture.h"

#include <gtest/gtest.h>

namespace {

constexpr int kDragRecorder = 9141;
constexpr NativeWindow kSource = 0x7000;

// Every file-drag event that reaches it; it takes them when told to.
class CDragRecorder : public CInst {
public:
    using CInst::CInst;
    void L2R_Mouse(CallId, CMouseEvent* event, int16_t) override
    {
        kinds.push_back(event->kind);
        files = event->files;
        event->claimed = event->claimed || accepts;
    }
    bool accepts = true;
    std::vector<int> kinds;
    std::vector<CString> files;
};

using Answer = HeadlessBackend::DragAnswer;

class SchematicWindowDrop : public SchematicWindowTest {
protected:
    void SetUp() override
    {
        SchematicWindowTest::SetUp();
        wnd.SetEditFlag(false); // as the plug-in editor sets it
        bench.Catalogue().Define(kDragRecorder, {ctMouse}, {});
        recorder = bench.Make<CDragRecorder>(kDragRecorder, module);
        Link(panel, 0, recorder, 0);
        backend->SetDraggedList("file:///a.wav\r\nfile:///b.txt\r\n");
    }
    void Position(int x, int y, uint32_t time) { backend->DragPosition(wnd.Native(), kSource, {x, y}, time); }
    std::vector<bool> Accepts() const
    {
        std::vector<bool> out;
        for (const Answer& a : backend->DragAnswers())
            out.push_back(a.accept);
        return out;
    }

    CDragRecorder* recorder = nullptr;
};

TEST_F(SchematicWindowDrop, AnAcceptingComponentHearsEachNewPointThenTheDropThenOneLeave)
{
    EXPECT_TRUE(backend->AcceptsDrops(wnd.Native()));
    backend->DragEnter(wnd.Native(), kSource, 5, true);
    Position(8, 8, 1);
    Position(9, 8, 2);
    Position(9, 8, 3); // the same point: answered as before, the component is not asked
    backend->DragDrop(wnd.Native(), kSource, 4);
    SyncAndDispatch();
    // The drop finds its target as a move does, then drops, then the drag has left.
    EXPECT_EQ(recorder->kinds,
              (std::vector<int>{mouseDragOver, mouseDragOver, mouseDragOver, mouseDrop, mouseDragLeave}));
    EXPECT_EQ(recorder->files, (std::vector<CString>{"/a.wav", "/b.txt"}));
    EXPECT_EQ(Accepts(), (std::vector<bool>{true, true, true, true}));
    EXPECT_TRUE(wnd.GetFileDragTarget().IsEmpty());
}

TEST_F(SchematicWindowDrop, MovingOntoEmptyCanvasKeepsTheTargetUntilTheDragLeaves)
{
    backend->DragEnter(wnd.Native(), kSource, 5, true);
    Position(8, 8, 1);
    Position(70, 45, 2); // off the module
    SyncAndDispatch();
    EXPECT_EQ(recorder->kinds, (std::vector<int>{mouseDragOver}));
    EXPECT_EQ(wnd.GetFileDragTarget().Get(), module);
    backend->DragLeave(wnd.Native(), kSource);
    SyncAndDispatch();
    EXPECT_EQ(recorder->kinds, (std::vector<int>{mouseDragOver, mouseDragLeave}));
}

TEST_F(SchematicWindowDrop, WhatNoComponentTakesIsRefusedInThePlugIns)
{
    recorder->accepts = false;
    backend->DragEnter(wnd.Native(), kSource, 5, true);
    Position(8, 8, 1);
    Position(9, 9, 2);
    backend->DragDrop(wnd.Native(), kSource, 3);
    SyncAndDispatch();
    // Moves reach it (the drop finds its target as a move does); the drop and the leave
    // only a target that took the drag.
    EXPECT_EQ(recorder->kinds, (std::vector<int>{mouseDragOver, mouseDragOver, mouseDragOver}));
    EXPECT_EQ(Accepts(), (std::vector<bool>{false, false, false}));
}

TEST_F(SchematicWindowDrop, AnOpenChildWindowOrADragWithoutFilesReachesNoComponent)
{
    backend->DragEnter(wnd.Native(), kSource, 5, false);
    Position(8, 8, 1);
    SyncAndDispatch();
    EXPECT_TRUE(recorder->kinds.empty());

    backend->DragEnter(wnd.Native(), kSource, 5, true);
    Position(8, 8, 2);
    SyncAndDispatch();
    ASSERT_EQ(recorder->kinds, (std::vector<int>{mouseDragOver}));
    RecordingWnd editor; // an in-place editor open over the panel
    ASSERT_TRUE(editor.Create(WS_CHILD | WS_VISIBLE, {0, 0, 20, 10}, &wnd));
    Position(9, 9, 3);
    SyncAndDispatch();
    EXPECT_EQ(recorder->kinds, (std::vector<int>{mouseDragOver, mouseDragLeave}));
    EXPECT_EQ(Accepts(), (std::vector<bool>{false, true, false}));
}

TEST_F(SchematicWindowDrop, TheDroppedFilesComponentReportsTheWavFileAndItsOverState)
{
    bench.Catalogue().Define(662, {ctView, ctArea, ctString, ctBoolean, ctInt},
                             {ctStringArray, ctFloat, ctFloat, ctBoolean, ctTrigger});
    auto* drop = bench.Make<CInstMouseDropFiles>(662, module);
    Link(panel, 0, drop, 0);
    shapes->Source(drop, 1)->area = Gdiplus::RectF(0, 0, 4, 3);
    shapes->Source(drop, 2)->text = "*.wav";
    recorder->accepts = false;
    backend->DragEnter(wnd.Native(), kSource, 5, true);
    Position(8, 8, 1);
    SyncAndDispatch();
    EXPECT_TRUE(drop->R2L_GetBoolean(0, 3));
    backend->DragDrop(wnd.Native(), kSource, 2);
    SyncAndDispatch();
    EXPECT_FALSE(drop->R2L_GetBoolean(0, 3));
    EXPECT_EQ(*drop->R2L_GetStringArray(0, 0), (std::vector<CString>{"/a.wav"}));
    EXPECT_EQ(Accepts(), (std::vector<bool>{true, true}));
}

} // namespace
