// The action panel below the selection through corvane_editor: a click on a button runs
// its action as one undo step; "Set Name" changes nothing.
#include "EditorProgramSupport.h"
#include "EditContainers.h"

#include <gtest/gtest.h>

#include <string>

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
