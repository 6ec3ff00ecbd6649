// The actions that edit module front panels: what each changes on the edited panel, the
// saved schematic before and after, and the copies for synchronised modules.
#include "editor/actions/CActionChangeGuiItemArea.h"
#include "editor/actions/CActionToggleGuiItemEdgeAlignement.h"
#include "engine/wireless/CInstWirelessIn.h"
#include "engine/wireless/CInstWirelessOut.h"
#include "tests/editor/actions/ActionBench.h"

namespace {

template <class T> CInst* CreateAs(int typeId, CSynth* synth, CInstCustom* parent, int x, int y)
{
    return new T(typeId, synth, parent, int16_t(x), int16_t(y));
}

void ExpectRect(const Gdiplus::RectF& r, const Gdiplus::RectF& expected)
{
    EXPECT_FLOAT_EQ(r.X, expected.X);
    EXPECT_FLOAT_EQ(r.Y, expected.Y);
    EXPECT_FLOAT_EQ(r.Width, expected.Width);
    EXPECT_FLOAT_EQ(r.Height, expected.Height);
}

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
        for (CInstWirelessOut* output : bench.Synth().GetWirelessOutputs())
            output->Relink();
        CInstModuleGui* panel = inner->GetGuiPrefabGui();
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

    CActionChangeGuiItemArea unattached(nullptr, item, old);
    unattached.Do();
    ExpectRect(item.GetItemRect(), moved); // without a modifier nothing moves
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
    for (int edge : {1, 2, 4, 8}) {
        SCOPED_TRACE(edge);
        const CGuiItemRef item(panels[1]);
        const bool was = item.IsEdgeAligned(edge);
        ExpectRoundTrip(std::make_unique<CActionToggleGuiItemEdgeAlignement>(&modifier, item, edge, !was));
        EXPECT_EQ(item.IsEdgeAligned(edge), was);
        stack.Clear();

        const std::vector<BYTE> before = Saved();
        auto action = std::make_unique<CActionToggleGuiItemEdgeAlignement>(&modifier, item, edge, !was);
        ASSERT_EQ(PushWithCopies(std::move(action), CInstHandle(panels[1]->GetParent()).GetParent()), 2u);
        for (CInstModuleGui* panel : panels)
            EXPECT_EQ(CGuiItemRef(panel).IsEdgeAligned(edge), !was);
        UndoAll();
        EXPECT_EQ(Saved(), before);
        stack.Clear();
    }
    CActionToggleGuiItemEdgeAlignement unattached(nullptr, CGuiItemRef(panels[0]), 1, true);
    unattached.Do();
    EXPECT_FALSE(CGuiItemRef(panels[0]).IsEdgeAligned(1));
}

} // namespace
