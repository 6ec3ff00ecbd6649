// The editor's mouse gestures as a user makes them through corvane_editor: the wheel's
// zoom and scrolling, Alt panning, moving a component by whole squares within the canvas,
// the rectangle selection, renaming a component on its label, and the double-click into
// and out of a module. Each saved container equals one built in code (the shown module's
// zoom and view origin are saved with it); each edit is taken back and applied again by
// the script's undo and redo.
#include "EditContainers.h"
#include "EditorPictures.h"
#include "EditorProgramSupport.h"

#include "components/gui/controls/CInstAllEdit.h"
#include "tests/platform/window/x11/XvfbServer.h"
#include "tools/hostcommon/HostFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace editor_test;

constexpr int kBox = 134;      // a plain box: no panel takes a press on it
constexpr int kModule = 1;
constexpr int kFloatEdit = 11; // the toolbox shortcut F

struct Placed {
    int type;
    int x, y; // grid squares
    const char* name = nullptr;
    std::vector<Placed> inside = {}; // a module's contents
};

struct View {
    float zoom = 8;
    float x = 0, y = 0;
};

void Fill(ExampleSchematic& example, CInstCustom* into, const std::vector<Placed>& parts)
{
    for (const Placed& p : parts) {
        CInstCustom* saved = example.module;
        example.module = into;
        CInst* c = CreateInExample(example, p.type, p.x, p.y);
        example.module = saved;
        if (p.name)
            c->SetName(p.name);
        if (!p.inside.empty())
            Fill(example, static_cast<CInstCustom*>(c), p.inside);
    }
}

// The container of a module "Edit" holding the parts, shown at the view.
std::string WriteContainer(const ScratchFolder& folder, const std::string& name, const std::vector<Placed>& parts,
                           View view = {})
{
    return WriteEditModuleContainer(folder, name, [&](ExampleSchematic& example) {
        Fill(example, example.module, parts);
        example.module->SetZoom(view.zoom);
        example.module->SetViewOffset(Gdiplus::PointF(view.x, view.y));
    });
}

class EditorGestures : public ::testing::Test {
protected:
    // The script played headless (or under Xvfb) on the input in a window of the size.
    void Play(const std::string& input, const std::string& script, const char* size = "320x200", bool headless = true)
    {
        WriteText(folder / "script.txt", script);
        std::vector<std::string> words = {input, "--size", size, "--script", folder / "script.txt"};
        if (headless)
            words.push_back("--headless");
        const Outcome o = RunIn(folder, CORVANE_EDITOR, words);
        ASSERT_EQ(o.exit, 0) << o.err;
    }
    std::string Saved(const std::string& name) { return folder / name; }
    std::string SaveLine(const std::string& name) { return "save " + Saved(name) + "\n"; }
    std::vector<uint8_t> Built(const std::vector<Placed>& parts, View view = {})
    {
        return StreamOf(WriteContainer(folder, "built-" + std::to_string(++built) + ".cvx", parts, view));
    }

    ScratchFolder folder{"corvane-editor-gestures"};
    int built = 0;
};

} // namespace

TEST_F(EditorGestures, CtrlAndTheWheelZoomAboutThePointerAndTheWheelScrolls)
{
    const std::vector<Placed> parts = {{kBox, 10, 10}};
    const std::string input = WriteContainer(folder, "input.cvx", parts);
    // The window's centre is (160, 100): the point under it stays there.
    Play(input, "ctrl+wheel 1 160,100\n" + SaveLine("in.cvx") + "ctrl+wheel -1 160,100\n" + SaveLine("out.cvx") +
                    "wheel 1 160,100\n" + SaveLine("up.cvx") + "wheel -1 160,100\n" + SaveLine("down.cvx") +
                    "shift+wheel -1 160,100\n" + SaveLine("right.cvx"));
    EXPECT_EQ(StreamOf(Saved("in.cvx")), Built(parts, {10, 40, 25})) << "8 to 10: round(160 x 1.25) - 160, ...";
    EXPECT_EQ(StreamOf(Saved("out.cvx")), Built(parts)) << "10 to 8 and back at the origin";
    EXPECT_EQ(StreamOf(Saved("up.cvx")), Built(parts)) << "scrolling up at 0 stays at 0";
    EXPECT_EQ(StreamOf(Saved("down.cvx")), Built(parts, {8, 0, 16})) << "a notch: two squares";
    EXPECT_EQ(StreamOf(Saved("right.cvx")), Built(parts, {8, 16, 16}));
}

TEST_F(EditorGestures, AnAltDragPansAndACanvasNarrowerThanTheWindowOnlyVertically)
{
    const std::vector<Placed> parts = {{kBox, 10, 10}};
    Play(WriteContainer(folder, "input.cvx", parts, {8, 100, 100}), "alt+drag 200,100 150,60 5\n" + SaveLine("8.cvx"));
    EXPECT_EQ(StreamOf(Saved("8.cvx")), Built(parts, {8, 150, 140}));
    Play(WriteContainer(folder, "small.cvx", parts, {1, 0, 100}), "alt+drag 600,100 550,60 5\n" + SaveLine("1.cvx"),
         "1100x200");
    EXPECT_EQ(StreamOf(Saved("1.cvx")), Built(parts, {1, 0, 140})) << "1024 pixels of canvas in 1100 of window";
}

TEST_F(EditorGestures, MovesGoByWholeSquaresAndUndoAndRedoGiveTheSavedBytesBack)
{
    // The box at (10, 10) covers pixels 72..135 by 80..135 at 8 pixels a square.
    const std::string input = WriteContainer(folder, "input.cvx", {{kBox, 10, 10}});
    Play(input, SaveLine("start.cvx") + "drag 100,100 115,100 3\n" + SaveLine("right.cvx") +
                    "drag 108,102 123,102 3\n" + SaveLine("right2.cvx") + "drag 116,104 101,104 3\n" +
                    SaveLine("left.cvx") + "undo 3\n" + SaveLine("undone.cvx") + "redo 3\n" + SaveLine("redone.cvx"));
    EXPECT_EQ(StreamOf(Saved("start.cvx")), Built({{kBox, 10, 10}}));
    EXPECT_EQ(StreamOf(Saved("right.cvx")), Built({{kBox, 11, 10}})) << "15 pixels at zoom 8: one square";
    EXPECT_EQ(StreamOf(Saved("right2.cvx")), Built({{kBox, 12, 10}}));
    EXPECT_EQ(StreamOf(Saved("left.cvx")), Built({{kBox, 11, 10}})) << "-15 pixels: minus one";
    EXPECT_EQ(ReadFileBytes(Saved("undone.cvx")), ReadFileBytes(Saved("start.cvx")));
    EXPECT_EQ(ReadFileBytes(Saved("redone.cvx")), ReadFileBytes(Saved("left.cvx")));
}

TEST_F(EditorGestures, TheCanvasEdgesStopAMovedComponentWhateverTheViewOrigin)
{
    // The box's rectangle starts a square left of its position and is 8 squares wide.
    const std::string input = WriteContainer(folder, "input.cvx", {{kBox, 10, 10}}, {8, 16, 0});
    Play(input, "drag 84,100 2,100 4\n" + SaveLine("left.cvx") + "undo 1\n" + SaveLine("undone.cvx"));
    EXPECT_EQ(StreamOf(Saved("left.cvx")), Built({{kBox, 1, 10}}, {8, 16, 0})) << "its left side at 0";
    EXPECT_EQ(ReadFileBytes(Saved("undone.cvx")), ReadFileBytes(input));
    // The canvas's right edge at the window's: the box starts at client x 200.
    const View end{8, 1024 * 8 - 320, 0};
    Play(WriteContainer(folder, "end.cvx", {{kBox, 1010, 10}}, end), "drag 210,100 315,100 4\n" + SaveLine("right.cvx"));
    EXPECT_EQ(StreamOf(Saved("right.cvx")), Built({{kBox, 1017, 10}}, end)) << "its right side at 1024";
}

TEST_F(EditorGestures, BandsFromTheRightTouchFromTheLeftEncloseAndShiftTakesOut)
{
    // A at (4, 4): pixels 24..87 by 32..87; B at (20, 4): pixels 152..215 by 32..87.
    const std::vector<Placed> both = {{kBox, 4, 4}, {kBox, 20, 4}};
    const std::string input = WriteContainer(folder, "input.cvx", both);
    Play(input, "drag 10,20 120,100 4\nkey Delete\n" + SaveLine("enclosed.cvx") + "undo 1\n" +
                    "drag 200,100 60,20 4\nkey Delete\n" + SaveLine("touched.cvx") + "undo 1\n" +
                    "drag 300,20 10,100 4\nshift+drag 10,20 120,100 4\nkey Delete\n" + SaveLine("taken.cvx") +
                    "undo 1\n" + SaveLine("undone.cvx"));
    EXPECT_EQ(StreamOf(Saved("enclosed.cvx")), Built({{kBox, 20, 4}})) << "left to right: A wholly inside";
    EXPECT_EQ(StreamOf(Saved("touched.cvx")), Built({})) << "right to left: both touched";
    EXPECT_EQ(StreamOf(Saved("taken.cvx")), Built({{kBox, 4, 4}})) << "Shift took A out again";
    EXPECT_EQ(StreamOf(Saved("undone.cvx")), Built(both));
}

TEST_F(EditorGestures, AClickOnTheNameLabelRenamesAsOneStepAndEscapeKeepsTheName)
{
    const std::string input = WriteContainer(folder, "input.cvx", {{kBox, 10, 10, "Saw"}});
    const auto rename = [&](bool headless) {
        SCOPED_TRACE(headless ? "headless" : "under Xvfb");
        // The name's label sits just above the box's left end.
        Play(input, "click 92,73\ntype \"Osc\"\nkey Return\n" + SaveLine("renamed.cvx") + "undo 1\n" +
                        SaveLine("undone.cvx") + "redo 1\n" + SaveLine("redone.cvx") +
                        "click 92,73\ntype \"Tri\"\nkey Escape\n" + SaveLine("kept.cvx"),
             "320x200", headless);
        EXPECT_EQ(StreamOf(Saved("renamed.cvx")), Built({{kBox, 10, 10, "Osc"}}));
        EXPECT_EQ(ReadFileBytes(Saved("undone.cvx")), ReadFileBytes(input));
        EXPECT_EQ(ReadFileBytes(Saved("redone.cvx")), ReadFileBytes(Saved("renamed.cvx")));
        EXPECT_EQ(ReadFileBytes(Saved("kept.cvx")), ReadFileBytes(Saved("renamed.cvx"))) << "Escape keeps the name";
    };
    rename(true);
    REQUIRE_XVFB(SharedXvfbServer());
    rename(false);
}

TEST_F(EditorGestures, ADoubleClickEntersASelectedModuleAndOnTheCanvasGoesUp)
{
    const std::string input = WriteContainer(folder, "input.cvx", {{kModule, 10, 10}});
    // The module's box starts at pixel (80, 80). Inside and outside, F inserts a Float
    // edit under the pointer: at (200, 160), grid square (25, 20); outside, a click on the
    // canvas first lets go of the module that going up selected.
    Play(input, "double-click 90,90\nmove 200,160\nkey f\n" + SaveLine("inside.cvx") +
                    "double-click 300,190\nclick 250,20\nmove 200,160\nkey f\n" + SaveLine("outside.cvx"));
    EXPECT_EQ(StreamOf(Saved("inside.cvx")), Built({{kModule, 10, 10, nullptr, {{kFloatEdit, 25, 20}}}}));
    EXPECT_EQ(StreamOf(Saved("outside.cvx")),
              Built({{kModule, 10, 10, nullptr, {{kFloatEdit, 25, 20}}}, {kFloatEdit, 25, 20}}));
}

// A click and then a double-click at the same point: the double-click still enters.
TEST_F(EditorGestures, ADoubleClickRightAfterAClickEntersTheModule)
{
    const std::string input = WriteContainer(folder, "input.cvx", {{kModule, 10, 10}});
    const auto enter = [&](bool headless) {
        SCOPED_TRACE(headless ? "headless" : "under Xvfb");
        Play(input, "click 90,90\ndouble-click 90,90\nmove 200,160\nkey f\n" + SaveLine("inside.cvx"), "320x200",
             headless);
        EXPECT_EQ(StreamOf(Saved("inside.cvx")), Built({{kModule, 10, 10, nullptr, {{kFloatEdit, 25, 20}}}}));
    };
    enter(true);
    REQUIRE_XVFB(SharedXvfbServer());
    enter(false);
}

TEST_F(EditorGestures, TheClickThatEndsAnEditActsOnTheSchematicToo)
{
    const auto write = [&](const std::string& name, const char* text, bool withBox) {
        return WriteEditModuleContainer(folder, name, [&](ExampleSchematic& example) {
            auto* edit = static_cast<CInstAllEdit*>(CreateInExample(example, kFloatEdit, 4, 4));
            if (text) {
                edit->SetEditText(text);
                edit->CommitEditText();
            }
            if (withBox)
                CreateInExample(example, kBox, 20, 10);
        });
    };
    const std::string input = write("input.cvx", nullptr, true);
    // The edit's typing box covers 32..111 by 32..47; the box 160..207 by 80..119. The
    // click on the box ends the typing and selects the box, which Delete removes.
    Play(input, "click 50,40\ntype \"5\"\nclick 180,100\nkey Delete\n" + SaveLine("after.cvx") + "undo 2\n" +
                    SaveLine("undone.cvx") + "redo 2\n" + SaveLine("redone.cvx") +
                    "undo 1\nclick 50,40\nkey Return\nundo 1\n" + SaveLine("unchanged.cvx"));
    EXPECT_EQ(StreamOf(Saved("after.cvx")), StreamOf(write("built.cvx", "5", false)));
    EXPECT_EQ(ReadFileBytes(Saved("undone.cvx")), ReadFileBytes(input)) << "the typing and the delete: two steps";
    EXPECT_EQ(ReadFileBytes(Saved("redone.cvx")), ReadFileBytes(Saved("after.cvx")));
    EXPECT_EQ(ReadFileBytes(Saved("unchanged.cvx")), ReadFileBytes(input))
        << "an edit ended with its text unchanged makes no step: the one undo takes the typing back";
}
TEST_F(EditorGestures, AComponentMovedBesideAnotherIsLinkedAfterTheTimersOrAtARightPress)
{
    constexpr int kRule = 248; // a Rule input and output, level, 6 squares wide
    const auto write = [&](const std::string& name, int x, bool linked) {
        return WriteEditModuleContainer(folder, name, [&](ExampleSchematic& example) {
            CInst* a = CreateInExample(example, kRule, 10, 10);
            CInst* b = CreateInExample(example, kRule, x, 10);
            if (linked)
                example.module->AddLink(a, 0, b, 0);
        });
    };
    const std::string input = write("input.cvx", 30, false);
    // B, drawn from pixel 232, is pressed and moved 80 pixels left: ten squares, next to A.
    const std::string moveNext = "press 260,88\nmove 200,88\nmove 180,88\n";
    const struct {
        const char* name;
        std::string during;
        bool linked;
        int steps;
    } cases[] = {
        {"timers", "wait 1 1\nwait 2 5\nwait 3 1\n", true, 2},
        {"right press", "press 180,88 right\nrelease 180,88 right\n", true, 2},
        {"nothing", "", false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string n = std::to_string(c.steps);
        Play(input, moveNext + c.during + "release 180,88\n" + SaveLine("after.cvx") + "undo " + n + "\n" +
                        SaveLine("undone.cvx") + "redo " + n + "\n" + SaveLine("redone.cvx"));
        EXPECT_EQ(StreamOf(Saved("after.cvx")), StreamOf(write("built.cvx", 20, c.linked)));
        EXPECT_EQ(ReadFileBytes(Saved("undone.cvx")), ReadFileBytes(input)) << "the move, then the link after it";
        EXPECT_EQ(ReadFileBytes(Saved("redone.cvx")), ReadFileBytes(Saved("after.cvx")));
    }
}
TEST_F(EditorGestures, AModuleDraggedOverTheToolboxSnapsBackAndReleasedThereIsAddedAndStays)
{
    const std::string input = WriteContainer(folder, "input.cvx", {{kModule, 10, 10, "Amp"}});
    // The toolbox's item list lies below its search box.
    WriteText(folder / "script.txt", "press 90,90\nmove 150,90\n" + SaveLine("moved.cvx") + "move toolbox:100,150\n" +
                                         SaveLine("over.cvx") + "release toolbox:100,150\n" + SaveLine("after.cvx"));
    const Outcome o = RunIn(folder, CORVANE_EDITOR,
                            {input, "--headless", "--size", "320x200", "--script", folder / "script.txt", "--toolbox"});
    ASSERT_EQ(o.exit, 0) << o.err;
    EXPECT_EQ(StreamOf(Saved("moved.cvx")), Built({{kModule, 17, 10, "Amp"}})) << "60 pixels: 7 squares";
    EXPECT_EQ(ReadFileBytes(Saved("over.cvx")), ReadFileBytes(input)) << "over the toolbox it is back at its start";
    EXPECT_EQ(ReadFileBytes(Saved("after.cvx")), ReadFileBytes(input)) << "and stays there";
    EXPECT_TRUE(fs::exists(folder / "home/data/Corvane/Modules/User/Amp.hom")) << "the toolbox took it";
}

// The toolbox stands right of the 320 x 200 window, 280 pixels wide: the screen's
// pictures of it before, while and after the module's picture is over its list.
TEST_F(EditorGestures, AModuleDraggedOverTheToolboxShowsItsPictureThereOnly)
{
    const std::string input = WriteContainer(folder, "input.cvx", {{kModule, 10, 10, "Amp"}});
    const auto screen = [&](const std::string& name) { return "png-screen " + Saved(name) + " 320,0 280x200\n"; };
    WriteText(folder / "script.txt", "press 90,90\nmove 150,90\n" + screen("before.png") + "move toolbox:100,150\n" +
                                         screen("over.png") + "move 150,90\n" + screen("off.png") +
                                         "release 150,90\n");
    const auto play = [&](bool headless) {
        SCOPED_TRACE(headless ? "headless" : "under Xvfb");
        std::vector<std::string> words = {input, "--size", "320x200", "--script", folder / "script.txt", "--toolbox"};
        if (headless)
            words.push_back("--headless");
        const Outcome o = RunIn(folder, CORVANE_EDITOR, words);
        ASSERT_EQ(o.exit, 0) << o.err;
        const std::unique_ptr<Gdiplus::Bitmap> before = ReadPngPicture(Saved("before.png"));
        const std::unique_ptr<Gdiplus::Bitmap> over = ReadPngPicture(Saved("over.png"));
        const std::unique_ptr<Gdiplus::Bitmap> off = ReadPngPicture(Saved("off.png"));
        ASSERT_TRUE(before && over && off);
        // Where the picture changed the toolbox: around the pointer, no wider than the
        // module (8 squares and one more).
        struct {
            int left = 280, top = 200, right = -1, bottom = -1;
        } changed;
        int offChanged = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 280; ++x) {
                if (PixelAt(*over, x, y) != PixelAt(*before, x, y)) {
                    changed.left = std::min(changed.left, x);
                    changed.top = std::min(changed.top, y);
                    changed.right = std::max(changed.right, x + 1);
                    changed.bottom = std::max(changed.bottom, y + 1);
                }
                offChanged += PixelAt(*off, x, y) != PixelAt(*before, x, y);
            }
        ASSERT_GE(changed.right, 0) << "the picture shows over the list";
        EXPECT_LE(changed.left, 100);
        EXPECT_GT(changed.right, 100);
        EXPECT_LE(changed.top, 150);
        EXPECT_GT(changed.bottom, 150);
        EXPECT_LE(changed.right - changed.left, 9 * 8);
        EXPECT_GT(changed.right - changed.left, 4 * 8);
        EXPECT_EQ(offChanged, 0) << "gone again off the toolbox";
    };
    play(true);
    REQUIRE_XVFB(SharedXvfbServer());
    play(false);
}
