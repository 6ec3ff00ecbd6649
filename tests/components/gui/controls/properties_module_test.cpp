// Property controls build their properties modules while their module shows its
// properties panel, and delete them when the front panel shows again unless a module is
// kept. The modules come from a built-in body through the resource loader; the tests give
// the controls a body that every build embeds, so they do not wait on the controls' own.
#include "base/COptions.h"
#include "components/gui/controls/CInstButtonTrigger.h"
#include "components/gui/controls/CInstProperty.h"
#include "components/shared/properties/CPropertiesRelink.h"
#include "engine/modules/CInstCustom.h"
#include "engine/modules/CInstModuleGui.h"
#include "engine/synth/CSynth.h"
#include "tests/components/gui/MouseTestSupport.h"
#include "tests/support/ModuleBench.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

constexpr uint16_t kEmbeddedBody = 4500;
constexpr int kButton = 9401;

// A button shown by the embedded body instead of its own.
class CTestButton : public CInstButtonTrigger {
public:
    using CInstButtonTrigger::CInstButtonTrigger;

protected:
    uint16_t GetPropertiesResourceId() const override { return kEmbeddedBody; }
};

class PropertiesModuleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GetOptions().animateModules = false;
        bench.Catalogue().Define(kButton, {}, {ctTrigger});
        module = bench.MakeModule();
        front = bench.Create<CInstModuleGui>(CInstModuleGui::kFrontPanelTypeId, module);
        bench.Create<CInstModuleGui>(CInstModuleGui::kPropertiesPanelTypeId, module);
        reference.LoadFromModuleResource(kEmbeddedBody);
    }
    // A button in the module, its properties flag as given (no relink stored).
    CTestButton* Button(bool flag, CInstCustom* in = nullptr)
    {
        auto* button = bench.Make<CTestButton>(kButton, in ? in : module);
        LoadBody(*button, {BYTE(flag ? 1 : 0), 0}, 157);
        return button;
    }
    static CInstCustom* ModuleOf(CInstProperty* control)
    {
        return control->GetRelink() ? control->GetRelink()->GetModule() : nullptr;
    }

    ScopedEngineSettings settings;
    ModuleBench bench;
    CInstCustom* module = nullptr;
    CInstModuleGui* front = nullptr;
    CInstCustom reference{1, nullptr, nullptr, 0, 0};
};

TEST_F(PropertiesModuleTest, ThePropertiesPanelBuildsOneModulePerFlaggedControlOutsideTheLoadList)
{
    CTestButton* first = Button(true);
    CTestButton* off = Button(false);
    CInstCustom* inner = bench.MakeModule(module);
    CTestButton* nested = Button(true, inner);
    const std::vector<CTestButton*> flagged{first, nested};

    bench.Synth().SetLoading(true); // a load's list of new components must not see them
    module->ShowPropertiesPanel();
    bench.Synth().SetLoading(false);

    ASSERT_TRUE(module->IsPropertiesGuiShown());
    EXPECT_EQ(off->GetRelink(), nullptr);
    const auto& fresh = bench.Synth().GetNewInstances();
    for (CTestButton* control : flagged) {
        CInstCustom* built = ModuleOf(control);
        ASSERT_NE(built, nullptr);
        EXPECT_EQ(built->GetName(), reference.GetName());
        EXPECT_EQ(built->GetModuleNumber(), 0);
        EXPECT_EQ(built->GetParent(), nullptr);
        EXPECT_EQ(control->GetPropertyPrefab(), control->GetRelink());
        EXPECT_EQ(std::count(fresh.begin(), fresh.end(), built), 0);
        EXPECT_TRUE(std::none_of(fresh.begin(), fresh.end(),
                                 [&](CInst* c) { return c->GetParent() == built; }));
    }

    // Building again keeps what is there.
    CInstCustom* before = ModuleOf(first);
    module->CallEditHookRecursive();
    EXPECT_EQ(ModuleOf(first), before);
}

TEST_F(PropertiesModuleTest, TheFrontPanelDeletesTheModulesButAKeptOneAndTheRelinksStay)
{
    CTestButton* dropped = Button(true);
    CTestButton* kept = Button(true);
    module->ShowPropertiesPanel();
    kept->KeepPropertyModule();
    CInstCustom* keptModule = ModuleOf(kept);
    ASSERT_NE(keptModule, nullptr);

    module->ShowFrontPanel();
    ASSERT_EQ(module->GetCurrentGui(), front);
    ASSERT_NE(dropped->GetRelink(), nullptr);
    EXPECT_EQ(ModuleOf(dropped), nullptr);
    EXPECT_EQ(ModuleOf(kept), keptModule);

    module->ShowPropertiesPanel();
    EXPECT_NE(ModuleOf(dropped), nullptr);
    EXPECT_EQ(ModuleOf(kept), keptModule);
}

TEST_F(PropertiesModuleTest, ABodyThatDoesNotLoadShowsNothingAndKeepsTheCapture)
{
    class CUnloadable : public CInstButtonTrigger {
    public:
        using CInstButtonTrigger::CInstButtonTrigger;

    protected:
        uint16_t GetPropertiesResourceId() const override { return 1; } // no such body
    };
    auto* control = bench.Make<CUnloadable>(kButton, module);
    std::vector<BYTE> stored = {1, 1, 0, 0, 0, 0, 0, 0, 0, 0}; // flag, a relink with no layout
    LoadBody(*control, stored, 157);
    module->ShowPropertiesPanel();
    ASSERT_NE(control->GetRelink(), nullptr);
    EXPECT_EQ(control->GetRelink()->GetModule(), nullptr);
    EXPECT_EQ(SaveBody(*control), stored);
}

} // namespace
