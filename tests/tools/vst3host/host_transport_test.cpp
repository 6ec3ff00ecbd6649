// The host's transport reaching a product of the real deliverable: the tempo component's
// value, fed straight to the plug-in's outputs, is what the test host records, and a
// change of the host's tempo shows from the first block it is given in.
#include "ProductBundle.h"

#include "tools/vst3host/RenderSession.h"
#include "tools/vst3host/Vst3Instance.h"

#include <gtest/gtest.h>

namespace {

#ifdef CORVANE_PLEXA3_LIBRARY

using namespace host_test;
using namespace vst3;

// A transport reader stream into both outputs.
std::string WriteReaderBundle(const TempFolder& folder, int typeId, const char* name, uint32_t id)
{
    StereoProduct product;
    CInstCustom* root = product.root;
    CInst* reader = product.Make(root, typeId, 20, 10);
    for (int c = 0; c < 2; ++c)
        Connect(root, reader, 0, product.out[c], 0);
    return WriteNamedBundle(folder, name, id, *root);
}

std::string WriteTempoBundle(const TempFolder& folder)
{
    return WriteReaderBundle(folder, 474, "Tempo", 0x3456789d);
}

WavAudio RenderAt(const TempFolder& folder, Vst3Instance& instance, double tempo)
{
    RenderSettings settings;
    settings.sampleRate = 44100;
    settings.blockSize = 256;
    settings.frames = 1024;
    settings.tempo = tempo;
    const std::string path = folder / "tempo.wav";
    {
        WavWriter writer(path, 2, settings.sampleRate, WavSampleFormat::Float32);
        RenderSession session(instance, settings);
        session.Render({}, nullptr, writer);
        writer.Close();
    }
    return ReadWav(path);
}

TEST(HostTransport, TheHostsTempoReachesTheOutputsFromTheBlockOfTheChange)
{
    TempFolder folder;
    const std::string bundle = WriteTempoBundle(folder);
    Vst3Module module(bundle);
    Vst3Instance instance(module, module.AudioModuleClass());
    for (double tempo : {120.0, 96.0, 140.5}) {
        SCOPED_TRACE(tempo);
        const WavAudio audio = RenderAt(folder, instance, tempo);
        ASSERT_EQ(audio.channels.size(), 2u);
        for (const std::vector<float>& channel : audio.channels) {
            ASSERT_EQ(channel.size(), 1024u);
            EXPECT_EQ(channel.front(), float(tempo));
            EXPECT_EQ(channel.back(), float(tempo));
        }
    }
}

// While the host plays, the musical position the code reads moves on by one sample's
// worth after every sample, from where the host put it at the start of each block.
TEST(HostTransport, TheMusicalPositionMovesOnAfterEverySampleWhileTheHostPlays)
{
    TempFolder folder;
    Vst3Module module(WriteReaderBundle(folder, 467, "Position", 0x3456789e));
    Vst3Instance instance(module, module.AudioModuleClass());
    const double tempo = 120.0, rate = 44100.0, step = tempo / (rate * 60.0);
    const WavAudio audio = RenderAt(folder, instance, tempo);
    std::vector<float> expected;
    for (int block = 0; block < 4; ++block) {
        double position = double(block * 256) / rate * tempo / 60.0;
        for (int k = 0; k < 256; ++k, position += step)
            expected.push_back(float(position));
    }
    ASSERT_EQ(audio.channels.size(), 2u);
    for (const std::vector<float>& channel : audio.channels)
        EXPECT_EQ(channel, expected);
}

#endif

} // namespace
