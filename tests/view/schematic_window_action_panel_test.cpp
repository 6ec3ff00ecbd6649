// The action panel's buttons in the editor window: which button the pointer is over and
// where it lies, "Link Selected"'s preview, and which buttons act with only the browse
// flag set.
#include "engine/modules/CInstModuleGui.h"
#include "tests/view/SchematicEditorFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr int kModuleGuiType = 1191;

// Counts the rename boxes it is asked to open.
class RenamingWnd : public EditorWnd {
public:
    // Replaces the base method, so no real edit box opens and the count is the whole effect.
    void OpenLabelEditBox() override { ++opened; }
    int opened = 0;
};

// A window of ours that keeps the notifications it hears.
class NotifiedParent : public CWnd {
public:
    // Notes the id and the first 32-bit value of the structure behind lParam while the message is
    // being handled, since the pointer belongs to the sender. The message then goes on to the base
    // class.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_NOTIFY) {
            ids.push_back(wParam);
            first.push_back(reinterpret_cast<const int32_t*>(lParam)[0]);
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<WPARAM> ids;
    std::vector<int32_t> first;
};

class SchematicWindowActionPanel : public SchematicEditorTest {
protected:
    // Clears the selection first, so a second call replaces what was selected and does not add to
    // it.
    void Select(std::initializer_list<CInst*> components)
    {
        Modifier().ClearSelection(false);
        for (CInst* c : components)
            Modifier().SetSelected(CInstHandle(c), true);
    }
    void Hover(LONG x, LONG y) { wnd->UpdateActionPanelHover(POINT{x, y}); }
    // RunPanelAction takes a button's place in the offered list, not the action's id. That list
    // depends on the selection and the module's state, so the tests look the place up again after
    // a change. An action that is not offered gives -1.
    int IndexOf(int id) const
    {
        const std::vector<int> offered = wnd->GetModifier().GetOfferedActions();
        const auto it = std::find(offered.begin(), offered.end(), id);
        return it == offered.end() ? -1 : int(it - offered.begin());
    }
};

TEST_F(SchematicWindowActionPanel, TheFirstButtonStartsHalfASquareInAndOnePixelBelowTheBounds)
{
    // Grid 12 at zoom 8 is canvas x 96, view x 100 with the origin 4 pixels left of the canvas.
    CInst* plain = bench.Make(kPlain, nullptr, 12, 2);
    Select({plain});
    Modifier().SetOrigin(Gdiplus::PointF(-4, 0));
    struct Case {
        LONG x, y;
        int index;
    };
    // Bounds (100, 16)-(132, 48): buttons 16 pixels square from (104, 49).
    const Case cases[] = {{103, 50, -1}, {104, 49, 0}, {119, 64, 0}, {120, 50, 1}, {110, 48, -1}, {110, 65, -1}};
    // Left and top edges belong to a button, right and bottom ones do not: x 119 is the last
    // column of button 0 and x 120 the first of button 1; y 64 is the last row and y 65 is
    // outside. y 48 still lies on the bounds.
    for (const Case& c : cases) {
        Hover(c.x, c.y);
        EXPECT_EQ(wnd->GetHoveredActionIndex(), c.index) << c.x << "," << c.y;
    }
    Hover(104, 49);
    EXPECT_EQ(wnd->DragState().hoveredActionRect.X, 104);
    EXPECT_EQ(wnd->DragState().hoveredActionRect.Y, 49);
    EXPECT_EQ(wnd->DragState().hoveredActionRect.Width, 16);
    // The point used next is the one that has just hit button 0, so the drag mode alone accounts
    // for the -1.
    wnd->SetDragMode(2);
    Hover(104, 49);
    EXPECT_EQ(wnd->GetHoveredActionIndex(), -1) << "a drag forgets the button";
}

TEST_F(SchematicWindowActionPanel, LinkSelectedPreviewsItsLinksWhileHoveredThenMakesThemAsOneStep)
{
    CInst* a = bench.Make(kPlain, nullptr, 2, 2);
    CInst* b = bench.Make(kPlain, nullptr, 10, 2);
    Select({a, b});
    const int link = IndexOf(4);
    ASSERT_GE(link, 0);
    const Gdiplus::RectF button = Modifier().RectToModule(Modifier().GetActionButtonRectAt(link));
    // Two pixels in from the corner stay inside the button after the cut to whole pixels; 40
    // further down is well past its height of 16.
    const LONG x = LONG(button.X) + 2, y = LONG(button.Y) + 2;
    Hover(x, y);
    ASSERT_EQ(wnd->DragState().candidates.size(), 1u) << "a's output to b's input";
    Hover(x, y + 40);
    EXPECT_TRUE(wnd->DragState().candidates.empty()) << "off the button the preview goes";
    EXPECT_TRUE(wnd->performed.empty());

    Hover(x, y);
    EXPECT_TRUE(wnd->RunPanelAction(link));
    EXPECT_EQ(wnd->GetAutoLinkTimer(), CSchematicWnd::kAutoLinkFlashTimer);
    // Pressing the button starts the flash timer, and the link's action is looked for after a
    // second on the fake clock.
    Advance(1000);
    ASSERT_EQ(wnd->performed.size(), 1u);
    EXPECT_EQ(wnd->performed[0].name, "CActionCreateNewLink");
    EXPECT_EQ(wnd->GetUndoStack().GetUndoCount(), 1u);
}

TEST_F(SchematicWindowActionPanel, WithOnlyTheBrowseFlagOnlyMoveIntoModuleAndFocusModeAct)
{
    CInstCustom* module = bench.MakeModule(nullptr);
    ASSERT_NE(bench.Create<CInstModuleGui>(kModuleGuiType, module), nullptr);
    Select({module});
    wnd->SetEditFlag(false);
    const std::vector<int> offered = Modifier().GetOfferedActions();
    // Makes sure that 13 is offered, so that the call after the loop tests the browse flag and not
    // a missing button.
    ASSERT_NE(std::find(offered.begin(), offered.end(), 13), offered.end());
    for (int id : offered) {
        if (id == 2 || id == 13)
            continue;
        EXPECT_FALSE(wnd->RunPanelAction(IndexOf(id))) << "action " << id;
    }
    EXPECT_TRUE(wnd->performed.empty());
    EXPECT_TRUE(wnd->RunPanelAction(IndexOf(13)));
    // Focus mode has run by now and may have changed what is offered, so 2 is run only if it still
    // has a place in the list.
    if (IndexOf(2) >= 0) {
        EXPECT_TRUE(wnd->RunPanelAction(IndexOf(2)));
    }
    wnd->SetEditFlag(true);
    // The same window and selection now perform the delete, so the edit flag was what held it
    // back. The single entry also shows that 13 and 2 went through no action.
    EXPECT_TRUE(wnd->RunPanelAction(IndexOf(0)));
    ASSERT_EQ(wnd->performed.size(), 1u);
    EXPECT_EQ(wnd->performed[0].name, "CActionDeleteSelected");
}

// A module whose edit-permission byte is clear is offered no "Move Into Module" button,
// and the same step reached otherwise (going down a level, a double-click) leaves it
// closed too; with the byte set the button and the step enter it.
TEST_F(SchematicWindowActionPanel, MoveIntoModuleEntersOnlyAModuleThatPermitsIt)
{
    CInstCustom* module = bench.MakeModule(nullptr);
    // Kept from before the refused attempts, to show that neither of them changed the shown
    // module.
    const CInstCustom* shown = Modifier().GetShownModule();
    module->SetEditPermission(0);
    Select({module});
    EXPECT_EQ(IndexOf(2), -1);
    EXPECT_FALSE(wnd->MoveIntoModule());
    EXPECT_FALSE(wnd->GoDownLevel());
    EXPECT_EQ(Modifier().GetShownModule(), shown);

    module->SetEditPermission(1);
    Select({module});
    ASSERT_GE(IndexOf(2), 0);
    EXPECT_TRUE(wnd->RunPanelAction(IndexOf(2)));
    EXPECT_EQ(Modifier().GetShownModule(), module);
}

TEST_F(SchematicWindowActionPanel, FocusModeNotifiesOnlyAParentWindowOfOurOwn)
{
    ScopedRunMode flStudio(kRunModeFLStudio);
    CInstCustom* module = bench.MakeModule(nullptr);
    ASSERT_NE(bench.Create<CInstModuleGui>(kModuleGuiType, module), nullptr);
    Select({module});
    // Inside the host's window: nothing to tell.
    EXPECT_TRUE(wnd->RunPanelAction(IndexOf(13)));
    NotifiedParent parent;
    ASSERT_TRUE(parent.CreateInForeign(host, WS_CHILD | WS_VISIBLE, {0, 0, 300, 150}));
    // The window needs a parent that is a CWnd of ours before it has anyone to notify. The
    // parent's lists must then hold exactly one message, from the second run.
    wnd->SetParent(&parent);
    Select({module});
    EXPECT_TRUE(wnd->RunPanelAction(IndexOf(13)));
    EXPECT_EQ(parent.ids, (std::vector<WPARAM>{CSchematicWnd::kFocusPanelNotify}));
    EXPECT_EQ(parent.first, (std::vector<int32_t>{1}));
    // The parent is a local and ends with this test body, before TearDown deletes the window, so
    // the window must let go of it first.
    wnd->SetParent(nullptr);
}

TEST_F(SchematicWindowActionPanel, SetNameOpensTheBoxOnTheFirstSelectedAndReportsNoChange)
{
    // Moving the new window into wnd deletes the old one, so the engine must drop its pointer to
    // it beforehand. The new window then needs the fixture's steps again: modifier attached,
    // window created, view set.
    bench.Synth().SetView(nullptr);
    auto renaming = std::make_unique<RenamingWnd>();
    // wnd is typed as EditorWnd, so this pointer is kept to reach the counter; wnd owns the
    // window.
    RenamingWnd* r = renaming.get();
    wnd = std::move(renaming);
    wnd->GetModifier().AttachSynth(&bench.Synth());
    ASSERT_TRUE(wnd->CreateInForeign(host, WS_CHILD | WS_VISIBLE, {0, 0, 200, 120}));
    bench.Synth().SetView(wnd.get());
    CInst* plain = bench.Make(kPlain, nullptr, 2, 2);
    Select({plain});
    // False means that nothing has changed yet: the box is open on the component, no action has
    // been performed and the selection stands.
    EXPECT_FALSE(wnd->RunPanelAction(IndexOf(1)));
    EXPECT_EQ(r->opened, 1);
    EXPECT_EQ(wnd->DragState().labelEditTarget.Get(), plain);
    EXPECT_TRUE(wnd->performed.empty());
    EXPECT_TRUE(Modifier().IsSelected(CInstHandle(plain)));
}

} // namespace

namespace {

TEST_F(SchematicWindowActionPanel, ToggleMinimizeHidesAndShowsTheFrontPanelAsNoUndoStep)
{
    CInstCustom* module = bench.MakeModule(nullptr);
    CInstModuleGui* gui = bench.Create<CInstModuleGui>(kModuleGuiType, module);
    ASSERT_NE(gui, nullptr);
    ASSERT_EQ(module->GetCurrentGui(), gui) << "shown from the start";
    Select({module});
    const int minimize = IndexOf(8);
    ASSERT_GE(minimize, 0);
    EXPECT_TRUE(wnd->RunPanelAction(minimize));
    EXPECT_EQ(module->GetCurrentGui(), nullptr) << "minimised";
    EXPECT_TRUE(wnd->RunPanelAction(IndexOf(8)));
    // The same panel object as before, so minimising hides it and does not delete and remake it.
    EXPECT_EQ(module->GetCurrentGui(), gui) << "shown again";
    EXPECT_TRUE(wnd->performed.empty());
    EXPECT_EQ(wnd->GetUndoStack().GetUndoCount(), 0u);
}

} // namespace
