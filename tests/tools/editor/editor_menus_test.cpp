// Right presses in corvane_editor's schematic: the menu each place opens, with what it
// enables and checks, as the log shows it; a connector that may change type opens the
// connector popup instead, whose editing buttons add and delete a Ruby component's
// connectors; a link menu's command is an edit undone and redone whole. The
// module shows at 8 pixels a square from the origin.
#include "EditorProgramSupport.h"
#include "EditContainers.h"

#include "engine/handle/CInstHandle.h"
#include "engine/modules/CInstCustom.h"
#include "engine/modules/LinkGeom.h"
#include "components/system/dll/CInstExternalDll.h"
#include "ruby/component/CInstRubyEdit.h"
#include "tests/platform/window/x11/XvfbServer.h"
#include "tools/hostcommon/HostFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace editor_test;

constexpr int kFloatEdit = 11;

// Float edit A at (4, 4), its output at (16, 5), feeds B at (20, 10), its input at
// (20, 11); the straight link passes (144, 64). The link gets the bend points given.
std::string WriteLinked(const ScratchFolder& folder, const std::string& name, const std::vector<Gdiplus::PointF>& bends)
{
    return WriteEditModuleContainer(folder, name, [&](ExampleSchematic& example) {
        CInst* a = CreateInExample(example, kFloatEdit, 4, 4);
        CInst* b = CreateInExample(example, kFloatEdit, 20, 10);
        CLink* link = example.module->AddLink(a, 0, b, 0);
        std::vector<Gdiplus::PointF> scaled;
        for (const Gdiplus::PointF& p : bends)
            scaled.emplace_back(p.X * 8, p.Y * 8);
        if (!scaled.empty())
            LinkGeom_SetPoints(CLinkHandle(link), scaled, 8);
    });
}

class EditorMenus : public ::testing::Test {
protected:
    // The script's run with the answers; its log.
    std::string Play(const std::string& input, const std::string& script, const std::string& answers = "",
                     bool headless = true)
    {
        WriteText(folder / "script.txt", script);
        WriteText(folder / "answers.txt", answers);
        std::vector<std::string> words = {input, "--size", "320x200", "--script", folder / "script.txt",
                                          "--answers", folder / "answers.txt", "--log", folder / "log.txt"};
        if (headless)
            words.push_back("--headless");
        const Outcome o = RunIn(folder, CORVANE_EDITOR, words);
        EXPECT_EQ(o.exit, 0) << o.err;
        return ReadText(folder / "log.txt");
    }
    // The log's lines that begin so.
    static std::string Lines(const std::string& log, const std::string& start)
    {
        std::string found;
        for (size_t at = 0; at < log.size();) {
            const size_t end = log.find('\n', at);
            const std::string line = log.substr(at, end == std::string::npos ? std::string::npos : end + 1 - at);
            if (line.rfind(start, 0) == 0)
                found += line;
            at = end == std::string::npos ? log.size() : end + 1;
        }
        return found;
    }
    std::string Saved(const std::string& name) { return folder / name; }

    ScratchFolder folder{"corvane-editor-menus"};
};

} // namespace

TEST_F(EditorMenus, EachPlaceOpensItsMenuWithItsItemsEnabledAsTheyApply)
{
    const std::string plain = WriteLinked(folder, "plain.cvx", {});
    const std::string bent = WriteLinked(folder, "bent.cvx", {{18, 4}});
    const struct {
        const char* what;
        const std::string& input;
        std::string script;
        std::string menus;
    } cases[] = {
        {"a link without bend points", plain, "move 144,64\nmenu cancel\nclick 144,64 right\n",
         "menu 17013 \"Add Bend Point\" 17016 \"Remove Bend Point\" grayed 17017 \"Straighten\" grayed 17014 "
         "\"Straight End\" grayed checked | 17015 \"Delete Link\" -> cancel\n"},
        {"a link pressed on its bend point", bent, "move 144,32\nmenu cancel\nclick 144,32 right\n",
         "menu 17013 \"Add Bend Point\" grayed 17016 \"Remove Bend Point\" 17017 \"Straighten\" 17014 "
         "\"Straight End\" checked | 17015 \"Delete Link\" -> cancel\n"},
        {"a component", plain, "menu cancel\nclick 60,40 right\n", "menu 0 \"Component\" grayed -> cancel\n"},
        {"the empty canvas without a toolbox", plain, "menu cancel\nclick 280,180 right\n",
         "menu submenu \"Favourites\" [ 0 \"No Favourites\" grayed ] submenu \"Recent\" [ 0 \"No Recent Items\" "
         "grayed ] -> cancel\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Lines(Play(c.input, c.script), "menu "), c.menus);
    }
    REQUIRE_XVFB(SharedXvfbServer());
    SCOPED_TRACE("under Xvfb");
    EXPECT_EQ(Lines(Play(cases[0].input, cases[0].script, "", false), "menu "), cases[0].menus);
}

TEST_F(EditorMenus, AFloatOutputOfATypeAdaptingComponentOpensTheConnectorPopup)
{
    const std::string input = WriteLinked(folder, "plain.cvx", {});
    const std::string log = Play(input, "click 126,40 right\n", "connector cancel\n");
    EXPECT_EQ(Lines(log, "menu "), "");
    EXPECT_NE(Lines(log, "dialog connector \"Float\"").find("-> cancel"), std::string::npos) << log;
}

// The link menu's commands on the link: each bend point command one edit, taken back and
// applied again whole; the straight-end toggle no edit at all.
TEST_F(EditorMenus, TheLinkMenusCommandsEditTheLink)
{
    const std::string plain = WriteLinked(folder, "plain.cvx", {});
    const std::string script = "save " + Saved("before.cvx") + "\nmove 144,64\nmenu 17013\nclick 144,64 right\n" +
                               "save " + Saved("after.cvx") + "\nundo\nsave " + Saved("undone.cvx") +
                               "\nredo\nsave " + Saved("redone.cvx") + "\n";
    Play(plain, script);
    EXPECT_EQ(StreamOf(Saved("after.cvx")), StreamOf(WriteLinked(folder, "built.cvx", {{18, 8}})));
    EXPECT_EQ(ReadFileBytes(Saved("undone.cvx")), ReadFileBytes(Saved("before.cvx")));
    EXPECT_EQ(ReadFileBytes(Saved("redone.cvx")), ReadFileBytes(Saved("after.cvx")));
}

TEST_F(EditorMenus, TheStraightEndToggleIsNoEdit)
{
    const std::string bent = WriteLinked(folder, "bent.cvx", {{18, 4}});
    WriteText(folder / "script.txt", "move 144,32\nmenu 17014\nclick 144,32 right\nsave " + Saved("after.cvx") +
                                         "\nundo\n");
    const Outcome o = RunIn(folder, CORVANE_EDITOR,
                            {bent, "--headless", "--size", "320x200", "--script", folder / "script.txt"});
    EXPECT_EQ(o.exit, 2);
    EXPECT_NE(o.err.find("there is no edit left to undo"), std::string::npos) << o.err;
    EXPECT_NE(StreamOf(Saved("after.cvx")), StreamOf(bent)) << "the link's end became straight";
}

namespace {

using namespace editor_test;

// A Ruby component at grid square (10, 10), with a second input added in code when added;
// input tells where its first input answers the pointer, in the window's pixels.
std::string WriteRuby(const ScratchFolder& folder, const std::string& name, bool added, POINT* input = nullptr)
{
    return WriteEditModuleContainer(folder, name, [&](ExampleSchematic& example) {
        const CInstHandle ruby(CreateInExample(example, CInstRubyEdit::kTypeId, 10, 10));
        if (input) {
            const Gdiplus::RectF hit = ruby.GetConnectorHitRect(0, 8);
            *input = {LONG(hit.X + hit.Width / 2), LONG(hit.Y + hit.Height / 2)};
        }
        if (added)
            ruby.AddInputAfter(0);
    });
}

TEST_F(EditorMenus, ARubyInputsPopupAddsOrDeletesAConnectorAndUndoAndRedoGiveTheBytesBack)
{
    POINT input{};
    const std::string plain = WriteRuby(folder, "plain.cvx", false, &input);
    const std::string at = std::to_string(input.x) + "," + std::to_string(input.y);
    const std::string log = Play(plain, "click " + at + " right\nsave " + Saved("added.cvx") + "\nundo 1\nsave " +
                                            Saved("undone.cvx") + "\nredo 1\nsave " + Saved("redone.cvx") + "\n",
                                 "connector add\n");
    EXPECT_EQ(Lines(log, "menu "), "") << "the popup, not a menu";
    EXPECT_NE(Lines(log, "dialog connector").find("-> add"), std::string::npos) << log;
    EXPECT_EQ(StreamOf(Saved("added.cvx")), StreamOf(WriteRuby(folder, "built.cvx", true)));
    EXPECT_EQ(ReadFileBytes(Saved("undone.cvx")), ReadFileBytes(plain));
    EXPECT_EQ(ReadFileBytes(Saved("redone.cvx")), ReadFileBytes(Saved("added.cvx")));

    // Deleted the same way, the input comes back whole with the undo.
    Play(plain, "click " + at + " right\nsave " + Saved("deleted.cvx") + "\nundo 1\nsave " + Saved("back.cvx") + "\n",
         "connector delete\n");
    EXPECT_NE(StreamOf(Saved("deleted.cvx")), StreamOf(plain));
    EXPECT_EQ(ReadFileBytes(Saved("back.cvx")), ReadFileBytes(plain));
}

// A user library component at grid square (10, 2) with the rows given, each an input and
// its output; input tells where the first row's input answers the pointer.
std::string WriteLibrary(const ScratchFolder& folder, const std::string& name, int rows, POINT* input = nullptr)
{
    return WriteEditModuleContainer(folder, name, [&](ExampleSchematic& example) {
        const CInstHandle dll(CreateInExample(example, 1070, 10, 2));
        for (int row = 0; row < rows; ++row) {
            dll.AddInputAfter(dll.GetInputCount() - 1);
            dll.AddOutputAfter(dll.GetConnectorCount() - 1);
        }
        if (input) {
            const Gdiplus::RectF hit = dll.GetConnectorHitRect(CInstExternalDll::kFirstRow, 8);
            *input = {LONG(hit.X + hit.Width / 2), LONG(hit.Y + hit.Height / 2)};
        }
    });
}

// The popup's add and delete on a row's input add and take away the whole row, as the
// component's row handle does: its input and its output, one edit each.
TEST_F(EditorMenus, ALibraryRowsPopupAddsOrDeletesTheWholeRowAndUndoAndRedoGiveTheBytesBack)
{
    POINT input{};
    const std::string one = WriteLibrary(folder, "one.cvx", 1, &input);
    const std::string at = std::to_string(input.x) + "," + std::to_string(input.y);
    const std::string log = Play(one, "click " + at + " right\nsave " + Saved("added.cvx") + "\nundo 2\nsave " +
                                          Saved("undone.cvx") + "\nredo 2\nsave " + Saved("redone.cvx") + "\n",
                                 "connector add\n");
    EXPECT_EQ(Lines(log, "menu "), "") << "the popup, not a menu";
    EXPECT_NE(Lines(log, "dialog connector").find("-> add"), std::string::npos) << log;
    EXPECT_EQ(StreamOf(Saved("added.cvx")), StreamOf(WriteLibrary(folder, "two.cvx", 2)));
    EXPECT_EQ(ReadFileBytes(Saved("undone.cvx")), ReadFileBytes(one));
    EXPECT_EQ(ReadFileBytes(Saved("redone.cvx")), ReadFileBytes(Saved("added.cvx")));

    Play(one, "click " + at + " right\nsave " + Saved("deleted.cvx") + "\nundo 2\nsave " + Saved("back.cvx") + "\n",
         "connector delete\n");
    EXPECT_EQ(StreamOf(Saved("deleted.cvx")), StreamOf(WriteLibrary(folder, "none.cvx", 0)));
    EXPECT_EQ(ReadFileBytes(Saved("back.cvx")), ReadFileBytes(one));
}

} // namespace
