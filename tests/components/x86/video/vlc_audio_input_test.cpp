// The VLC audio input over the fake libVLC: the ring's length and positions across
// starts and stops, the state and position outputs, the instance and media options it
// hands libVLC, sound delivered through the callbacks those options name, and its code
// through the host's render, with host blocks longer than the staging buffer.
#include "components/x86/video/CInstVlcAudioStreamIn.h"
#include "components/x86/video/VlcChecks.h"
#include "engine/events/SyncEventQueue.h"
#include "tests/components/x86/video/FakeVlc.h"
#include "tests/devices/host/RenderBench.h"
#include "platform/win/MessageBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace vlc_test;

constexpr int kValueType = 941;
constexpr int kProbeType = 944;

// Runs the component against the fake libVLC on the render bench, so one fixture serves both the
// direct calls and the compiled code.
class VlcAudioInputTest : public ::testing::Test, protected RenderBench {
protected:
    VlcAudioInputTest()
    {
        TestCatalogue& c = bench.Catalogue();
        // Inputs: 0 location, 1 start, 2 pause, 3 stop, 4 buffer length in seconds. Outputs: 0 and
        // 1 sound, 2 state, 3 position. The tests use these numbers directly.
        c.Define(CInstVlcAudioStreamIn::kTypeId, {ctString, ctTrigger, ctTrigger, ctTrigger, ctFloat},
                 {ctMono, ctMono, ctInt, ctFloat});
        c.Define(kValueType, {}, {ctString, ctFloat});
        c.Define(kProbeType, {ctTrigger, ctTrigger, ctTrigger, ctTrigger}, {});
    }
    void SetUp() override
    {
        ResetFakeVlc();
        SetVlcApiForTests(&FakeVlcApi());
        // The warning about missing libraries is shown once, so it is armed again here; otherwise
        // the test that counts it would depend on the order of the tests.
        ResetVlcCheckWarnings();
        SyncEventQueue::Get().Drain();
    }
    void TearDown() override
    {
        // Events still queued run while the fake table is installed; after the next line they
        // would no longer meet it.
        SyncEventQueue::Get().Drain();
        SetVlcApiForTests(nullptr);
    }

    // The input with a location linked to input 0, a buffer length to input 4 when
    // seconds is not 0, and a probe on its four outputs.
    CInstVlcAudioStreamIn* MakeInput(float seconds = 0.0f)
    {
        auto* input = bench.Make<CInstVlcAudioStreamIn>(CInstVlcAudioStreamIn::kTypeId);
        location = bench.Make<CValueInst>(kValueType);
        // The blanks and the tab around the address are there for the test that expects it
        // trimmed.
        location->stringValue = "  http://127.0.0.1:8080/sine.wav \t";
        Link(location, 0, input, 0);
        // 0 means that input 4 stays unlinked, so this helper cannot be used to try a linked
        // length of 0.
        if (seconds != 0.0f) {
            auto* length = bench.Make<CValueInst>(kValueType);
            length->floatValue = seconds;
            Link(length, 1, input, 4);
        }
        probe = bench.Make<CProbeInst>(kProbeType);
        for (int k = 0; k < 4; ++k)
            Link(input, k, probe, k);
        // Drops whatever the linking fired, so Fired() reports only what the test itself causes.
        probe->triggers.clear();
        return input;
    }
    static void TriggerInput(CInst* component, int input)
    {
        component->L2R_TriggerId(component->NextTriggerId(), int16_t(input));
    }
    // The probe's inputs that fired since the last call.
    std::vector<int> Fired()
    {
        std::vector<int> fired;
        for (const ProbeTrigger& trigger : probe->triggers)
            fired.push_back(trigger.input);
        probe->triggers.clear();
        return fired;
    }

    CValueInst* location = nullptr;
    CProbeInst* probe = nullptr;
};

TEST_F(VlcAudioInputTest, TheRingFollowsTheBufferLengthAndTheSampleRate)
{
    struct Case {
        float rate;
        float seconds; // 0: input 4 unlinked
        int32_t frames;
    };
    // The length is rate × seconds within bounds. 48000 × 2 gives 96000, while 44100 × 0.1 = 4410
    // and 22050 × 0.25 = 5512 are raised to 11025. A huge length is cut to 1 << 23 frames and NaN
    // ends at the lower bound. Unlinked, 44100 frames are used.
    const Case cases[] = {{44100, 0.0f, 44100}, {44100, 0.1f, 11025},     {22050, 0.25f, 11025},
                          {48000, 2.0f, 96000}, {44100, 1.0e9f, 1 << 23}, {44100, std::nanf(""), 11025}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        Synth().SetSampleRate(c.rate, true);
        CInstVlcAudioStreamIn* input = MakeInput(c.seconds);
        TriggerInput(input, 1);
        EXPECT_EQ(input->Ring().Length(), c.frames);
        EXPECT_EQ(input->Ring().ReadPosition(), 0);
        // The writer starts half a ring ahead of the reader; an odd length rounds down, so 11025
        // gives 5512.
        EXPECT_EQ(input->Ring().WritePosition(), c.frames / 2);
        // Element 4 is the chain that follows "--sout". The closing brace in the search keeps a
        // rate from matching the beginning of a longer number.
        const std::string transcode = Fake().instanceArguments.back().at(4);
        EXPECT_NE(transcode.find("samplerate=" + std::to_string(int(c.rate)) + "}"), std::string::npos);
    }
}

TEST_F(VlcAudioInputTest, ItStartsAnInstanceAndAPlayerWithTheMemoryOutputOptions)
{
    CInstVlcAudioStreamIn* input = MakeInput();
    TriggerInput(input, 1);
    EXPECT_EQ(Fake().instanceArguments.back(),
              (std::vector<std::string>{"-I", "<dummy>", "--ignore-config", "--sout",
                                        "#transcode{vcodec=none,acodec=s16l,samplerate=44100}:smem",
                                        "--aout=adummy"}));
    EXPECT_TRUE(Fake().logRouted);
    EXPECT_EQ(Fake().locations, std::vector<std::string>{"http://127.0.0.1:8080/sine.wav"}) << "trimmed";
    ASSERT_EQ(Fake().options.size(), 6u);
    EXPECT_EQ(Fake().options[0], ":no-video-title-show");
    EXPECT_EQ(Fake().options[1].rfind(":sout=#transcode{vcodec=none,acodec=s16l,samplerate=44100}:smem{", 0), 0u);
    EXPECT_EQ(Fake().options[5], ":sout-smem-time-sync=1");
    // The component hands over its own address as a decimal number, the form in which libVLC's
    // options carry the callbacks' data pointer.
    const auto self = static_cast<long long>(reinterpret_cast<intptr_t>(input));
    EXPECT_EQ(ChainValue("audio-data"), self);
    EXPECT_EQ(OptionValue(":sout-smem-audio-data"), self);
    // The callbacks' numbers travel twice, within the chain and as options of their own, and both
    // have to agree.
    EXPECT_EQ(ChainValue("audio-postrender-callback"), OptionValue(":sout-smem-audio-postrender-callback"));
    EXPECT_TRUE(input->IsOpen());
    EXPECT_EQ(Fake().plays, 1);
    // A location without a scheme is a path.
    location->stringValue = " /tmp/sine.wav";
    TriggerInput(input, 1);
    EXPECT_EQ(Fake().locations.back(), "path:/tmp/sine.wav");
    EXPECT_EQ(Fake().options.size(), 6u);
    // A second start stops the first: one instance and one player live at a time.
    TriggerInput(input, 1);
    EXPECT_EQ(Fake().liveInstances, 1);
    EXPECT_EQ(Fake().livePlayers, 1);
    // No media is held even while playing: the component gives its reference back once the player
    // has been made.
    EXPECT_EQ(Fake().liveMedia, 0);
    TriggerInput(input, 3);
    EXPECT_EQ(Fake().liveInstances, 0);
    EXPECT_EQ(Fake().livePlayers, 0);
}

TEST_F(VlcAudioInputTest, RefusalsLeaveItClosedWithNothingHeld)
{
    CInstVlcAudioStreamIn* input = MakeInput();
    Fake().refuseMedia = true;
    // Here the instance is made before the media is refused, so the component has an instance to
    // release again.
    TriggerInput(input, 1);
    EXPECT_FALSE(input->IsOpen());
    EXPECT_EQ(input->R2L_GetInt(0, 2), 0);
    Fake().refuseMedia = false;
    Fake().refuseInstance = true;
    TriggerInput(input, 1);
    EXPECT_FALSE(input->IsOpen());
    EXPECT_EQ(Fake().liveInstances, 0) << "the instance of the refused media was released";
    // The single location comes from the first start; the second ended at the refused instance and
    // did not reach the media.
    EXPECT_TRUE(Fake().locations.size() == 1u) << "no media without an instance";
}

TEST_F(VlcAudioInputTest, StopThenStartWithTheSameLengthKeepsTheRingAndItsPositions)
{
    CInstVlcAudioStreamIn* input = MakeInput(0.25f);
    TriggerInput(input, 1);
    DeliverSound(std::vector<int16_t>(2 * 1000, 1000), 2, 1000);
    input->OnBlockStart(512);
    const int32_t read = input->Ring().ReadPosition();
    const int32_t write = input->Ring().WritePosition();
    EXPECT_EQ(read, 512);
    // 5512 is half of the 11025 frames, where the writer starts, and the 1000 delivered frames
    // move it on to 6512. The reader moved by the block of 512.
    EXPECT_EQ(write, 11025 / 2 + 1000);
    TriggerInput(input, 3);
    TriggerInput(input, 1);
    EXPECT_EQ(input->Ring().Length(), 11025);
    EXPECT_EQ(input->Ring().ReadPosition(), read);
    EXPECT_EQ(input->Ring().WritePosition(), write);
    // Restarting keeps the positions but silences the content, so nothing of the sound before the
    // stop is heard again.
    for (int32_t i = 0; i < 11025; ++i)
        ASSERT_EQ(input->Ring().Frame(0, i), 0.0f) << i;
}

TEST_F(VlcAudioInputTest, AttachFiresStateAndPositionOnceWithZero)
{
    CInstVlcAudioStreamIn* input = MakeInput();
    input->OnAttach();
    // Output 2 carries the state and output 3 the position; the two sound outputs fire nothing.
    EXPECT_EQ(Fired(), (std::vector<int>{2, 3}));
    EXPECT_EQ(probe->triggers.size(), 0u);
    EXPECT_EQ(input->R2L_GetInt(0, 2), 0);
    EXPECT_EQ(input->R2L_GetFloat(0, 3), 0.0f);
}

TEST_F(VlcAudioInputTest, PauseStopAndTheSyncEventsDriveStateAndPosition)
{
    CInstVlcAudioStreamIn* input = MakeInput();
    // A pause while stopped only refreshes the state.
    TriggerInput(input, 2);
    // The component is not open, so the pause does not reach libVLC, and the state stays the same
    // and fires nothing.
    EXPECT_EQ(Fake().pauses, 0);
    EXPECT_TRUE(Fired().empty());
    // Playing: the first decoded buffer fires the state, then the position follows.
    TriggerInput(input, 1);
    EXPECT_EQ(input->R2L_GetInt(0, 2), 1);
    EXPECT_EQ(Fired(), std::vector<int>{2});
    Fake().position = 0.25f;
    DeliverSound(std::vector<int16_t>(64, 0), 2, 32);
    // The delivery only queues an event; the outputs fire when the queue is drained. That is why
    // each delivery here is followed by a drain before the outputs are checked.
    SyncEventQueue::Get().Drain();
    EXPECT_EQ(Fired(), (std::vector<int>{2, 3}));
    // libVLC reports the position as a fraction and the output as a percentage, so 0.25 reads 25.
    EXPECT_FLOAT_EQ(input->R2L_GetFloat(0, 3), 25.0f);
    DeliverSound(std::vector<int16_t>(64, 0), 2, 32);
    SyncEventQueue::Get().Drain();
    EXPECT_TRUE(Fired().empty()) << "nothing changed";
    // A pause while playing sets the state at once.
    TriggerInput(input, 2);
    EXPECT_EQ(Fake().pauses, 1);
    EXPECT_EQ(input->R2L_GetInt(0, 2), 2);
    EXPECT_EQ(Fired(), std::vector<int>{2});
    // The same input resumes: the fake's pause toggles and the state goes from 2 back to 1.
    TriggerInput(input, 2);
    EXPECT_EQ(input->R2L_GetInt(0, 2), 1);
    Fired();
    // After a stop output 3 reads 100, although it was not fired.
    TriggerInput(input, 3);
    EXPECT_EQ(input->R2L_GetInt(0, 2), 0);
    EXPECT_EQ(Fired(), std::vector<int>{2});
    EXPECT_EQ(input->R2L_GetFloat(0, 3), 100.0f);
}

TEST_F(VlcAudioInputTest, WithdrawalStopsPlaybackAndTheBlockCallsAndReturnDoesNotRestart)
{
    CInstVlcAudioStreamIn* input = MakeInput();
    // Being in this list is what gets the component its call at the start of each block, so it has
    // to leave the list on withdrawal.
    const auto& buffered = Synth().GetListeners().bufferedInputs;
    EXPECT_TRUE(buffered.Contains(input));
    TriggerInput(input, 1);
    input->Unregister();
    EXPECT_FALSE(input->IsOpen());
    EXPECT_EQ(Fake().livePlayers, 0);
    EXPECT_FALSE(buffered.Contains(input));
    input->Register();
    EXPECT_TRUE(buffered.Contains(input));
    EXPECT_FALSE(input->IsOpen());
    // Still the one play from before the withdrawal; coming back only restores the block calls.
    EXPECT_EQ(Fake().plays, 1);
}

TEST_F(VlcAudioInputTest, ManyCyclesOfStartPauseSoundAndStopHoldNothingBack)
{
    CInstVlcAudioStreamIn* input = MakeInput(0.25f);
    // The remainder by 7 gives buffers of 0 to 600 frames, so every seventh cycle starts with an
    // empty one. Each cycle pauses before it stops, which covers stopping from the paused state.
    for (int cycle = 0; cycle < 200; ++cycle) {
        TriggerInput(input, 1);
        // Buffers of changing sizes, one empty, between blocks.
        DeliverSound(std::vector<int16_t>(size_t(2 * (cycle % 7) * 100), int16_t(cycle)), 2, unsigned(cycle % 7) * 100);
        input->OnBlockStart(256);
        TriggerInput(input, 2);
        SyncEventQueue::Get().Drain();
        TriggerInput(input, 3);
    }
    EXPECT_EQ(Fake().liveInstances, 0);
    EXPECT_EQ(Fake().livePlayers, 0);
    EXPECT_EQ(Fake().liveMedia, 0);
    EXPECT_EQ(input->Ring().Length(), 11025);
}

TEST_F(VlcAudioInputTest, ALinkStartsNothingAndMissingLibrariesMakeTriggersDoNothing)
{
    CInstVlcAudioStreamIn* input = MakeInput();
    auto* other = bench.Make<CValueInst>(kValueType);
    other->stringValue = "file:///tmp/other.wav";
    Link(other, 0, input, 0);
    // A new location is only read at the next start, so linking it makes no instance.
    EXPECT_TRUE(Fake().instanceArguments.empty());
    std::vector<std::string> shown;
    MessageBoxHandler previous = SetMessageBoxHandler([&](const MessageBoxRequest& request) {
        shown.push_back(request.text);
        return IDOK;
    });
    // With no plugin folder at this path the check for the libraries fails before the function
    // table is asked for an instance.
    SetVlcPluginFolderForTests("/nonexistent/corvane/plugins");
    TriggerInput(input, 1);
    TriggerInput(input, 1);
    EXPECT_TRUE(Fake().instanceArguments.empty());
    EXPECT_FALSE(input->IsOpen());
    EXPECT_EQ(shown.size(), 1u) << "one warning";
    // Both settings are global, so they are put back for the tests that follow.
    SetVlcPluginFolderForTests({});
    SetMessageBoxHandler(previous);
}

TEST_F(VlcAudioInputTest, DeliveredSoundReachesTheRingAsTheFilesValues)
{
    CInstVlcAudioStreamIn* input = MakeInput(0.25f);
    TriggerInput(input, 1);
    const int32_t write = input->Ring().WritePosition();
    DeliverSound({-32768, 32767, 16384, -1}, 2, 2);
    // Samples are divided by 32767, so the largest one gives exactly 1 and -32768 falls slightly
    // below -1.
    EXPECT_FLOAT_EQ(input->Ring().Frame(0, write), -1.0000305f);
    EXPECT_FLOAT_EQ(input->Ring().Frame(1, write), 1.0f);
    EXPECT_FLOAT_EQ(input->Ring().Frame(0, write + 1), 16384.0f / 32767.0f);
    EXPECT_FLOAT_EQ(input->Ring().Frame(1, write + 1), -1.0f / 32767.0f);
    // Mono: one sample to both channels; an empty buffer and a count beyond the buffer
    // are met without a fault.
    DeliverSound({1234, -1234}, 1, 2);
    EXPECT_EQ(input->Ring().Frame(0, write + 2), input->Ring().Frame(1, write + 2));
    EXPECT_FLOAT_EQ(input->Ring().Frame(1, write + 3), -1234.0f / 32767.0f);
    DeliverSound({}, 2, 0);
    // Two samples are one stereo frame, although 4096 frames are announced; the buffer's size
    // limits what is read.
    DeliverSound({5, 6}, 2, 4096);
    // Two stereo frames, two mono frames, none from the empty buffer and one from the last make 5.
    EXPECT_EQ(input->Ring().WritePosition(), write + 5);
}

TEST_F(VlcAudioInputTest, ARingFrameIsReadOnceAndTheReaderKeepsAQuarterRingAway)
{
    CInstVlcAudioStreamIn* input = MakeInput(0.25f);
    TriggerInput(input, 1);
    // The writer starts half a ring ahead and wraps to 487; the reader, closer than a
    // quarter ring, moves half a ring behind it, to the frame written 487th.
    std::vector<int16_t> samples(2 * 6000);
    // Both channels of frame k carry k + 1, so a value tells which frame it came from and is not
    // mistaken for silence.
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = int16_t(i / 2 + 1);
    DeliverSound(samples, 2, 6000);
    EXPECT_EQ(input->Ring().WritePosition(), (5512 + 6000) % 11025);
    input->OnBlockStart(4);
    // The reader at 0 is only 487 frames behind the writer, less than a quarter ring (2756). It is
    // set to 487 + 5512 = 5999 and then reads the block of 4.
    EXPECT_EQ(input->Ring().ReadPosition(), 487 + 5512 + 4);
    EXPECT_EQ(input->StagingCounter(), 0);
    for (int i = 0; i < 4; ++i) {
        // Position 5999 lies 487 frames after the writer's start at 5512, and counting from 1 its
        // value is 488.
        EXPECT_FLOAT_EQ(input->Staging()[i], float(488 + i) / 32767.0f);
        // The staging buffer holds the left channel first and the right one from kLargestBlock on.
        EXPECT_FLOAT_EQ(input->Staging()[CInstVlcAudioStreamIn::kLargestBlock + i], float(488 + i) / 32767.0f);
        EXPECT_EQ(input->Ring().Frame(0, 5999 + i), 0.0f) << "a frame read is silent afterwards";
    }
    // A block beyond the staging halves is cut to them.
    input->OnBlockStart(3 * CInstVlcAudioStreamIn::kLargestBlock);
    EXPECT_EQ(input->Ring().ReadPosition(), (6003 + CInstVlcAudioStreamIn::kLargestBlock) % 11025);
}

// The value of frame k of the ramp a test delivers, left channel; the right is its negation.
int16_t Ramp(int64_t k)
{
    // Runs from -10000 to 9999, so the negation for the right channel fits as well. It repeats
    // after 20000 frames, so a smaller slip in time shows as a wrong value.
    return int16_t(k % 20000 - 10000);
}

TEST_F(VlcAudioInputTest, TheCodePlaysTheRingThroughHostBlocksLongerThanTheStaging)
{
    constexpr int kHostBlock = 16384;
    constexpr int kBlocks = 6;
    constexpr int kDelay = 44100; // half of the 2-second ring at 44100 Hz
    MakeEndPoints(0, 2);
    CInstVlcAudioStreamIn* input = MakeInput(2.0f);
    Link(input, 0, hostOut, 0);
    Link(input, 1, hostOut, 1);
    // The links to the host's outputs have to exist before this, as the code is built from the
    // graph as it stands.
    Synth().Recompile(true);
    ASSERT_NE(input->GetCodeImage(), nullptr);
    TriggerInput(input, 1);

    std::vector<float> left(kHostBlock), right(kHostBlock);
    float* outputs[2] = {left.data(), right.data()};
    std::vector<float> played[2];
    int64_t delivered = 0;
    for (int block = 0; block < kBlocks; ++block) {
        // libVLC paced as a host plays: one host block of sound in buffers of 1024 frames.
        for (int buffer = 0; buffer < kHostBlock / 1024; ++buffer) {
            std::vector<int16_t> samples;
            for (int i = 0; i < 1024; ++i, ++delivered) {
                samples.push_back(Ramp(delivered));
                samples.push_back(int16_t(-Ramp(delivered)));
            }
            // Sixteen buffers of 1024 frames equal one host block. Writer and reader advance by
            // the same amount, the half ring between them returns after each render, and the
            // reader is not moved.
            DeliverSound(samples, 2, 1024);
        }
        Synth().Render(nullptr, outputs, 0, kHostBlock, false, 2);
        played[0].insert(played[0].end(), left.begin(), left.end());
        played[1].insert(played[1].end(), right.begin(), right.end());
    }
    // The reader first passes the half ring that was empty at the start, so 44100 frames of
    // silence precede the first delivered one.
    for (int k = 0; k < kDelay; ++k)
        ASSERT_EQ(played[0][size_t(k)], 0.0f) << k;
    for (int k = kDelay; k < kBlocks * kHostBlock; ++k) {
        // Compared exactly: the ring, the staging and the code pass the values on unchanged, and
        // the expectation uses the same division. Any frame lost or doubled where a host block is
        // split would shift the ramp.
        ASSERT_EQ(played[0][size_t(k)], float(Ramp(k - kDelay)) / 32767.0f) << k;
        ASSERT_EQ(played[1][size_t(k)], -float(Ramp(k - kDelay)) / 32767.0f) << k;
    }
    TriggerInput(input, 3);
}

} // namespace
