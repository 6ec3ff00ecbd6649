// The DirectSound layer on RtAudio's JACK back end, against a JACK server of the test's own
// (48 kHz, period 256) and a client with two input and two output ports: the listing, an
// open at a rate the server does not run, and audio through the layer within one 16-bit
// step.
#include "tests/devices/jack/JackAudioFixture.h"

#include <cstring>
#include <string>
#include <utility>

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

// The tester's input and output device ids in the layer's lists; -1 where it is missing.
std::pair<int, int> TesterIds()
{
    std::vector<CString> outNames, inNames;
    std::vector<int> outIds, inIds;
    DSoundListOutputDevices(outNames, outIds);
    DSoundListInputDevices(inNames, inIds);
    return {IdOf(inNames, inIds, "tester"), IdOf(outNames, outIds, "tester")};
}

using DirectSoundJackTest = JackAudioFixture;

TEST_F(DirectSoundJackTest, AudioPassesWithinOne16BitStepAndOnlyTheServersRateOpens)
{
    const auto [in, out] = TesterIds();
    ASSERT_GE(out, 0);
    ASSERT_GT(in, out);

    EXPECT_FALSE(DSoundOpen(in, out, 44100)); // JACK does not resample
    EXPECT_EQ(boxes->texts, (std::vector<std::string>{"DirectSound Error : Couldn't open audio device",
                                               "DirectSound Error: Direct Sound could not be started"}));
    boxes->texts.clear();

    BlockEcho client;
    DSoundSetBlockClient(&client);
    tester->StartRecording();
    ASSERT_TRUE(DSoundOpen(in, out, 48000));
    EXPECT_EQ(DSoundGetSampleRate(), 48000.0);
    // All the tester keeps: the longer the take, the surer a seamless stretch in it when a
    // loaded machine's server skips cycles.
    ASSERT_TRUE(tester->WaitForRecorded(65536));
    DSoundClose();
    EXPECT_TRUE(boxes->texts.empty());

    ExpectRampOnBothPorts(1.0f / 32767.0f, false);
}

// These machines have no sound card and run no sound server: the layer's own back end,
// which a program gets, finds the JACK server after PulseAudio and ALSA offered nothing.
TEST_F(DirectSoundJackTest, WithoutPulseAudioOrAlsaTheLayersOwnBackEndPlaysThroughTheJackServer)
{
    DSoundDevices_ResetForTests(nullptr);
    const auto [in, out] = TesterIds();
    ASSERT_GE(out, 0);
    ASSERT_GE(in, 0);

    BlockEcho client;
    DSoundSetBlockClient(&client);
    tester->StartRecording();
    ASSERT_TRUE(DSoundOpen(in, out, 48000));
    ASSERT_TRUE(tester->WaitForRecorded(65536));
    DSoundClose();
    EXPECT_TRUE(boxes->texts.empty());
    ExpectRampOnBothPorts(1.0f / 32767.0f, false);
}

// These machines have no sound card and run no sound server, and without a JACK server of
// the test's own there is no JACK either: both layers list nothing and an open says why.
TEST(AudioDevicesWithoutServers, NothingIsListedAndOpensSayWhy)
{
    RecordedBoxes boxes;
    DSoundDevices_ResetForTests(nullptr);
    AsioDevices_ResetForTests(MakeRtAudioBackend(AudioSystem::Jack, "Corvane ASIO"));
    std::vector<CString> names;
    std::vector<int> ids;
    DSoundListOutputDevices(names, ids);
    DSoundListInputDevices(names, ids);
    EXPECT_TRUE(names.empty());
    EXPECT_FALSE(DSoundOpen(-1, -1, 48000));
    EXPECT_TRUE(AsioGetDriverNames().empty());
    EXPECT_FALSE(AsioOpenDriver(0, nullptr));
    EXPECT_EQ(boxes.texts, (std::vector<std::string>{"DirectSound Error: Direct Sound could not be started",
                                                     "ASIO Error: Couldn't open driver"}));
    DSoundDevices_ResetForTests(MakeRtAudioBackend(AudioSystem::Jack, "Corvane DirectSound"));
}

} // namespace
