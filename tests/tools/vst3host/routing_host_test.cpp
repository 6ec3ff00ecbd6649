// The modulation matrix and the multiplexer in a product of the real deliverable,
// rendered by the test host: the stored routes and choice survive the product's
// schematic and give exact samples.
#include "ProductBundle.h"

#include <gtest/gtest.h>

namespace {

#ifdef CORVANE_PLEXA3_LIBRARY

using namespace host_test;
using namespace vst3;

// L out = L in + R in, R out = R in: a matrix routed by the text of a preset string.
std::string WriteMatrixBundle(const TempFolder& folder)
{
    StereoProduct product;
    CInstCustom* root = product.root;
    auto* text = static_cast<CInstPresetString*>(product.Make(root, 536, 10, 20));
    text->AdoptValues({"0,0,1,0,1,1", {"0,0,1,0,1,1"}});
    CInst* matrix = product.Make(root, 541, 20, 1);
    Connect(root, text, 0, matrix, 0);
    Connect(root, product.in[0], 0, matrix, 1);
    Connect(root, product.in[1], 0, matrix, 2);
    Connect(root, matrix, 0, product.out[0], 0);
    Connect(root, matrix, 1, product.out[1], 0);
    return WriteNamedBundle(folder, "Matrix", 0x2345679b, *root);
}

// L in through a multiplexer whose index (1, from a preset float) chooses R out.
std::string WriteMultiplexerBundle(const TempFolder& folder)
{
    StereoProduct product;
    CInstCustom* root = product.root;
    auto* index = static_cast<CInstPresetFloat*>(product.Make(root, 189, 10, 20));
    index->AdoptValues({1.0f, {1.0f}});
    CInst* mux = product.Make(root, 149, 20, 1);
    Connect(root, index, 0, mux, 0);
    Connect(root, product.in[0], 0, mux, 1);
    Connect(root, mux, 0, product.out[0], 0);
    Connect(root, mux, 1, product.out[1], 0);
    return WriteNamedBundle(folder, "Mux", 0x2345679c, *root);
}

TEST(RoutingHost, TheMatrixMixesTheHostInputsExactly)
{
    TempFolder folder;
    RenderSettings settings;
    settings.frames = 1200;
    const WavAudio input = TestInput(settings.sampleRate, size_t(settings.frames));
    const WavAudio output = RenderBundle(folder, WriteMatrixBundle(folder), input, settings);
    ASSERT_EQ(output.channels.size(), 2u);
    ASSERT_EQ(output.channels[0].size(), size_t(settings.frames));
    for (size_t i = 0; i < size_t(settings.frames); ++i) {
        ASSERT_EQ(output.channels[0][i], input.channels[0][i] + input.channels[1][i]) << i;
        ASSERT_EQ(output.channels[1][i], input.channels[1][i]) << i;
    }
}

TEST(RoutingHost, TheMultiplexerSendsTheInputDownTheChosenOutput)
{
    TempFolder folder;
    RenderSettings settings;
    settings.frames = 1200;
    const WavAudio input = TestInput(settings.sampleRate, size_t(settings.frames));
    const WavAudio output = RenderBundle(folder, WriteMultiplexerBundle(folder), input, settings);
    ASSERT_EQ(output.channels.size(), 2u);
    ASSERT_EQ(output.channels[0].size(), size_t(settings.frames));
    for (size_t i = 0; i < size_t(settings.frames); ++i) {
        ASSERT_EQ(output.channels[0][i], 0.0f) << i;
        ASSERT_EQ(output.channels[1][i], input.channels[0][i]) << i;
    }
}

#endif

} // namespace

