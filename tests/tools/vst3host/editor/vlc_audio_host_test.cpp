// A product of the 32-bit deliverable whose VLC audio input feeds both host outputs, run
// by the test host with the installed libVLC: a 1 kHz sine written by our WAV writer
// plays from a path and over loopback HTTP. The host paces itself by the input's feed
// (libVLC decodes in real time on its own threads), so after the half-ring delay the
// output is the file's 16-bit values over 32767, frame after frame, whatever the block.
#include "EditorPicture.h"
#include "tests/components/system/net/HttpTestServer.h"

#include <gmock/gmock.h>

#include <cmath>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

#if defined(CORVANE_X86_COMPONENTS)

using namespace host_test;

constexpr int kVlcAudioInType = 603;
constexpr int kAfterLoadType = 258;
constexpr int kPresetFloatType = 189;
constexpr int kRate = 44100;
// libVLC hands over about a second of sound at once when it starts (what it decodes
// ahead), and only then keeps time. A ring of a second absorbs a quarter second of that
// (its writer keeps between a quarter and three quarters of a ring ahead of the reader),
// so it re-centres its writer over the first frames; one of six seconds absorbs a second
// and a half. The reader trails the writer by half the ring.
constexpr float kRingSeconds = 6.0f;
constexpr size_t kHalfRing = size_t(kRingSeconds * kRate) / 2;
// A second of the file after the half ring; the file is longer, so the feed never ends
// inside the run.
constexpr double kRunSeconds = kRingSeconds / 2 + 1.0;
constexpr int kFileFrames = int(kRunSeconds + 1.0) * kRate;

bool VlcInstalled()
{
    void* library = dlopen("libvlc.so.5", RTLD_NOW | RTLD_LOCAL);
    if (library)
        dlclose(library);
    return library != nullptr;
}

// The file's 16-bit value of frame i of channel c: the sine at half scale, the right
// channel inverted.
int16_t SineValue(int64_t i, int channel)
{
    const double value = 0.5 * std::sin(2.0 * M_PI * 1000.0 * double(i) / kRate);
    const long sample = std::lround(float(value) * 32767.0f);
    return int16_t(channel == 1 ? -sample : sample);
}

// Full scale both ways, alternating every 10 frames, the right channel inverted; the
// file then holds -32768 where the writer put -32767 (see WriteFile).
int16_t ExtremeValue(int64_t i, int channel)
{
    const bool high = (i / 10) % 2 == 0;
    return (high != (channel == 1)) ? int16_t(32767) : int16_t(-32768);
}

using ValueOf = std::function<int16_t(int64_t, int)>;

// A 16-bit file by our writer. The writer limits to [-1, 1] and scales by 32767, so
// -32768 cannot come out of it: its -32767 samples are set to -32768 afterwards.
std::string WriteFile(const TempFolder& folder, const std::string& name, int channels, const ValueOf& value)
{
    const std::string path = (folder.Path() / name).string();
    std::vector<float> samples[2];
    for (int c = 0; c < channels; ++c)
        for (int64_t i = 0; i < kFileFrames; ++i)
            samples[c].push_back(std::max(float(value(i, c)), -32767.0f) / 32767.0f);
    {
        WavWriter writer(path, channels, kRate, WavSampleFormat::Pcm16);
        const float* pointers[2] = {samples[0].data(), channels > 1 ? samples[1].data() : nullptr};
        writer.Write(pointers, kFileFrames);
        writer.Close();
    }
    std::vector<uint8_t> bytes = ReadFileBytes(path);
    const size_t data = size_t(std::search(bytes.begin(), bytes.end(), "data", "data" + 4) - bytes.begin()) + 8;
    for (size_t i = data; i + 1 < bytes.size(); i += 2) {
        if (bytes[i] == 0x01 && bytes[i + 1] == 0x80) // -32767, little-endian
            bytes[i] = 0x00;
    }
    WriteFileBytes(path, bytes);
    return path;
}

// Location -> VLC audio input (input 0), after load -> its start (input 1), the ring's
// seconds -> input 4, its outputs 0 and 1 -> the host outputs L and R.
std::string WriteVlcBundle(const TempFolder& folder, const std::string& location)
{
    StereoProduct product;
    CInst* input = product.Make(product.root, kVlcAudioInType, 10, 10);
    Connect(product.root, AddPresetText(product, location, 5), 0, input, 0);
    auto* seconds = static_cast<CInstPresetFloat*>(product.Make(product.root, kPresetFloatType, 5, 30));
    seconds->AdoptValues({kRingSeconds, {kRingSeconds}});
    Connect(product.root, seconds, 0, input, 4);
    Connect(product.root, product.Make(product.root, kAfterLoadType, 5, 20), 0, input, 1);
    for (int c = 0; c < 2; ++c)
        Connect(product.root, input, c, product.out[c], 0);
    product.root->ArrangeConnectors();
    return WriteProductBundle(folder, "VlcAudio", *product.root, ProductSettings("VlcAudio", 0x564C4341), false,
                              CORVANE_PLEXA3_TEST_LIBRARY);
}

// The host's output for the bundle at that block size, paced by the input's feed.
WavAudio PlayPaced(const TempFolder& folder, const std::string& bundle, int block)
{
    std::ostringstream options;
    options << "--rate " << kRate << " --block " << block << " --seconds " << kRunSeconds << " --paced";
    const int status = std::system(HostCommand(folder, bundle, options.str()).c_str());
    EXPECT_EQ(status, 0) << ReadText(folder.Path() / "host.txt");
    if (status != 0)
        return {};
    return ReadWav((folder.Path() / "out.wav").string());
}

// Silence for the half ring, then each of the file's frames once, in order, over 32767;
// a mono file on both channels.
void ExpectTheFile(const WavAudio& audio, int fileChannels, const ValueOf& value)
{
    ASSERT_EQ(audio.channels.size(), 2u);
    ASSERT_EQ(audio.Frames(), size_t(std::llround(kRunSeconds * kRate)));
    for (int c = 0; c < 2; ++c) {
        const std::vector<float>& channel = audio.channels[size_t(c)];
        for (size_t i = 0; i < channel.size(); ++i) {
            const float expected =
                i < kHalfRing ? 0.0f : float(value(int64_t(i - kHalfRing), fileChannels == 1 ? 0 : c)) / 32767.0f;
            ASSERT_EQ(channel[i], expected) << "channel " << c << ", frame " << i;
        }
    }
}

// Rising zero crossings of the left channel after the half ring, a second of them.
int RisingCrossings(const WavAudio& audio)
{
    const std::vector<float>& left = audio.channels[0];
    int crossings = 0;
    for (size_t i = kHalfRing + 1; i < kHalfRing + kRate && i < left.size(); ++i)
        crossings += left[i - 1] < 0.0f && left[i] >= 0.0f;
    return crossings;
}

class HostVlcAudio : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!VlcInstalled())
            GTEST_SKIP() << "libVLC is not installed";
    }
    TempFolder folder;
};

TEST_F(HostVlcAudio, ASineFileFromAPathPlaysAsItsValuesAfterTheHalfRing)
{
    const std::string file = WriteFile(folder, "sine.wav", 2, SineValue);
    const WavAudio audio = PlayPaced(folder, WriteVlcBundle(folder, file), 512);
    ExpectTheFile(audio, 2, SineValue);
    EXPECT_NEAR(RisingCrossings(audio), 1000, 1) << "1 kHz";
}

TEST_F(HostVlcAudio, ASineServedOverLoopbackHttpPlaysAsItsValues)
{
    const std::vector<uint8_t> bytes = ReadFileBytes(WriteFile(folder, "sine.wav", 2, SineValue));
    const std::string file(bytes.begin(), bytes.end());
    HttpTestServer server([&](const std::string&) {
        HttpAnswer answer = HttpTestServer::Ok(file);
        answer.head += "\r\nContent-Type: audio/wav";
        return answer;
    });
    const WavAudio audio = PlayPaced(folder, WriteVlcBundle(folder, server.Url("/sine.wav")), 512);
    ExpectTheFile(audio, 2, SineValue);
    EXPECT_NEAR(RisingCrossings(audio), 1000, 1) << "1 kHz";
}

TEST_F(HostVlcAudio, AMonoFileGivesEqualChannels)
{
    const std::string file = WriteFile(folder, "mono.wav", 1, SineValue);
    const WavAudio audio = PlayPaced(folder, WriteVlcBundle(folder, file), 512);
    ExpectTheFile(audio, 1, SineValue);
    ASSERT_EQ(audio.channels.size(), 2u);
    EXPECT_EQ(audio.channels[0], audio.channels[1]);
}

TEST_F(HostVlcAudio, FullScaleValuesAreNotClamped)
{
    const std::string file = WriteFile(folder, "extremes.wav", 2, ExtremeValue);
    const WavAudio audio = PlayPaced(folder, WriteVlcBundle(folder, file), 512);
    ExpectTheFile(audio, 2, ExtremeValue);
    ASSERT_EQ(audio.channels.size(), 2u);
    EXPECT_THAT(audio.channels[0], ::testing::Contains(-32768.0f / 32767.0f));
    EXPECT_FLOAT_EQ(-32768.0f / 32767.0f, -1.0000305f);
    EXPECT_THAT(audio.channels[0], ::testing::Contains(1.0f));
}

// The render cuts the host's block into two of 8192 frames, each waiting for its frames.
TEST_F(HostVlcAudio, AHostBlockOf16384FramesPlaysNoFrameTwice)
{
    const std::string file = WriteFile(folder, "sine.wav", 2, SineValue);
    const WavAudio audio = PlayPaced(folder, WriteVlcBundle(folder, file), 16384);
    ExpectTheFile(audio, 2, SineValue);
}

#endif

} // namespace
