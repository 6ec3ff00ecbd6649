// The toolbox beside the editor program's schematic, with XDG folders of the test's own:
// it loads the user's module files, a double-click on a row inserts the module as one undo
// step at the insert position, recent.dat then starts with it, and --toolbox-png pictures
// the list.
#include "EditorProgramSupport.h"
#include "EditContainers.h"

#include "tools/hostcommon/HostFiles.h"
#include "toolbox/lists/ToolboxListFiles.h"
#include "toolbox/modules/CModule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace editor_test;

constexpr int kFloatEdit = 11;

class EditorToolbox : public ::testing::Test {
protected:
    std::string Data() const { return folder / "home/data/Corvane"; }
    std::string UserModule(const char* name) const { return Data() + "/Modules/User/" + name + ".hom"; }

    // A module holding a Float edit, saved as a toolbox module file.
    void WriteModuleFile(const std::string& path, const char* name)
    {
        fs::create_directories(fs::path(path).parent_path());
        WriteEditModuleContainer(folder, "scratch.cvx", [&](ExampleSchematic& example) {
            CreateInExample(example, kFloatEdit, 2, 2);
            CModule entry(name, example.module);
            ASSERT_TRUE(entry.Save(path.c_str()));
        });
    }
    Outcome Play(const std::string& input, const std::string& script, const std::vector<std::string>& more)
    {
        WriteText(folder / "script.txt", script);
        std::vector<std::string> words = {input, "--headless", "--size", "320x200", "--script", folder / "script.txt"};
        words.insert(words.end(), more.begin(), more.end());
        return RunIn(folder, CORVANE_EDITOR, words);
    }

    ScratchFolder folder{"corvane-editor-toolbox"};
};

} // namespace

TEST_F(EditorToolbox, ADoubleClickedRowInsertsItsModuleAsOneUndoStepAndBecomesRecent)
{
    const std::string input = WriteEditModuleContainer(folder, "input.cvx", [](ExampleSchematic&) {});
    WriteModuleFile(UserModule("Amp"), "Amp");
    const std::string script = "save " + (folder / "start.cvx") + "\n"
                               "png " + (folder / "before.png") + "\n"
                               "click toolbox:140,20\n"
                               "type \"Amp\"\n"
                               "key Return\n"
                               "advance 100\n"
                               "double-click toolbox:100,150\n"
                               "save " + (folder / "inserted.cvx") + "\n"
                               "undo 1\n"
                               "save " + (folder / "undone.cvx") + "\n";
    const Outcome o = Play(input, script, {"--toolbox-png", folder / "toolbox.png", "--png", folder / "after.png"});
    ASSERT_EQ(o.exit, 0) << o.err;
    // What a copy of the module at grid (6, 6) of the shown module makes.
    const std::string expected = WriteEditModuleContainer(folder, "expected.cvx", [&](ExampleSchematic& example) {
        CModule entry;
        int16_t version = 0;
        ASSERT_TRUE(entry.Load(UserModule("Amp").c_str(), false, version));
        CInst* copy = entry.Instantiate(example.module, 6 * 8, 6 * 8, 8);
        ASSERT_NE(copy, nullptr);
    });
    EXPECT_EQ(StreamOf(folder / "inserted.cvx"), StreamOf(expected)) << "the module went in at (6, 6)";
    EXPECT_EQ(ReadFileBytes(folder / "undone.cvx"), ReadFileBytes(folder / "start.cvx")) << "in one undo step";

    const std::vector<uint8_t> picture = ReadFileBytes(folder / "toolbox.png");
    ASSERT_GT(picture.size(), 8u);
    EXPECT_EQ(std::string(picture.begin() + 1, picture.begin() + 4), "PNG") << "the toolbox pictured";

    const ListFileContents<RecentRecord> recent = ReadRecentFile(ReadFileBytes(Data() + "/recent.dat"));
    EXPECT_TRUE(recent.complete);
    ASSERT_FALSE(recent.records.empty());
    EXPECT_EQ(recent.records[0].kind, RecentRecord::kModule);
    EXPECT_EQ(std::string(recent.records[0].path.GetString()), UserModule("Amp"));
}
