// The ASIO layer on RtAudio's JACK back end, against a JACK server of the test's own and a
// client with two input and two output ports: the listing, the driver's answers, audio
// through the driver and back, and the server going away mid-stream.
#include "devices/AsioDriverHost.h"
#include "devices/RtAudioBackend.h"
#include "engine/sound/IAudioDeviceClient.h"
#include "platform/win/MessageBox.h"
#include "tests/support/JackAudioClient.h"
#include "tests/support/JackServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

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

class AsioJackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        server = std::make_unique<JackServer>();
        ASSERT_TRUE(server->IsReady());
        tester = std::make_unique<JackAudioClient>("tester", 2, 2);
        ASSERT_TRUE(tester->IsOpen());
        AsioDevices_ResetForTests(MakeRtAudioBackend(AudioSystem::Jack, "Corvane ASIO"));
        previousBox = SetMessageBoxHandler([this](const MessageBoxRequest& request) {
            boxes.push_back(request.text);
            return IDOK;
        });
    }
    void TearDown() override
    {
        AsioSetBlockClient(nullptr);
        AsioDevices_ResetForTests(MakeRtAudioBackend(AudioSystem::Jack, "Corvane ASIO"));
        SetMessageBoxHandler(previousBox);
        tester.reset();
        server.reset();
    }

    std::unique_ptr<JackServer> server;
    std::unique_ptr<JackAudioClient> tester;
    std::vector<std::string> boxes;
    MessageBoxHandler previousBox;
};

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
    ASSERT_TRUE(tester->WaitForRecorded(16384));
    AsioCloseDriver();
    EXPECT_TRUE(boxes.empty());

    for (int port = 0; port < 2; ++port) {
        const std::vector<float> recorded = tester->Recorded(port);
        const auto first = std::find_if(recorded.begin(), recorded.end(), [](float v) { return v != 0.0f; });
        ASSERT_NE(first, recorded.end()) << port;
        const size_t start = size_t(first - recorded.begin());
        EXPECT_EQ(start % 256, 0u) << "whole blocks of latency, port " << port;
        const long n0 = std::lround((*first - float(port) / 8.0f) * 65536.0f) - 1;
        ASSERT_GE(n0, 0) << port;
        size_t wrong = 0;
        const size_t checked = std::min<size_t>(recorded.size() - start, 8192);
        for (size_t i = 0; i < checked; ++i)
            wrong += recorded[start + i] != JackAudioClient::RampValue(size_t(n0) + i, port);
        EXPECT_EQ(wrong, 0u) << "port " << port;
    }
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
    tester.reset();
    server.reset();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (AsioGetCurrentDriver() >= 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(AsioGetCurrentDriver(), -1);
    EXPECT_EQ(AsioGetOutputChannelCount(), 0);
    EXPECT_FALSE(AsioOpenDriver(index, nullptr));
    EXPECT_EQ(boxes, std::vector<std::string>{"ASIO Error: Couldn't initialise driver"});
}

} // namespace
