// The engine's device paths on RtAudio's JACK back end, against a JACK server of the
// test's own (48 kHz, period 256) and the client "tester" that plays a ramp: a schematic
// built in code passes the tester's outputs through the ASIO or DirectSound end points
// back to its inputs or plays a ramp of its own, the server may go away under it, and
// the plug-in run modes open no device at all.
#include "devices/audio/AudioDeviceLayers.h"
#include "engine/synth/CAudioDevicePaths.h"
#include "platform/win/UiThread.h"
#include "tests/devices/audio/DeviceEndPointTypes.h"
#include "tests/devices/host/RenderBench.h"
#include "tests/devices/jack/JackAudioFixture.h"
#include "tests/support/ScopedRunMode.h"

#include <jack/jack.h>

#include <string>

namespace {

int RowOf(const std::vector<CString>& rows, const char* name)
{
    const auto found = std::find(rows.begin(), rows.end(), CString(name));
    return found == rows.end() ? -1 : int(found - rows.begin());
}

// The names of the server's clients that own audio ports now.
std::vector<std::string> AudioClients()
{
    std::vector<std::string> clients;
    jack_client_t* probe = jack_client_open("probe", JackNoStartServer, nullptr);
    if (!probe)
        return clients;
    if (const char** ports = jack_get_ports(probe, nullptr, JACK_DEFAULT_AUDIO_TYPE, 0)) {
        for (const char** port = ports; *port; ++port) {
            const std::string name = *port;
            const std::string client = name.substr(0, name.find(':'));
            if (std::find(clients.begin(), clients.end(), client) == clients.end())
                clients.push_back(client);
        }
        jack_free(ports);
    }
    jack_client_close(probe);
    return clients;
}

class EngineDeviceJackTest : public JackAudioFixture {
protected:
    void SetUp() override
    {
        JackAudioFixture::SetUp();
        engine = std::make_unique<RenderBench>();
        DefineDeviceEndPoints(engine->bench.Catalogue());
        // JACK does not resample: the engine runs at the server's rate.
        engine->Synth().SetSampleRate(48000.0f, true);
        engine->Synth().SetAudioDeviceLayers(&ProcessAudioDeviceLayers());
    }
    void TearDown() override
    {
        engine.reset();
        JackAudioFixture::TearDown();
    }
    int State() { return ProcessAudioDeviceLayers().DeviceState(); }

    // The tester's row selected on both end points, input channel c to output channel c.
    template <class In, class Out> std::pair<In*, Out*> Through(int inType, int outType)
    {
        auto* in = engine->bench.Make<In>(inType);
        auto* out = engine->bench.Make<Out>(outType);
        const int inRow = RowOf(in->GetOptions(), "tester");
        const int outRow = RowOf(out->GetOptions(), "tester");
        EXPECT_GE(inRow, 0);
        EXPECT_GE(outRow, 0);
        in->SelectOption(inRow, true);
        out->SelectOption(outRow, true);
        Link(in, 0, out, 0);
        Link(in, 1, out, 1);
        engine->Synth().Recompile(true);
        return {in, out};
    }

    // The tester records 65536 frames while the server's cycles follow each other without
    // the clock: on a loaded machine a missed cycle would break the ramp's seamless run.
    // Each cycle then waits for every client to be scheduled, so on a loaded machine the
    // 256 cycles may take longer than real time; only a hang takes a minute.
    void RecordWithoutTheClock()
    {
        ASSERT_TRUE(tester->SetFreewheel(true));
        tester->StartRecording();
        ASSERT_TRUE(tester->WaitForRecorded(65536, std::chrono::seconds(60)));
        ASSERT_TRUE(tester->SetFreewheel(false));
    }

    // The schematic's own ramp, as the tester plays its own: sample n is (n + 1) / 65536 on
    // channel 0 and 1/8 more on channel 1, exact in single precision.
    CInst* MakeRamp()
    {
        constexpr int kRampType = 975;
        engine->bench.Catalogue().Define(kRampType, {}, {ctMono, ctMono});
        auto* ramp = engine->bench.Make<CPassStream>(kRampType);
        ramp->UseText("test:ramp", "streamout out0;streamout out1;float x=0;float step=0.0000152587890625;"
                                   "float offset=0.125;movaps xmm0,x;addps xmm0,step;movaps x,xmm0;"
                                   "movaps out0,xmm0;addps xmm0,offset;movaps out1,xmm0;");
        return ramp;
    }

    ScopedRunMode mode{kRunModeExecutable};
    std::unique_ptr<RenderBench> engine;
};

TEST_F(EngineDeviceJackTest, TheTestersOutputsThroughTheAsioEndPointsArriveExactlyAfterWholeBlocks)
{
    Through<CInstStreamAsioIn, CInstStreamAsioOut>(CInstStreamAsioIn::kTypeId, CInstStreamAsioOut::kTypeId);
    ASSERT_EQ(State(), CAudioDevicePaths::kAsioRunning);
    // From a schematic that stands: building it reopens the driver and recompiles.
    ASSERT_NO_FATAL_FAILURE(RecordWithoutTheClock());
    engine->Synth().GetAudioDevices()->CloseAsio(true);
    EXPECT_EQ(State(), CAudioDevicePaths::kNoDevice);
    EXPECT_TRUE(boxes->texts.empty());
    ExpectRampOnBothPorts(0.0f, true);
}

// The schematic's own ramp into the ASIO output.
TEST_F(EngineDeviceJackTest, ADspRampIntoTheAsioOutputReachesTheTestersPortsExactly)
{
    CInst* ramp = MakeRamp();
    auto* out = engine->bench.Make<CInstStreamAsioOut>(CInstStreamAsioOut::kTypeId);
    out->SelectOption(RowOf(out->GetOptions(), "tester"), true);
    ASSERT_EQ(State(), CAudioDevicePaths::kAsioRunning);
    Link(ramp, 0, out, 0);
    Link(ramp, 1, out, 1);
    engine->Synth().Recompile(true);
    ASSERT_NO_FATAL_FAILURE(RecordWithoutTheClock());
    engine->Synth().GetAudioDevices()->CloseAsio(true);
    EXPECT_TRUE(boxes->texts.empty());
    ExpectRampOnBothPorts(0.0f, true);
}

// A loaded executable's stream starts only when its window takes the focus, with the
// output selected as it was stored and never compiled: the focus path compiles it.
TEST_F(EngineDeviceJackTest, ADirectSoundOutputFirstStartedByTheWindowsFocusPlaysItsCode)
{
    CInst* ramp = MakeRamp();
    auto* out = engine->bench.Make<CInstStreamDirectSoundOut>(CInstStreamDirectSoundOut::kTypeId);
    Link(ramp, 0, out, 0);
    Link(ramp, 1, out, 1);
    out->SetOptionSelected(RowOf(out->GetOptions(), "tester")); // as a load restores it
    ASSERT_EQ(State(), CAudioDevicePaths::kNoDevice);
    engine->Synth().GetAudioDevices()->TakeDirectSound();
    ASSERT_EQ(State(), CAudioDevicePaths::kDirectSoundRunning);
    tester->StartRecording();
    ASSERT_TRUE(tester->WaitForRecorded(65536));
    engine->Synth().GetAudioDevices()->CloseDirectSound(true);
    EXPECT_TRUE(boxes->texts.empty());
    ExpectRampOnBothPorts(1.0f / 32767.0f, false);
}

// The same for an ASIO output: restored as a load restores it, started by the focus,
// it gets what a selection gives it: the driver's channels and rate, and its code.
TEST_F(EngineDeviceJackTest, AnAsioOutputFirstStartedByTheWindowsFocusPlaysItsCode)
{
    engine->Synth().SetSampleRate(44100.0f, true); // a loaded engine's own rate
    CInst* ramp = MakeRamp();
    auto* out = engine->bench.Make<CInstStreamAsioOut>(CInstStreamAsioOut::kTypeId);
    // Its stored part as a load restores it: the tester's row and two channel inputs.
    const INT row = RowOf(out->GetOptions(), "tester");
    ASSERT_GE(row, 0);
    ReadArchive(ArchiveBytes([&](CArchive& ar) { ar << 40.0f << 0.0f << row << INT(2); }),
                [&](CArchive& ar) { out->LoadBin(ar, 200); });
    Link(ramp, 0, out, 0);
    Link(ramp, 1, out, 1);
    ASSERT_EQ(State(), CAudioDevicePaths::kNoDevice);
    engine->Synth().GetAudioDevices()->TakeAsio();
    ASSERT_EQ(State(), CAudioDevicePaths::kAsioRunning);
    EXPECT_EQ(engine->Synth().GetSampleRate(), 48000.0f);
    EXPECT_EQ(out->GetInputConnector(1)->GetName(), AsioGetOutputChannelName(1));
    ASSERT_NO_FATAL_FAILURE(RecordWithoutTheClock());
    engine->Synth().GetAudioDevices()->CloseAsio(true);
    EXPECT_TRUE(boxes->texts.empty());
    ExpectRampOnBothPorts(0.0f, true);
}

TEST_F(EngineDeviceJackTest, TheTestersOutputsThroughTheDirectSoundEndPointsArriveWithinOneStep)
{
    Through<CInstStreamDirectSoundIn, CInstStreamDirectSoundOut>(CInstStreamDirectSoundIn::kTypeId,
                                                                  CInstStreamDirectSoundOut::kTypeId);
    ASSERT_EQ(State(), CAudioDevicePaths::kDirectSoundRunning);
    tester->StartRecording();
    ASSERT_TRUE(tester->WaitForRecorded(65536));
    engine->Synth().GetAudioDevices()->CloseDirectSound(true);
    EXPECT_EQ(State(), CAudioDevicePaths::kNoDevice);
    EXPECT_TRUE(boxes->texts.empty());
    ExpectRampOnBothPorts(1.0f / 32767.0f, false);
}

TEST_F(EngineDeviceJackTest, TheServerGoingAwayLeavesTheEngineSilentAndTheNextSelectionSaysWhy)
{
    auto [in, out] =
        Through<CInstStreamAsioIn, CInstStreamAsioOut>(CInstStreamAsioIn::kTypeId, CInstStreamAsioOut::kTypeId);
    ASSERT_EQ(State(), CAudioDevicePaths::kAsioRunning);
    tester->StartRecording();
    ASSERT_TRUE(tester->WaitForRecorded(2048));
    KillServerUnderTheDriver();
    ASSERT_EQ(AsioGetCurrentDriver(), -1);

    out->SelectOption(RowOf(out->GetOptions(), "tester"), true);
    UiThread::RunOneDrain(); // the box waits for the UI thread
    EXPECT_EQ(boxes->texts, std::vector<std::string>{"ASIO Error: Couldn't initialise driver"});
    EXPECT_EQ(State(), CAudioDevicePaths::kNoDevice);
    EXPECT_EQ(ProcessAudioDeviceLayers().AsioClient(), nullptr);
    (void)in;
}

TEST_F(EngineDeviceJackTest, ThePluginRunModeOpensNoClient)
{
    const std::vector<std::string> before = AudioClients();
    ASSERT_FALSE(before.empty());
    {
        ScopedRunMode plugin(kRunModeVst3);
        Through<CInstStreamAsioIn, CInstStreamAsioOut>(CInstStreamAsioIn::kTypeId, CInstStreamAsioOut::kTypeId);
        Through<CInstStreamDirectSoundIn, CInstStreamDirectSoundOut>(CInstStreamDirectSoundIn::kTypeId,
                                                                      CInstStreamDirectSoundOut::kTypeId);
        EXPECT_EQ(State(), CAudioDevicePaths::kNoDevice);
        EXPECT_EQ(AudioClients(), before);
    }
}

} // namespace
