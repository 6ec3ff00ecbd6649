// The prefab front-panel and properties chains of modules: nested front panels linked
// through their wireless chains, switching off and on, giving way to a user-placed panel
// and the blocks of the module body.
#include "catalogue/types/ConnectorType.h"
#include "engine/modules/CInstModulePrefab.h"
#include "engine/wireless/CInstWirelessIn.h"
#include "engine/wireless/CInstWirelessOut.h"
#include "engine/synth/SchematicLoad.h"
#include "engine/wireless/WirelessSearch.h"
#include "platform/mfc/CMemFile.h"
#include "platform/win/MessageBox.h"
#include "tests/support/ModuleBench.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A constructor has no address to hand to RegisterCreate, so each instantiation supplies a plain
// function for it. The coordinates are narrowed to int16_t, which limits positions to
// -32768..32767.
template <class T> CInst* CreateAs(int typeId, CSynth* synth, CInstCustom* parent, int x, int y)
{
    return new T(typeId, synth, parent, int16_t(x), int16_t(y));
}

// Until MakeNested runs, outer, middle and inner are null; tests that build their own modules
// leave them so.
class PrefabBench : public ModuleBench {
public:
    PrefabBench()
    {
        // The two types mirror each other: 401 has its connector in the first list, 402 in the
        // second. Both must be in the catalogue before Create is called with their ids.
        Catalogue().Define(401, {ctTemplate}, {});
        Catalogue().RegisterCreate(401, &CreateAs<CInstWirelessOut>);
        Catalogue().Define(402, {}, {ctTemplate});
        Catalogue().RegisterCreate(402, &CreateAs<CInstWirelessIn>);
    }
    // outer > middle > inner, each with its front-panel prefab on.
    void MakeNested()
    {
        outer = MakeModule();
        middle = MakeModule(outer);
        inner = MakeModule(middle);
        for (CInstCustom* module : {outer, middle, inner})
            module->ShowGuiPrefab();
        // Linking waits until all three prefabs are on, so the searches see the complete nest
        // whatever order the outputs are registered in.
        RelinkAll();
    }
    void RelinkAll()
    {
        // The list can still hold the output of a prefab that has been switched off, so Relink is
        // called on that one as well.
        for (CInstWirelessOut* output : Synth().GetWirelessOutputs())
            output->Relink();
    }
    // Returned by value, so a list taken before a switch stays as it was when the chains relink.
    static std::vector<CInstWirelessIn*> TargetsOf(CInstCustom* module)
    {
        return module->GetGuiPrefabWirelessOut()->GetTargets();
    }
    // Looks for this very object by address, not for a panel that resembles it.
    static bool InGuiList(CInstCustom* module, CInstModuleGui* gui)
    {
        const auto& list = module->GetGuiList();
        return std::find(list.begin(), list.end(), gui) != list.end();
    }

    CInstCustom* outer = nullptr;
    CInstCustom* middle = nullptr;
    CInstCustom* inner = nullptr;
};

using Targets = std::vector<CInstWirelessIn*>;

class WirelessPrefabTest : public ::testing::Test {
protected:
    // Declared before bench, so the settings are in place when the bench is built and are still
    // there while it is destroyed.
    ScopedEngineSettings settings;
    PrefabBench bench;
};

TEST_F(WirelessPrefabTest, NestedFrontPanelsLinkToTheNearestChainAbove)
{
    bench.MakeNested();
    CInstCustom* outer = bench.outer;
    EXPECT_TRUE(outer->IsGuiPrefabOn());
    // Both ends of the chain carry ctView with no SetOutputType call, unlike a plain 402 input,
    // which the properties test has to set by hand.
    EXPECT_EQ(outer->GetGuiPrefabWirelessOut()->InputType(), ctView);
    EXPECT_EQ(outer->GetGuiPrefabWirelessIn()->OutputType(), ctView);
    EXPECT_EQ(outer->GetCurrentGui(), outer->GetGuiPrefabGui());
    EXPECT_TRUE(outer->GetGuiPrefabGui()->GetMouseMovesDefault());
    // The prefab stays out of the contents and the link list.
    EXPECT_TRUE(outer->GetContents().GetLinks().empty());
    // The single component is middle, put there by MakeNested; a prefab panel or wireless end
    // among the contents would raise the count.
    EXPECT_EQ(outer->GetContents().GetComponents().size(), 1u);

    // One target each: the outer chain stops at middle and does not also feed inner, although
    // inner lies within outer too.
    EXPECT_EQ(PrefabBench::TargetsOf(outer), Targets{bench.middle->GetGuiPrefabWirelessIn()});
    EXPECT_EQ(PrefabBench::TargetsOf(bench.middle), Targets{bench.inner->GetGuiPrefabWirelessIn()});
    EXPECT_TRUE(PrefabBench::TargetsOf(bench.inner).empty());
}

TEST_F(WirelessPrefabTest, SwitchingAPrefabOffAndOnRestoresTheSameLinks)
{
    bench.MakeNested();
    const Targets outerBefore = PrefabBench::TargetsOf(bench.outer);
    const Targets middleBefore = PrefabBench::TargetsOf(bench.middle);
    CInstCustom* middle = bench.middle;
    // Taken while the prefab is on, to check below that this same object leaves the list and
    // returns to it.
    CInstModuleGui* gui = middle->GetGuiPrefabGui();

    middle->HideGuiPrefab();
    EXPECT_FALSE(middle->IsGuiPrefabOn());
    EXPECT_FALSE(PrefabBench::InGuiList(middle, gui));
    // Off keeps the output registered with its targets until the chains relink.
    const auto& list = bench.Synth().GetWirelessOutputs();
    EXPECT_NE(std::find(list.begin(), list.end(), middle->GetGuiPrefabWirelessOut()), list.end());
    EXPECT_EQ(PrefabBench::TargetsOf(middle), middleBefore);
    bench.RelinkAll();
    // The outer chain now reaches past the switched-off module to the inner one.
    EXPECT_EQ(PrefabBench::TargetsOf(bench.outer), Targets{bench.inner->GetGuiPrefabWirelessIn()});

    middle->ShowGuiPrefab();
    middle->ShowGuiPrefab(); // a second switch on changes nothing
    EXPECT_TRUE(PrefabBench::InGuiList(middle, gui));
    bench.RelinkAll();
    // Whole lists are compared, so a duplicate link left by the second switch on would fail here
    // as well as a missing one.
    EXPECT_EQ(PrefabBench::TargetsOf(bench.outer), outerBefore);
    EXPECT_EQ(PrefabBench::TargetsOf(middle), middleBefore);
    // While middle was off, inner was fed by outer. That source must be gone now, not merely
    // joined by middle's.
    EXPECT_EQ(bench.inner->GetGuiPrefabWirelessIn()->GetSources(),
              std::vector<CInstWirelessOut*>{middle->GetGuiPrefabWirelessOut()});
}

TEST_F(WirelessPrefabTest, APrefabGivesWayToAUserPlacedPanelAndComesBack)
{
    CInstCustom* module = bench.MakeModule();
    module->ShowGuiPrefab();
    // Creating the panel inside the module is enough to switch the prefab off; nothing here calls
    // HideGuiPrefab.
    auto* user = bench.Create<CInstModuleGui>(CInstModuleGui::kFrontPanelTypeId, module);
    ASSERT_NE(user, nullptr);
    EXPECT_FALSE(module->IsGuiPrefabOn());
    EXPECT_TRUE(module->GetGuiPrefab()->HasGivenWay());
    EXPECT_FALSE(module->CanToggleGuiPrefab());
    module->ShowGuiPrefab(); // refused while the user's panel is there
    EXPECT_FALSE(module->IsGuiPrefabOn());

    // Taking the user's panel off the module brings the prefab back without another ShowGuiPrefab.
    module->RemoveModuleGui(user);
    EXPECT_TRUE(module->IsGuiPrefabOn());
    EXPECT_FALSE(module->GetGuiPrefab()->HasGivenWay());
    EXPECT_EQ(module->GetCurrentGui(), module->GetGuiPrefabGui());
    // RemoveModuleGui neither deletes the panel nor takes it out of the contents, so it leaves
    // them here before the delete; otherwise they would keep a dangling pointer.
    module->GetContents().RemoveComponent(user);
    delete user;
}

TEST_F(WirelessPrefabTest, ThePropertiesChainFeedsTheInputsNamedPropertiesInside)
{
    CInstCustom* module = bench.MakeModule();
    CInstCustom* control = bench.MakeModule(module);
    // The input sits two levels down, in a module inside control, so the chain has to search below
    // the module's direct contents.
    auto* input = bench.Create<CInstWirelessIn>(402, bench.MakeModule(control));
    // Type 402 is defined with a ctTemplate connector, so the type and the name are both matched
    // to the properties chain before it is linked.
    input->SetOutputType(0, ctView);
    input->SetName("Properties");
    module->ShowPropertiesPrefab();
    CInstWirelessOut* output = module->GetPropertiesPrefabWirelessOut();
    EXPECT_EQ(output->GetName(), "Properties");
    RelinkPropertiesWireless(module);
    EXPECT_EQ(output->GetTargets(), Targets{input});
    EXPECT_TRUE(module->IsPropertiesPrefabGui(module->GetPropertiesGui()));
}

TEST_F(WirelessPrefabTest, PrefabBlocksRoundTripWithTheModuleBody)
{
    CInstCustom* module = bench.MakeModule();
    module->ShowGuiPrefab();
    module->ShowPropertiesPrefab();
    // A recognisable key, so that the load below can be seen to carry it over and shift it.
    module->GetGuiPrefabWirelessIn()->SetOrderKey(3);
    const std::vector<BYTE> saved = SaveToBytes(*module);

    CInstCustom* copy = bench.MakeModule();
    // The load is given the saved bytes without their first two.
    LoadFromBytes(*copy, std::vector<BYTE>(saved.begin() + 2, saved.end()), 157);
    EXPECT_TRUE(copy->IsGuiPrefabOn());
    EXPECT_TRUE(copy->IsPropertiesPrefabOn());
    // Read outside a schematic load, as a paste is.
    EXPECT_EQ(copy->GetGuiPrefabWirelessIn()->GetOrderKey(), 10003);
    EXPECT_EQ(copy->GetPropertiesPrefabWirelessOut()->GetName(), "Properties");
    EXPECT_EQ(copy->GetPropertiesPrefabWirelessOut()->InputType(), ctView);
    // The load turned 3 into 10003 by adding 10000. Putting 3 back removes that one expected
    // difference, so the two saves can be compared byte for byte.
    copy->GetGuiPrefabWirelessIn()->SetOrderKey(3);
    EXPECT_EQ(SaveToBytes(*copy), saved);
}

TEST_F(WirelessPrefabTest, NestedPrefabLinksComeBackFromTheStoredPaths)
{
    bench.MakeNested();
    const std::vector<BYTE> bytes = SaveToBytes(*bench.Top());
    PrefabBench loaded;
    // CMemFile works on the caller's buffer and takes it non-const; the archive only loads, so
    // bytes is not written to. It has to outlive both file and ar.
    CMemFile file(const_cast<BYTE*>(bytes.data()), UINT(bytes.size()));
    CArchive ar(&file, CArchive::load);
    CString error;
    int boxes = 0;
    // Counts the boxes and answers OK, so a complaint during the load shows up as a failed check
    // rather than a box waiting for a user.
    MessageBoxHandler previous = SetMessageBoxHandler([&](const MessageBoxRequest&) { return ++boxes, IDOK; });
    ASSERT_TRUE(LoadSchematic(loaded.Synth(), ar, 157, SchematicLoadSettings(), &error))
        << error.GetString();
    SetMessageBoxHandler(previous);
    EXPECT_EQ(boxes, 0);

    // Index 0 is enough because MakeNested puts one component in each level. The casts are
    // unchecked and rely on that same layout.
    auto* outer = static_cast<CInstCustom*>(loaded.Top()->GetContents().GetComponents()[0]);
    auto* middle = static_cast<CInstCustom*>(outer->GetContents().GetComponents()[0]);
    auto* inner = static_cast<CInstCustom*>(middle->GetContents().GetComponents()[0]);
    // RelinkAll is not called on the loaded bench, so these links are the work of the load itself.
    EXPECT_EQ(PrefabBench::TargetsOf(outer), Targets{middle->GetGuiPrefabWirelessIn()});
    EXPECT_EQ(PrefabBench::TargetsOf(middle), Targets{inner->GetGuiPrefabWirelessIn()});
    EXPECT_EQ(inner->GetGuiPrefabWirelessIn()->GetSources(),
              std::vector<CInstWirelessOut*>{middle->GetGuiPrefabWirelessOut()});
}

} // namespace
