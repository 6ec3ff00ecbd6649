// Plug-in instances made, driven and released on several threads at once, MIDI for the
// host sent from several threads while blocks drain it, and host automation in blocks
// while the host's UI thread edits the same parameters.
#include "platform/win/UiLock.h"
#include "tests/shell/plugin/PresetProduct.h"
#include "tools/vst3host/EventList.h"
#include "tools/vst3host/ParameterChanges.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace vst3;

namespace {

// Takes one instance through its whole life in the order a host uses: initialise, set up,
// activate, process, deactivate, terminate, release. A failed ASSERT leaves only this function, so
// the thread goes on with its next round.
void DriveOneInstance()
{
    CVst3Synth* plugin = CVst3Synth::Create();
    ASSERT_NE(plugin, nullptr);
    ASSERT_EQ(plugin->initialize(nullptr), kResultOk);
    ProcessSetup setup = {kRealtime, kSample32, 32, 44100};
    plugin->setupProcessing(setup);
    plugin->setActive(true);
    float left[32] = {}, right[32] = {};
    float* channels[] = {left, right};
    AudioBusBuffers out = {};
    out.numChannels = 2;
    out.channelBuffers32 = channels;
    ProcessData data = {};
    data.numSamples = 32;
    data.numOutputs = 1;
    data.outputs = &out;
    for (int block = 0; block < 20; ++block)
        EXPECT_EQ(plugin->process(data), kResultOk);
    plugin->setActive(false);
    plugin->terminate();
    // A count of 0 shows that no reference was left behind by the twenty blocks or the shutdown.
    EXPECT_EQ(plugin->release(), 0u);
}

TEST(PluginConcurrency, InstancesOnSeveralThreadsAtOnce)
{
    PluginBench bench;
    bench.AddOutput(PluginBench::kMonoOut, "l", 1);
    bench.AddOutput(PluginBench::kMonoOut, "r", 2);
    // Installed once, before the threads start; all 4 * 3 = 12 instances read this same schematic.
    PluginBench::Install(bench.Stream());
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([] {
            for (int round = 0; round < 3; ++round)
                DriveOneInstance();
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_FALSE(IsSchematicLoading());
}

TEST(PluginConcurrency, MidiFromSeveralThreadsIsDeliveredOrCounted)
{
    PluginBench bench;
    bench.AddOutput(PluginBench::kMidiOut, "midi", 1);
    PluginRef plugin(bench.Build());
    ASSERT_TRUE(plugin);
    constexpr int kSenders = 4, kEach = 2000;
    std::atomic<bool> sending{true};
    ComPtr<EventList> events = ComPtr<EventList>::Adopt(new EventList);
    std::thread audio([&] {
        // No samples and no audio buses are given, so these blocks serve only to drain the
        // outgoing MIDI into the event list.
        ProcessData data = {};
        data.outputEvents = events.get();
        while (sending.load())
            plugin->process(data);
        // One more block after the flag is seen cleared. The senders have been joined by then, so
        // this picks up messages queued after the previous block.
        plugin->process(data);
    });
    std::vector<std::thread> senders;
    for (int t = 0; t < kSenders; ++t)
        senders.emplace_back([&] {
            // Each sender has a message of its own, so the threads share nothing but the plug-in.
            CMidiMessage message;
            message.InitFields(144, 1, 60, 100);
            for (int i = 0; i < kEach; ++i)
                plugin->SendMidi(&message);
        });
    for (std::thread& sender : senders)
        sender.join();
    sending.store(false);
    audio.join();
    // A full queue may drop messages, so the delivered number alone is not fixed. Delivered and
    // dropped together must make 4 * 2000 = 8000; a lost or doubled message breaks the sum.
    EXPECT_EQ(events->Events().size() + plugin->DroppedMidiOut(), size_t(kSenders * kEach));
}

// Apart from the set-up checks nothing is asserted about values, as the interleaving is not fixed;
// the test is that both threads run to the end.
TEST(PluginConcurrency, AutomationInBlocksAgainstEditsOnTheUiThread)
{
    PluginBench bench;
    PresetProduct product(bench);
    PluginBench::Install(bench.Stream());
    PluginRef plugin(CVst3Synth::Create());
    ASSERT_TRUE(plugin);
    ASSERT_EQ(plugin->initialize(nullptr), kResultOk);
    std::atomic<bool> running{true};
    std::thread audio([&] {
        ComPtr<ParameterChanges> changes = ComPtr<ParameterChanges>::Adopt(new ParameterChanges);
        ProcessData data = {};
        data.inputParameterChanges = changes.get();
        for (int block = 0; running.load(); ++block) {
            // The same list is used for each block, so the previous block's point has to go first.
            changes->Clear();
            int32 index = 0;
            // One point per block, at its first sample, with the two parameters taking turns:
            // block 13 sends 0.3 to 0x8001.
            changes->addParameterData(0x8000 + ParamID(block % 2), index)
                ->addPoint(0, (block % 10) / 10.0, index);
            plugin->process(data);
        }
    });
    // A front-panel edit reaches a preset float through its value input, on the UI thread
    // under the UI lock, as the window's input routing runs.
    const std::vector<CInstPresetBase*> values = PresetProduct::Values(plugin.plugin);
    ASSERT_GE(values.size(), 2u);
    // The last in host order, which is parameter 0x8001, so the panel, the host's edits and the
    // automation all meet on it.
    CInstPresetBase* panelEdited = values.back();
    for (int edit = 0; edit < 2000; ++edit) {
        plugin->setParamNormalized(0x8000 + ParamID(edit % 2), (edit % 7) / 7.0);
        plugin->getParamNormalized(0x8001);
        if (edit % 10 == 0) {
            // Held for the panel edit only, one round in ten; the host calls above are made
            // without it.
            UiLockGuard ui;
            panelEdited->L2R_TriggerId(panelEdited->NextTriggerId(), 1);
        }
    }
    // The audio thread must be stopped and joined before terminate, since it still calls process
    // on the instance.
    running.store(false);
    audio.join();
    plugin->getParameterCount();
    plugin->terminate();
}

} // namespace
