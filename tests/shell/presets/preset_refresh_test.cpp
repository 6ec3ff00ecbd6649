// The engine's refresh of its preset managers, as a preset float's recording flag asks
// for it: every manager takes its program inputs again, and in the host's own run modes
// the top module finds its preset storage again and the storage numbers its parameters.
#include "tests/shell/presets/PresetBench.h"
#include "tests/support/ScopedRunMode.h"

#include <gtest/gtest.h>

namespace {

using namespace preset_test;

constexpr int kFlag = 9003;

class PresetRefreshTest : public PresetBench {
protected:
    PresetRefreshTest()
    {
        bench.Catalogue().Define(kFlag, {}, {ctBoolean});
        flag = bench.Make<CValueInst>(kFlag);
        Link(flag, 0, first, 8);
    }
    // The recording flag of the first preset float changes.
    void ChangeRecording()
    {
        flag->boolValue = !flag->boolValue;
        Trigger(flag);
    }

    CValueInst* flag = nullptr;
};

TEST_F(PresetRefreshTest, InputsChangedWithoutATriggerApplyAfterARecordingFlagChange)
{
    struct Case {
        int runMode;
        int count;
    };
    int before = 3;
    for (const Case& c : {Case{kRunModeExecutable, 5}, Case{kRunModeVst3, 2},
                          Case{kRunModeFLStudio, 7}, Case{kRunModeFLStudioAlt, 4}}) {
        SCOPED_TRACE(c.runMode);
        ScopedRunMode mode(c.runMode);
        count->intValue = c.count;
        EXPECT_EQ(manager->GetProgramCount(), before) << "nothing told the manager";
        ChangeRecording();
        EXPECT_EQ(manager->GetProgramCount(), c.count);
        before = c.count;
    }
}

TEST_F(PresetRefreshTest, OnlyTheHostsOwnRunModesNumberTheStoragesParameters)
{
    // Numbered, the parameters lie in host order: the array's two values behind the
    // two floats.
    struct Case {
        int runMode;
        bool numbered;
    };
    for (const Case& c : {Case{kRunModeExecutable, false}, Case{kRunModeVst2, false},
                          Case{kRunModeVst3, false}, Case{kRunModeFLStudio, true},
                          Case{kRunModeFLStudioAlt, true}}) {
        SCOPED_TRACE(c.runMode);
        for (CInstPresetBase* component : {static_cast<CInstPresetBase*>(first),
                                           static_cast<CInstPresetBase*>(second),
                                           static_cast<CInstPresetBase*>(array)})
            component->SetFirstHostIndex(-1);
        ScopedRunMode mode(c.runMode);
        ChangeRecording();
        if (!c.numbered) {
            EXPECT_EQ(first->GetFirstHostIndex(), -1);
            EXPECT_EQ(array->GetFirstHostIndex(), -1);
            continue;
        }
        EXPECT_EQ(bench.Top()->GetPresetManager(), static_cast<IPresetManager*>(manager));
        EXPECT_NE(first->GetFirstHostIndex(), -1);
        EXPECT_NE(second->GetFirstHostIndex(), -1);
        EXPECT_NE(first->GetFirstHostIndex(), second->GetFirstHostIndex());
        EXPECT_EQ(manager->GetParameterCount(), 4);
    }
}

// In the host's own run modes the top module keeps the storage found in a sub-module;
// once that manager is gone, the next refresh finds none instead of the freed one.
TEST_F(PresetRefreshTest, AStorageFoundInASubModuleLeavesTheTopModuleWhenItGoes)
{
    ScopedRunMode mode(kRunModeFLStudio);
    bench.Top()->SetPresetManager(nullptr); // the bench's manager stands aside
    CInstCustom* module = bench.MakeModule();
    auto* inner = bench.Make<CInstPresetManager>(kManager, module);
    bench.Synth().RefreshPresetManagers();
    ASSERT_EQ(bench.Top()->GetPresetManager(), static_cast<IPresetManager*>(inner));
    EXPECT_EQ(module->GetPresetManager(), static_cast<IPresetManager*>(inner));

    module->GetContents().RemoveComponent(inner);
    module->GetContents().ForgetRemovedComponent(inner);
    delete inner;
    EXPECT_EQ(bench.Top()->GetPresetManager(), nullptr);
    EXPECT_EQ(module->GetPresetManager(), nullptr);
    bench.Synth().RefreshPresetManagers();
    EXPECT_EQ(bench.Top()->GetPresetManager(), nullptr);
}

} // namespace
