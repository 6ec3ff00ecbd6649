// The editor's navigation keys through the schematic window: Page Down enters the selected
// module and Page Up leaves it, the digits jump along the module path, Shift with a function
// key stores a bookmark and the key alone jumps to it, + and - zoom, Home resets the view,
// Tab cycles through synchronised copies and Escape ends the cycle with the selection; the
// selection's flash ends on the window's one-shot timer.
#include "engine/synth/CEngineRegistry.h"
#include "platform/win/KeyState.h"
#include "tests/view/SchematicWindowFixture.h"

#include <gtest/gtest.h>

#include <set>

namespace {

class SchematicNavigationKeys : public SchematicWindowTest {
protected:
    void SetUp() override
    {
        SchematicWindowTest::SetUp();
        inner = bench.MakeModule(module);
        previousKeys = SetKeyStateProvider([this](int vk, KeyStateQuery) { return SHORT(held.count(vk) ? -128 : 0); });
        wnd.GetModifier().AttachSynth(&bench.Synth());
    }
    void TearDown() override
    {
        SetKeyStateProvider(previousKeys);
        SchematicWindowTest::TearDown();
    }
    void Key(int vk, std::set<int> modifiers = {})
    {
        held = std::move(modifiers);
        wnd.SendMessage(WM_KEYDOWN, WPARAM(vk), LPARAM(1));
        wnd.SendMessage(WM_KEYUP, WPARAM(vk), LPARAM(1));
        held.clear();
    }
    CSchematicModifier& Modifier() { return wnd.GetModifier(); }
    CInstCustom* Shown() { return Modifier().GetShownModule(); }
    void SelectOnly(CInst* component)
    {
        Modifier().ClearSelection(false);
        Modifier().SetSelected(CInstHandle(component), true);
    }

    ScopedRunMode editorMode{0};
    CInstCustom* inner = nullptr;
    std::set<int> held;
    KeyStateProvider previousKeys;
};

TEST_F(SchematicNavigationKeys, PageKeysDigitsAndBookmarksMoveAlongTheModulePath)
{
    ASSERT_EQ(Shown(), bench.Top());
    SelectOnly(module);
    Key(VK_NEXT);
    EXPECT_EQ(Shown(), module) << "Page Down enters the selected module";
    SelectOnly(inner);
    Key(VK_NEXT);
    EXPECT_EQ(Shown(), inner);
    Key(VK_PRIOR);
    EXPECT_EQ(Shown(), module) << "Page Up leaves it";
    EXPECT_EQ(Modifier().CopySelection(), std::vector<CInstHandle>{CInstHandle(inner)});
    Key('1');
    EXPECT_EQ(Shown(), bench.Top()) << "digit 1: the path's first module";
    Key('3');
    EXPECT_EQ(Shown(), inner) << "digit 3: the deepest visited";
    Key('9');
    EXPECT_EQ(Shown(), inner) << "no ninth entry";

    Key(VK_F1 + 1, {VK_SHIFT}); // Shift+F2 stores the shown module
    Key('1');
    Key(VK_F1 + 1);
    EXPECT_EQ(Shown(), inner) << "F2 jumps to it";
    Key(VK_F1 + 1);
    EXPECT_EQ(Shown(), bench.Top()) << "and back to where the jump started";
    EXPECT_EQ(Modifier().GetBookmarkLabel(CInstHandle(inner)), CString("F2"));
}

TEST_F(SchematicNavigationKeys, NothingOfTheWindowPointsIntoAModuleOnceItIsDeleted)
{
    CInstCustom* deep = bench.MakeModule(inner);
    CInst* traced = bench.MakeModule(deep);
    CInst* selected = bench.MakeModule(inner);
    CInst* kept = bench.MakeModule(module);
    for (CInstCustom* level : {module, inner, deep}) {
        SelectOnly(level);
        Key(VK_NEXT);
    }
    ASSERT_EQ(Shown(), deep);
    Key(VK_F1 + 1, {VK_SHIFT}); // F2: the deep module
    Key(VK_PRIOR);
    Key(VK_F1, {VK_SHIFT}); // F1: the inner module
    Key('2');
    ASSERT_EQ(Shown(), module);
    ASSERT_EQ(Modifier().GetPath().size(), 4u);
    Modifier().SetSelected(CInstHandle(selected), true);
    Modifier().SetSelected(CInstHandle(kept), true);
    CEngineRegistry& registry = *bench.Synth().GetRegistry();
    registry.traceSource = registry.traceCurrent = traced;
    registry.syncCycleItem = deep;

    // Out of its module as the editor takes it, then deleted as an undo step that ends.
    module->GetContents().RemoveComponent(inner);
    delete inner;
    inner = nullptr;

    EXPECT_EQ(Modifier().GetPath(), (std::vector<CInstHandle>{CInstHandle(bench.Top()), CInstHandle(module)}));
    EXPECT_EQ(Modifier().CopySelection(), std::vector<CInstHandle>{CInstHandle(kept)});
    EXPECT_FALSE(Modifier().IsTracing());
    EXPECT_EQ(registry.syncCycleItem, nullptr);
    // The keys that would have followed them do nothing.
    for (int key : {VK_F1, VK_F1 + 1, int('3'), int('4')}) {
        SCOPED_TRACE(key);
        Key(key);
        EXPECT_EQ(Shown(), module);
    }
    EXPECT_FALSE(Modifier().GoDeeper());
    Key(VK_TAB);
    EXPECT_FALSE(Modifier().IsTracing());
}

TEST_F(SchematicNavigationKeys, PlusAndMinusZoomByOneAndHomeResets)
{
    bench.Top()->SetZoom(8);
    Key(VK_OEM_PLUS);
    Key(VK_OEM_PLUS);
    EXPECT_EQ(bench.Top()->GetZoom(), 10);
    Key(VK_OEM_MINUS);
    EXPECT_EQ(bench.Top()->GetZoom(), 9);
    Key(VK_HOME);
    EXPECT_EQ(bench.Top()->GetZoom(), 8);
    EXPECT_EQ(Modifier().GetCurrentOrigin().X, 0);
    EXPECT_EQ(Modifier().GetCurrentOrigin().Y, 0);
    bench.Top()->SetZoom(1);
    Key(VK_OEM_MINUS);
    EXPECT_EQ(bench.Top()->GetZoom(), 1) << "never below one";
}

TEST_F(SchematicNavigationKeys, TabCyclesThroughSynchronisedCopiesAndEscapeEndsIt)
{
    CInstCustom* second = bench.MakeModule();
    module->SetModuleNumber(3);
    second->SetModuleNumber(3);
    SelectOnly(module);
    Key(VK_TAB);
    CEngineRegistry& registry = *bench.Synth().GetRegistry();
    EXPECT_EQ(registry.syncCycleItem, second);
    EXPECT_EQ(registry.syncCycleIndex, 1);
    EXPECT_EQ(Modifier().CopySelection(), std::vector<CInstHandle>{CInstHandle(second)});
    Key(VK_TAB, {VK_SHIFT});
    EXPECT_EQ(registry.syncCycleItem, module);
    EXPECT_EQ(registry.syncCycleIndex, 0);
    Key(VK_ESCAPE);
    EXPECT_TRUE(Modifier().CopySelection().empty());
    EXPECT_EQ(registry.syncCycleItem, nullptr);
}

// The flash runs on the window's one-shot timer, driven here by the test's clock: the first
// selected component stays highlighted for 150 ms, then the window redraws it plain.
TEST_F(SchematicNavigationKeys, TheSelectionsFlashEndsOnTheWindowsTimerAfter150Milliseconds)
{
    SelectOnly(module);
    Modifier().SetSelected(CInstHandle(inner), true);
    Modifier().FlashSelection();
    ASSERT_TRUE(Modifier().IsFlashing());
    EXPECT_EQ(Modifier().CopySelection()[0].highlight, 1);
    for (int elapsed = 10; elapsed < 150; elapsed += 10) {
        Tick();
        ASSERT_TRUE(Modifier().IsFlashing()) << elapsed << " ms";
    }
    Tick();
    Tick();
    EXPECT_FALSE(Modifier().IsFlashing());
    EXPECT_EQ(Modifier().CopySelection()[0].highlight, 0);
    for (int i = 0; i < 20; ++i)
        Tick(); // one shot: nothing fires again
    EXPECT_FALSE(Modifier().IsFlashing());
}

} // namespace
