// The DirectSound layer on RtAudio's JACK back end, against a JACK server of the test's own
// (48 kHz, period 256) and a client with two input and two output ports: the listing, an
// open at a rate the server does not run, and audio through the layer within one 16-bit
// step.
#include "devices/DirectSoundLayer.h"
#include "devices/RtAudioBackend.h"
#include "engine/sound/IAudioDeviceClient.h"
#include "platform/win/MessageBox.h"
#include "tests/support/JackAudioClient.h"
#include "tests/support/JackServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Plays back each captured block as it came.
class BlockEcho final : public IAudioDeviceClient {
public:
    void AsioProcessBlock(float* const*, float* const*, int, int, int) override {}
    void RenderDirectSoundBlock(int16_t* samples, int frames) override
    {
        std::memcpy(samples, m_last, sizeof(int16_t) * 2 * size_t(frames));
    }
    void PassDirectSoundInput(const int16_t* samples, int frames) override
    {
        std::memcpy(m_last, samples, sizeof(int16_t) * 2 * size_t(frames));
    }

private:
    int16_t m_last[2 * kDirectSoundBlockFrames] = {};
};

int IdOf(const std::vector<CString>& names, const std::vector<int>& ids, const char* name)
{
    const auto found = std::find(names.begin(), names.end(), CString(name));
    return found == names.end() ? -1 : ids[size_t(found - names.begin())];
}

class DirectSoundJackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        server = std::make_unique<JackServer>();
        ASSERT_TRUE(server->IsReady());
        tester = std::make_unique<JackAudioClient>("tester", 2, 2);
        ASSERT_TRUE(tester->IsOpen());
        DSoundDevices_ResetForTests(MakeRtAudioBackend(AudioSystem::Jack, "Corvane DirectSound"));
        previousBox = SetMessageBoxHandler([this](const MessageBoxRequest& request) {
            boxes.push_back(request.text);
            return IDOK;
        });
    }
    void TearDown() override
    {
        DSoundSetBlockClient(nullptr);
        DSoundDevices_ResetForTests(MakeRtAudioBackend(AudioSystem::Jack, "Corvane DirectSound"));
        SetMessageBoxHandler(previousBox);
        tester.reset();
        server.reset();
    }

    std::unique_ptr<JackServer> server;
    std::unique_ptr<JackAudioClient> tester;
    std::vector<std::string> boxes;
    MessageBoxHandler previousBox;
};

TEST_F(DirectSoundJackTest, AudioPassesWithinOne16BitStepAndOnlyTheServersRateOpens)
{
    std::vector<CString> outNames, inNames;
    std::vector<int> outIds, inIds;
    DSoundListOutputDevices(outNames, outIds);
    DSoundListInputDevices(inNames, inIds);
    const int out = IdOf(outNames, outIds, "tester");
    const int in = IdOf(inNames, inIds, "tester");
    ASSERT_GE(out, 0);
    ASSERT_GT(in, out);

    EXPECT_FALSE(DSoundOpen(in, out, 44100)); // JACK does not resample
    EXPECT_EQ(boxes, (std::vector<std::string>{"DirectSound Error : Couldn't open audio device",
                                               "DirectSound Error: Direct Sound could not be started"}));
    boxes.clear();

    BlockEcho client;
    DSoundSetBlockClient(&client);
    tester->StartRecording();
    ASSERT_TRUE(DSoundOpen(in, out, 48000));
    EXPECT_EQ(DSoundGetSampleRate(), 48000.0);
    ASSERT_TRUE(tester->WaitForRecorded(16384));
    DSoundClose();
    EXPECT_TRUE(boxes.empty());

    for (int port = 0; port < 2; ++port) {
        const std::vector<float> recorded = tester->Recorded(port);
        const auto first = std::find_if(recorded.begin(), recorded.end(), [](float v) { return v != 0.0f; });
        ASSERT_NE(first, recorded.end()) << port;
        const size_t start = size_t(first - recorded.begin());
        const long n0 = std::lround((*first - float(port) / 8.0f) * 65536.0f) - 1;
        size_t wrong = 0;
        const size_t checked = std::min<size_t>(recorded.size() - start, 8192);
        for (size_t i = 0; i < checked; ++i)
            wrong += std::fabs(recorded[start + i] - JackAudioClient::RampValue(size_t(n0) + i, port)) >
                     1.0f / 32767.0f;
        EXPECT_EQ(wrong, 0u) << "port " << port;
    }
}

} // namespace
