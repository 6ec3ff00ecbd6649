// The engine object: what a new engine holds, its registration lists and slots, the
// engine lock, and the order in which it is built and torn down.
#include "engine/synth/CEngineRegistry.h"
#include "engine/events/CTimedEventScheduler.h"
#include "engine/wireless/CInstWirelessOut.h"
#include "engine/protocol/services/EngineLock.h"
#include "engine/protocol/services/EngineSeams.h"
#include "engine/protocol/services/ProcessState.h"
#include "engine/sound/IHostVoices.h"
#include "engine/sound/IPolyStreamStartPoint.h"
#include "tests/support/ModuleBench.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

namespace {

constexpr int kWitness = 940;

// What a step of building or tearing down an engine saw of it.
struct Step {
    std::string name;
    bool registry = false;
    bool topModule = false;
    bool closing = false;
    bool muted = false;
};

std::vector<Step>* g_steps = nullptr;
const CSynth* g_watched = nullptr;

void Record(const std::string& name)
{
    if (!g_steps || !g_watched)
        return;
    g_steps->push_back({name, g_watched->GetRegistry() != nullptr, g_watched->GetTopModule() != nullptr,
                        g_watched->IsClosing(), g_watched->IsMuted()});
}

// A component of the schematic that notes when it is deleted.
class CWitnessInst : public CInst {
public:
    using CInst::CInst;
    ~CWitnessInst() override { Record("component deleted"); }
};

// A host voice component that notes when the engine releases its voices.
class WitnessHostVoices : public IHostVoices {
public:
    virtual ~WitnessHostVoices() = default;
    void ReleaseAllVoices() override { Record("host voices released"); }
    void SetHostVoiceHandler(IHostVoiceHandler*) override {}
    HostVoiceHandle NewVoice(const float*, int32_t) override { return 0; }
    void ReleaseVoice(HostVoiceHandle) override {}
    void DeleteVoice(HostVoiceHandle) override {}
    void RemoveAllVoices() override {}
};

// Distinct addresses that stand for components of later subsystems; the seams never
// look behind them.
template <class T> T* Stand(int& slot)
{
    return reinterpret_cast<T*>(&slot);
}

// A poly section's start point that notes when the engine releases its voices.
class WitnessStartPoint : public IPolyStreamStartPoint {
public:
    WitnessStartPoint() : IPolyStreamStartPoint(nullptr) {}
    void ReleaseVoices() override { released = true; }
    bool released = false;
};

TEST(RegistrationListTest, AddsOnceRemovesTheFirstAndKeepsOrder)
{
    int a = 0, b = 0, c = 0, never = 0;
    RegistrationList<int> list;
    EXPECT_TRUE(list.Add(&a));
    EXPECT_FALSE(list.Add(&a));
    list.Add(&b);
    list.Add(&c);
    EXPECT_FALSE(list.Remove(&never));
    EXPECT_TRUE(list.Remove(&b));
    EXPECT_EQ(list.Entries(), (std::vector<int*>{&a, &c}));
    list.AddAgain(&a);
    list.RemoveAll(&a);
    EXPECT_EQ(list.Entries(), std::vector<int*>{&c});
}

TEST(EngineObjectTest, ANewEngineHoldsAnEmptyTopModule)
{
    ScopedEngineSettings settings;
    TestCatalogue catalogue;
    CSynth synth;
    CInstCustom* top = synth.GetTopModule();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(synth.GetViewedModule(), top);
    EXPECT_EQ(top->GetTypeId(), 0);
    EXPECT_EQ(top->GetX(), 10);
    EXPECT_EQ(top->GetY(), 10);
    EXPECT_EQ(top->GetParent(), nullptr);
    EXPECT_EQ(top->GetSynth(), &synth);
    EXPECT_TRUE(top->GetContents().GetComponents().empty());
    EXPECT_FLOAT_EQ(synth.GetSampleRate(), 44100.0f);
    EXPECT_EQ(synth.GetVersion(), 157);
    EXPECT_EQ(synth.GetCallId(), 0u);
    EXPECT_FALSE(synth.HasCompiledOnce());
    EXPECT_TRUE(synth.IsLoaded());
    EXPECT_TRUE(synth.IsEditorOpen());
    EXPECT_EQ(synth.GetNextModuleNumber(), 1);
    EXPECT_NE(synth.GetScheduler(), nullptr);
    EXPECT_NE(synth.GetRegistry(), nullptr);
}

TEST(EngineObjectTest, PresetManagersMayBeRegisteredTwiceAndLeaveTogether)
{
    ScopedEngineSettings settings;
    TestCatalogue catalogue;
    CSynth synth;
    int slot = 0;
    auto* manager = Stand<IPresetManager>(slot);
    EXPECT_FALSE(synth.AddPresetManager(nullptr));
    EXPECT_TRUE(synth.AddPresetManager(manager));
    EXPECT_TRUE(synth.AddPresetManager(manager));
    EXPECT_EQ(synth.GetPresetManagers().size(), 2u);
    EXPECT_TRUE(synth.RemovePresetManager(manager));
    EXPECT_TRUE(synth.GetPresetManagers().empty());
    EXPECT_FALSE(synth.RemovePresetManager(nullptr));
}

TEST(EngineObjectTest, ASlotIsClearedOnlyByTheComponentInIt)
{
    ScopedEngineSettings settings;
    TestCatalogue catalogue;
    CSynth synth;
    int first = 0, second = 0;
    synth.SetPluginInput(Stand<IPluginAudioInput>(first));
    synth.ClearPluginInput(Stand<IPluginAudioInput>(second));
    EXPECT_EQ(synth.GetPluginInput(), Stand<IPluginAudioInput>(first));
    synth.ClearPluginInput(Stand<IPluginAudioInput>(first));
    EXPECT_EQ(synth.GetPluginInput(), nullptr);
    synth.SetVoiceManager(Stand<IHostVoices>(first));
    synth.ClearVoiceManager(Stand<IHostVoices>(second));
    EXPECT_EQ(synth.GetVoiceManager(), Stand<IHostVoices>(first));
    synth.ClearVoiceManager(nullptr);
    synth.ClearVoiceManager(Stand<IHostVoices>(first));
    EXPECT_EQ(synth.GetVoiceManager(), nullptr);
}

TEST(EngineObjectTest, TheDspCompilerNamesAreInTheirOrder)
{
    const std::vector<CString>& tables = GetDspWaveTableNames();
    ASSERT_EQ(tables.size(), 8u);
    EXPECT_EQ(tables.front(), CString("sine"));
    EXPECT_EQ(tables.back(), CString("dtriangle"));
    const std::vector<CString>& constants = GetDspPredefinedConstantNames();
    ASSERT_EQ(constants.size(), 13u);
    EXPECT_EQ(constants[0], CString("_CHANNEL_GATE_OFFSET"));
    EXPECT_EQ(constants[6], CString("_IS_POLY_PROCESS"));
    EXPECT_EQ(constants[12], CString("_DSQRT2"));
}

TEST(EngineObjectTest, TheBusyFlagAnswersTheValueItReplaces)
{
    EXPECT_FALSE(SetProcessBusy(true));
    EXPECT_TRUE(IsProcessBusy());
    EXPECT_TRUE(SetProcessBusy(false));
    EXPECT_FALSE(IsProcessBusy());
}

TEST(EngineObjectTest, AnEngineIsBuiltAndTornDownInItsOrder)
{
    ScopedEngineSettings settings;
    TestCatalogue catalogue;
    DefineEngineTypes(catalogue);
    catalogue.Define(kWitness, {}, {});
    catalogue.Register<CWitnessInst>(kWitness);

    auto* synth = new CSynth();
    CInstCustom* module = static_cast<CInstCustom*>(CreateInstanceOfType(synth->GetTopModule(), 1, synth, 0, 0));
    synth->GetTopModule()->GetContents().AddComponent(module);
    module->GetContents().AddComponent(CreateInstanceOfType(module, kWitness, synth, 0, 0));
    WitnessStartPoint start;
    WitnessHostVoices voices;
    // A wireless output joins the engine's list itself; the module deletes it.
    module->GetContents().AddComponent(new CInstWirelessOut(401, synth, module, 0, 0));
    synth->SetVoiceManager(&voices);
    synth->AddPolyStreamStartPoint(&start);

    std::vector<Step> steps;
    g_steps = &steps;
    g_watched = synth;
    SetEngineSeamObserver([](const char* seam, const void*) { Record(seam); });
    delete synth;
    SetEngineSeamObserver(nullptr);
    g_steps = nullptr;
    g_watched = nullptr;

    const std::vector<std::string> order = {
        "CTimedEventScheduler::Stop",
        "CInstWirelessOut::UnlinkTargets",
        "MidiDevices_RemoveReceiver",
        "AsioOnSynthDestroyed",
        "DSoundOnSynthDestroyed",
        "host voices released",
        "IPolyStreamStartPoint::ReleaseAllVoices",
        "component deleted",
        "CTimedEventScheduler::~CTimedEventScheduler",
    };
    ASSERT_EQ(steps.size(), order.size());
    for (size_t i = 0; i < order.size(); ++i) {
        SCOPED_TRACE(order[i]);
        EXPECT_EQ(steps[i].name, order[i]);
        EXPECT_EQ(steps[i].closing, i > 0);
        EXPECT_EQ(steps[i].muted, i >= 5);
        EXPECT_EQ(steps[i].registry, i + 1 < order.size());
        EXPECT_EQ(steps[i].topModule, i < 7);
    }
    EXPECT_TRUE(start.released);
}

TEST(EngineObjectTest, BuildingMakesSchedulerRegistryThenTopModule)
{
    ScopedEngineSettings settings;
    TestCatalogue catalogue;
    // Each seam sees the engine it belongs to as the subject, half built.
    using Seen = std::tuple<std::string, bool, bool>; // seam, registry, top module
    std::vector<Seen> steps;
    SetEngineSeamObserver([&](const char* seam, const void* subject) {
        const auto* synth = static_cast<const CSynth*>(subject);
        steps.emplace_back(seam, synth->GetRegistry() != nullptr, synth->GetTopModule() != nullptr);
    });
    CSynth synth;
    SetEngineSeamObserver(nullptr);
    // The MIDI port tables are taken at their first use, not here.
    const std::vector<Seen> order = {
        {"CTimedEventScheduler::CTimedEventScheduler", false, false},
    };
    EXPECT_EQ(steps, order);
    EXPECT_NE(synth.GetTopModule(), nullptr);
}

} // namespace
