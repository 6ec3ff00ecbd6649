// Front-panel editing through corvane_editor: a dropped module showing an inner module's
// panel stands selected in panel-edit mode; Ctrl-dragging the inner panel by 5 pixels
// moves it by 5/8 square as one undo step.
#include "EditorProgramSupport.h"
#include "EditContainers.h"

#include "catalogue/ComponentFactory.h"
#include "editor/CPanelEditor.h"
#include "engine/modules/CInstModuleGui.h"
#include "engine/wireless/CInstWirelessOut.h"
#include "platform/window/WindowTypes.h"
#include "toolbox/modules/CModule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using namespace editor_test;

constexpr int kModuleType = 1;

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
    ScratchFolder folder{"corvane-editor-panel-edit"};
};

TEST_F(EditorPanelEdit, ACtrlDragOfFivePixelsMovesAnItemFiveEighthsOfASquareAsOneStep)
{
    const std::string module = folder / "Panel.hom";
    WriteEditModuleContainer(folder, "scratch.cvx", [&](ExampleSchematic& example) {
        CModule entry("Panel", MakePanelModule(*example.synth, example.module));
        ASSERT_TRUE(entry.Save(module.c_str()));
    });
    const std::string input = WriteEditModuleContainer(folder, "input.cvx", [](ExampleSchematic&) {});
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
    const std::string to = std::to_string(from.x + 5) + "," + std::to_string(from.y);
    const std::string script = "drop 40,48 \"" + module + "\"\nsave " + (folder / "dropped.cvx") + "\nctrl+drag " +
                               std::to_string(from.x) + "," + std::to_string(from.y) + " " + to + " 5\nsave " +
                               (folder / "moved.cvx") + "\nundo 1\nsave " + (folder / "undone.cvx") +
                               "\nredo 1\nsave " + (folder / "redone.cvx") + "\n";
    WriteText(folder / "script.txt", script);
    const Outcome o = RunIn(folder, CORVANE_EDITOR,
                            {input, "--headless", "--toolbox", "--size", "640x400", "--script",
                             folder / "script.txt", "--log", folder / "log.txt"});
    ASSERT_EQ(o.exit, 0) << o.err;
    EXPECT_EQ(StreamOf(folder / "moved.cvx"), StreamOf(expected)) << from.x << "," << from.y << "\n" << ReadText(folder / "log.txt");
    // Undone, the item is back where it was; the margins to the panel's edges that moving
    // an item stores stay stored, as they do when the item is moved back by hand.
    const std::string back = WriteEditModuleContainer(folder, "back.cvx", [&](ExampleSchematic& example) {
        CPanelEditor editor = Dropped(example, module);
        editor.OffsetSelection(Gdiplus::PointF(5, 0), 8);
        editor.OffsetSelection(Gdiplus::PointF(-5, 0), 8);
    });
    EXPECT_EQ(StreamOf(folder / "undone.cvx"), StreamOf(back));
    EXPECT_EQ(ReadFileBytes(folder / "redone.cvx"), ReadFileBytes(folder / "moved.cvx"));
    EXPECT_NE(ReadFileBytes(folder / "moved.cvx"), ReadFileBytes(folder / "dropped.cvx"));
}

} // namespace
