// The front panels a component reaches through its first output, as the panel editor
// asks for them: through a module's front-panel chain and its wireless links into the
// front panels of the modules inside.
#include "catalogue/types/ConnectorType.h"
#include "engine/modules/CInstModulePrefab.h"
#include "engine/wireless/CInstWirelessIn.h"
#include "engine/wireless/CInstWirelessOut.h"
#include "tests/support/ModuleBench.h"

#include <gtest/gtest.h>

namespace {

// RegisterCreate takes a plain function pointer, so the template makes one such function per
// wireless class. The constructors take int16_t coordinates, hence the casts.
template <class T> CInst* CreateAs(int typeId, CSynth* synth, CInstCustom* parent, int x, int y)
{
    return new T(typeId, synth, parent, int16_t(x), int16_t(y));
}

void ExpectRect(const Gdiplus::RectF& actual, const Gdiplus::RectF& expected)
{
    EXPECT_FLOAT_EQ(actual.X, expected.X);
    EXPECT_FLOAT_EQ(actual.Y, expected.Y);
    EXPECT_FLOAT_EQ(actual.Width, expected.Width);
    EXPECT_FLOAT_EQ(actual.Height, expected.Height);
}

class WirelessGuiItemsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Define lists the input types first and the output types second, so 401 has one input and
        // no output, and 402 the reverse.
        bench.Catalogue().Define(401, {ctTemplate}, {});
        bench.Catalogue().RegisterCreate(401, &CreateAs<CInstWirelessOut>);
        bench.Catalogue().Define(402, {}, {ctTemplate});
        bench.Catalogue().RegisterCreate(402, &CreateAs<CInstWirelessIn>);
        outer = bench.MakeModule();
        first = bench.MakeModule(outer);
        second = bench.MakeModule(outer);
    }
    // Every module gets its panel before the first output relinks, so the links are made over the
    // complete set of panels.
    void SwitchOnAndRelink(std::initializer_list<CInstCustom*> modules)
    {
        for (CInstCustom* module : modules)
            module->ShowGuiPrefab();
        for (CInstWirelessOut* output : bench.Synth().GetWirelessOutputs())
            output->Relink();
    }
    static void Place(CInstCustom* module, float x, float y, float w, float h)
    {
        CInstModuleGui* panel = module->GetGuiPrefabGui();
        panel->SetViewPosition(Gdiplus::PointF(x, y));
        // The tests expect the position from SetViewPosition and the size from this rectangle. Its
        // origin (1, 1) matches no expected position, so a mix-up of the two would show.
        panel->SetPlacement(Gdiplus::RectF(1, 1, w, h));
    }

    // Declared before the bench, so the settings are destroyed after it.
    ScopedEngineSettings settings;
    ModuleBench bench;
    CInstCustom* outer = nullptr;
    CInstCustom* first = nullptr;
    CInstCustom* second = nullptr;
};

TEST_F(WirelessGuiItemsTest, TwoPanelsReachedGiveTheirRectanglesInLinkOrderAndTheirUnion)
{
    SwitchOnAndRelink({outer, first, second});
    Place(first, 2, 3, 10, 4);
    Place(second, 20, 1, 5, 12);
    CInstModuleGui* panel = outer->GetGuiPrefabGui();

    std::vector<Gdiplus::RectF> rects;
    panel->GetGuiItemRects(rects);
    ASSERT_EQ(rects.size(), 2u);
    ExpectRect(rects[0], Gdiplus::RectF(2, 3, 10, 4));
    ExpectRect(rects[1], Gdiplus::RectF(20, 1, 5, 12));
    // The union runs from (min(2, 20), min(3, 1)) = (2, 1) to (max(12, 25), max(7, 13)) = (25,
    // 13), which is 23 wide and 12 high.
    ExpectRect(panel->GetGuiItemsBounds(), Gdiplus::RectF(2, 1, 23, 12));

    EXPECT_TRUE(panel->FindGuiItemFor(first->GetGuiPrefabGui()));
    EXPECT_TRUE(panel->FindGuiItemFor(second->GetGuiPrefabGui()));
    EXPECT_FALSE(panel->FindGuiItemFor(panel)) << "the asking panel is not reached from its own output";
    EXPECT_FALSE(panel->FindGuiItemFor(nullptr));
}

TEST_F(WirelessGuiItemsTest, RectanglesAreAppendedToWhatTheCallerHolds)
{
    SwitchOnAndRelink({outer, first});
    Place(first, 4, 5, 6, 7);
    // One rectangle is already held, so a call that cleared the vector would leave one entry and
    // not two.
    std::vector<Gdiplus::RectF> rects{Gdiplus::RectF(9, 9, 9, 9)};
    outer->GetGuiPrefabGui()->GetGuiItemRects(rects);
    ASSERT_EQ(rects.size(), 2u);
    ExpectRect(rects[1], Gdiplus::RectF(4, 5, 6, 7));
}

TEST_F(WirelessGuiItemsTest, NoPanelReachedGivesTheEmptyRectangle)
{
    // The inner modules exist, but their panels are not switched on.
    SwitchOnAndRelink({outer});
    CInstModuleGui* panel = outer->GetGuiPrefabGui();
    std::vector<Gdiplus::RectF> rects;
    panel->GetGuiItemRects(rects);
    EXPECT_TRUE(rects.empty());
    ExpectRect(panel->GetGuiItemsBounds(), Gdiplus::RectF(0, 0, 0, 0));
    EXPECT_FALSE(panel->FindGuiItemFor(first->GetGuiPrefabGui()));

    // The question can also be put to a plain CInst, which must give the same empty rectangle.
    CInst* noOutputs = bench.Make<CInst>(921, outer);
    ExpectRect(noOutputs->GetGuiItemsBounds(), Gdiplus::RectF(0, 0, 0, 0));
}

} // namespace
