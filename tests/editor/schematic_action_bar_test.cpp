// The action panel below the selection: the actions offered for a selection, the buttons'
// places and hit test, the two toggles over several modules, the plug-in export, and the
// icons as the surface shows them.
#include "catalogue/StringResources.h"
#include "editor/CSchematicModifier.h"
#include "editor/SchematicPaintColours.h"
#include "engine/modules/CInstCustom.h"
#include "engine/modules/CInstModuleGui.h"
#include "engine/protocol/services/EngineSeams.h"
#include "tests/platform/gdiplus/GdiplusTestSupport.h"
#include "tests/support/ModuleBench.h"
#include "tests/support/ScopedRunMode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Checks which actions a selection offers, where their buttons lie and what the chosen actions do
// to the selected modules. The fixture attaches a CSchematicModifier without a view to a bench
// engine at zoom 8, and the tests select components through handles. Actions are known by an id,
// while the row is addressed by index, and GetActionId leads from the index to the id. The icon
// tests reuse the same fixture, because an icon can depend on the state of the selected modules.
constexpr int kPlain = 940;
constexpr int kFlat = 942;
constexpr float kZoom = 8;

// A component whose bounds have no area.
class CFlatInst : public CInst {
public:
    using CInst::CInst;
    // The position scales with the zoom but the size stays zero, so a selection of this component
    // alone has bounds without area.
    Gdiplus::RectF* GetBoundingRect(Gdiplus::RectF* out, float zoom) override
    {
        *out = Gdiplus::RectF(4 * zoom, 4 * zoom, 0, 0);
        return out;
    }
};

CInst* CreateFlat(int typeId, CSynth* synth, CInstCustom* parent, int x, int y)
{
    return new CFlatInst(typeId, synth, parent, int16_t(x), int16_t(y));
}

class ActionBarTest : public GdiplusTest {
protected:
    void SetUp() override
    {
        bench.Catalogue().Define(kPlain, {ctFloat}, {ctFloat});
        bench.Catalogue().Define(kFlat, {}, {});
        bench.Catalogue().RegisterCreate(kFlat, &CreateFlat);
        bench.Top()->SetZoom(kZoom);
        // The zoom and the viewed module are set before the modifier is attached, so it starts out
        // on the top module.
        bench.Synth().SetViewedModule(bench.Top());
        modifier.AttachSynth(&bench.Synth());
    }
    CInst* Plain(int x, int y) { return bench.Create(kPlain, nullptr, x, y); }
    // A module with a front panel of its own.
    CInstCustom* PanelModule(int x, int y)
    {
        CInstCustom* module = bench.MakeModule();
        module->MoveBy(x, y);
        // The GUI component created inside the module is what gives it a panel; a module from
        // MakeModule alone counts as one without.
        bench.Create<CInstModuleGui>(1191, module);
        return module;
    }
    void SelectOnly(std::initializer_list<CInst*> components)
    {
        modifier.ClearSelection(false);
        for (CInst* c : components)
            modifier.SetSelected(CInstHandle(c), true);
    }

    ScopedEngineSettings settings;
    ScopedRunMode runMode{0};
    ModuleBench bench;
    CSchematicModifier modifier{nullptr};
};

TEST_F(ActionBarTest, TheOfferedActionsFollowTheSelection)
{
    CInst* a = Plain(4, 4);
    CInst* b = Plain(4, 12);
    CInstCustom* bare = bench.MakeModule();
    CInstCustom* panel = PanelModule(20, 4);
    struct Case {
        const char* what;
        std::vector<CInst*> selection;
        std::vector<int> offered;
    };
    // In these cases id 1 needs a single component and id 4 more than one. Id 5 comes with a
    // module in the selection, and 9 and 10 with a module that has a panel.
    const Case cases[] = {
        {"nothing", {}, {0}},
        {"one plain component", {a}, {0, 1, 3}},
        {"two plain components", {a, b}, {0, 3, 4}},
        {"a plain component and a module", {a, bare}, {0, 3, 4, 5}},
        {"a plain component and a module with a panel", {a, panel}, {0, 3, 4, 5, 9, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        modifier.ClearSelection(false);
        for (CInst* s : c.selection)
            modifier.SetSelected(CInstHandle(s), true);
        EXPECT_EQ(modifier.GetOfferedActions(), c.offered);
        // The index is a place in the row, not an id: for {0, 1, 3}, index 2 gives id 3, and index
        // 3 is already past the end.
        EXPECT_EQ(modifier.GetActionId(int(c.offered.size()) - 1), c.offered.back());
        EXPECT_EQ(modifier.GetActionId(int(c.offered.size())), -1);
        EXPECT_EQ(modifier.GetActionId(-1), -1);
    }
}

TEST_F(ActionBarTest, InTheRunModesThatShowPanelsToTheHostTheExportsAreNotOfferedAndFocusShowsThePanel)
{
    CInstCustom* panel = PanelModule(20, 4);
    SelectOnly({panel});
    const std::vector<int> editor = modifier.GetOfferedActions();
    EXPECT_NE(std::find(editor.begin(), editor.end(), 12), editor.end()) << "Create Standalone for one module";
    EXPECT_EQ(editor.back(), 13);
    EXPECT_EQ(CSchematicModifier::GetActionName(13), CString("Focus Mode"));
    for (int mode : {4, 5}) {
        SCOPED_TRACE(mode);
        ScopedRunMode host{mode};
        std::vector<int> expected = editor;
        // The expected row is the editor's own row without 11 and 12, so the order of the
        // remaining actions is checked too. The check for 12 above makes sure that there was
        // something to leave out.
        std::erase_if(expected, [](int id) { return id == 11 || id == 12; });
        EXPECT_EQ(modifier.GetOfferedActions(), expected);
        EXPECT_EQ(CSchematicModifier::GetActionName(13), CString("Show This Panel"));
    }
}

TEST_F(ActionBarTest, TheHelpTextsComeFromTheStringTableUnderTheirIds)
{
    // The lookup is shared beyond this test, so the previous one is put back at the end. The ids
    // are no fixed distance from the actions: action 0 asks for 17053 and action 13 for 17075, not
    // 17066.
    const StringResourceLookup previous = SetStringResourceLookup([](unsigned id) {
        return id == 17053 ? CString("Delete the selection\nDelete") : id == 17075 ? CString("Focus") : CString();
    });
    EXPECT_EQ(CSchematicModifier::GetActionHelpText(0), CString("Delete the selection\nDelete"));
    EXPECT_EQ(CSchematicModifier::GetActionHelpText(13), CString("Focus"));
    EXPECT_EQ(CSchematicModifier::GetActionHelpText(1), CString()) << "no text for its id";
    EXPECT_EQ(CSchematicModifier::GetActionHelpText(14), CString());
    EXPECT_EQ(CSchematicModifier::GetActionHelpText(-1), CString());
    SetStringResourceLookup(previous);
}

TEST_F(ActionBarTest, TheHitTestFindsEachButtonOfTheRowAndNothingBelowItOrForBoundsWithoutArea)
{
    CInst* a = Plain(4, 4);
    SelectOnly({a});
    const Gdiplus::RectF b = modifier.GetSelectionBoundsEx(true, false, false);
    // A single plain component offers three actions. The first button starts half a square in from
    // the left of the bounds and the next ones follow two squares apart: 4, 20 and 36 pixels at
    // zoom 8.
    for (int i = 0; i < 3; ++i) {
        const Gdiplus::RectF r = modifier.GetActionButtonRectAt(i);
        EXPECT_FLOAT_EQ(r.X, b.X + kZoom / 2 + 2 * kZoom * float(i));
        EXPECT_FLOAT_EQ(r.Y, b.GetBottom() + 1);
        EXPECT_EQ(modifier.HitTestActionBar(Gdiplus::PointF(r.X, r.Y)), i) << "the top-left corner is inside";
        EXPECT_EQ(modifier.HitTestActionBar(Gdiplus::PointF(r.X + r.Width - 0.5f, r.Y + r.Height - 0.5f)), i);
        EXPECT_EQ(modifier.HitTestActionBar(Gdiplus::PointF(r.X + 1, r.GetBottom())), -1) << "below the row";
    }
    // GetActionButtonRectAt gives a place for index 3 as well, although no action is offered
    // there; the hit test is what knows where the row ends.
    EXPECT_EQ(modifier.HitTestActionBar(Gdiplus::PointF(modifier.GetActionButtonRectAt(3).X + 1, b.GetBottom() + 2)),
              -1)
        << "past the last offered button";
    SelectOnly({bench.Create(kFlat, nullptr, 4, 4)});
    // Confirms that the bounds really have no width. The point tested below lies inside the
    // rectangle given for button 0, so the miss can be put down to the bounds.
    ASSERT_LE(modifier.GetSelectionBoundsEx(true, false, false).Width, 1.1920929e-7f);
    const Gdiplus::RectF flat = modifier.GetActionButtonRectAt(0);
    EXPECT_EQ(modifier.HitTestActionBar(Gdiplus::PointF(flat.X + 1, flat.Y + 1)), -1);
}

TEST_F(ActionBarTest, ShowInParentHidesAllWhenOneIsVisibleThenShowsAll)
{
    CInstCustom* modules[] = {PanelModule(4, 4), PanelModule(20, 4), PanelModule(36, 4)};
    SelectOnly({modules[0], modules[1], modules[2]});
    // Just the middle module shows its panel. Flipping each module by itself would give shown,
    // hidden, shown; the toggle decides once for the whole selection.
    for (CInstCustom* m : modules)
        m->SetFrontPanelVisible(m == modules[1]);
    const auto visible = [&] {
        std::vector<bool> v;
        for (CInstCustom* m : modules)
            v.push_back(m->IsFrontPanelVisible());
        return v;
    };
    modifier.ToggleFrontPanelsVisible();
    EXPECT_EQ(visible(), (std::vector<bool>{false, false, false}));
    modifier.ToggleFrontPanelsVisible();
    EXPECT_EQ(visible(), (std::vector<bool>{true, true, true}));
}

TEST_F(ActionBarTest, EditPanelLocksEveryUnlockedPanelThenUnlocksThemAll)
{
    CInstCustom* modules[] = {PanelModule(4, 4), PanelModule(20, 4)};
    for (CInstCustom* m : modules)
        ASSERT_TRUE(CInstHandle(m).HasCurrentPanelGui());
    SelectOnly({modules[0], modules[1]});
    // One locked and one unlocked panel: a single unlocked one is enough to lock both, and they
    // are unlocked when none is left unlocked. This is the reverse of the visibility toggle, where
    // one visible panel makes all of them hide.
    modules[0]->SetPanelLocked(true);
    modifier.TogglePanelLocks();
    EXPECT_TRUE(modules[0]->IsPanelLocked());
    EXPECT_TRUE(modules[1]->IsPanelLocked());
    modifier.TogglePanelLocks();
    EXPECT_FALSE(modules[0]->IsPanelLocked());
    EXPECT_FALSE(modules[1]->IsPanelLocked());
}

TEST_F(ActionBarTest, CreateVstExportsOnlyASingleSelectedModule)
{
    CInstCustom* module = PanelModule(4, 4);
    CInst* plain = Plain(20, 20);
    std::vector<const void*> exported;
    // The observer records the subject's address for the export seam alone. It captures a local
    // vector by reference, so it is replaced again before the test ends.
    const EngineSeamObserver previous = SetEngineSeamObserver([&](const char* seam, const void* subject) {
        if (std::string(seam) == "CInstCustom::ExportVst")
            exported.push_back(subject);
    });
    // The first two selections must record nothing: a component that is no module, and a module
    // accompanied by something else. The single entry expected at the end therefore comes from the
    // third.
    for (const std::vector<CInst*>& selection : {std::vector<CInst*>{plain}, std::vector<CInst*>{module, plain},
                                                  std::vector<CInst*>{module}}) {
        modifier.ClearSelection(false);
        for (CInst* s : selection)
            modifier.SetSelected(CInstHandle(s), true);
        modifier.CreateVstFromSelection();
    }
    SetEngineSeamObserver(previous);
    EXPECT_EQ(exported, std::vector<const void*>{module});
}

// The icons drawn alone on a transparent square of two grid units.
class ActionIconTest : public ActionBarTest {
protected:
    std::vector<Gdiplus::ARGB> Icon(int id)
    {
        Gdiplus::Bitmap bitmap(16, 16, Gdiplus::PixelFormat32bppPARGB);
        {
            // The inner block ends the Graphics before the pixels are read, so the drawing has
            // reached the bitmap by then. After the clear, a pixel of 0 means that nothing was
            // drawn there.
            Gdiplus::Graphics g(&bitmap);
            g.Clear(Gdiplus::Color(0));
            Gdiplus::Pen pen{Gdiplus::Color(kSchematicPaint.icon), 0.2f * kZoom};
            modifier.DrawActionIcon(&g, id, Gdiplus::RectF(0, 0, 16, 16), &pen);
        }
        return ReadPixels(bitmap);
    }
    static Gdiplus::ARGB At(const std::vector<Gdiplus::ARGB>& p, int x, int y) { return p[size_t(y) * 16 + size_t(x)]; }
};

TEST_F(ActionIconTest, DeleteIsACrossOverTheInnerHalf)
{
    const auto p = Icon(0);
    // The inner half of the 16-pixel square runs from 4 to 12, and the samples stay within it.
    // Mirroring x as 15 - d walks the other diagonal.
    for (int d : {5, 7, 9, 11}) {
        EXPECT_EQ(At(p, d, d), kSchematicPaint.icon) << d; // opaque on the falling diagonal
        EXPECT_EQ(At(p, 15 - d, d), kSchematicPaint.icon) << d; // and on the rising one
    }
    for (const auto& [x, y] : {std::pair{8, 2}, {8, 13}, {2, 8}, {13, 8}, {1, 1}, {14, 14}})
        EXPECT_EQ(At(p, x, y), 0u) << x << "," << y;
}

TEST_F(ActionIconTest, TheEyeIsStruckThroughWhileNoSelectedPanelIsVisible)
{
    CInstCustom* module = PanelModule(4, 4);
    SelectOnly({module});
    module->SetFrontPanelVisible(false);
    const auto struck = Icon(9);
    module->SetFrontPanelVisible(true);
    const auto open = Icon(9);
    // Beyond the outer ellipse, at both ends of the diagonal, only the grey stroke passes.
    for (const auto& [x, y] : {std::pair{4, 3}, {12, 13}}) {
        SCOPED_TRACE(testing::Message() << x << "," << y);
        EXPECT_EQ(At(open, x, y), 0u);
        const Gdiplus::ARGB c = At(struck, x, y);
        EXPECT_NE(c, 0u);
        // Equal red, green and blue make the pixel a grey, whatever its opacity.
        EXPECT_EQ((c >> 16) & 0xFF, c & 0xFF);
        EXPECT_EQ((c >> 8) & 0xFF, c & 0xFF);
    }
    // Far from the diagonal both show the eye alike.
    EXPECT_EQ(At(struck, 8, 12), At(open, 8, 12));
    // Without this the comparison above would also hold for two empty pixels.
    EXPECT_NE(At(open, 8, 12), 0u) << "the outer ellipse's bottom";
}

} // namespace
