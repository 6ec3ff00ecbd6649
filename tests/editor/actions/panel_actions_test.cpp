// The actions that edit module front panels: what each changes on the edited panel, the
// saved schematic before and after, and the copies for synchronised modules.
#include "editor/actions/CActionChangeGuiItemArea.h"
#include "editor/actions/CActionResizeGuiClientArea.h"
#include "editor/actions/CActionToggleAutoMGUI.h"
#include "editor/actions/CActionToggleAutoPGUI.h"
#include "editor/actions/CActionToggleGuiItemEdgeAlignement.h"
#include "engine/wireless/CInstWirelessIn.h"
#include "engine/wireless/CInstWirelessOut.h"
#include "tests/editor/actions/ActionBench.h"

namespace {

// Lets the catalogue build a real T for a type number. The signature has to match what
// RegisterCreate takes, and the coordinates are narrowed to 16 bits, so they must fit that range.
template <class T> CInst* CreateAs(int typeId, CSynth* synth, CInstCustom* parent, int x, int y)
{
    return new T(typeId, synth, parent, int16_t(x), int16_t(y));
}

// Compares each side as floats with a small tolerance, so areas that went through a division by
// the zoom need not match bit for bit.
void ExpectRect(const Gdiplus::RectF& r, const Gdiplus::RectF& expected)
{
    EXPECT_FLOAT_EQ(r.X, expected.X);
    EXPECT_FLOAT_EQ(r.Y, expected.Y);
    EXPECT_FLOAT_EQ(r.Width, expected.Width);
    EXPECT_FLOAT_EQ(r.Height, expected.Height);
}

// The tests here edit front panels, either an inner module's panel shown on an outer one or the
// prefab panel of a single module. An action is run through the stack, and its effect is read from
// the panel itself as well as from the saved bytes. Building several numbered panels gives the
// synchronised copies, and the edited item is then looked for in each of them. The wireless types
// are registered before any module is made, because PanelInPanel relinks the wireless outputs it
// finds.
class PanelActions : public ActionBench {
protected:
    PanelActions()
    {
        bench.Catalogue().Define(401, {ctTemplate}, {});
        bench.Catalogue().RegisterCreate(401, &CreateAs<CInstWirelessOut>);
        bench.Catalogue().Define(402, {}, {ctTemplate});
        bench.Catalogue().RegisterCreate(402, &CreateAs<CInstWirelessIn>);
    }
    // A panel module whose front panel shows an inner module's panel, as one copy of a
    // synchronised group when numbered.
    CInstModuleGui* PanelInPanel(int number)
    {
        CInstCustom* outer = bench.MakeModule();
        CInstCustom* inner = bench.MakeModule(outer);
        for (CInstCustom* m : {outer, inner})
            m->ShowGuiPrefab();
        if (number)
            outer->SetModuleNumber(number);
        // Relinking waits until both prefabs exist, so that the outputs can find their partners.
        for (CInstWirelessOut* output : bench.Synth().GetWirelessOutputs())
            output->Relink();
        CInstModuleGui* panel = inner->GetGuiPrefabGui();
        // Gives each copy the same starting area of 10 by 6 squares at (2, 2), which the tests
        // then change.
        CGuiItemRef(panel).SetItemRect(Gdiplus::RectF(2, 2, 10, 6)); // as an earlier edit left it
        return panel;
    }
};

TEST_F(PanelActions, AnItemsNewAreaSavesAndComesBackByteForByte)
{
    CInstModuleGui* panel = PanelInPanel(0);
    const CGuiItemRef item(panel);
    const Gdiplus::RectF old = item.GetItemRect(), moved(3, 4, 8, 5);
    ExpectRoundTrip(std::make_unique<CActionChangeGuiItemArea>(&modifier, item, moved));
    ExpectRect(item.GetItemRect(), old);
    ASSERT_TRUE(stack.RedoLast());
    ExpectRect(item.GetItemRect(), moved);

    // The area asked for is the old one while the item stands at the new one, so any effect would
    // show as a move back.
    CActionChangeGuiItemArea unattached(nullptr, item, old);
    unattached.Do();
    ExpectRect(item.GetItemRect(), moved); // without a modifier nothing moves
    // An empty item reference must be harmless in both directions; the test only needs these calls
    // to return.
    CActionChangeGuiItemArea noItem(&modifier, CGuiItemRef(), moved);
    noItem.Do();
    noItem.Undo();
}

TEST_F(PanelActions, AnAreaChangeReachesTheSameItemInEachCopy)
{
    std::vector<CInstModuleGui*> panels;
    for (int i = 0; i < 3; ++i)
        panels.push_back(PanelInPanel(5));
    const std::vector<BYTE> before = Saved();
    const Gdiplus::RectF moved(3, 4, 8, 5);
    const CGuiItemRef item(panels[0]);
    auto action = std::make_unique<CActionChangeGuiItemArea>(&modifier, item, moved);
    // Two parents up from the panel is the outer module, the one with the number, and the copies
    // are found through it.
    ASSERT_EQ(PushWithCopies(std::move(action), CInstHandle(panels[0]->GetParent()).GetParent()), 2u);
    for (CInstModuleGui* panel : panels)
        ExpectRect(CGuiItemRef(panel).GetItemRect(), moved);
    UndoAll();
    EXPECT_EQ(Saved(), before);
}

TEST_F(PanelActions, AnEdgeAlignmentTogglesAndComesBackByteForByteInEachCopy)
{
    std::vector<CInstModuleGui*> panels;
    for (int i = 0; i < 3; ++i)
        panels.push_back(PanelInPanel(5));
    // Each value is a separate bit, so every edge is toggled by itself, and the undo at the end of
    // a turn lets the next start from the same alignment.
    for (int edge : {1, 2, 4, 8}) {
        SCOPED_TRACE(edge);
        const CGuiItemRef item(panels[1]);
        // The action is given the opposite of the state found, so the test holds whichever way the
        // edge starts.
        const bool was = item.IsEdgeAligned(edge);
        // Toggling stores the margins to the parent's view: undone, it holds none again.
        panels[1]->SetAnchorMargins(nullptr);
        ExpectRoundTrip(std::make_unique<CActionToggleGuiItemEdgeAlignement>(&modifier, item, edge, !was));
        EXPECT_EQ(item.IsEdgeAligned(edge), was);
        stack.Clear();

        // Saved again here for the second half, where the same toggle is pushed with its copies;
        // the first half ran on one panel alone.
        const std::vector<BYTE> before = Saved();
        auto action = std::make_unique<CActionToggleGuiItemEdgeAlignement>(&modifier, item, edge, !was);
        ASSERT_EQ(PushWithCopies(std::move(action), CInstHandle(panels[1]->GetParent()).GetParent()), 2u);
        for (CInstModuleGui* panel : panels)
            EXPECT_EQ(CGuiItemRef(panel).IsEdgeAligned(edge), !was);
        UndoAll();
        EXPECT_EQ(Saved(), before);
        stack.Clear();
    }
    // Asks for alignment on an edge that is not aligned, so an action that worked without a
    // modifier would fail the check.
    CActionToggleGuiItemEdgeAlignement unattached(nullptr, CGuiItemRef(panels[0]), 1, true);
    unattached.Do();
    EXPECT_FALSE(CGuiItemRef(panels[0]).IsEdgeAligned(1));
}

// Each prefab toggle switches to the other state and back, whichever it starts from; a
// component that is no module stays as it is.
TEST_F(PanelActions, APrefabToggleSwitchesAndComesBackByteForByte)
{
    struct Case {
        const char* what;
        bool properties;
        bool startsOn;
    };
    // Starting from on matters as much as from off: undoing a switch-off has to bring the prefab
    // back with the same saved bytes.
    const Case cases[] = {
        {"front panel, off to on", false, false},
        {"front panel, on to off", false, true},
        {"properties, off to on", true, false},
        {"properties, on to off", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CInstCustom* module = bench.MakeModule();
        // The starting state is set directly and not by an action, so the stack holds nothing but
        // the toggle under test.
        if (c.startsOn)
            c.properties ? module->ShowPropertiesPrefab() : module->ShowGuiPrefab();
        const CInstHandle handle(module);
        auto isOn = [&] { return c.properties ? module->IsPropertiesPrefabOn() : module->IsGuiPrefabOn(); };
        // Both actions take the old state and then the new one. The lambda reads the case by
        // reference, so it may be used only within this turn of the loop.
        auto make = [&](const CInstHandle& h) -> std::unique_ptr<CAction> {
            if (c.properties)
                return std::make_unique<CActionToggleAutoPGUI>(&modifier, h, c.startsOn, !c.startsOn);
            return std::make_unique<CActionToggleAutoMGUI>(&modifier, h, c.startsOn, !c.startsOn);
        };
        ExpectRoundTrip(make(handle));
        EXPECT_EQ(isOn(), c.startsOn);
        ASSERT_TRUE(stack.RedoLast());
        EXPECT_EQ(isOn(), !c.startsOn);
        stack.Clear();

        // The same toggle aimed at a plain component is pushed like any other and must leave the
        // bytes unchanged.
        const CInstHandle plain(bench.Create(kPlain));
        const std::vector<BYTE> before = Saved();
        stack.Push(make(plain));
        EXPECT_EQ(Saved(), before) << "no module, nothing to toggle";
        stack.Clear();
    }
}

TEST_F(PanelActions, APrefabToggleReachesEachNumberedCopyAndComesBack)
{
    for (bool properties : {false, true}) {
        SCOPED_TRACE(properties ? "properties" : "front panel");
        std::vector<CInstCustom*> modules;
        CInstCustom* group = bench.MakeModule();
        for (int i = 0; i < 3; ++i) {
            modules.push_back(bench.MakeModule(group));
            // Modules of the first round remain in the schematic, so the second round needs its
            // own number. With 5 in both, six modules would share it and the push would reach five
            // copies instead of two.
            modules.back()->SetModuleNumber(int16_t(properties ? 6 : 5));
        }
        const std::vector<BYTE> before = Saved();
        const CInstHandle chosen(modules[2]);
        std::unique_ptr<CAction> action;
        if (properties)
            action = std::make_unique<CActionToggleAutoPGUI>(&modifier, chosen, false, true);
        else
            action = std::make_unique<CActionToggleAutoMGUI>(&modifier, chosen, false, true);
        EXPECT_TRUE(action->UsesSelectionLocation());
        // Here the toggled module itself carries the number, so it is passed as the context, not
        // its parent.
        ASSERT_EQ(PushWithCopies(std::move(action), chosen), 2u);
        for (CInstCustom* module : modules)
            EXPECT_TRUE(properties ? module->IsPropertiesPrefabOn() : module->IsGuiPrefabOn());
        UndoAll();
        EXPECT_EQ(Saved(), before);
        stack.Clear();
    }
}

// The area's pixels are read at the zoom of the Do; an undo after the zoom changed takes the
// panel back to exactly its old area, and a redo to the new one.
TEST_F(PanelActions, APanelAreaResizeIsReadAtTheZoomOfItsDo)
{
    CInstCustom* module = bench.MakeModule();
    module->ShowGuiPrefab();
    CInstModuleGui* panel = module->GetCurrentGui();
    ASSERT_NE(panel, nullptr);
    panel->SetFaceSize(60, 40); // room for the area to grow
    // The setter may round, so the old area is read back below instead of being taken from these
    // numbers.
    panel->SetPanelRectRounded(Gdiplus::RectF(2, 2, 10, 6), true);
    const CInstHandle handle(module);
    bench.Top()->SetZoom(2);
    const Gdiplus::RectF old = panel->GetPlacement();
    const Gdiplus::RectF oldPixels(old.X * 2, old.Y * 2, old.Width * 2, old.Height * 2);
    // At zoom 2, the added 4, 6, 20 and 10 pixels are 2, 3, 10 and 5 squares, the differences
    // expected after the redo.
    const Gdiplus::RectF newPixels(oldPixels.X + 4, oldPixels.Y + 6, oldPixels.Width + 20, oldPixels.Height + 10);
    ExpectRoundTrip(std::make_unique<CActionResizeGuiClientArea>(&modifier, handle, oldPixels, newPixels));
    ASSERT_TRUE(stack.RedoLast());
    ExpectRect(panel->GetPlacement(), Gdiplus::RectF(old.X + 2, old.Y + 3, old.Width + 10, old.Height + 5));
    // At zoom 4 the old pixels would read as half the old area, so the undo has to work from
    // squares kept from the Do. The redo below is held to the same rule.
    bench.Top()->SetZoom(4);
    ASSERT_TRUE(stack.UndoLast());
    ExpectRect(panel->GetPlacement(), old);
    ASSERT_TRUE(stack.RedoLast());
    ExpectRect(panel->GetPlacement(), Gdiplus::RectF(old.X + 2, old.Y + 3, old.Width + 10, old.Height + 5));

    // The areas are swapped, so if this action did anything the panel would shrink back to its old
    // area.
    CActionResizeGuiClientArea unattached(nullptr, handle, newPixels, oldPixels);
    unattached.Do();
    ExpectRect(panel->GetPlacement(), Gdiplus::RectF(old.X + 2, old.Y + 3, old.Width + 10, old.Height + 5));
}

} // namespace
