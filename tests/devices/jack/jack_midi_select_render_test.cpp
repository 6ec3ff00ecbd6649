// MIDI In Select over RtMidi's JACK back end inside a rendering engine: a note played on a
// port reaches the schematic from the scheduler, at the engine's time when it arrived, in
// the first sample of the next rendered block.
#include "catalogue/types/ConnectorType.h"
#include "devices/midi/CInstMidiSelect.h"
#include "devices/midi/MidiDeviceLayer.h"
#include "devices/midi/RtMidiBackend.h"
#include "tests/devices/host/RenderBench.h"
#include "tests/support/JackMidiClient.h"
#include "tests/support/JackServer.h"
#include "tests/support/ScopedRunMode.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <thread>

namespace {

constexpr int kInSelect = 512;
constexpr int kIntSource = 965;

TEST(JackMidiSelectRenderTest, APortNoteReachesTheSchematicAtItsEventTimeInARenderedBlock)
{
    JackServer server;
    ASSERT_TRUE(server.IsReady()) << "jackd did not start";
    ScopedRunMode mode(kRunModeVst3);
    InstallMidiDevices();
    JackMidiClient far("far", {"keys", "pads"}, "synth");
    ASSERT_TRUE(far.IsOpen());
    MidiDevices_ResetForTests(MakeRtMidiBackend(MidiPortSystem::Jack));
    {
        RenderBench render;
        TestCatalogue& c = render.bench.Catalogue();
        c.Define(kInSelect, {ctInt}, {ctMidi, ctInt, ctTrigger});
        c.Define(kIntSource, {}, {ctInt});
        render.MakeEndPoints(0, 1);
        render.Synth().SetSampleRate(48000.0f, true);
        auto* select = render.bench.Make<CInstMidiInSelect>(kInSelect);
        auto* index = render.bench.Make<CValueInst>(kIntSource);
        index->intValue = 1;
        Link(index, 0, select, 0);
        auto* probe = render.bench.Make<CMidiProbe>(kMidiSink);
        Link(select, 0, probe, 0);
        render.Synth().Recompile(true);
        select->OnAttach();
        ASSERT_EQ(select->R2L_GetInt(0, 1), 1);
        ASSERT_TRUE(far.WaitForOutputConnection(1));

        constexpr int kSlice = 32;
        render.Render(0, 100, 1);
        const int32_t played = render.Synth().GetMainSampleCounter();
        far.Play(1, {0x93, 60, 100});
        // As a host renders: block after block; the note runs in the one after it arrived.
        std::set<int32_t> blockStarts;
        for (int i = 0; i < 5000 && probe->statuses.empty(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            blockStarts.insert(render.Synth().GetMainSampleCounter());
            render.Render(0, kSlice, 1);
        }
        ASSERT_EQ(probe->statuses, std::vector<int>{0x90});
        EXPECT_GE(probe->counters[0], played);
        EXPECT_TRUE(blockStarts.count(probe->counters[0]))
            << "stamped with the engine's time at its arrival, it runs before any sample after it";
        ASSERT_EQ(probe->messages.size(), 1u);
        EXPECT_EQ(probe->messages[0].m_channel, 4);
        EXPECT_EQ(probe->messages[0].m_data1, 60);
        EXPECT_EQ(probe->messages[0].m_data2, 100);
    }
    MidiDevices_ResetForTests(MakeRtMidiBackend(MidiPortSystem::Jack));
}

} // namespace
