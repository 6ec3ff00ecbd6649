// A product whose preset manager takes its program count from a preset float: what the
// host sees, program changes, edits in both directions without echo, and the state
// carried from one instance into a fresh one.
#include "tests/shell/plugin/PresetProduct.h"
#include "tests/shell/plugin/AllocationCount.h"
#include "tests/support/TestComponents.h"
#include "platform/vst3/Vst3Strings.h"
#include "shell/presets/CInstPresetFloat.h"
#include "shell/presets/CInstPresetManager.h"
#include "shell/presets/CInstPresetString.h"
#include "tools/vst3host/ComponentHandler.h"
#include "tools/vst3host/MemoryStream.h"
#include "tools/vst3host/ParameterChanges.h"
#include "engine/modules/CInstCustom.h"

#include <gtest/gtest.h>

#include <thread>

using namespace vst3;

namespace {

// Runs a product with a working preset manager and preset components through the plug-in interface
// and compares the host's view with the values inside. A test installs the bench's stream,
// Instance() loads it and ties it to the recording handler, and Values() gives the components
// behind the parameters. Host values go in through setParamNormalized or through parameter changes
// in a block; what comes back to the host is read from the handler's calls. The last test, outside
// the fixture, checks the upper end of the parameter numbers.
class PluginPresets : public ::testing::Test {
protected:
    // Loads whatever stream was installed last, so Install has to come first. A failed load is
    // returned as null for the caller to assert on. Instances made in one test share the handler
    // and so its list of calls.
    CVst3Synth* Instance()
    {
        CVst3Synth* plugin = CVst3Synth::Create();
        if (plugin) {
            EXPECT_EQ(plugin->initialize(nullptr), kResultOk);
            EXPECT_EQ(plugin->setComponentHandler(m_handler.get()), kResultOk);
        }
        return plugin;
    }
    // Position i holds the component of parameter 0x8000 + i: "Cutoff" is 0, "Res" is 1.
    static std::vector<CInstPresetBase*> Values(CVst3Synth* plugin)
    {
        return PresetProduct::Values(plugin);
    }
    // Leaves out the restarts and the begin and end of edits, so that a program change, which
    // restarts, does not count as an echoed value.
    std::vector<HandlerCall> Edits() const
    {
        std::vector<HandlerCall> edits;
        for (const HandlerCall& call : m_handler->Calls())
            if (call.kind == HandlerCall::Kind::PerformEdit)
                edits.push_back(call);
        return edits;
    }

    // Must stay above m_product: members are built in the order of declaration, and the product is
    // built from the bench.
    PluginBench m_bench;
    PresetProduct m_product{m_bench};
    ComPtr<ComponentHandler> m_handler = ComPtr<ComponentHandler>::Adopt(new ComponentHandler);
};

TEST_F(PluginPresets, TheHostSeesTheProgramAndValueParameters)
{
    PluginBench::Install(m_bench.Stream());
    PluginRef plugin(Instance());
    ASSERT_TRUE(plugin);
    // One program parameter and two values. The program has number 0, while the values count from
    // 0x8000.
    ASSERT_EQ(plugin->getParameterCount(), 3);
    const std::pair<ParamID, const char*> expected[] = {{0, "Program"}, {0x8000, "Cutoff"},
                                                        {0x8001, "Res"}};
    for (int i = 0; i < 3; ++i) {
        ParameterInfo info = {};
        ASSERT_EQ(plugin->getParameterInfo(i, info), kResultOk);
        EXPECT_EQ(info.id, expected[i].first);
        EXPECT_EQ(Utf16ToUtf8(FieldText(info.title)), expected[i].second);
    }
    ProgramListInfo list = {};
    ASSERT_EQ(plugin->getProgramListInfo(0, list), kResultOk);
    EXPECT_EQ(list.programCount, 3);
    String128 name = {};
    // Programs are indexed from 0 but named from 1, so index 2 is "Program 3".
    ASSERT_EQ(plugin->getProgramName(0, 2, name), kResultOk);
    EXPECT_EQ(Utf16ToUtf8(FieldText(name)), "Program 3");
    plugin->terminate();
}

TEST_F(PluginPresets, ProgramChangesRestartAndEditsAreNotEchoed)
{
    PluginBench::Install(m_bench.Stream());
    PluginRef plugin(Instance());
    ASSERT_TRUE(plugin);
    // With three programs the normalized range has two steps: 1.0 is index 2, 0.5 is index 1.
    ASSERT_EQ(plugin->setParamNormalized(0, 1.0), kResultOk);
    CInstPresetManager* manager =
        static_cast<CInstPresetManager*>(plugin->GetRootModule()->GetPresetManager());
    EXPECT_EQ(manager->GetCurrentProgram(), 2);
    // The flags are a bit set, so the test looks for the one bit in any restart instead of
    // comparing the whole number.
    bool restarted = false;
    for (const HandlerCall& call : m_handler->Calls())
        restarted |= call.kind == HandlerCall::Kind::RestartComponent &&
                     (call.flags & kParamValuesChanged) != 0;
    EXPECT_TRUE(restarted);

    // A host value reaches the component and is not sent back to the host.
    ASSERT_EQ(plugin->setParamNormalized(0x8001, 0.4), kResultOk);
    auto* res = static_cast<CInstPresetFloat*>(Values(plugin.plugin)[1]);
    EXPECT_FLOAT_EQ(res->GetValues().live, 0.4f);
    EXPECT_TRUE(Edits().empty());

    // An edit made in the schematic goes to the host once, and only to the host.
    auto* cutoff = static_cast<CInstPresetFloat*>(Values(plugin.plugin)[0]);
    // Changes the component the way a host value does, which reports nothing; the trigger that
    // follows is what makes the edit known.
    cutoff->SetFromHost(0, 0.9f);
    EXPECT_TRUE(Edits().empty());
    cutoff->L2R_TriggerId(cutoff->NextTriggerId(), 1);
    ASSERT_EQ(Edits().size(), 1u);
    EXPECT_EQ(Edits()[0].id, 0x8000u);
    // The edit went to the handler alone. The plug-in's own parameter object keeps 0.0, although
    // the component holds 0.9.
    EXPECT_FLOAT_EQ(plugin->getParamNormalized(0x8000), 0.0);
    plugin->terminate();
}

TEST_F(PluginPresets, StateMovesIntoAFreshInstanceUnchanged)
{
    PluginBench::Install(m_bench.Stream());
    std::vector<uint8_t> first;
    {
        PluginRef plugin(Instance());
        ASSERT_TRUE(plugin);
        // The order matters: 0x8000 is set in the starting program, 0.5 then selects index 1, and
        // 0x8001 is set there. The state therefore has to carry values of two programs and the
        // current one.
        ASSERT_EQ(plugin->setParamNormalized(0x8000, 0.3), kResultOk);
        ASSERT_EQ(plugin->setParamNormalized(0, 0.5), kResultOk);
        ASSERT_EQ(plugin->setParamNormalized(0x8001, 0.6), kResultOk);
        ComPtr<MemoryStream> stream = ComPtr<MemoryStream>::Adopt(new MemoryStream);
        ASSERT_EQ(plugin->getState(stream.get()), kResultOk);
        first = stream->Bytes();
        plugin->terminate();
    }
    PluginRef fresh(Instance());
    ASSERT_TRUE(fresh);
    ComPtr<MemoryStream> in = ComPtr<MemoryStream>::Adopt(new MemoryStream(first));
    ASSERT_EQ(fresh->setState(in.get()), kResultOk);
    // A value from a state has been a float, so it equals double(0.6f) and not 0.6. A value set by
    // the host keeps its double, as the exact 0.2 below shows.
    EXPECT_DOUBLE_EQ(fresh->getParamNormalized(0x8001), double(0.6f));
    EXPECT_DOUBLE_EQ(fresh->getParamNormalized(0), 0.5);
    ComPtr<MemoryStream> again = ComPtr<MemoryStream>::Adopt(new MemoryStream);
    ASSERT_EQ(fresh->getState(again.get()), kResultOk);
    EXPECT_EQ(again->Bytes(), first);

    // A state cut short is refused and changes nothing.
    std::vector<uint8_t> cut(first.begin(), first.end() - 3);
    ComPtr<MemoryStream> shortened = ComPtr<MemoryStream>::Adopt(new MemoryStream(cut));
    // 0.2 differs from the 0.6 in the state, so a refused state that was applied in part would
    // show in the parameter or the component.
    ASSERT_EQ(fresh->setParamNormalized(0x8001, 0.2), kResultOk);
    EXPECT_NE(fresh->setState(shortened.get()), kResultOk);
    EXPECT_DOUBLE_EQ(fresh->getParamNormalized(0x8001), 0.2);
    EXPECT_FLOAT_EQ(static_cast<CInstPresetFloat*>(Values(fresh.plugin)[1])->GetValues().live, 0.2f);
    fresh->terminate();
}

// Automation in a block on the host's audio thread: the preset component takes the
// value and fires its triggers inside the block, on the audio thread, and stores it in
// the current program; the controller's parameter object follows once the host's UI
// thread calls in, and nothing goes back to the host.
TEST_F(PluginPresets, AutomationReachesTheValueAndItsTriggersInTheBlock)
{
    constexpr int kProbe = 9701;
    m_bench.Catalogue().Define(kProbe, {ctTrigger}, {});
    m_bench.Catalogue().Register<CProbeInst>(kProbe);
    // The connection has to be made before the stream is written, as the plug-in gets its own copy
    // of the schematic from there.
    Connect(m_product.values[1], 2, m_bench.Make(kProbe, m_bench.Root()), 0);
    PluginBench::Install(m_bench.Stream());
    RecordingServices services;
    PluginRef plugin(Instance());
    ASSERT_TRUE(plugin);
    auto* res = static_cast<CInstPresetFloat*>(Values(plugin.plugin)[1]);
    // This is the probe the plug-in loaded, not the one made in the bench.
    auto* probe = static_cast<CProbeInst*>(plugin->GetRootModule()->FindInstanceByType(kProbe));
    ASSERT_NE(probe, nullptr);
    std::vector<float> rendered;
    // Room taken beforehand, so that push_back in the render call does not allocate on the audio
    // thread.
    rendered.reserve(16);
    // Reads the value while the engine renders, which proves that it arrived before the render and
    // not just by the end of the block.
    services.onRender = [&](float**, float**, int, int) { rendered.push_back(res->GetValues().live); };

    ComPtr<ParameterChanges> changes = ComPtr<ParameterChanges>::Adopt(new ParameterChanges);
    // numSamples stays 0; a block without samples still applies its changes and renders once,
    // hence one entry per block.
    ProcessData data = {};
    data.inputParameterChanges = changes.get();
    std::thread::id audioThread;
    for (double value : {0.3, 0.6}) {
        changes->Clear();
        int32 index = 0;
        changes->addParameterData(0x8001, index)->addPoint(0, value, index);
        std::thread audio([&] {
            audioThread = std::this_thread::get_id();
            plugin->process(data);
        });
        // The join makes it sound to read the probe, the thread id and the rendered values here
        // without a lock.
        audio.join();
        ASSERT_FALSE(probe->triggers.empty());
        EXPECT_EQ(probe->triggers.back().thread, audioThread);
    }
    EXPECT_EQ(rendered, std::vector<float>({0.3f, 0.6f}));
    EXPECT_FLOAT_EQ(res->GetValues().stored[size_t(res->GetCurrentProgram())], 0.6f);
    // One trigger for each of the two blocks.
    EXPECT_EQ(probe->triggers.size(), 2u);

    // This call on the host's thread brings the parameter object up to date; the component has the
    // value already and must not fire for it again.
    EXPECT_DOUBLE_EQ(plugin->getParamNormalized(0x8001), 0.6);
    EXPECT_EQ(probe->triggers.size(), 2u) << "the UI thread fires nothing again";
    EXPECT_TRUE(Edits().empty());
    plugin->terminate();
}

TEST_F(PluginPresets, AutomationAllocatesNothingInTheBlock)
{
#ifdef CORVANE_SANITIZED
    GTEST_SKIP() << "allocations are counted in the plain build";
#endif
    PluginBench::Install(m_bench.Stream());
    PluginRef plugin(Instance());
    ASSERT_TRUE(plugin);
    ComPtr<ParameterChanges> changes = ComPtr<ParameterChanges>::Adopt(new ParameterChanges);
    int32 index = 0;
    changes->addParameterData(0x8000, index)->addPoint(0, 0.2, index);
    changes->addParameterData(0x8001, index)->addPoint(5, 0.7, index);
    ProcessData data = {};
    data.inputParameterChanges = changes.get();
    std::thread audio([&] {
        // The first block runs uncounted, so that only the steady state is measured.
        plugin->process(data);
        // Queue 1 is the second one added, that of 0x8001. Its new point at offset 9 comes after
        // the one at 5, so 0.8 is the value that remains. It is added before the counting starts.
        IParamValueQueue* queue = changes->getParameterData(1);
        queue->addPoint(9, 0.8, index);
        using namespace allocation_count;
        // Switched on and off on the audio thread, closely around the block.
        t_counting = true;
        plugin->process(data);
        t_counting = false;
        EXPECT_EQ(t_allocations, 0);
    });
    audio.join();
    plugin->getParameterCount();
    EXPECT_FLOAT_EQ(Values(plugin.plugin)[1]->GetParameterValue(1), 0.8f);
    plugin->terminate();
}

} // namespace

namespace {

TEST(PluginParameterIds, IndexesThatWouldCollideAreNotOffered)
{
    PluginBench bench;
    RecordingServices services;
    bench.Catalogue().Define(kPresetManagerTypeId, {}, {});
    bench.Make(kPresetManagerTypeId, bench.Root());
    bench.Root()->SetPresetManager(services.Slot());
    services.presets = true;
    // Two values more than there are numbers for: index 0x7FFF gets 0xFFFF, and the indexes 0x8000
    // and 0x8001 are left out.
    services.values.assign(0x8000 + 2, 0.5f);
    PluginRef plugin(bench.Build());
    // The slot belongs to the services, which are destroyed before the bench, so the module must
    // not keep it.
    bench.Root()->SetPresetManager(nullptr);
    ASSERT_TRUE(plugin);
    ASSERT_EQ(plugin->initialize(nullptr), kResultOk);
    ASSERT_EQ(plugin->getParameterCount(), 1 + 0x8000);
    ParameterInfo info = {};
    // Entry 0 of the list is the program, so entry 0x8000 is value 0x7FFF, the last one offered.
    ASSERT_EQ(plugin->getParameterInfo(0x8000, info), kResultOk);
    EXPECT_EQ(info.id, 0xFFFFu);
    ComPtr<ComponentHandler> handler = ComPtr<ComponentHandler>::Adopt(new ComponentHandler);
    ASSERT_EQ(plugin->setComponentHandler(handler.get()), kResultOk);
    // These calls take the index of the value, not a parameter number. The first index without a
    // number must not reach the host at all.
    plugin->PerformEdit(0x8000, 0.1f);
    plugin->SetEditing(0x8000, true);
    EXPECT_TRUE(handler->Calls().empty());
    plugin->terminate();
}

} // namespace
