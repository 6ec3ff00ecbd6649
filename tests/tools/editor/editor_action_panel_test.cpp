// The action panel below the selection through corvane_editor: a click on a button runs
// its action as one undo step; "Set Name" changes nothing. A band drawn over components
// shows their frames and the panel's icons, and "Make Module" there moves them into a new
// module.
#include "EditorProgramSupport.h"
#include "EditContainers.h"
#include "EditorPictures.h"

#include "editor/CSchematicModifier.h"
#include "editor/SchematicPaintColours.h"
#include "editor/actions/CActionMakeModule.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace editor_test;

class EditorActionPanel : public ::testing::Test {
protected:
    // The dropped text stands selected; its panel's buttons are 16 pixels square from
    // (4, 241): "Delete", "Set Name", "Make Module".
    Outcome Play(const std::string& input, const std::string& script)
    {
        WriteText(folder / "notes.txt", "text");
        WriteText(folder / "script.txt", "drop 8,8 \"" + std::string(folder / "notes.txt") + "\"\nsave " +
                                             (folder / "dropped.cvx") + "\n" + script);
        return RunIn(folder, CORVANE_EDITOR,
                     {input, "--headless", "--size", "640x400", "--script", folder / "script.txt", "--log",
                      folder / "log.txt"});
    }
    ScratchFolder folder{"corvane-editor-action-panel"};
};

TEST_F(EditorActionPanel, DeleteRemovesTheSelectionAsOneUndoStep)
{
    const std::string input = WriteEditModuleContainer(folder, "input.cvx", [](ExampleSchematic&) {});
    const Outcome o = Play(input, "move 11,248\nclick 11,248\nsave " + (folder / "deleted.cvx") + "\nundo 1\nsave " +
                                      (folder / "undone.cvx") + "\nredo 1\nsave " + (folder / "redone.cvx") + "\n");
    ASSERT_EQ(o.exit, 0) << o.err;
    EXPECT_EQ(StreamOf(folder / "deleted.cvx"), StreamOf(input)) << ReadText(folder / "log.txt");
    EXPECT_EQ(ReadFileBytes(folder / "undone.cvx"), ReadFileBytes(folder / "dropped.cvx"));
    EXPECT_EQ(ReadFileBytes(folder / "redone.cvx"), ReadFileBytes(folder / "deleted.cvx"));
}

TEST_F(EditorActionPanel, APressBesideTheButtonsOrSetNameChangesNothing)
{
    const std::string input = WriteEditModuleContainer(folder, "input.cvx", [](ExampleSchematic&) {});
    // Left of the first button, below the buttons, then "Set Name" (the second button).
    const Outcome o = Play(input, "move 2,248\nclick 2,248\nmove 11,258\nclick 11,258\nmove 27,248\n"
                                  "click 27,248\nsave " + (folder / "after.cvx") + "\nundo 1\nsave " +
                                      (folder / "undone.cvx") + "\n");
    ASSERT_EQ(o.exit, 0) << o.err;
    EXPECT_EQ(ReadFileBytes(folder / "after.cvx"), ReadFileBytes(folder / "dropped.cvx"));
    EXPECT_EQ(StreamOf(folder / "undone.cvx"), StreamOf(input)) << "the drop was the last undo step";
}

} // namespace

namespace {

using namespace editor_test;

constexpr int kBox = 134; // a plain box: no panel takes a press on it
constexpr int kFirstButtonX = 28;

// Two boxes side by side in the module "Edit": A at grid square (4, 4), pixels 24..87 by
// 32..87 at 8 pixels a square; B at (20, 4), pixels 152..215 by 32..87. Selected
// together, their bar's buttons are "Delete", "Make Module" and "Link Selected", 16
// pixels square from (28, 73).
void FillTwoBoxes(ExampleSchematic& example)
{
    CreateInExample(example, kBox, 4, 4);
    CreateInExample(example, kBox, 20, 4);
}

class EditorBandSelection : public ::testing::Test {
protected:
    void Play(const std::string& input, const std::string& script)
    {
        WriteText(folder / "script.txt", script);
        const Outcome o = RunIn(folder, CORVANE_EDITOR,
                                {input, "--headless", "--size", "320x200", "--script", folder / "script.txt"});
        ASSERT_EQ(o.exit, 0) << o.err;
    }
    std::string Saved(const std::string& name) { return folder / name; }
    std::string SaveLine(const std::string& name) { return "save " + Saved(name) + "\n"; }

    ScratchFolder folder{"corvane-editor-band-selection"};
};

TEST_F(EditorBandSelection, ABandOverTheBoxesShowsTheirFramesAndTheBarsIcons)
{
    const std::string input = WriteEditModuleContainer(folder, "input.cvx", FillTwoBoxes);
    Play(input, "png " + Saved("before.png") + "\ndrag 10,20 240,110 4\npng " + Saved("after.png") + "\n");
    const std::unique_ptr<Gdiplus::Bitmap> before = ReadPngPicture(Saved("before.png"));
    const std::unique_ptr<Gdiplus::Bitmap> after = ReadPngPicture(Saved("after.png"));
    ASSERT_TRUE(before && after);
    // Each box's frame: its outline down the box's left side.
    for (const int left : {24, 152}) {
        SCOPED_TRACE(left);
        for (int y = 40; y <= 60; y += 10) {
            EXPECT_EQ(PixelAt(*after, left, y), kSchematicPaint.frameOutline) << y;
            EXPECT_NE(PixelAt(*before, left, y), kSchematicPaint.frameOutline) << y;
        }
    }
    // Each of the three buttons holds its icon's ink, where the canvas was before.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        int inkAfter = 0, inkBefore = 0;
        for (int y = 73; y < 89; ++y)
            for (int x = kFirstButtonX + 16 * i; x < kFirstButtonX + 16 * (i + 1); ++x) {
                inkAfter += PixelAt(*after, x, y) == kSchematicPaint.icon;
                inkBefore += PixelAt(*before, x, y) == kSchematicPaint.icon;
            }
        EXPECT_GE(inkAfter, 3);
        EXPECT_EQ(inkBefore, 0);
    }
}

TEST_F(EditorBandSelection, MakeModuleOnTheBarPutsTheBoxesIntoANewModuleAsOneUndoStep)
{
    const std::string input = WriteEditModuleContainer(folder, "input.cvx", FillTwoBoxes);
    // The same boxes made into a module in code; the action, gone, deletes the boxes it
    // took out.
    const std::string built = WriteEditModuleContainer(folder, "built.cvx", [](ExampleSchematic& example) {
        FillTwoBoxes(example);
        example.synth->SetViewedModule(example.module);
        CSchematicModifier modifier(nullptr);
        modifier.AttachSynth(example.synth.get());
        for (CInst* c : std::vector<CInst*>(example.module->GetContents().GetComponents()))
            modifier.SetSelected(CInstHandle(c), true);
        CActionMakeModule(&modifier).Do();
    });
    const int x = kFirstButtonX + 16 + 8, y = 81; // the middle of the second button
    const std::string at = std::to_string(x) + "," + std::to_string(y);
    Play(input, "drag 10,20 240,110 4\nmove " + at + "\nclick " + at + "\n" + SaveLine("made.cvx") + "undo 1\n" +
                    SaveLine("undone.cvx") + "redo 1\n" + SaveLine("redone.cvx"));
    EXPECT_EQ(StreamOf(Saved("made.cvx")), StreamOf(built));
    EXPECT_EQ(ReadFileBytes(Saved("undone.cvx")), ReadFileBytes(input));
    EXPECT_EQ(ReadFileBytes(Saved("redone.cvx")), ReadFileBytes(Saved("made.cvx")));
}

} // namespace
