// Tab and Shift+Tab through corvane_editor: the walk through the shown module's edit
// components, each one selected (framed in the picture) with its typing open, and the
// text typed into one kept as one undoable edit when Tab moves on.
#include "EditorProgramSupport.h"
#include "EditContainers.h"
#include "EditorPictures.h"

#include "tools/hostcommon/HostFiles.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace editor_test;

constexpr int kFloatEdit = 11;

// The two edits at grid (4, 4) and (20, 4), 8 pixels a square: each one's box with its
// frame and the action bar under it, in window pixels.
struct Box {
    int left, top, right, bottom;
};
constexpr Box kFirst{22, 20, 142, 76};
constexpr Box kSecond{150, 20, 270, 76};

class EditorNavigation : public ::testing::Test {
protected:
    void SetUp() override
    {
        input = WriteEditModuleContainer(folder, "input.cvx", [](ExampleSchematic& example) {
            CreateInExample(example, kFloatEdit, 4, 4);
            CreateInExample(example, kFloatEdit, 20, 4);
        });
    }
    Outcome Play(const std::string& script)
    {
        WriteText(folder / "script.txt", "move 160,150\n" + script);
        return RunIn(folder, CORVANE_EDITOR,
                     {input, "--headless", "--size", "320x200", "--script", folder / "script.txt"});
    }
    std::string Png(const std::string& name) const { return folder / (name + ".png"); }
    std::unique_ptr<Gdiplus::Bitmap> Picture(const std::string& name) const { return ReadPngPicture(Png(name)); }

    ScratchFolder folder{"corvane-editor-navigation"};
    std::string input;
};

// How many pixels of the box differ from the picture before any key.
int ChangedIn(Gdiplus::Bitmap& picture, Gdiplus::Bitmap& before, const Box& b)
{
    int changed = 0;
    for (int y = b.top; y < b.bottom; ++y)
        for (int x = b.left; x < b.right; ++x)
            changed += PixelAt(picture, x, y) != PixelAt(before, x, y);
    return changed;
}

// The selection frame's white outline in the box's top margin, above the edit's body
// (whose typing box is white too).
bool FramedIn(Gdiplus::Bitmap& picture, const Box& b)
{
    for (int y = b.top; y < b.top + 9; ++y)
        for (int x = b.left; x < b.right; ++x)
            if (PixelAt(picture, x, y) == 0xFFFFFFFFu)
                return true;
    return false;
}

} // namespace

TEST_F(EditorNavigation, TabWalksTheEditsInTurnAndShiftTabWalksBackEachOneFramed)
{
    // The first Tab reaches the window and opens the first edit; each later one reaches
    // the open edit, which ends and hands the walk on.
    struct Step {
        const char* key;
        const Box* framed;
        const Box* plain;
    };
    const std::vector<Step> steps = {
        {"key Tab", &kFirst, &kSecond},       {"key Tab", &kSecond, &kFirst},
        {"key Tab", &kFirst, &kSecond},       {"shift+key Tab", &kSecond, &kFirst},
        {"shift+key Tab", &kFirst, &kSecond},
    };
    std::string script = "png " + Png("start") + "\n";
    for (size_t i = 0; i < steps.size(); ++i)
        script += std::string(steps[i].key) + "\npng " + Png("step" + std::to_string(i)) + "\n";
    const Outcome o = Play(script);
    ASSERT_EQ(o.exit, 0) << o.err;

    const std::unique_ptr<Gdiplus::Bitmap> start = Picture("start");
    ASSERT_TRUE(start);
    EXPECT_FALSE(FramedIn(*start, kFirst));
    EXPECT_FALSE(FramedIn(*start, kSecond));
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("after step " + std::to_string(i) + ": " + steps[i].key);
        const std::unique_ptr<Gdiplus::Bitmap> picture = Picture("step" + std::to_string(i));
        ASSERT_TRUE(picture);
        EXPECT_TRUE(FramedIn(*picture, *steps[i].framed));
        EXPECT_FALSE(FramedIn(*picture, *steps[i].plain));
        EXPECT_EQ(ChangedIn(*picture, *start, *steps[i].plain), 0) << "the edit left behind is drawn as before";
    }
    EXPECT_EQ(ReadFileBytes(Png("step2")), ReadFileBytes(Png("step0"))) << "the walk wraps around to the first";
    EXPECT_EQ(ReadFileBytes(Png("step3")), ReadFileBytes(Png("step1")));
}

TEST_F(EditorNavigation, TextTypedBeforeTabIsOneEditThatUndoTakesBack)
{
    const Outcome o = Play("save " + (folder / "start.cvx") + "\nkey Tab\ntype \"7\"\nkey Tab\nsave " +
                           (folder / "typed.cvx") + "\nundo\nsave " + (folder / "undone.cvx") + "\n");
    ASSERT_EQ(o.exit, 0) << o.err;
    EXPECT_NE(ReadFileBytes(folder / "typed.cvx"), ReadFileBytes(folder / "start.cvx")) << "the first edit holds 7";
    EXPECT_EQ(ReadFileBytes(folder / "undone.cvx"), ReadFileBytes(folder / "start.cvx"));
}
