// Front-panel editing through corvane_editor: a dropped module showing an inner module's
// panel stands selected in panel-edit mode; Ctrl-dragging the inner panel by 5 pixels
// moves it by 5/8 square as one undo step, a double-click on the panel stays with the
// panel, and "Toggle Minimize" hides the panel without an undo step.
#include "EditorProgramSupport.h"
#include "EditContainers.h"

#include "catalogue/ComponentFactory.h"
#include "editor/CPanelEditor.h"
#include "editor/CSchematicModifier.h"
#include "engine/modules/CInstModuleGui.h"
#include "engine/wireless/CInstWirelessOut.h"
#include "platform/window/WindowTypes.h"
#include "toolbox/modules/CModule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace editor_test;

constexpr int kModuleType = 1;
constexpr int kFloatEdit = 11; // the toolbox shortcut F

class EditorPanelEdit : public ::testing::Test {
protected:
    // A module whose panel shows an inner module's panel at (2, 2), 10 x 6 squares.
    static CInstCustom* MakePanelModule(CSynth& synth, CInstCustom* parent)
    {
        auto* outer = static_cast<CInstCustom*>(CreateInstByTypeId(kModuleType, &synth, parent, 2, 2));
        parent->GetContents().AddComponent(outer);
        auto* inner = static_cast<CInstCustom*>(CreateInstByTypeId(kModuleType, &synth, outer, 2, 2));
        outer->GetContents().AddComponent(inner);
        outer->ShowGuiPrefab();
        inner->ShowGuiPrefab();
        for (CInstWirelessOut* output : synth.GetWirelessOutputs())
            output->Relink();
        outer->GetGuiPrefabGui()->SetFaceSize(30, 20);
        outer->GetGuiPrefabGui()->SetPlacement(Gdiplus::RectF(1, 1, 24, 16));
        inner->GetGuiPrefabGui()->SetFaceSize(14, 10);
        inner->GetGuiPrefabGui()->SetViewPosition(Gdiplus::PointF(2, 2));
        inner->GetGuiPrefabGui()->SetPlacement(Gdiplus::RectF(1, 1, 10, 6));
        return outer;
    }
    // The module file's copy as the drop at (40, 48) makes it, with an editor over it.
    static CPanelEditor Dropped(ExampleSchematic& example, const std::string& module)
    {
        CModule entry;
        int16_t version = 0;
        EXPECT_TRUE(entry.Load(module.c_str(), false, version));
        CInst* copy = entry.Instantiate(example.module, 40, 48, 8);
        EXPECT_NE(copy, nullptr);
        CInstHandle(copy).NotifyPanelChanged(); // as the drop does
        CPanelEditor editor{CInstHandle(copy)};
        editor.m_selection = editor.m_items;
        return editor;
    }
    // The panel module's file, and the input schematic it is dropped on.
    std::string WriteInputs()
    {
        const std::string module = folder / "Panel.hom";
        WriteEditModuleContainer(folder, "scratch.cvx", [&](ExampleSchematic& example) {
            CModule entry("Panel", MakePanelModule(*example.synth, example.module));
            ASSERT_TRUE(entry.Save(module.c_str()));
        });
        WriteEditModuleContainer(folder, "input.cvx", [](ExampleSchematic&) {});
        return module;
    }
    // The script after the drop of the module at (40, 48), played in a 640 x 400 window.
    Outcome PlayAfterDrop(const std::string& module, const std::string& script)
    {
        WriteText(folder / "script.txt", "drop 40,48 \"" + module + "\"\n" + script);
        return RunIn(folder, CORVANE_EDITOR,
                     {folder / "input.cvx", "--headless", "--toolbox", "--size", "640x400", "--script",
                      folder / "script.txt", "--log", folder / "log.txt"});
    }
    static std::string PointText(POINT p) { return std::to_string(p.x) + "," + std::to_string(p.y); }
    ScratchFolder folder{"corvane-editor-panel-edit"};
};

TEST_F(EditorPanelEdit, ACtrlDragOfFivePixelsMovesAnItemFiveEighthsOfASquareAsOneStep)
{
    const std::string module = WriteInputs();
    // The module as the drop at (40, 48) makes it, its item moved as the drag should.
    POINT from{0, 0};
    const std::string expected = WriteEditModuleContainer(folder, "expected.cvx", [&](ExampleSchematic& example) {
        CPanelEditor editor = Dropped(example, module);
        ASSERT_EQ(editor.m_items.size(), 1u);
        const Gdiplus::PointF o = editor.GetPanelOrigin(8);
        const Gdiplus::RectF item = editor.m_items[0].GetItemRect();
        from = POINT{LONG(std::lround(o.X + (item.X + 3) * 8)), LONG(std::lround(o.Y + (item.Y + 3) * 8))};
        editor.OffsetSelection(Gdiplus::PointF(5, 0), 8);
    });
    const std::string script = "save " + (folder / "dropped.cvx") + "\nctrl+drag " + PointText(from) + " " +
                               PointText(POINT{from.x + 5, from.y}) + " 5\nsave " + (folder / "moved.cvx") +
                               "\nundo 1\nsave " + (folder / "undone.cvx") + "\nredo 1\nsave " +
                               (folder / "redone.cvx") + "\n";
    const Outcome o = PlayAfterDrop(module, script);
    ASSERT_EQ(o.exit, 0) << o.err;
    EXPECT_EQ(StreamOf(folder / "moved.cvx"), StreamOf(expected)) << from.x << "," << from.y << "\n" << ReadText(folder / "log.txt");
    // Undone, the item is back where it was with the margins to the panel's edges it had:
    // the schematic as the drop left it.
    EXPECT_EQ(ReadFileBytes(folder / "undone.cvx"), ReadFileBytes(folder / "dropped.cvx"));
    EXPECT_EQ(ReadFileBytes(folder / "redone.cvx"), ReadFileBytes(folder / "moved.cvx"));
    EXPECT_NE(ReadFileBytes(folder / "moved.cvx"), ReadFileBytes(folder / "dropped.cvx"));
}

} // namespace

namespace {

TEST_F(EditorPanelEdit, ADoubleClickOnTheEditedPanelIsThePanelsAndEntersNoModule)
{
    const std::string module = WriteInputs();
    // The dropped module stands selected: the double-click beside the item on its panel
    // stays with the panel. Then, the module let go, F inserts a Float edit under the
    // pointer in the module shown: (560, 360) is grid square (70, 45).
    POINT beside{0, 0};
    const std::string expected = WriteEditModuleContainer(folder, "expected.cvx", [&](ExampleSchematic& example) {
        CPanelEditor editor = Dropped(example, module);
        const Gdiplus::PointF o = editor.GetPanelOrigin(8);
        const Gdiplus::RectF item = editor.m_items[0].GetItemRect();
        beside = POINT{LONG(std::lround(o.X + (item.X + item.Width + 4) * 8)), LONG(std::lround(o.Y + (item.Y + 2) * 8))};
        CreateInExample(example, kFloatEdit, 70, 45);
    });
    const Outcome o = PlayAfterDrop(module, "double-click " + PointText(beside) +
                                                "\nclick 600,380\nmove 560,360\nkey f\nsave " + (folder / "after.cvx") + "\n");
    ASSERT_EQ(o.exit, 0) << o.err;
    EXPECT_EQ(StreamOf(folder / "after.cvx"), StreamOf(expected)) << ReadText(folder / "log.txt");
}

TEST_F(EditorPanelEdit, ToggleMinimizeHidesTheModulesPanelAndIsNoUndoStep)
{
    const std::string module = WriteInputs();
    // The dropped module stands selected; its "Toggle Minimize" button as the editor lays it out.
    POINT button{0, 0};
    const std::string expected = WriteEditModuleContainer(folder, "expected.cvx", [&](ExampleSchematic& example) {
        CPanelEditor editor = Dropped(example, module);
        example.synth->SetViewedModule(example.module);
        CSchematicModifier modifier{nullptr};
        modifier.AttachSynth(example.synth.get());
        modifier.SetSelected(editor.GetModule(), true);
        const std::vector<int> offered = modifier.GetOfferedActions();
        const auto at = std::find(offered.begin(), offered.end(), 8);
        ASSERT_NE(at, offered.end());
        const Gdiplus::RectF r = modifier.RectToModule(modifier.GetActionButtonRectAt(int(at - offered.begin())));
        button = POINT{LONG(r.X + r.Width / 2), LONG(r.Y + r.Height / 2)};
        modifier.ClearSelection(false);
        editor.GetModule().ToggleMinimized();
    });
    const Outcome o = PlayAfterDrop(module, "save " + (folder / "dropped.cvx") + "\nmove " + PointText(button) +
                                                "\nclick " + PointText(button) + "\nsave " + (folder / "minimised.cvx") +
                                                "\nundo 1\nsave " + (folder / "undone.cvx") + "\n");
    ASSERT_EQ(o.exit, 0) << o.err;
    EXPECT_EQ(StreamOf(folder / "minimised.cvx"), StreamOf(expected)) << PointText(button) << "\n"
                                                                        << ReadText(folder / "log.txt");
    EXPECT_EQ(StreamOf(folder / "undone.cvx"), StreamOf(folder / "input.cvx")) << "the drop was the last undo step";
}

} // namespace
