// Old products whose schematics still hold retired component types: the real deliverable
// loads them, each retired record built from its stand-in module, and renders with them.
#include "HostTestSupport.h"

#include "ProductBundle.h"
#include "tests/support/RetiredRecords.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

#ifdef CORVANE_PLEXA3_LIBRARY

using namespace host_test;

// A stereo pass-through product holding one record of each retired id, unlinked.
std::vector<BYTE> RetiredStream(const std::vector<int>& retiredIds)
{
    StereoProduct product;
    CInstCustom* root = product.root;
    for (int c = 0; c < 2; ++c)
        root->AddLink(product.in[c], 0, product.out[c], 0);
    const RetiredStandIns standIns = AddRetiredStandIns(product.synth, *root, retiredIds);
    root->ArrangeConnectors();
    std::vector<BYTE> stream =
        WithRetiredRecords(Vst3StreamBytes(*root, ProductSettings("Retired", 0x52455431)), standIns);
    EXPECT_FALSE(stream.empty());
    return stream;
}

TEST(HostRetiredTypes, AProductHoldingEveryRetiredRecordLoadsAndRendersTwoSeconds)
{
    TempFolder folder;
    const std::vector<int> ids(kRetiredTypeIds.begin(), kRetiredTypeIds.end());
    const std::string bundle = WriteStreamBundle(folder, "Retired", RetiredStream(ids));
    RenderSettings settings;
    settings.sampleRate = 44100;
    settings.frames = 2 * 44100;
    WavAudio input{44100, {std::vector<float>(size_t(settings.frames)), std::vector<float>(size_t(settings.frames))}};
    for (size_t i = 0; i < input.channels[0].size(); ++i) {
        input.channels[0][i] = 0.5f * float(std::sin(double(i) * 0.01));
        input.channels[1][i] = 0.25f * float(std::cos(double(i) * 0.02));
    }
    const WavAudio audio = RenderBundle(folder, bundle, input, settings);
    ASSERT_EQ(audio.channels.size(), 2u);
    EXPECT_EQ(audio.channels[0], input.channels[0]);
    EXPECT_EQ(audio.channels[1], input.channels[1]);
}

#endif

} // namespace
