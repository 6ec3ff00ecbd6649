// Stream primitives in a product of the real deliverable, rendered by the test host: a
// multiplier made under its retired id and a negation between the plug-in's inputs and
// outputs give exact samples, and so do delay lines that take their length on loading.
#include "ProductBundle.h"

#include "tools/vst3host/RenderSession.h"
#include "tools/vst3host/Vst3Instance.h"

#include <gtest/gtest.h>

namespace {

#ifdef CORVANE_PLEXA3_LIBRARY

using namespace host_test;
using namespace vst3;

std::string WriteStereoBundle(const TempFolder& folder, const char* name, uint32_t classId,
                              CInstCustom& root)
{
    root.ArrangeConnectors();
    Vst3ExportSettings settings;
    settings.exportType = 0;
    settings.name = name;
    settings.vendor = "Plexa Vendor";
    settings.version = 1;
    settings.classId.Data1 = classId;
    return WriteProductBundle(folder, name, root, settings);
}

struct Rendered {
    WavAudio input;
    WavAudio output;
};

// The test input through the bundle's plug-in, as the host writes it.
Rendered RenderBundle(const TempFolder& folder, const std::string& bundle, int frames)
{
    Vst3Module module(bundle);
    Vst3Instance instance(module, 0);
    RenderSettings settings;
    settings.frames = frames;
    Rendered rendered{TestInput(settings.sampleRate, size_t(frames)), {}};
    const std::string path = folder / "out.wav";
    {
        WavWriter writer(path, 2, settings.sampleRate, WavSampleFormat::Float32);
        RenderSession session(instance, settings);
        session.Render({}, &rendered.input, writer);
        writer.Close();
    }
    rendered.output = ReadWav(path);
    return rendered;
}

// L out = L in x R in (type 78, the retired multiplier); R out = 0 - R in (type 1135).
std::string WriteMathsBundle(const TempFolder& folder)
{
    StereoProduct product;
    CInstCustom* root = product.root;
    CInst* const* in = product.in;
    CInst* const* out = product.out;
    CInst* multiply = product.Make(root, 78, 20, 1);
    EXPECT_EQ(multiply->GetTypeId(), 20);
    CInst* negate = product.Make(root, 1135, 20, 3);
    root->AddLink(in[0], 0, multiply, 0);
    root->AddLink(in[1], 0, multiply, 1);
    root->AddLink(multiply, 0, out[0], 0);
    root->AddLink(in[1], 0, negate, 0);
    root->AddLink(negate, 0, out[1], 0);
    return WriteStereoBundle(folder, "Maths", 0x2345678a, *root);
}

TEST(StreamPrimitivesHost, MathsPrimitivesRenderExactSamples)
{
    TempFolder folder;
    const auto [input, output] = RenderBundle(folder, WriteMathsBundle(folder), 1200);
    ASSERT_EQ(output.channels.size(), 2u);
    ASSERT_EQ(output.channels[0].size(), 1200u);
    for (size_t i = 0; i < 1200; ++i) {
        ASSERT_EQ(output.channels[0][i], input.channels[0][i] * input.channels[1][i]) << i;
        ASSERT_EQ(output.channels[1][i], 0.0f - input.channels[1][i]) << i;
    }
}

// L out = float line (L in); R out = narrowed double line (widened R in). Neither line's
// length input is linked: on loading each takes length 1, a delay of 2 samples.
std::string WriteDelayBundle(const TempFolder& folder)
{
    StereoProduct product;
    CInstCustom* root = product.root;
    CInst* const* in = product.in;
    CInst* const* out = product.out;
    CInst* line = product.Make(root, 77, 20, 1);
    CInst* widen = product.Make(root, 520, 14, 3);
    CInst* lineDouble = product.Make(root, 1141, 20, 3);
    CInst* narrow = product.Make(root, 521, 26, 3);
    root->AddLink(in[0], 0, line, 0);
    root->AddLink(line, 0, out[0], 0);
    root->AddLink(in[1], 0, widen, 0);
    root->AddLink(widen, 0, lineDouble, 0);
    root->AddLink(lineDouble, 0, narrow, 0);
    root->AddLink(narrow, 0, out[1], 0);
    return WriteStereoBundle(folder, "Delays", 0x2345678b, *root);
}

TEST(StreamPrimitivesHost, DelayLinesTakeTheirLengthOnLoading)
{
    TempFolder folder;
    const auto [input, output] = RenderBundle(folder, WriteDelayBundle(folder), 1200);
    ASSERT_EQ(output.channels.size(), 2u);
    for (size_t c = 0; c < 2; ++c) {
        ASSERT_EQ(output.channels[c].size(), 1200u);
        for (size_t i = 0; i < 1200; ++i)
            ASSERT_EQ(output.channels[c][i], i < 2 ? 0.0f : input.channels[c][i - 2])
                << "channel " << c << " sample " << i;
    }
}

#endif

} // namespace
