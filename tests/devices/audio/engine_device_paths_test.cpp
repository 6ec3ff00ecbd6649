// The engine's own device paths over the process-wide layers (fake back end): selecting
// end point rows opens the driver or the stream, blocks run the schematic's code through
// the scheduler's device paths, the run-mode test opens nothing in the plug-ins, closes
// never wait on a callback, and one engine drives a device at a time.
#include "engine/protocol/services/EngineLock.h"
#include "engine/protocol/services/EngineSeams.h"
#include "platform/win/MessageBox.h"
#include "platform/win/UiLock.h"
#include "platform/win/UiThread.h"
#include "tests/devices/audio/DevicePathsBench.h"

#include <cstdlib>
#include <functional>
#include <string>

namespace {

using EngineDevicePathsTest = DevicePathsBench;

TEST_F(EngineDevicePathsTest, AsioInputThroughTheOutputReachesTheDriverExactlyInTheSameBlock)
{
    AsioThrough();
    ASSERT_EQ(State(), CAudioDevicePaths::kAsioRunning);
    ASSERT_TRUE(devices.control.IsRunning());
    // The output's selection opens again the driver the input opened.
    EXPECT_EQ(devices.control.OpenCount(), 2);
    EXPECT_EQ(Synth().GetSampleRate(), 48000.0f);
    for (int block = 0; block < 4; ++block) {
        SCOPED_TRACE(block);
        const std::vector<float> input = Ramp(2, kBlock, block);
        const std::vector<float> output = AsioPeriod(input);
        EXPECT_TRUE(std::equal(output.begin(), output.begin() + kBlock, input.begin() + kBlock));
        EXPECT_TRUE(std::equal(output.begin() + kBlock, output.end(), input.begin()));
    }
}

TEST_F(EngineDevicePathsTest, DirectSoundCaptureComesBackAfterOneBlockWithinOneStep)
{
    DirectSoundThrough();
    ASSERT_EQ(State(), CAudioDevicePaths::kDirectSoundRunning);
    std::vector<int16_t> previous(2 * kBlock, 0);
    for (int block = 0; block < 4; ++block) {
        SCOPED_TRACE(block);
        std::vector<int16_t> captured, played(2 * kBlock, 1234);
        for (int i = 0; i < kBlock; ++i) {
            captured.push_back(int16_t(100 * (block * kBlock + i) - 30000));
            captured.push_back(int16_t(32000 - 90 * i));
        }
        ASSERT_TRUE(devices.dsoundControl.RunPeriod(played.data(), captured.data(), kBlock));
        // The FIFO queues one block ahead: this period plays the last one, crossed.
        for (int i = 0; i < kBlock; ++i) {
            ASSERT_LE(std::abs(played[size_t(2 * i)] - previous[size_t(2 * i + 1)]), 1) << i;
            ASSERT_LE(std::abs(played[size_t(2 * i + 1)] - previous[size_t(2 * i)]), 1) << i;
        }
        previous = captured;
    }
}

TEST_F(EngineDevicePathsTest, ThePluginRunModesOpenNothingWithoutTheDeviceSwitch)
{
    for (int runMode : {kRunModeVst2, kRunModeVst3}) {
        SCOPED_TRACE(runMode);
        ScopedRunMode plugin(runMode);
        AsioThrough();
        DirectSoundThrough();
        Paths().OpenAsio(IAudioDevicePaths::AsioIndexFrom::Output);
        Paths().OpenDirectSound();
        EXPECT_EQ(State(), CAudioDevicePaths::kNoDevice);
        EXPECT_EQ(devices.control.OpenCount(), 0);
        EXPECT_EQ(devices.dsoundControl.OpenCount(), 0);
    }
}

// A box waits for its answer: one shown under the engine lock would hold every block and
// every other engine until the user answers. A failed open's box is the UI thread's, at
// its next drain, with the lock long released.
TEST_F(EngineDevicePathsTest, AFailedOpensBoxIsShownAtTheUiThreadsDrainWithoutTheEngineLock)
{
    struct Shown {
        std::string text;
        bool engineLocked;
        bool uiSide;
    };
    const struct {
        const char* what;
        std::function<void()> failAndSelect;
        const char* firstText;
    } cases[] = {
        {"ASIO",
         [&] {
             devices.control.FailOpens(true);
             bench.Make<CInstStreamAsioOut>(CInstStreamAsioOut::kTypeId)->SelectOption(0, true);
         },
         "ASIO Error: Failed to create buffers"},
        {"DirectSound",
         [&] {
             devices.dsoundControl.FailOpens(true);
             bench.Make<CInstStreamDirectSoundOut>(CInstStreamDirectSoundOut::kTypeId)->SelectOption(0, true);
         },
         "DirectSound Error : Couldn't open audio device"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Shown> shown;
        const MessageBoxHandler previous = SetMessageBoxHandler([&](const MessageBoxRequest& request) {
            shown.push_back({request.text, EngineLockHeldByThisThread(), UiLock().HeldByCurrentThread()});
            return IDOK;
        });
        c.failAndSelect();
        EXPECT_EQ(State(), CAudioDevicePaths::kNoDevice);
        EXPECT_TRUE(shown.empty());
        UiThread::RunOneDrain();
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown[0].text, c.firstText);
        for (const Shown& box : shown) {
            EXPECT_FALSE(box.engineLocked) << box.text;
            EXPECT_TRUE(box.uiSide) << box.text;
        }
        SetMessageBoxHandler(previous);
    }
}

TEST_F(EngineDevicePathsTest, OpeningAndClosingFollowTheStateAndTheSelections)
{
    auto [dsIn, dsOut] = DirectSoundThrough();
    const int opens = devices.dsoundControl.OpenCount();
    ASSERT_EQ(State(), CAudioDevicePaths::kDirectSoundRunning);

    // Opening DirectSound while it runs restarts it once.
    Paths().OpenDirectSound();
    EXPECT_EQ(State(), CAudioDevicePaths::kDirectSoundRunning);
    EXPECT_EQ(devices.dsoundControl.OpenCount(), opens + 1);
    EXPECT_EQ(devices.dsoundControl.LiveStreams(), 1);

    // ASIO takes over: DirectSound closes with its components.
    auto [asioIn, asioOut] = AsioThrough();
    EXPECT_EQ(State(), CAudioDevicePaths::kAsioRunning);
    EXPECT_EQ(devices.dsoundControl.LiveStreams(), 0);
    EXPECT_EQ(dsIn->GetSelectedDeviceId(), -1);
    EXPECT_EQ(dsOut->GetSelectedDeviceId(), -1);
    EXPECT_EQ(Paths().MainOutput(State()), asioOut->Processing());

    // Closing without deselecting keeps the rows; with it both end points lose theirs.
    Paths().CloseAsio(false);
    EXPECT_EQ(State(), CAudioDevicePaths::kNoDevice);
    EXPECT_EQ(devices.control.LiveStreams(), 0);
    EXPECT_TRUE(Paths().IsAsioSelected());
    Paths().OpenAsio(IAudioDevicePaths::AsioIndexFrom::Output);
    EXPECT_EQ(State(), CAudioDevicePaths::kAsioRunning);
    Paths().CloseAsio(true);
    EXPECT_FALSE(Paths().IsAsioSelected());
    EXPECT_EQ(asioIn->GetSelectedIndex(), -1);
    EXPECT_EQ(Paths().MainOutput(State()), nullptr);
}

TEST_F(EngineDevicePathsTest, TheOutputsListingIsTheRunningDriversCodeAndNoneOnceClosed)
{
    constexpr int kStringProbe = 990;
    bench.Catalogue().Define(kStringProbe, {ctString}, {});
    auto [in, out] = AsioThrough();
    auto* probe = bench.Make<CProbeInst>(kStringProbe);
    Link(out, 0, probe, 0);
    const std::string listing = PullString(probe).GetString();
    EXPECT_EQ(listing.rfind("in0=", 0), 0u) << listing;
    Paths().CloseAsio(true);
    EXPECT_STREQ(PullString(probe), "No audio code compiled");
    (void)in;
}

TEST_F(EngineDevicePathsTest, ABlockWithoutTheActiveOutputIsSilentInEveryChannel)
{
    std::vector<float> a(kBlock, 3.0f), b(kBlock, 4.0f);
    float* outputs[2] = {a.data(), b.data()};
    const float* inputs[2] = {a.data(), b.data()};
    Paths().AsioProcessBlock(const_cast<float* const*>(inputs), outputs, kBlock, 2, 2);
    EXPECT_EQ(a, std::vector<float>(kBlock, 0.0f));
    EXPECT_EQ(b, std::vector<float>(kBlock, 0.0f));

    std::vector<int16_t> played(2 * kBlock, 99);
    Paths().RenderDirectSoundBlock(played.data(), kBlock);
    EXPECT_EQ(played, std::vector<int16_t>(2 * kBlock, 0));
}

TEST_F(EngineDevicePathsTest, AnOutputThatLeavesTheEngineIsNeverReachedByTheDriversBlocks)
{
    auto [in, out] = AsioThrough();
    ASSERT_EQ(State(), CAudioDevicePaths::kAsioRunning);
    // The input keeps its row, so the driver stays open while the output goes; a block
    // that followed the layer's record of it would use the freed output (the sanitizer
    // build reports it).
    bench.Top()->GetContents().RemoveComponent(out);
    delete out;
    EXPECT_EQ(State(), CAudioDevicePaths::kAsioRunning);
    const std::vector<float> output = AsioPeriod(Ramp(2, kBlock, 0));
    EXPECT_EQ(output, std::vector<float>(2 * kBlock, 0.0f));
    (void)in;
}

TEST_F(EngineDevicePathsTest, ADestroyedEngineClosesTheDeviceItDrivesAndNoOtherOne)
{
    AsioThrough();
    ASSERT_EQ(State(), CAudioDevicePaths::kAsioRunning);
    {
        // Another engine going leaves this one's driver running.
        CSynth other(nullptr);
        other.SetAudioDeviceLayers(&ProcessAudioDeviceLayers());
    }
    EXPECT_EQ(State(), CAudioDevicePaths::kAsioRunning);
    EXPECT_EQ(devices.control.LiveStreams(), 1);
    AsioOnSynthDestroyed(&Synth());
    EXPECT_EQ(State(), CAudioDevicePaths::kNoDevice);
    EXPECT_EQ(devices.control.LiveStreams(), 0);
}

TEST_F(EngineDevicePathsTest, OpeningFromASecondEngineTakesTheDriverAndTheFocusTakesItBack)
{
    auto [in, out] = AsioThrough();
    CSynth other(nullptr);
    other.SetSampleRate(48000.0f, true);
    other.SetAudioDeviceLayers(&ProcessAudioDeviceLayers());
    auto* otherOut = new CInstStreamAsioOut(CInstStreamAsioOut::kTypeId, &other, other.GetTopModule(), 0, 0);
    other.GetTopModule()->GetContents().AddComponent(otherOut);
    otherOut->SelectOption(0, true);
    EXPECT_EQ(State(), CAudioDevicePaths::kAsioRunning);
    EXPECT_EQ(ProcessAudioDeviceLayers().AsioClient(), other.GetAudioDevices());
    EXPECT_EQ(devices.control.LiveStreams(), 1);
    EXPECT_EQ(out->GetSelectedIndex(), 0) << "the first engine keeps its rows";

    const CallId compiled = Synth().GetCallId();
    AsioSetActiveSynth(&Synth());
    EXPECT_EQ(ProcessAudioDeviceLayers().AsioClient(), &Paths());
    EXPECT_EQ(Synth().GetCallId(), compiled) << "code that already runs is not built again";
    const std::vector<float> input = Ramp(2, kBlock, 0);
    const std::vector<float> output = AsioPeriod(input);
    EXPECT_TRUE(std::equal(output.begin(), output.begin() + kBlock, input.begin() + kBlock));
    (void)in;
}

TEST_F(EngineDevicePathsTest, TheEngineWithTheFocusTakesDirectSoundFromTheOther)
{
    DirectSoundThrough();
    ASSERT_EQ(State(), CAudioDevicePaths::kDirectSoundRunning);
    EXPECT_EQ(ProcessAudioDeviceLayers().DirectSoundClient(), &Paths());
    CSynth other(nullptr);
    other.SetAudioDeviceLayers(&ProcessAudioDeviceLayers());
    // Without a selection of its own the other engine only stops this one's stream.
    DSoundSetActiveSynth(&other);
    EXPECT_EQ(State(), CAudioDevicePaths::kNoDevice);
    EXPECT_EQ(devices.dsoundControl.LiveStreams(), 0);
    DSoundSetActiveSynth(&Synth());
    EXPECT_EQ(State(), CAudioDevicePaths::kDirectSoundRunning);
    EXPECT_EQ(ProcessAudioDeviceLayers().DirectSoundClient(), &Paths());
}

TEST_F(EngineDevicePathsTest, TheCpuMeterMeasuresTheDeviceBlocksAndTheOutputResetsIt)
{
    auto [in, out] = AsioThrough();
    EXPECT_EQ(Synth().GetCpuMeter().Load(), -1.0f);
    // Half a second of audio makes a measurement.
    for (int block = 0; block < 48000 / kBlock + 1; ++block)
        AsioPeriod(Ramp(2, kBlock, 0));
    EXPECT_GE(Synth().GetCpuMeter().Load(), 0.0f);
    out->DeselectOption(0);
    EXPECT_EQ(Synth().GetCpuMeter().Load(), -1.0f);
    EXPECT_EQ(State(), CAudioDevicePaths::kNoDevice);
    (void)in;
}

// A loaded plug-in output becomes a DirectSound output that plays through the first
// device: the load toggles its first row.
TEST_F(EngineDevicePathsTest, TheReplacedPluginOutputsToggleOpensAndClosesTheStream)
{
    auto* out = bench.Make<CInstStreamDirectSoundOut>(CInstStreamDirectSoundOut::kTypeId);
    OptionSelectorToggleOption(out, 0);
    EXPECT_EQ(out->GetSelectedIndex(), 0);
    EXPECT_EQ(State(), CAudioDevicePaths::kDirectSoundRunning);
    OptionSelectorToggleOption(out, 0);
    EXPECT_EQ(out->GetSelectedIndex(), -1);
    EXPECT_EQ(State(), CAudioDevicePaths::kNoDevice);
}

TEST_F(EngineDevicePathsTest, AnEngineThePluginShellLoadedStartsDevicesOnlyWhileTheOptionAllows)
{
    const bool allowed = GetOptions().allowStartAudio;
    Synth().SetLoadedByPluginShell(true);
    struct Case {
        const char* name;
        bool allow;
        int rowAfter;
        int state;
    };
    for (const Case& c : {Case{"refused", false, -1, CAudioDevicePaths::kNoDevice},
                          Case{"allowed", true, 0, CAudioDevicePaths::kAsioRunning}}) {
        SCOPED_TRACE(c.name);
        GetOptions().allowStartAudio = c.allow;
        auto* out = bench.Make<CInstStreamAsioOut>(CInstStreamAsioOut::kTypeId);
        auto* dsOut = bench.Make<CInstStreamDirectSoundOut>(CInstStreamDirectSoundOut::kTypeId);
        dsOut->SelectOption(0, true);
        EXPECT_EQ(dsOut->GetSelectedIndex(), c.rowAfter);
        out->SelectOption(0, true);
        EXPECT_EQ(out->GetSelectedIndex(), c.rowAfter);
        EXPECT_EQ(State(), c.state);
        Paths().CloseAsio(true);
        Paths().CloseDirectSound(true);
    }
    GetOptions().allowStartAudio = allowed;
    Synth().SetLoadedByPluginShell(false);
}

} // namespace
