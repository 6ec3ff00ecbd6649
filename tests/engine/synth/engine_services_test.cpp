// The engine's services to the editor and the export: module numbers, export settings
// per module, statistics of the schematic and the run flag.
#include "engine/modules/CInstCustom.h"
#include "engine/modules/ModuleContents.h"
#include "engine/modules/ModuleStatistics.h"
#include "engine/synth/IVstPlugin.h"
#include "tests/support/ModuleBench.h"
#include "tests/support/ScopedRunMode.h"

#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <vector>

namespace {

constexpr int kSource = 930; // out: Float
constexpr int kSink = 931;   // in: Float

// A property control in property mode: its prefab holder's first field is the module it
// builds its properties from, which it owns (outside any module's contents).
class PropertyControl : public CInst {
public:
    using CInst::CInst;
    ~PropertyControl() override { delete m_holder.module; }
    bool IsInPropertyMode() override { return true; }
    CPropertiesRelink* GetPropertyPrefab() override { return reinterpret_cast<CPropertiesRelink*>(&m_holder); }
    void Hold(CInstCustom* module) { m_holder.module = module; }

private:
    struct Holder {
        CInstCustom* module = nullptr;
    } m_holder;
};

class EngineServicesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        bench.Catalogue().Define(kSource, {}, {ctFloat});
        bench.Catalogue().Define(kSink, {ctFloat}, {});
    }
    void LinkPair(CInstCustom* module)
    {
        CInst* from = bench.Create(kSource, module);
        CInst* to = bench.Create(kSink, module);
        Connect(from, 0, to, 0);
    }

    ScopedEngineSettings settings;
    ModuleBench bench;
};

TEST_F(EngineServicesTest, ModuleNumbersCountUpThenTakeTheFreeOnesAfterTheWrap)
{
    CSynth& synth = bench.Synth();
    EXPECT_EQ(synth.NewModuleNumber(), 1);
    EXPECT_EQ(synth.NewModuleNumber(), 2);
    EXPECT_EQ(synth.NewModuleNumber(), 3);
    for (int expected = 4; expected <= 32766; ++expected)
        ASSERT_EQ(synth.NewModuleNumber(), expected);

    // Numbers 1, 2 and 4 are in use (one of them deep inside): the wrap searches from 1.
    CInstCustom* outer = bench.MakeModule();
    outer->SetModuleNumber(1);
    CInstCustom* inner = bench.MakeModule(outer);
    inner->SetModuleNumber(2);
    bench.MakeModule()->SetModuleNumber(4);
    const std::vector<int16_t> expected = {3, 5, 6};
    for (int16_t number : expected)
        EXPECT_EQ(synth.NewModuleNumber(), number);
}

TEST_F(EngineServicesTest, WrappedNumbersSearchOnFromTheCounterThenFromOne)
{
    CSynth& synth = bench.Synth();
    synth.SetNextModuleNumber(32767);
    EXPECT_EQ(synth.NewModuleNumber(), 1);
    bench.MakeModule()->SetModuleNumber(32765);
    bench.MakeModule()->SetModuleNumber(32766);
    synth.SetNextModuleNumber(32765);
    // From the counter nothing is free up to the last number: the search starts at 1
    // again, where 1 is still free because nothing took it.
    EXPECT_EQ(synth.NewModuleNumber(), 1);
}

TEST_F(EngineServicesTest, ExportSettingsAreKeptPerModuleUntilItGoes)
{
    CSynth& synth = bench.Synth();
    CInstCustom* module = bench.MakeModule();
    EXPECT_EQ(synth.FindExeExportSettings(module), nullptr);
    EXPECT_EQ(synth.FindVstExportSettings(module), nullptr);

    CSynth::ExeExportPair exe;
    exe.first.name = "First";
    exe.second.name = "Second";
    synth.SetExeExportSettings(module, exe);
    exe.first.name = "Again";
    synth.SetExeExportSettings(module, exe);
    VstExportSettings vst;
    vst.vst3[1].name = "Plug";
    synth.SetVstExportSettings(module, vst);

    ASSERT_NE(synth.FindExeExportSettings(module), nullptr);
    EXPECT_EQ(synth.FindExeExportSettings(module)->first.name, CString("Again"));
    EXPECT_EQ(synth.FindExeExportSettings(module)->second.name, CString("Second"));
    ASSERT_NE(synth.FindVstExportSettings(module), nullptr);
    EXPECT_EQ(synth.FindVstExportSettings(module)->vst3[1].name, CString("Plug"));
    EXPECT_EQ(synth.FindExeExportSettings(bench.Top()), nullptr);

    bench.Top()->GetContents().RemoveComponent(module);
    delete module;
    EXPECT_EQ(synth.FindExeExportSettings(module), nullptr);
    EXPECT_EQ(synth.FindVstExportSettings(module), nullptr);
}

// The top module holds a linked pair, a module with a linked pair inside, and a property
// control whose prefab module holds a module and a linked pair: the prefab module and the
// module inside it are both prefab modules.
TEST_F(EngineServicesTest, StatisticsCountPropertyPrefabsApart)
{
    LinkPair(bench.Top());
    CInstCustom* module = bench.MakeModule();
    LinkPair(module);
    auto* control = bench.Make<PropertyControl>(kSink);
    auto* prefab = new CInstCustom(1, &bench.Synth(), nullptr, 0, 0);
    control->Hold(prefab);
    bench.MakeModule(prefab);
    LinkPair(prefab);

    using Counts = std::vector<int32_t>; // links, modules, primitives, prefab links, modules, primitives
    const std::tuple<const char*, bool, bool, bool, Counts> cases[] = {
        {"everything", true, true, true, {2, 1, 5, 1, 2, 2}},
        {"modules only", true, false, false, {0, 1, 0, 0, 2, 0}},
        {"primitives only", false, true, false, {0, 0, 5, 0, 0, 2}},
        {"links only", false, false, true, {2, 0, 0, 1, 0, 0}},
        {"nothing", false, false, false, {0, 0, 0, 0, 0, 0}},
    };
    for (const auto& [what, modules, primitives, links, counts] : cases) {
        ModuleStatistics statistics;
        statistics.links = 99; // the engine zeroes the record first
        bench.Synth().GatherStatistics(statistics, modules, primitives, links, false);
        EXPECT_EQ((Counts{statistics.links, statistics.modules, statistics.primitives,
                          statistics.prefabLinks, statistics.prefabModules, statistics.prefabPrimitives}),
                  counts)
            << what;
        EXPECT_EQ(statistics.prefabDepth, 0) << what;
        EXPECT_EQ(statistics.wirelessLinks, 0) << what;
    }
}

class RecordingOwner : public SynthOwnerInterface {
public:
    void SetRunFlag(bool flag) override { flags.push_back(flag); }
    void* OwnerQuery() override { return nullptr; }
    void OwnerRefresh() override {}
    std::vector<bool> flags;
};

TEST(EngineRunFlag, TheEngineKeepsTheFlagAndTellsItsOwner)
{
    ScopedEngineSettings settings;
    RecordingOwner owner;
    {
        CSynth synth(&owner);
        EXPECT_FALSE(synth.GetRunFlag());
        synth.SetRunFlag(true);
        EXPECT_TRUE(synth.GetRunFlag());
        synth.SetRunFlag(false);
        EXPECT_FALSE(synth.GetRunFlag());
    }
    EXPECT_EQ(owner.flags, (std::vector<bool>{true, false}));
    CSynth orphan;
    orphan.SetRunFlag(true); // no owner to tell
    EXPECT_TRUE(orphan.GetRunFlag());
}

} // namespace
