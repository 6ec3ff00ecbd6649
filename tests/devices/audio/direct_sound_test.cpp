// The DirectSound layer over a fake back end: the device list, each stream check's code in
// its order with its message, the high-level open and its messages, and the FIFO that
// hands the engine whole 256-frame blocks whatever period the back end uses.
#include "devices/audio/CDirectSound.h"
#include "tests/devices/audio/AudioDeviceBench.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

// The checks on opening want a callback that is not null; what it would do with a block plays no
// part in them.
void NoBlock(const int16_t*, int16_t*, int, void*) {}

// Playback ids 0 "both", 1 "mono out"; capture ids 2 "both", 3 "mic".
void AddDevices(FakeAudioBackend::Control& control)
{
    // A device with channels both ways gets an id in each list, so "both" is 0 and 2. "50%s" has
    // none either way and gets no id, which leaves 3 as the highest.
    control.AddDevice("both", 2, 2);
    control.AddDevice("mono out", 0, 1);
    control.AddDevice("mic", 2, 0);
    control.AddDevice("50%s", 0, 0);
    // The input's default is named first, then the output's.
    control.SetDefaults("mic", "both");
}

TEST(DirectSound, PlaybackDevicesComeFirstThenCaptureDevices)
{
    AudioDeviceBench bench;
    AddDevices(bench.dsoundControl);
    std::vector<CString> names;
    std::vector<int> ids;
    DSoundListOutputDevices(names, ids);
    EXPECT_EQ(Names(names), (Strings{"both", "mono out"}));
    EXPECT_EQ(ids, (std::vector<int>{0, 1}));
    // Emptied so that the second comparison sees the capture devices alone.
    names.clear();
    ids.clear();
    DSoundListInputDevices(names, ids);
    EXPECT_EQ(Names(names), (Strings{"both", "mic"}));
    EXPECT_EQ(ids, (std::vector<int>{2, 3}));
    EXPECT_EQ(CDirectSound::GetDeviceInfo(1)->maxOutputChannels, 1);
    // The four ids run from 0 to 3, so 4 is the first without a device and gives null.
    EXPECT_EQ(CDirectSound::GetDeviceInfo(4), nullptr);
    EXPECT_EQ(CDirectSound::GetDefaultOutputDevice(), 0);
    EXPECT_EQ(CDirectSound::GetDefaultInputDevice(), 3);
}

// One way to spoil a valid request. The change edits the parameters, a false place passes null for
// the stream's destination, and boxes lists the messages expected in order.
struct OpenCase {
    const char* what;
    std::function<void(DirectSoundStreamParams&)> change;
    bool place;
    int result;
    Strings boxes;
};

// Cases with two faults fix the order of the checks: flags of 4 with no place give kDsBadFlags,
// and zero channels with a bad format give kDsNoChannels. The same code can come with or without a
// message: no device either way is silent, while id 4 shows a box.
TEST(DirectSound, OpenStreamChecksInOrder)
{
    const OpenCase cases[] = {
        {"bad flags before a missing place", [](DirectSoundStreamParams& p) { p.flags = 4; }, false, kDsBadFlags, {}},
        {"no place", [](DirectSoundStreamParams&) {}, false, kDsNoStream, {}},
        {"no device either way",
         [](DirectSoundStreamParams& p) { p.inputDevice = p.outputDevice = -1; }, true, kDsBadDevice, {}},
        {"a device beyond the list", [](DirectSoundStreamParams& p) { p.outputDevice = 4; }, true, kDsBadDevice,
         {"CDirectSound::OpenStream> invalid device id"}},
        {"no channels either way before the format",
         [](DirectSoundStreamParams& p) { p.inputChannels = p.outputChannels = 0; p.inputFormat = 3; }, true,
         kDsNoChannels, {}},
        {"a format without a size", [](DirectSoundStreamParams& p) { p.outputFormat = 3; }, true, kDsBadFormat, {}},
        {"a used direction without channels", [](DirectSoundStreamParams& p) { p.inputChannels = 0; }, true,
         kDsNoChannels, {}},
        {"no callback", [](DirectSoundStreamParams& p) { p.callback = nullptr; }, true, kDsNoCallback, {}},
        {"rate too low", [](DirectSoundStreamParams& p) { p.sampleRate = 999; }, true, kDsBadSampleRate, {}},
        {"rate too high", [](DirectSoundStreamParams& p) { p.sampleRate = 200001; }, true, kDsBadSampleRate, {}},
        {"the devices refuse", [](DirectSoundStreamParams& p) { p.sampleRate = 44100; }, true, kDsDeviceFailed,
         {"DirectSound Error : Couldn't open audio device"}},
        {"an unused direction may have no channels",
         [](DirectSoundStreamParams& p) { p.inputDevice = -1; p.inputChannels = 0; }, true, kDsOk, {}},
        {"open", [](DirectSoundStreamParams&) {}, true, kDsOk, {}},
    };
    for (const OpenCase& c : cases) {
        // A new bench for each case keeps failed devices, messages and live streams from carrying
        // over to the next.
        AudioDeviceBench bench;
        AddDevices(bench.dsoundControl);
        bench.dsoundControl.FailDevice("mono out"); // the fallback of "the devices refuse"
        DirectSoundStreamParams params;
        params.inputDevice = 2;
        params.inputChannels = 2;
        params.outputDevice = 0;
        params.outputChannels = 2;
        params.sampleRate = 48000;
        params.flags = 1;
        params.callback = &NoBlock;
        // Applied last, over parameters that would open, so the case's own change is what decides
        // the result.
        c.change(params);
        // All devices have to fail here. With one left working, the fallback could open the stream
        // and the error would not come up.
        if (c.result == kDsDeviceFailed) {
            bench.dsoundControl.FailDevice("both");
            bench.dsoundControl.FailDevice("mic");
        }
        // Declared after the bench, so an opened stream is destroyed before the back end it runs
        // on.
        std::unique_ptr<CDirectSound> stream;
        EXPECT_EQ(CDirectSound::OpenStream(c.place ? &stream : nullptr, params), c.result) << c.what;
        EXPECT_EQ(stream != nullptr, c.result == kDsOk) << c.what;
        EXPECT_EQ(bench.boxes.texts, c.boxes) << c.what;
        // The stream is still held here, so a successful open counts 1. A refused one must leave
        // nothing behind in the back end.
        EXPECT_EQ(bench.dsoundControl.LiveStreams(), c.result == kDsOk ? 1 : 0) << c.what;
    }
}

TEST(DirectSound, BuffersHoldAbout120MillisecondsOfBlocks)
{
    // Each row is rate, requested count, expected count. At 44100 Hz, 120 ms are 5292 frames or
    // 20.7 blocks of 256, which gives 21; at 48000 Hz, 22.5 blocks give 23. At 1000 Hz the 120
    // frames do not fill half a block, yet the count is 2. A request other than 0, here 30, is
    // taken as it is.
    const int cases[][3] = {{44100, 0, 21}, {8000, 0, 4}, {48000, 0, 23}, {1000, 0, 2}, {44100, 30, 30}};
    for (const auto& [rate, requested, blocks] : cases)
        EXPECT_EQ(CDirectSound::BlockCount(256, rate, requested), blocks) << rate;
}

TEST(DirectSound, OpeningAsksForSixteenBitStereoInBlocksOf256)
{
    AudioDeviceBench bench;
    AddDevices(bench.dsoundControl);
    // The arguments are input id, output id and rate. -1 asks for the default device, which is why
    // "mic" and "both" turn up in the request.
    ASSERT_TRUE(DSoundOpen(-1, -1, 44100));
    const AudioStreamRequest request = bench.dsoundControl.LastRequest();
    EXPECT_EQ(request.outputDevice, "both");
    EXPECT_EQ(request.inputDevice, "mic");
    EXPECT_EQ(request.format, AudioSampleFormat::Int16Interleaved);
    EXPECT_EQ(request.frames, 256);
    EXPECT_EQ(request.bufferCount, 21);
    EXPECT_EQ(request.sampleRate, 44100);
    EXPECT_TRUE(bench.dsoundControl.IsRunning());
    // Returns true although the ids and rate differ from the running stream's: the rate stays
    // 44100 and the back end sees no second open.
    EXPECT_TRUE(DSoundOpen(2, 1, 48000)); // already open: kept as it is
    EXPECT_EQ(DSoundGetSampleRate(), 44100.0);
    EXPECT_EQ(bench.dsoundControl.OpenCount(), 1);
    DSoundClose();
    EXPECT_FALSE(DSoundIsOpen());
    // A closed layer reports a rate of 0, and the use count is back at 0, so the close gave up
    // what the open took.
    EXPECT_EQ(DSoundGetSampleRate(), 0.0);
    EXPECT_EQ(CDirectSound::UseCount(), 0);
    EXPECT_TRUE(bench.boxes.texts.empty());
}

struct FailedOpenCase {
    const char* what;
    int rate;
    bool refuse;
    Strings boxes;
};

TEST(DirectSound, AFailedOpenSaysWhyAndLeavesTheLayerClosed)
{
    // The two failures stop at different depths. A rate of 250000 is above what a stream accepts
    // and gives one message. When the devices refuse, the stream's own message comes first and the
    // high-level open adds a second.
    const FailedOpenCase cases[] = {
        {"unsupported rate", 250000, false, {"DirectSound Error: The specified sample rate is not supported"}},
        {"the devices refuse", 48000, true,
         {"DirectSound Error : Couldn't open audio device", "DirectSound Error: Direct Sound could not be started"}},
    };
    for (const FailedOpenCase& c : cases) {
        AudioDeviceBench bench;
        AddDevices(bench.dsoundControl);
        bench.dsoundControl.FailOpens(c.refuse);
        // Taken before the open, because the rule is that a failed open leaves the count as it
        // found it, whatever that was.
        const int uses = CDirectSound::UseCount();
        EXPECT_FALSE(DSoundOpen(-1, -1, c.rate)) << c.what;
        EXPECT_EQ(bench.boxes.texts, c.boxes) << c.what;
        EXPECT_FALSE(DSoundIsOpen()) << c.what;
        EXPECT_EQ(CDirectSound::UseCount(), uses) << c.what;
    }
}

TEST(DirectSound, AnInputDeviceThatFailsFallsBackToTheHighestOtherCaptureDevice)
{
    AudioDeviceBench bench;
    bench.dsoundControl.AddDevice("out", 0, 2);
    bench.dsoundControl.AddDevice("in a", 2, 0);
    bench.dsoundControl.AddDevice("in b", 2, 0);
    bench.dsoundControl.AddDevice("in c", 2, 0);
    bench.dsoundControl.FailDevice("in a");
    // "out" has playback id 0, so the three capture devices are 1, 2 and 3. Id 1 fails, and the
    // choice falls on 3, "in c", rather than on the next in line, "in b".
    ASSERT_TRUE(DSoundOpen(1, 0, 48000));
    EXPECT_EQ(bench.dsoundControl.LastRequest().inputDevice, "in c");
}

TEST(DirectSound, WithoutCaptureDevicesTheStreamIsOutputOnly)
{
    AudioDeviceBench bench;
    EchoClient client;
    ASSERT_TRUE(bench.OpenDuplexDirectSound(&client, 0));
    EXPECT_TRUE(bench.dsoundControl.LastRequest().inputDevice.empty());
    std::vector<int16_t> output(2 * 256, 7);
    // With no capture device there is no input to pass, hence the null pointer.
    ASSERT_TRUE(bench.dsoundControl.RunPeriod(output.data(), nullptr, 256));
    ASSERT_TRUE(bench.dsoundControl.RunPeriod(output.data(), nullptr, 256));
    EXPECT_EQ(client.blockCount, 0); // no input block was passed
    // Two periods take one rendered block; the other is the silence the FIFO starts with.
    EXPECT_EQ(client.renderCount, 1);
}

// A ramp goes in through periods of the back end's length; the stand-in engine plays each
// block back plus 50. Out come one block of silence and then the ramp plus 50, seamless.
TEST(DirectSound, PeriodsOfAnyLengthGiveSeamless256FrameBlocks)
{
    // The lengths cover a divisor of 256, a multiple, one that does not divide evenly, and 256
    // itself.
    for (int period : {64, 1024, 100, 256}) {
        AudioDeviceBench bench;
        EchoClient client;
        ASSERT_TRUE(bench.OpenDuplexDirectSound(&client, 2, period)) << period;
        const int total = 4096;
        std::vector<int16_t> out(2 * size_t(total));
        int16_t next = 0;
        // Runs whole periods only. A length of 100 fits 40 times, so 4000 of the 4096 frames are
        // played and the check below must stop there.
        for (int done = 0; done + period <= total; done += period) {
            std::vector<int16_t> in(2 * size_t(period));
            // The ramp goes on across periods, so a frame lost or repeated at a period's edge
            // shifts all the values after it. It ends below 4096 and stays within 16 bits.
            for (int i = 0; i < period; ++i, ++next) {
                in[2 * size_t(i)] = next;
                in[2 * size_t(i) + 1] = int16_t(-next);
            }
            ASSERT_TRUE(bench.dsoundControl.RunPeriod(out.data() + 2 * size_t(done), in.data(), period)) << period;
        }
        const int played = (total / period) * period;
        // Wrong frames are counted and reported once, since a single slip would otherwise fail
        // thousands of times.
        size_t wrong = 0;
        for (int n = 0; n < played; ++n) {
            // Frame 255 is the last of the silence and frame 256 plays the ramp's 0 as 50. Frame
            // 300 gives 94 on the left and -44 + 50 = 6 on the right.
            const int16_t left = n < 256 ? 0 : int16_t(n - 256 + 50);
            const int16_t right = n < 256 ? 0 : int16_t(-(n - 256) + 50);
            wrong += out[2 * size_t(n)] != left || out[2 * size_t(n) + 1] != right;
        }
        EXPECT_EQ(wrong, 0u) << "period " << period;
        // The client records the lengths of kMaxBlocks blocks at most, while its count may go
        // higher, so the loop is held to the smaller.
        for (int b = 0; b < std::min<int>(client.blockCount, EchoClient::kMaxBlocks); ++b)
            EXPECT_EQ(client.blockFrames[b], 256) << "period " << period;
        // One block may still be in the FIFO at the end: 4000 frames hold 15 whole blocks, and at
        // least 14 must have reached the client.
        EXPECT_GE(client.blockCount, played / 256 - 1) << period;
    }
}

TEST(DirectSound, APausedStreamKeepsRunningAndPlaysSilence)
{
    AudioDeviceBench bench;
    EchoClient client;
    ASSERT_TRUE(bench.OpenDuplexDirectSound(&client));
    std::vector<int16_t> in(512, 1000), out(512, 7);
    DSoundPause();
    // The back end's periods still succeed while paused. The fill value 7 must be overwritten by
    // zeros, and the client must not be asked to render.
    ASSERT_TRUE(bench.dsoundControl.RunPeriod(out.data(), in.data(), 256));
    ASSERT_TRUE(bench.dsoundControl.RunPeriod(out.data(), in.data(), 256));
    EXPECT_EQ(out, std::vector<int16_t>(512, 0));
    EXPECT_EQ(client.renderCount, 0);
    DSoundResume();
    // Both periods write to the same buffer, so the check looks at the second alone. The first may
    // still play what was queued before the resume.
    ASSERT_TRUE(bench.dsoundControl.RunPeriod(out.data(), in.data(), 256));
    ASSERT_TRUE(bench.dsoundControl.RunPeriod(out.data(), in.data(), 256));
    EXPECT_EQ(out, std::vector<int16_t>(512, 1050));
    // Still the first open: pausing and resuming do not open the back end again.
    EXPECT_EQ(bench.dsoundControl.OpenCount(), 1);
}

TEST(DirectSound, APeriodLongerThanTheRoomMadeAtOpenPlaysSilence)
{
    AudioDeviceBench bench;
    EchoClient client;
    ASSERT_TRUE(bench.OpenDuplexDirectSound(&client));
    const int tooLong = 23 * 256 + 1; // beyond the 23 blocks of 48 kHz
    std::vector<int16_t> in(2 * size_t(tooLong), 1000), out(2 * size_t(tooLong), 7);
    ASSERT_TRUE(bench.dsoundControl.RunPeriod(out.data(), in.data(), tooLong));
    // The whole period is silent, not just the one frame too many, and the client is left out of
    // it.
    EXPECT_EQ(out, std::vector<int16_t>(out.size(), 0));
    EXPECT_EQ(client.renderCount, 0);
}

TEST(DirectSound, ADeviceNamedLikeAFormatShowsLiterally)
{
    AudioDeviceBench bench;
    // Used as a format string, this name would make %s read an argument that is not there. It has
    // channels here, unlike its namesake in AddDevices, so it does get listed.
    bench.dsoundControl.AddDevice("50%s", 2, 2);
    std::vector<CString> names;
    std::vector<int> ids;
    DSoundListOutputDevices(names, ids);
    EXPECT_EQ(Names(names), Strings{"50%s"});
}

} // namespace
