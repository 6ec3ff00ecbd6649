// The editor program's frame as the schematic window's frame: the status texts its hover
// sends arrive in the frame's record and in the log, once for each change.
#include "EditorProgramSupport.h"

#include "EngineClasses.h"
#include "engine/modules/CInstCustom.h"
#include "engine/modules/ModuleContents.h"
#include "engine/synth/CSynth.h"
#include "platform/win/UiLock.h"
#include "platform/window/WindowLayer.h"
#include "tools/editor/EditorDocument.h"
#include "tools/editor/EditorFrame.h"
#include "tools/editor/EditorLog.h"


namespace {

using namespace editor_test;

// Runs the frame inside the test process on a real document: the editor program first saves the
// example product as a container, which is loaded into the synth that the frame then opens.
// Hovering the frame's view changes the status, and the test reads it back both from the frame and
// from the log file.
class EditorFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterEngineClassesOnce();
        const std::string container = folder / "example.cvx";
        const Outcome o = RunIn(folder, CORVANE_EDITOR, {ExampleProducts().vst3, "--headless", "--save", container});
        ASSERT_EQ(o.exit, 0) << o.err;
        document.Load(container, synth);
        // Chosen before the frame opens, so that its window needs no display.
        WindowLayer::UseHeadless();
        log.Open(folder / "log.txt");
        ASSERT_TRUE(frame.Open(synth, 320, 200, nullptr));
    }
    // googletest calls this even when an assertion in SetUp failed, so the frame may not have been
    // opened yet.
    void TearDown() override { frame.Close(); }

    ScratchFolder folder{"corvane-editor-frame"};
    // Members are destroyed in reverse order, so this guard outlives the synth, the log and the
    // frame.
    UiLockGuard ui;
    CSynth synth;
    EditorDocument document;
    EditorLog log;
    EditorFrame frame{log};
};

} // namespace

TEST_F(EditorFrameTest, TheHoversStatusTextsReachTheFrameAndTheLogOnceForEachChange)
{
    CSchematicWnd& view = frame.View();
    const std::vector<CInst*>& components = view.GetModifier().GetShownModule()->GetContents().GetComponents();
    // The loops below index the first three components.
    ASSERT_GE(components.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        view.GetModifier().SetSelected(CInstHandle(components[i]), true);
    view.UpdateHoverInfo(POINT{2, 2});
    // Another point with the same selection gives the same text, which must not add a second log
    // line.
    view.UpdateHoverInfo(POINT{3, 2});
    ASSERT_TRUE(frame.Status().has_value());
    EXPECT_STREQ(frame.Status()->title.GetString(), "");
    EXPECT_STREQ(frame.Status()->hint.GetString(), "3 Components Selected");
    for (size_t i = 0; i < 3; ++i)
        view.GetModifier().SetSelected(CInstHandle(components[i]), false);
    // With nothing selected the hint becomes empty, and that change is logged as well.
    view.UpdateHoverInfo(POINT{2, 2});
    const std::string text = ReadText(folder / "log.txt");
    EXPECT_NE(text.find("status \"\" \"3 Components Selected\"\nstatus \"\" \"\"\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("3 Components Selected"), text.rfind("3 Components Selected")) << "logged once";
}
