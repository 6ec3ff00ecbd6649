// Edits by key through corvane_editor, then taken back and applied again by the script's
// undo and redo: a toolbox shortcut inserts a component under the pointer and selects it,
// an arrow moves it, Delete removes it; each saved container equals one built in code.
#include "EditorProgramSupport.h"
#include "EditContainers.h"

#include "tools/hostcommon/HostFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace editor_test;

constexpr int kFloatEdit = 11; // the toolbox shortcut F

struct Placed {
    int type;
    int x, y; // grid squares
};

// The container of a module "Edit" holding the components.
std::string WriteContainer(const ScratchFolder& folder, const std::string& name, const std::vector<Placed>& parts)
{
    return WriteEditModuleContainer(folder, name, [&](ExampleSchematic& example) {
        for (const Placed& p : parts)
            CreateInExample(example, p.type, p.x, p.y);
    });
}

class EditorUndo : public ::testing::Test {
protected:
    Outcome Play(const std::string& input, const std::string& script)
    {
        WriteText(folder / "script.txt", script);
        return RunIn(folder, CORVANE_EDITOR,
                     {input, "--headless", "--size", "320x200", "--script", folder / "script.txt"});
    }
    std::string Saved(const char* name) { return folder / name; }

    ScratchFolder folder{"corvane-editor-undo"};
};

} // namespace

TEST_F(EditorUndo, KeysInsertMoveAndDeleteThenUndoAndRedoGiveTheSavedBytesBack)
{
    // A Float edit stands at (4, 4) already; the pointer rests at (200, 160), grid
    // square (25, 20) at 8 pixels a square.
    const std::string input = WriteContainer(folder, "input.cvx", {{kFloatEdit, 4, 4}});
    const std::string script = "move 200,160\n"
                               "save " + Saved("start.cvx") + "\n"
                               "key f\n"
                               "save " + Saved("inserted.cvx") + "\n"
                               "key Right\n"
                               "save " + Saved("moved.cvx") + "\n"
                               "key Delete\n"
                               "save " + Saved("deleted.cvx") + "\n"
                               "undo 3\n"
                               "save " + Saved("undone.cvx") + "\n"
                               "redo 3\n"
                               "save " + Saved("redone.cvx") + "\n";
    const Outcome o = Play(input, script);
    ASSERT_EQ(o.exit, 0) << o.err;

    const auto built = [&](const char* name, const std::vector<Placed>& parts) {
        return StreamOf(WriteContainer(folder, name, parts));
    };
    EXPECT_EQ(StreamOf(Saved("start.cvx")), built("built-start.cvx", {{kFloatEdit, 4, 4}}));
    EXPECT_EQ(StreamOf(Saved("inserted.cvx")), built("built-inserted.cvx", {{kFloatEdit, 4, 4}, {kFloatEdit, 25, 20}}))
        << "the shortcut's component under the pointer";
    EXPECT_EQ(StreamOf(Saved("moved.cvx")), built("built-moved.cvx", {{kFloatEdit, 4, 4}, {kFloatEdit, 26, 20}}))
        << "the arrow moved the new, selected component one square";
    EXPECT_EQ(StreamOf(Saved("deleted.cvx")), StreamOf(Saved("start.cvx")));
    EXPECT_EQ(ReadFileBytes(Saved("undone.cvx")), ReadFileBytes(Saved("start.cvx")))
        << "undo 3 saves what was saved before the first key";
    EXPECT_EQ(ReadFileBytes(Saved("redone.cvx")), ReadFileBytes(Saved("deleted.cvx")))
        << "redo 3 saves what was saved after the last";
}

TEST_F(EditorUndo, UndoingMoreThanWasDoneIsAScriptError)
{
    const std::string input = WriteContainer(folder, "input.cvx", {});
    const Outcome o = Play(input, "move 200,160\nkey f\nundo 2\n");
    EXPECT_EQ(o.exit, 2);
    EXPECT_NE(o.err.find("line 3: step 2 of 2: there is no edit left to undo"), std::string::npos) << o.err;
    const Outcome redo = Play(input, "redo\n");
    EXPECT_EQ(redo.exit, 2);
    EXPECT_NE(redo.err.find("line 1: step 1 of 1: there is no edit left to redo"), std::string::npos) << redo.err;
}

// The library component's row handle dragged down one row adds an input and an output
// through the window's connector commands, two edits; undone they save the bytes from
// before the drag, redone those after it.
TEST_F(EditorUndo, ARowDraggedOntoTheLibraryComponentIsUndoneAndRedoneWhole)
{
    constexpr int kLibrary = 1070;
    // At (4, 4) with its six inputs the handle spans grid rows 18.25 to 19.25: pixel
    // (32, 150) at 8 pixels a square; 16 pixels down is one row.
    const std::string input = WriteContainer(folder, "input.cvx", {{kLibrary, 4, 4}});
    const std::string script = "save " + Saved("start.cvx") + "\n"
                               "drag 32,150 32,166 4\n"
                               "save " + Saved("dragged.cvx") + "\n"
                               "undo 2\n"
                               "save " + Saved("undone.cvx") + "\n"
                               "redo 2\n"
                               "save " + Saved("redone.cvx") + "\n";
    const Outcome o = Play(input, script);
    ASSERT_EQ(o.exit, 0) << o.err;
    EXPECT_NE(ReadFileBytes(Saved("dragged.cvx")), ReadFileBytes(Saved("start.cvx"))) << "the drag added a row";
    EXPECT_EQ(ReadFileBytes(Saved("undone.cvx")), ReadFileBytes(Saved("start.cvx")));
    EXPECT_EQ(ReadFileBytes(Saved("redone.cvx")), ReadFileBytes(Saved("dragged.cvx")));
}
