// The VLC audio input over the installed libVLC: a 1 kHz sine written by our WAV writer
// plays from a path and over loopback HTTP into the ring as the file's 16-bit values.
// The test waits for libVLC's buffers through a stand-in of the memory output's callback
// that counts the frames and signals, never on the clock.
#include "components/x86/video/CInstVlcAudioStreamIn.h"
#include "components/x86/video/VlcApi.h"
#include "engine/events/SyncEventQueue.h"
#include "tests/components/system/net/HttpTestServer.h"
#include "tests/support/EngineBench.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestComponents.h"
#include "tools/hostcommon/WavFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <fstream>
#include <iterator>
#include <mutex>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kValueType = 941;
constexpr int kRate = 44100;
// Frames taken from libVLC before the stand-in stops forwarding: fewer than a quarter
// ring, so the writer, never read, keeps its place.
constexpr unsigned kWanted = 8192;

using Postrender = void (*)(void*, uint8_t*, unsigned, unsigned, unsigned, unsigned, size_t, int64_t);

// The stand-in between libVLC and the component's callback.
struct Delivery {
    std::mutex lock;
    std::condition_variable arrived;
    Postrender forward = nullptr;
    unsigned frames = 0;
};

Delivery& TheDelivery()
{
    static Delivery delivery;
    return delivery;
}

void CountingPostrender(void* data, uint8_t* samples, unsigned channels, unsigned rate, unsigned count,
                        unsigned bits, size_t size, int64_t stamp)
{
    Delivery& d = TheDelivery();
    std::lock_guard lock(d.lock);
    if (d.frames >= kWanted || !d.forward)
        return;
    d.forward(data, samples, channels, rate, count, bits, size, stamp);
    d.frames += count;
    d.arrived.notify_all();
}

// The installed table with one change: the postrender option names the stand-in.
VlcApi g_table;
decltype(VlcApi::libvlc_media_add_option) g_addOption = nullptr;

// Every postrender address an option names becomes the stand-in's; the component's is
// kept to forward to.
void AddOption(libvlc_media_t* media, const char* option)
{
    static const std::regex address("(audio-postrender-callback=)(-?[0-9]+)");
    std::string text = option;
    std::smatch found;
    if (std::regex_search(text, found, address)) {
        TheDelivery().forward = reinterpret_cast<Postrender>(intptr_t(std::stoll(found[2].str())));
        const std::string standIn = std::to_string(static_cast<long long>(reinterpret_cast<intptr_t>(&CountingPostrender)));
        text = found.prefix().str() + found[1].str() + standIn + found.suffix().str();
    }
    g_addOption(media, text.c_str());
}

// The file's 16-bit value of frame i of channel c: the sine at half scale, the right
// channel inverted.
int16_t FileValue(int64_t i, int channel)
{
    const double value = 0.5 * std::sin(2.0 * M_PI * 1000.0 * double(i) / kRate);
    const long sample = std::lround(float(value) * 32767.0f);
    return int16_t(channel == 1 ? -sample : sample);
}

std::string WriteSine(const ScratchFolder& folder, int channels)
{
    const std::string path = folder / ("sine" + std::to_string(channels) + ".wav");
    WavWriter writer(path, channels, kRate, WavSampleFormat::Pcm16);
    std::vector<float> samples[2];
    for (int c = 0; c < channels; ++c)
        for (int64_t i = 0; i < kRate; ++i)
            samples[c].push_back(float(FileValue(i, c)) / 32767.0f);
    const float* pointers[2] = {samples[0].data(), channels > 1 ? samples[1].data() : nullptr};
    writer.Write(pointers, kRate);
    writer.Close();
    return path;
}

std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class VlcAudioPlaybackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const VlcApi* installed = GetVlcApi();
        if (!installed)
            GTEST_SKIP() << "libVLC is not installed";
        g_table = *installed;
        g_addOption = installed->libvlc_media_add_option;
        g_table.libvlc_media_add_option = &AddOption;
        SetVlcApiForTests(&g_table);
        TheDelivery().frames = 0;
        TheDelivery().forward = nullptr;
        bench.Catalogue().Define(CInstVlcAudioStreamIn::kTypeId,
                                 {ctString, ctTrigger, ctTrigger, ctTrigger, ctFloat},
                                 {ctMono, ctMono, ctInt, ctFloat});
        bench.Catalogue().Define(kValueType, {}, {ctString});
    }
    void TearDown() override
    {
        SetVlcApiForTests(nullptr);
        SyncEventQueue::Get().Drain();
    }

    // Plays the location until the stand-in took its frames; false when libVLC delivered
    // too little within a generous bound. The ring keeps them: nothing reads it, and the
    // stand-in forwards no more.
    bool Play(CInstVlcAudioStreamIn* input, const std::string& location)
    {
        auto* value = bench.Make<CValueInst>(kValueType);
        value->stringValue = location.c_str();
        Link(value, 0, input, 0);
        input->L2R_TriggerId(input->NextTriggerId(), 1);
        Delivery& d = TheDelivery();
        std::unique_lock lock(d.lock);
        const bool delivered =
            d.arrived.wait_for(lock, std::chrono::seconds(20), [&] { return d.frames >= kWanted; });
        return delivered;
    }

    // The ring from the writer's first frame on holds the file's values from its start.
    static void ExpectTheFile(const CInstVlcAudioStreamIn& input, int channels)
    {
        const VlcAudioRing& ring = input.Ring();
        const int32_t first = ring.Length() / 2;
        for (int32_t k = 0; k < int32_t(kWanted); ++k) {
            for (int c = 0; c < 2; ++c) {
                const float expected = float(FileValue(k, channels == 1 ? 0 : c)) / 32767.0f;
                ASSERT_EQ(ring.Frame(c, first + k), expected) << "frame " << k << ", channel " << c;
            }
        }
    }

    EngineBench bench;
    ScratchFolder folder{"corvane-vlc"};
};

TEST_F(VlcAudioPlaybackTest, ASineFilePlaysFromAPathWithItsValues)
{
    for (int channels : {2, 1}) {
        SCOPED_TRACE(channels);
        TheDelivery().frames = 0;
        auto* input = bench.Make<CInstVlcAudioStreamIn>(CInstVlcAudioStreamIn::kTypeId);
        ASSERT_TRUE(Play(input, WriteSine(folder, channels)));
        ExpectTheFile(*input, channels);
        input->L2R_TriggerId(input->NextTriggerId(), 3);
    }
}

TEST_F(VlcAudioPlaybackTest, ASineServedOverLoopbackHttpPlaysWithItsValues)
{
    const std::string file = FileBytes(WriteSine(folder, 2));
    HttpTestServer server([&](const std::string&) {
        HttpAnswer answer = HttpTestServer::Ok(file);
        answer.head += "\r\nContent-Type: audio/wav";
        return answer;
    });
    auto* input = bench.Make<CInstVlcAudioStreamIn>(CInstVlcAudioStreamIn::kTypeId);
    // On a failure, what reached the server and what came back tells libVLC's side apart
    // from ours.
    ASSERT_TRUE(Play(input, server.Url("/sine.wav")))
        << server.Requests().size() << " request(s) served, " << TheDelivery().frames << " frame(s) delivered";
    ExpectTheFile(*input, 2);
    input->L2R_TriggerId(input->NextTriggerId(), 3);
}

} // namespace
