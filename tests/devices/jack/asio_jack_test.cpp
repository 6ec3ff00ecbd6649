// The ASIO layer on RtAudio's JACK back end, against a JACK server of the test's own and a
// client with two input and two output ports: the listing, the driver's answers, audio
// through the driver and back, and the server going away mid-stream.
#include "tests/devices/jack/JackAudioFixture.h"

#include <chrono>
#include <string>
#include <thread>

namespace {

// Hands every input channel straight to the output of the same number.
class PassThrough final : public IAudioDeviceClient {
public:
    void AsioProcessBlock(float* const* inputs, float* const* outputs, int frames, int inputChannels,
                          int outputChannels) override
    {
        for (int c = 0; c < outputChannels; ++c)
            for (int i = 0; i < frames; ++i)
                outputs[c][i] = c < inputChannels ? inputs[c][i] : 0.0f;
    }
    void RenderDirectSoundBlock(int16_t*, int) override {}
    void PassDirectSoundInput(const int16_t*, int) override {}
};

int IndexOf(const std::vector<CString>& names, const char* name)
{
    const auto found = std::find(names.begin(), names.end(), CString(name));
    return found == names.end() ? -1 : int(found - names.begin());
}

using AsioJackTest = JackAudioFixture;

TEST_F(AsioJackTest, TheTestClientIsADriverAndItsAudioComesBackExactly)
{
    const std::vector<CString> names = AsioGetDriverNames();
    const int index = IndexOf(names, "tester");
    ASSERT_GE(index, 0);
    ASSERT_GE(IndexOf(names, "system"), 0);
    for (const CString& name : names)
        EXPECT_NE(std::string(name.GetString()).rfind("Corvane", 0), 0u) << name.GetString();

    PassThrough client;
    AsioSetBlockClient(&client);
    ASSERT_TRUE(AsioOpenDriver(index, nullptr));
    EXPECT_EQ(AsioGetInputChannelCount(), 2);
    EXPECT_EQ(AsioGetOutputChannelCount(), 2);
    EXPECT_EQ(AsioGetPreferredBufferSize(), 256);
    EXPECT_EQ(AsioGetBufferGranularity(), 0);
    EXPECT_EQ(AsioGetSampleRateF(), 48000.0f);
    EXPECT_EQ(std::string(AsioGetInputChannelName(1).GetString()), "out_2");
    EXPECT_EQ(std::string(AsioGetOutputChannelName(0).GetString()), "in_1");
    EXPECT_FALSE(AsioSetSampleRate(44100));
    EXPECT_TRUE(AsioSetSampleRate(48000));
    tester->StartRecording();
    ASSERT_TRUE(AsioStart());
    ASSERT_TRUE(tester->WaitForRecorded(32768));
    AsioCloseDriver();
    EXPECT_TRUE(boxes->texts.empty());

    ExpectRampOnBothPorts(0.0f, true);
}

TEST_F(AsioJackTest, TheServerGoingAwayMidStreamClosesTheDriverAndTheNextOpenSaysSo)
{
    const int index = IndexOf(AsioGetDriverNames(), "tester");
    ASSERT_GE(index, 0);
    PassThrough client;
    AsioSetBlockClient(&client);
    ASSERT_TRUE(AsioOpenDriver(index, nullptr));
    tester->StartRecording();
    ASSERT_TRUE(AsioStart());
    ASSERT_TRUE(tester->WaitForRecorded(2048));
    KillServerUnderTheDriver();
    EXPECT_EQ(AsioGetCurrentDriver(), -1);
    EXPECT_EQ(AsioGetOutputChannelCount(), 0);
    EXPECT_FALSE(AsioOpenDriver(index, nullptr));
    EXPECT_EQ(boxes->texts, std::vector<std::string>{"ASIO Error: Couldn't initialise driver"});
}

} // namespace
