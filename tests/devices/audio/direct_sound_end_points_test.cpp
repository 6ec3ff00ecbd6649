// The DirectSound end points as components: their rows are the layer's playback or
// capture devices with their ids, the input's code reads the captured block in a
// rendering schematic, the output turns what reaches its inputs into 16-bit samples held
// to their range, and selection reaches the engine's device paths in order.
#include "devices/audio/CInstStreamDirectSoundIn.h"
#include "devices/audio/CInstStreamDirectSoundOut.h"
#include "engine/synth/CSynth.h"
#include "stream/primitives/CInstStreamCode.h"
#include "tests/devices/audio/RecordingDevicePaths.h"
#include "tests/devices/host/RenderBench.h"
#include "tests/devices/audio/AudioDeviceBench.h"
#include "tests/support/ScopedRunMode.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Drives the two DirectSound components inside a test engine over fake devices, with the tests
// calling the components' block methods by hand. The sound tests link first and recompile next,
// then push interleaved 16-bit frames in with ReceiveSamples, run the compiled code through Render
// or ProcessSamples, and collect 16-bit output with FillSamples. The selection tests compare the
// calls that reach the engine's device paths, in order, with a written list. The fixture's
// catalogue entries and fake devices are shared by all of them.
constexpr int kStringProbe = 980; // one String input: counts the listing's triggers
constexpr int kConstant = 981;    // one Mono output: a stream with a constant

class DirectSoundEndPointsTest : public ::testing::Test, protected RenderBench {
protected:
    // A device's first count is its capture channels and its second its playback channels.
    // "duplex" is therefore a row of both components and "mic" of the input alone, which gives the
    // two lists different lengths.
    DirectSoundEndPointsTest()
    {
        TestCatalogue& c = bench.Catalogue();
        c.Define(CInstStreamDirectSoundIn::kTypeId, {}, {ctMono, ctMono});
        c.Define(CInstStreamDirectSoundOut::kTypeId, {ctMono, ctMono}, {ctString});
        c.Define(kStringProbe, {ctString}, {});
        c.Define(kConstant, {}, {ctMono});
        devices.dsoundControl.AddDevice("duplex", 2, 2);
        devices.dsoundControl.AddDevice("mic", 2, 0);
    }
    // The destructor's body runs before the members and bases go, so the engine has let go of a
    // test's device paths by the time it is torn down itself.
    ~DirectSoundEndPointsTest() override { Synth().SetAudioDevicePaths(nullptr); }

    CInstStreamDirectSoundIn* MakeIn()
    {
        return bench.Make<CInstStreamDirectSoundIn>(CInstStreamDirectSoundIn::kTypeId);
    }
    CInstStreamDirectSoundOut* MakeOut()
    {
        return bench.Make<CInstStreamDirectSoundOut>(CInstStreamDirectSoundOut::kTypeId);
    }

    // Holds for each test of the fixture unless the test shadows it with a scope of its own, as
    // the four-sample test does.
    ScopedRunMode mode{kRunModeVst3};
    AudioDeviceBench devices;
};

TEST_F(DirectSoundEndPointsTest, RowsAreTheLayersDevicesAndTheSelectedRowGivesItsId)
{
    // The ids are asked from the layer because a row number is not an id: playback devices are
    // numbered first, so "duplex" is playback id 0 and capture id 1, and the input's row 1, "mic",
    // is id 2.
    std::vector<CString> names;
    std::vector<int> captureIds, playbackIds;
    DSoundListInputDevices(names, captureIds);
    DSoundListOutputDevices(names, playbackIds);
    CInstStreamDirectSoundIn* in = MakeIn();
    CInstStreamDirectSoundOut* out = MakeOut();
    EXPECT_EQ(Names(in->GetOptions()), (std::vector<std::string>{"duplex", "mic"}));
    EXPECT_EQ(Names(out->GetOptions()), (std::vector<std::string>{"duplex"}));
    EXPECT_EQ(in->GetSelectedDeviceId(), -1);
    EXPECT_EQ(out->GetSelectedDeviceId(), -1);
    in->SelectOption(1, true);
    out->SelectOption(0, true);
    EXPECT_EQ(in->GetSelectedDeviceId(), captureIds.at(1));
    EXPECT_EQ(out->GetSelectedDeviceId(), playbackIds.at(0));
    // Closing the device drops the selection too, so the id falls back to -1 as before the first
    // choice.
    in->CloseDevice();
    EXPECT_EQ(in->GetSelectedDeviceId(), -1);
}

TEST_F(DirectSoundEndPointsTest, TheInputsCodeReadsTheCapturedFramesInOrder)
{
    CInstStreamDirectSoundIn* in = MakeIn();
    // Makes hostOut with two channels, which the links below need.
    MakeEndPoints(0, 2);
    Link(in, 0, hostOut, 0);
    Link(in, 1, hostOut, 1);
    Synth().Recompile(true);
    ASSERT_TRUE(hostOut->IsCompiled());

    std::vector<int16_t> captured;
    // The right channel is the negated left ramp, so swapped channels, a shifted frame or a lost
    // sign would each change a compared value.
    for (int i = 0; i < kBlock; ++i) {
        captured.push_back(int16_t(100 * i));
        captured.push_back(int16_t(-100 * i));
    }
    for (int block = 0; block < 2; ++block) { // every block starts at the ring's start
        in->ReceiveSamples(captured.data(), kBlock);
        Render(0, kBlock);
        for (int i = 0; i < kBlock; ++i) {
            // Capture divides by 32767, so 100 arrives as about 0.00305 and 32767 as exactly 1.
            // Exact equality is fair here because both sides make the same float division.
            ASSERT_EQ(out[0][size_t(i)], float(100 * i) / 32767.0f) << i;
            ASSERT_EQ(out[1][size_t(i)], float(-100 * i) / 32767.0f) << i;
        }
    }
    // The counter goes on adding over the blocks although each block is read from the ring's
    // start.
    EXPECT_EQ(in->GetReadCounter(), 2 * kBlock);
}

TEST_F(DirectSoundEndPointsTest, CaptureThroughTheOutputComesBackWithinOneStep)
{
    CInstStreamDirectSoundIn* in = MakeIn();
    CInstStreamDirectSoundOut* dsOut = MakeOut();
    Link(in, 0, dsOut, 1); // crossed, so a channel mix-up shows
    Link(in, 1, dsOut, 0);
    dsOut->Recompile();
    ASSERT_TRUE(dsOut->IsCompiled());
    // The odd fill value makes a sample that FillSamples failed to write stand out.
    std::vector<int16_t> captured, played(2 * kBlock, 1234);
    for (int i = 0; i < kBlock; ++i) {
        captured.push_back(int16_t(127 * i - 16000));
        captured.push_back(int16_t(32767 - 128 * i));
    }
    // The three calls follow the path of a block: capture fills the input's ring, the compiled
    // code reads it and writes the output's samples, and FillSamples hands those out. Another
    // order would play data of an earlier state.
    in->ReceiveSamples(captured.data(), kBlock);
    dsOut->ProcessSamples(0, kBlock, 2);
    dsOut->FillSamples(played.data(), kBlock);
    for (int i = 0; i < kBlock; ++i) {
        // One step of tolerance covers the trip from 16 bits to float and back, where the way back
        // cuts off the fraction. The indexes are crossed like the links: played left is compared
        // with captured right.
        ASSERT_LE(std::abs(played[size_t(2 * i)] - captured[size_t(2 * i + 1)]), 1) << i;
        ASSERT_LE(std::abs(played[size_t(2 * i + 1)] - captured[size_t(2 * i)]), 1) << i;
    }
}

// × 32767 alone would wrap a value beyond ±1 round to the other end of the range.
TEST_F(DirectSoundEndPointsTest, PlayedSamplesAreHeldToTheSixteenBitRange)
{
    struct Case {
        const char* value;
        int16_t sample;
    };
    // In range the fraction is cut toward zero: 0.5 × 32767 = 16383.5 gives 16383, and -0.25 ×
    // 32767 = -8191.75 gives -8191. Beyond ±1 the value is held, and the lower end is -32767, not
    // -32768.
    const Case cases[] = {{"0.5", 16383}, {"-0.25", -8191}, {"1", 32767}, {"2", 32767}, {"-2", -32767},
                          {"1000000000", 32767}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // Each case has an output of its own, so its input 0 is fed by this case's constant alone.
        CInstStreamDirectSoundOut* dsOut = MakeOut();
        CPassStream* constant = bench.Make<CPassStream>(kConstant);
        const std::string text = std::string("streamout out0;float v=") + c.value + ";movaps xmm0,v;movaps out0,xmm0;";
        constant->UseText((std::string("test:constant ") + c.value).c_str(), text.c_str());
        Link(constant, 0, dsOut, 0);
        dsOut->Recompile();
        ASSERT_TRUE(dsOut->IsCompiled());
        std::vector<int16_t> played(8, 99);
        dsOut->ProcessSamples(0, 4, 2);
        dsOut->FillSamples(played.data(), 4);
        // Only input 0 is linked, so the right sample of each frame is 0. The fill value 99 must
        // be gone everywhere.
        EXPECT_EQ(played, (std::vector<int16_t>{c.sample, 0, c.sample, 0, c.sample, 0, c.sample, 0}));
    }
}

// Code that carries nothing runs four samples a pass outside the editor: each pass
// stores a channel's four samples a frame apart, the remainder follows one at a time, and
// an input left unlinked stays silent.
TEST_F(DirectSoundEndPointsTest, FourSamplePassesStoreTheirSamplesFrameByFrame)
{
    // Shadows the fixture's plug-in mode until the test ends.
    ScopedRunMode mode(kRunModeExecutable);
    // Declares just the text output. The two streams named in the code, a and b, appear as outputs
    // 1 and 2 once the edit is applied, so ApplyEditState has to come before the links.
    bench.Catalogue().Define(CInstStreamCode::kDspTypeId, {}, {ctString});
    for (const bool linkRight : {true, false}) {
        SCOPED_TRACE(linkRight);
        CInstStreamDirectSoundOut* dsOut = MakeOut();
        auto* code = bench.Make<CInstStreamCode>(CInstStreamCode::kDspTypeId);
        CMultiLineStateData edit;
        edit.text = "streamout a, b; a = 0.5; b = -0.25;";
        code->ApplyEditState(edit);
        Link(code, 1, dsOut, 0); // output 0 of a code component is its text
        if (linkRight)
            Link(code, 2, dsOut, 1);
        dsOut->Recompile();
        ASSERT_TRUE(dsOut->IsCompiled());
        EXPECT_TRUE(dsOut->IsFourSamplesPerPass());
        // Ten frames make two passes of four samples and a remainder of two, so both ways of
        // storing are used.
        dsOut->ProcessSamples(0, 10, 2);
        // Ten stereo frames fill 20 entries. The last two are a guard that must still hold 99,
        // which shows that neither path writes past the frames asked for.
        std::vector<int16_t> played(22, 99);
        dsOut->FillSamples(played.data(), 10);
        std::vector<int16_t> expected(22, 99);
        for (int frame = 0; frame < 10; ++frame) {
            expected[size_t(2 * frame)] = 16383;
            expected[size_t(2 * frame + 1)] = linkRight ? -8191 : 0;
        }
        EXPECT_EQ(played, expected);
    }
}

TEST_F(DirectSoundEndPointsTest, SelectionRequestsTakeTheEnginesDevicePathsInOrder)
{
    // A row reads: name, whether the output is the one acted on, run mode, row selected before,
    // select or deselect, row asked for, row selected afterwards, expected calls. Deselecting row
    // 0 while row 1 is selected keeps row 1 and calls nothing. The output lists one device, so its
    // row 1 is refused and the selection stays -1.
    ExpectSelectionPaths(Synth(), {
        {"input selects", false, kRunModeVst3, -1, true, 1, 1, {"OpenDirectSound", "RefreshSampleRate"}},
        {"output selects", true, kRunModeVst3, -1, true, 0, 0, {"OpenDirectSound", "RefreshSampleRate"}},
        // The engine reopens the stream for the output alone.
        {"input deselects its row", false, kRunModeVst3, 1, false, 1, -1, {"CloseDirectSound", "RefreshSampleRate"}},
        {"input deselects another row", false, kRunModeVst3, 1, false, 0, 1, {}},
        {"output deselects", true, kRunModeVst3, 0, false, 0, -1,
         {"CloseDirectSound", "ResetCpuMeter", "RefreshSampleRate"}},
        {"row beyond the list", true, kRunModeVst3, -1, true, 1, -1, {}},
        {"output in the host's own run mode", true, kRunModeFLStudioAlt, -1, true, 0, -1, {}},
    }, [this] {
        CInstStreamDirectSoundIn* in = MakeIn();
        CInstStreamDirectSoundOut* out = MakeOut();
        auto* probe = bench.Make<CProbeInst>(kStringProbe);
        Link(out, 0, probe, 0);
        return std::tuple(in, out, probe);
    });
}

// Both ends share one stream, so the end that leaves may close it only if the other does not need
// it.
TEST_F(DirectSoundEndPointsTest, LeavingTheEngineClosesTheStreamOnlyWhenTheOtherEndHasNoSelection)
{
    struct Case {
        const char* name;
        bool outputLeaves;
        int otherRow;
        std::vector<std::string> paths;
    };
    // An otherRow of -1 means the remaining end has no selection. That alone decides whether
    // CloseDirectSound comes first; the meter reset and the rate refresh follow in each case.
    const Case cases[] = {
        {"output leaves, input selected", true, 0, {"ResetCpuMeter", "RefreshSampleRate"}},
        {"output leaves, input unselected", true, -1, {"CloseDirectSound", "ResetCpuMeter", "RefreshSampleRate"}},
        {"input leaves, output selected", false, 0, {"ResetCpuMeter", "RefreshSampleRate"}},
        {"input leaves, output unselected", false, -1, {"CloseDirectSound", "ResetCpuMeter", "RefreshSampleRate"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingDevicePaths paths;
        Synth().SetAudioDevicePaths(&paths);
        CInstStreamDirectSoundIn* in = MakeIn();
        CInstStreamDirectSoundOut* dsOut = MakeOut();
        (c.outputLeaves ? static_cast<CInstAudioDeviceSelector*>(in) : dsOut)->SetOptionSelected(c.otherRow);
        // Drops whatever the set-up recorded, so that the comparison sees the calls of Unregister
        // alone.
        paths.calls.clear();
        CInstAudioDeviceSelector* leaving = c.outputLeaves ? static_cast<CInstAudioDeviceSelector*>(dsOut) : in;
        leaving->Unregister();
        EXPECT_EQ(paths.calls, c.paths);
        paths.calls.clear();
        leaving->Unregister(); // the engine knows it no more
        EXPECT_TRUE(paths.calls.empty());
        // The recorder dies with this pass of the loop, so the engine must let go of it first.
        Synth().SetAudioDevicePaths(nullptr);
    }
}

} // namespace
