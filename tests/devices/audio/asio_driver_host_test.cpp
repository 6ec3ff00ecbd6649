// The ASIO layer over a fake back end: the driver list, each open step's failure and its
// message, the stream's sizes and rate, stopping and restarting, and the periods it hands
// the engine.
#include "tests/devices/audio/AudioDeviceBench.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

TEST(AsioDriverHost, TheListIsTakenAtFirstUseAndKept)
{
    AudioDeviceBench bench;
    bench.control.AddDevice("system", 2, 2);
    bench.control.AddDevice("midi only", 0, 0);
    bench.control.AddDevice(std::string(130, 'x'), 0, 2);
    const Strings expected = {"system", std::string(124, 'x') + "..."};
    EXPECT_EQ(Names(AsioGetDriverNames()), expected);
    bench.control.AddDevice("late", 2, 2);
    EXPECT_EQ(Names(AsioGetDriverNames()), expected);
    EXPECT_EQ(bench.control.OpenCount(), 0); // listing opens nothing
}

// One way for an open to fail. The arrange function runs after the driver list was taken, and
// message is the single text the open must then show.
struct OpenFailure {
    const char* what;
    std::function<void(FakeAudioBackend::Control&)> arrange;
    int index;
    const char* message;
};

TEST(AsioDriverHost, EachFailedOpenStepShowsItsMessageAndLeavesNoDriver)
{
    // The rows follow the steps of an open: finding the index in the list, reaching the device,
    // reading its period, reading its rate and creating the stream. A row breaks one step, so its
    // message tells how far the open got.
    const OpenFailure cases[] = {
        {"no such driver", [](FakeAudioBackend::Control&) {}, 3, "ASIO Error: Couldn't open driver"},
        {"a negative index", [](FakeAudioBackend::Control&) {}, -1, "ASIO Error: Couldn't open driver"},
        {"the device went after the listing", [](FakeAudioBackend::Control& c) { c.RemoveDevice("card"); }, 0,
         "ASIO Error: Couldn't initialise driver"},
        {"no period", [](FakeAudioBackend::Control& c) { c.SetPeriod(0); }, 0,
         "ASIO Error: getBufferSize call failed"},
        {"no rate", [](FakeAudioBackend::Control& c) { c.SetDeviceRate("card", 0); }, 0,
         "ASIO Error: getSampleRate call failed"},
        {"the stream is refused", [](FakeAudioBackend::Control& c) { c.FailOpens(true); }, 0,
         "ASIO Error: Failed to create buffers"},
    };
    for (const OpenFailure& c : cases) {
        AudioDeviceBench bench;
        bench.control.AddDevice("card", 2, 2);
        // Fixes the list before the device is changed. Were the list taken after RemoveDevice,
        // index 0 would no longer exist and the open would stop at an earlier step with another
        // message.
        ASSERT_EQ(AsioGetDriverNames().size(), 1u);
        c.arrange(bench.control);
        EXPECT_FALSE(AsioOpenDriver(c.index, nullptr)) << c.what;
        // Exactly one text: a failed step ends the open, and no later step adds a message of its
        // own.
        EXPECT_EQ(bench.boxes.texts, Strings{c.message}) << c.what;
        EXPECT_EQ(AsioGetCurrentDriver(), -1) << c.what;
        EXPECT_EQ(AsioGetOutputChannelCount(), 0) << c.what;
        // Also after a late failure no stream may be left behind in the back end.
        EXPECT_EQ(bench.control.LiveStreams(), 0) << c.what;
    }
}

TEST(AsioDriverHost, AnOpenDriverAnswersTheServersSizesRateAndPortNames)
{
    AudioDeviceBench bench;
    bench.control.AddDevice("system", 2, 2);
    bench.control.AddDevice("tester", 2, 0);
    bench.control.SetPeriod(256);
    ASSERT_TRUE(AsioOpenDriver(1, nullptr));
    EXPECT_EQ(AsioGetCurrentDriver(), 1);
    EXPECT_EQ(AsioGetInputChannelCount(), 2);
    EXPECT_EQ(AsioGetOutputChannelCount(), 0);
    // Minimum, maximum, preferred size and granularity. The server dictates the period, so the
    // three sizes are equal and a granularity of 0 offers no steps between them.
    EXPECT_EQ(std::vector<int>({AsioGetMinBufferSize(), AsioGetMaxBufferSize(), AsioGetPreferredBufferSize(),
                                AsioGetBufferGranularity()}),
              std::vector<int>({256, 256, 256, 0}));
    EXPECT_EQ(AsioGetSampleRateF(), 48000.0f);
    // Channel indices count from 0 and port names from 1. A driver's input reads what the server's
    // port puts out, hence "out_2" for input channel 1.
    EXPECT_EQ(std::string(AsioGetInputChannelName(1).GetString()), "tester out_2");
    // An index at or beyond the channel count gives an empty name.
    EXPECT_TRUE(AsioGetInputChannelName(2).IsEmpty());
    EXPECT_TRUE(AsioGetOutputChannelName(0).IsEmpty());
    const AudioStreamRequest request = bench.control.LastRequest();
    EXPECT_EQ(request.inputDevice, "tester");
    // The device has no output channels, so the request names no output device at all.
    EXPECT_TRUE(request.outputDevice.empty());
    EXPECT_EQ(request.format, AudioSampleFormat::Float32Planar);
    EXPECT_FALSE(bench.control.IsRunning()); // open, not started
    EXPECT_TRUE(bench.boxes.texts.empty());

    AsioCloseDriver();
    EXPECT_EQ(AsioGetCurrentDriver(), -1);
    // Sizes and counts fall back to 0 once no driver is open.
    EXPECT_EQ(AsioGetPreferredBufferSize(), 0);
    EXPECT_EQ(bench.control.LiveStreams(), 0);
}

TEST(AsioDriverHost, ChannelsBeyondThirtyTwoAreLeftOut)
{
    AudioDeviceBench bench;
    bench.control.AddDevice("wide", 40, 33);
    ASSERT_TRUE(AsioOpenDriver(0, nullptr));
    EXPECT_EQ(AsioGetInputChannelCount(), 32);
    EXPECT_EQ(AsioGetOutputChannelCount(), 32);
    // The cut to 32 is made before the request, so the stream itself is opened with 32 channels
    // and not with 40.
    EXPECT_EQ(bench.control.LastRequest().inputChannels, 32);
    EXPECT_EQ(bench.control.LastRequest().outputChannels, 32);
}

TEST(AsioDriverHost, TheSameDriverAndWindowTwiceDoesNotReopen)
{
    AudioDeviceBench bench;
    bench.control.AddDevice("a", 2, 2);
    bench.control.AddDevice("b", 2, 2);
    // Just its address matters, as a window handle to compare.
    int window = 0;
    ASSERT_TRUE(AsioOpenDriver(0, &window));
    ASSERT_TRUE(AsioOpenDriver(0, &window));
    EXPECT_EQ(bench.control.OpenCount(), 1);
    ASSERT_TRUE(AsioOpenDriver(0, nullptr)); // another window reopens
    EXPECT_EQ(bench.control.OpenCount(), 2);
    ASSERT_TRUE(AsioOpenDriver(1, nullptr));
    EXPECT_EQ(bench.control.OpenCount(), 3);
    // Three opens but a single live stream: a reopen closes the stream before it.
    EXPECT_EQ(bench.control.LiveStreams(), 1);
}

TEST(AsioDriverHost, StoppedStaysStoppedAcrossOpensUntilRestart)
{
    AudioDeviceBench bench;
    bench.control.AddDevice("a", 2, 2);
    bench.control.AddDevice("b", 2, 2);
    EXPECT_FALSE(AsioStart()); // no driver
    ASSERT_TRUE(AsioOpenDriver(0, nullptr));
    ASSERT_TRUE(AsioStart());
    EXPECT_TRUE(bench.control.IsRunning());
    AsioStop();
    EXPECT_FALSE(bench.control.IsRunning());
    ASSERT_TRUE(AsioOpenDriver(1, nullptr));
    // The start reports success although nothing runs, because the earlier stop is still in force.
    // A true result therefore means no error, not that periods are coming.
    EXPECT_TRUE(AsioStart());
    EXPECT_FALSE(bench.control.IsRunning());
    // Restart lifts the stop and starts the driver that is open now, which is the second one.
    AsioRestart();
    EXPECT_TRUE(bench.control.IsRunning());
    EXPECT_TRUE(bench.boxes.texts.empty());
}

TEST(AsioDriverHost, ARefusedStartLeavesTheDriverOpenAndNotRunning)
{
    AudioDeviceBench bench;
    bench.control.AddDevice("a", 2, 2);
    ASSERT_TRUE(AsioOpenDriver(0, nullptr));
    bench.control.FailStarts(true);
    EXPECT_FALSE(AsioStart());
    EXPECT_EQ(bench.boxes.texts, Strings{"ASIO Error : Couldn't start audio stream"});
    // A refused start is not a failed open: the driver remains the current one.
    EXPECT_EQ(AsioGetCurrentDriver(), 0);
    EXPECT_FALSE(bench.control.IsRunning());
}

TEST(AsioDriverHost, OnlyTheServersRateIsAccepted)
{
    AudioDeviceBench bench;
    bench.control.AddDevice("a", 2, 2, 48000);
    EXPECT_TRUE(AsioSetSampleRate(44100)); // no driver: stored
    EXPECT_EQ(AsioGetSampleRateF(), 44100.0f);
    ASSERT_TRUE(AsioOpenDriver(0, nullptr));
    // Once a driver is open the server's 48000 replaces the stored 44100, and asking for 44100
    // again is refused without changing the rate.
    EXPECT_FALSE(AsioSetSampleRate(44100));
    EXPECT_EQ(AsioGetSampleRateF(), 48000.0f);
    EXPECT_TRUE(AsioSetSampleRate(48000));
    // The new rate does not show by itself in this test; the control panel call that follows picks
    // it up.
    bench.control.SetDeviceRate("a", 96000);
    AsioShowControlPanel(); // re-reads the rate
    EXPECT_EQ(AsioGetSampleRateF(), 96000.0f);
    AsioCloseDriver();
    AsioShowControlPanel();
    // One text for the whole test: the refused rate and the panel call with an open driver show no
    // box.
    EXPECT_EQ(bench.boxes.texts, Strings{"ASIO Error: No driver open"});
}

TEST(AsioDriverHost, TheServerGoingAwayClosesTheDriver)
{
    AudioDeviceBench bench;
    bench.control.AddDevice("a", 2, 2);
    ASSERT_TRUE(AsioOpenDriver(0, nullptr));
    ASSERT_TRUE(AsioStart());
    bench.control.KillServer();
    // Nobody called AsioCloseDriver; the layer closes the driver itself when the server ends.
    EXPECT_EQ(AsioGetCurrentDriver(), -1);
    EXPECT_EQ(AsioGetOutputChannelCount(), 0);
    EXPECT_EQ(bench.control.LiveStreams(), 0);
    EXPECT_FALSE(AsioOpenDriver(0, nullptr));
    // The list is kept from its first use, so index 0 is still found and the open fails one step
    // later, at the device.
    EXPECT_EQ(bench.boxes.texts, Strings{"ASIO Error: Couldn't initialise driver"});
}

// Two inputs, two outputs; planar periods: channel after channel.
struct PeriodCase {
    const char* what;
    int period;
    bool withClient;
    bool running;
    // Empty when the engine must not be called. A period of 40000 frames gives 32768 and then the
    // remaining 7232.
    std::vector<int> blocks; // block lengths the engine is handed
};

TEST(AsioDriverHost, PeriodsReachTheEngineAndComeBack)
{
    const PeriodCase cases[] = {
        {"one block per period", 256, true, true, {256}},
        {"a period beyond the buffers runs in slices", 40000, true, true, {32768, 7232}},
        {"no engine: silence", 256, false, true, {}},
        {"not started: nothing runs", 256, true, false, {}},
    };
    for (const PeriodCase& c : cases) {
        AudioDeviceBench bench;
        bench.control.AddDevice("duplex", 2, 2);
        bench.control.SetPeriod(c.period);
        EchoClient client;
        if (c.withClient)
            AsioSetBlockClient(&client);
        ASSERT_TRUE(AsioOpenDriver(0, nullptr)) << c.what;
        if (c.running) {
            ASSERT_TRUE(AsioStart()) << c.what;
        }
        const size_t frames = size_t(c.period);
        // Frame i of the second channel is at frames + i. The output starts at 9.0, so silence has
        // to be written to be seen.
        std::vector<float> input(2 * frames), output(2 * frames, 9.0f);
        for (size_t i = 0; i < frames; ++i) {
            input[i] = float(i % 100) / 1000.0f;
            // The first channel is never negative and the second never positive, so swapped
            // channels differ in nearly all frames.
            input[frames + i] = -float(i % 50) / 1000.0f;
        }
        // The fake's answer tells whether a started stream took the period.
        EXPECT_EQ(bench.control.RunPeriod(output.data(), input.data(), c.period), c.running) << c.what;
        EXPECT_EQ(std::vector<int>(client.blockFrames, client.blockFrames + client.blockCount), c.blocks)
            << c.what;
        // Without a period the output was not touched, so there is nothing to compare.
        if (!c.running)
            continue;
        // Counting the mismatches gives one failure message where an expectation per sample could
        // print 80000.
        size_t wrong = 0;
        for (size_t i = 0; i < 2 * frames; ++i)
            wrong += output[i] != (c.withClient ? input[i] + client.gain : 0.0f);
        EXPECT_EQ(wrong, 0u) << c.what;
    }
}

TEST(AsioDriverHost, AfterACloseNoPeriodRuns)
{
    AudioDeviceBench bench;
    bench.control.AddDevice("duplex", 2, 2);
    EchoClient client;
    AsioSetBlockClient(&client);
    ASSERT_TRUE(AsioOpenDriver(0, nullptr));
    ASSERT_TRUE(AsioStart());
    AsioCloseDriver();
    std::vector<float> buffer(512);
    // The client is still set here, so the missing block comes from the closed driver and not from
    // a missing client.
    EXPECT_FALSE(bench.control.RunPeriod(buffer.data(), buffer.data(), 256));
    EXPECT_EQ(client.blockCount, 0);
}

} // namespace
